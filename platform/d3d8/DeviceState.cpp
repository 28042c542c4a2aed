/*
 * Fills a device state with its starting values and keeps the slot list of a state block. A reset
 * clears the whole structure and then writes the defaults over it, so a field it does not name
 * starts as 0, FALSE or null. Recording keeps one entry per slot number, with the latest value in
 * it.
 */
#include "platform/d3d8/DeviceState.h"

#include <cstring>

namespace {

// Render states are DWORDs, so a float state is kept as its bit pattern: 1.0f is stored as
// 0x3F800000. AsFloat in Draw.cpp turns it back.
DWORD Bits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

void Identity(D3DMATRIX* m) {
  std::memset(m, 0, sizeof(*m));
  for (int i = 0; i < 4; ++i) m->m[i][i] = 1.0f;
}

}  // namespace

void ResetDeviceState(DeviceState* s, UINT width, UINT height) {
  // Clearing by memset drops the texture, stream and index pointers without a release, which is
  // right only because they are not counted. It also needs DeviceState to stay a plain structure.
  std::memset(s, 0, sizeof(*s));
  DWORD* rs = s->renderStates;
  rs[D3DRS_ZENABLE] = D3DZB_TRUE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = TRUE;
  rs[D3DRS_LASTPIXEL] = TRUE;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_FOGEND] = Bits(1.0f);
  rs[D3DRS_FOGDENSITY] = Bits(1.0f);
  rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
  rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs[D3DRS_CLIPPING] = TRUE;
  rs[D3DRS_LIGHTING] = TRUE;
  rs[D3DRS_COLORVERTEX] = TRUE;
  rs[D3DRS_LOCALVIEWER] = TRUE;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_POINTSIZE] = Bits(1.0f);
  rs[D3DRS_POINTSCALE_A] = Bits(1.0f);
  rs[D3DRS_POINTSIZE_MAX] = Bits(64.0f);
  rs[D3DRS_COLORWRITEENABLE] = 0xF;
  // Only stage 0 starts switched on, and each stage reads the texture coordinate set of its own
  // number.
  for (DWORD st = 0; st < kD3DStages; ++st) {
    DWORD* ts = s->stageStates[st];
    ts[D3DTSS_COLOROP] = st == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAOP] = st == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    ts[D3DTSS_TEXCOORDINDEX] = st;
    ts[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    ts[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    ts[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    ts[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    ts[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    ts[D3DTSS_MAXANISOTROPY] = 1;
  }
  Identity(&s->world);
  Identity(&s->view);
  Identity(&s->projection);
  // Zero is not a light type, so each light is made a white directional one along +z; all stay
  // off, as lightEnabled is cleared.
  for (D3DLIGHT8& l : s->lights) {
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = {1, 1, 1, 0};
    l.Direction = {0, 0, 1};
  }
  s->viewport = {0, 0, width, height, 0.0f, 1.0f};
}

// An entry keeps the place of its first recording; a repeated slot changes only the value.
void RecordSlot(StateBlock* block, uint32_t slot, uint32_t value) {
  for (StateBlock::Entry& e : block->entries) {
    if (e.slot == slot) {
      e.value = value;
      return;
    }
  }
  block->entries.push_back({slot, value});
}
