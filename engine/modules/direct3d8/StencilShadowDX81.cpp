/*
 * Darkens the screen where a caster's shadow volume covers the scene. Init puts a quad the size of
 * the virtual screen into a vertex buffer, and Render needs that quad. For one caster, Render
 * counts volume faces in the stencil buffer with colour and depth writes off, then blends the quad
 * over the pixels with a nonzero count. The device states carry over from one step to the next, so
 * the order of the calls matters.
 */
#include "engine/modules/direct3d8/StencilShadowDX81.h"

#include <cstring>

#include "engine/core/SharedInfos.h"
#include "engine/modules/direct3d8/EngineDX81.h"

namespace {

constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
// Four floats of position (16 bytes) and one packed colour (4 bytes).
constexpr UINT kQuadStride = 20;

// Three points make a triangle and each point is 12 bytes, so 36 points draw 12 triangles.
void Triangles(IDirect3DDevice8* d, const std::vector<CVector3>& points) {
  d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(points.size() / 3), points.data(), 12);
}

}  // namespace

C3DStencilShadowDX81::~C3DStencilShadowDX81() { ReleaseQuad(); }

void C3DStencilShadowDX81::ReleaseQuad() {
  if (m_pQuad) m_pQuad->Release();
  m_pQuad = nullptr;
}

// The quad takes the virtual size as it is now; a later change of that size needs another Init.
Result C3DStencilShadowDX81::Init(u32 casterCount, ColorARGB shadowColor) {
  if (Failed(C3DStencilShadow::Init(casterCount, shadowColor))) return eFailed;
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  ReleaseQuad();
  if (!d || FAILED(d->CreateVertexBuffer(4 * kQuadStride, D3DUSAGE_WRITEONLY, kQuadFvf, D3DPOOL_MANAGED, &m_pQuad))) {
    m_pQuad = nullptr;
    return eFailed;
  }
  BYTE* data = nullptr;
  if (FAILED(m_pQuad->Lock(0, 0, &data, 0))) return eFailed;
  const f32 w = m_pSharedInfos->m_VirtualWidth, h = m_pSharedInfos->m_VirtualHeight;
  // In strip order: bottom left, top left, bottom right, top right. The first triangle runs
  // clockwise on the screen, so the quad survives the counter-clockwise culling set in Render.
  const f32 corners[4][2] = {{0, h}, {0, 0}, {w, h}, {w, 0}};
  for (int i = 0; i < 4; ++i) {
    const f32 v[4] = {corners[i][0], corners[i][1], 0.0f, 0.0f};
    // Render takes the colour from the texture factor, so this black is not seen. Its full alpha
    // stays above the alpha reference of 1.
    const DWORD diffuse = 0xFF000000u;
    std::memcpy(data + i * kQuadStride, v, 16);
    std::memcpy(data + i * kQuadStride + 16, &diffuse, 4);
  }
  m_pQuad->Unlock();
  return eOK;
}

Result C3DStencilShadowDX81::Release() {
  ReleaseQuad();
  return Failed(C3DStencilShadow::Release()) ? eFailed : eOK;
}

void C3DStencilShadowDX81::Render(u32 casterIndex) {
  const ShadowCaster* c = GetCaster(casterIndex);
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  // A caster without side triangles draws nothing, even if it has a cap.
  if (!c || c->m_Side.empty() || !d) return;
  auto rs = [&](D3DRENDERSTATETYPE state, DWORD value) { d->SetRenderState(state, value); };
  auto ts = [&](DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) { d->SetTextureStageState(stage, type, value); };
  D3DMATRIX world;
  std::memcpy(world.m, m_matVolume.m, sizeof(world.m));
  d->SetTransform(D3DTS_WORLD, &world);
  rs(D3DRS_LIGHTING, FALSE);
  rs(D3DRS_COLORVERTEX, TRUE);
  rs(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  rs(D3DRS_ALPHAREF, 1);
  d->SetTexture(0, nullptr);
  rs(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  rs(D3DRS_STENCILENABLE, TRUE);
  rs(D3DRS_ZENABLE, TRUE);
  rs(D3DRS_ZWRITEENABLE, FALSE);
  // With no colour channel and no depth written, the volume leaves its mark in the stencil alone,
  // while the depth test still sees the scene.
  rs(D3DRS_COLORWRITEENABLE, 0);
  ts(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  ts(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  rs(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  rs(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  rs(D3DRS_STENCILMASK, 0xFFFFFFFFu);
  rs(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu);
  rs(D3DRS_STENCILREF, 1);
  // Front faces count up, then back faces count down (saturating at zero).
  const DWORD passes[2][2] = {{D3DSTENCILOP_INCR, D3DCULL_CCW}, {D3DSTENCILOP_DECRSAT, D3DCULL_CW}};
  // Only faces that pass the depth test count. A surface inside the volume hides the back face
  // behind it: 1 up, 0 down, count 1, shadowed. A surface behind the whole volume sees both faces:
  // 1 up, 1 down, count 0, lit.
  for (const auto& pass : passes) {
    auto states = [&]() {
      rs(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
      rs(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
      rs(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
      rs(D3DRS_STENCILPASS, pass[0]);
      rs(D3DRS_CULLMODE, pass[1]);
      d->SetVertexShader(D3DFVF_XYZ);
    };
    states();
    Triangles(d, c->m_Side);
    if (!c->m_Cap.empty()) {
      states();
      Triangles(d, c->m_Cap);
    }
  }
  rs(D3DRS_ALPHABLENDENABLE, TRUE);
  rs(D3DRS_COLORWRITEENABLE, 0xF);
  rs(D3DRS_LIGHTING, FALSE);
  rs(D3DRS_TEXTUREFACTOR, m_ShadowColor);
  ts(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  ts(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  ts(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  // Source times destination plus nothing: a shadow colour channel of 128 over a screen value of
  // 200 gives about 100, and white would leave the screen unchanged.
  rs(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR);
  rs(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  // The count is compared with 0 here, no longer with the 1 set for the volume passes.
  rs(D3DRS_STENCILREF, 0);
  rs(D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL);
  rs(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
  rs(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
  rs(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  rs(D3DRS_CULLMODE, D3DCULL_CCW);
  d->SetVertexShader(kQuadFvf);
  d->SetStreamSource(0, m_pQuad, kQuadStride);
  d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  // Puts back the blend factors, stencil and depth writing for the draws that follow.
  rs(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  rs(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  rs(D3DRS_ALPHABLENDENABLE, FALSE);
  rs(D3DRS_STENCILENABLE, FALSE);
  rs(D3DRS_ZWRITEENABLE, TRUE);
  if (!m_bShowConstruct) return;
  ts(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  ts(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  ts(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  // Shows the volume itself as white wireframe, with culling off so that front and back faces both
  // appear.
  rs(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
  rs(D3DRS_CULLMODE, D3DCULL_NONE);
  rs(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
  d->SetVertexShader(D3DFVF_XYZ);
  Triangles(d, c->m_Side);
  Triangles(d, c->m_Cap);
  rs(D3DRS_FILLMODE, D3DFILL_SOLID);
}
