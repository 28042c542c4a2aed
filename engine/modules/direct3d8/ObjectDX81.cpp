/*
 * Turns a mesh into Direct3D 8 draw calls, with its vertices in one vertex buffer and its render
 * states in one state block. Create allocates the buffer, Lock exposes its memory to the shared
 * vertex layer, and Unlock closes it again. A full draw applies the state block, then the switches
 * that may have changed since recording, then transform and stream, and last each subset's
 * textures and material. A null m_pVertexData means the buffer is not locked; a zero m_StateBlock
 * makes the next BuildRenderStates record a new block.
 */
#include "engine/modules/direct3d8/ObjectDX81.h"

#include <cstring>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Texture.h"
#include "engine/core/SharedInfos.h"
#include "engine/modules/direct3d8/EngineDX81.h"
#include "engine/modules/direct3d8/ObjectIndexDX81.h"

namespace {

// SetRenderState takes a DWORD, but float states expect the float's bit pattern: 1.0f must arrive
// as 0x3F800000, not as 1.
DWORD Bits(f32 f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

D3DCOLORVALUE Color4(const f32 c[4]) { return {c[0], c[1], c[2], c[3]}; }

}  // namespace

// The flags fix the byte layout, so they must agree with the stride: eFormatNormalTex2 is 12 + 12
// + 4 + 4 + 16 = 48 bytes, eFormatColorTex 12 + 4 + 8 = 24.
u32 FvfOf(EVertexFormat format) {
  switch (format) {
    case eFormatColorTex: return D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    case eFormatPoint: return D3DFVF_XYZ | D3DFVF_DIFFUSE;
    case eFormatNormalTex2: return D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;
    case eFormatNormalTex1: return D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
    default: return 0;
  }
}

D3DPRIMITIVETYPE PrimitiveOf(u32 type) {
  switch (type) {
    case ePrimTriangleStrip: return D3DPT_TRIANGLESTRIP;
    case ePrimTriangleList: return D3DPT_TRIANGLELIST;
    case ePrimTriangleFan: return D3DPT_TRIANGLEFAN;
    case ePrimLineList: return D3DPT_LINELIST;
    case ePrimLineStrip: return D3DPT_LINESTRIP;
    default: return D3DPT_POINTLIST;
  }
}

C3DObjectDX81::C3DObjectDX81(SharedInfos* shared, C3DEngine* engine, u32 creationFlags, u32 renderFlags)
    : C3DObjectVertices(shared, engine, creationFlags, renderFlags),
      m_Stride(m_Layout.stride),
      m_Fvf(FvfOf(GetFormat())) {}

C3DObjectDX81::~C3DObjectDX81() {
  ReleaseBuffer();
}

IDirect3DDevice8* C3DObjectDX81::Device() const { return DX81Direct3DDevice(m_pSharedInfos); }

C3DObjectIndexDX81* C3DObjectDX81::IndexDX81() const {
  // Every table a Direct3D mesh holds comes from C3DEngineDX81::CreateObjectIndex.
  return static_cast<C3DObjectIndexDX81*>(m_pIndex);
}

// A held lock is given back before the buffer goes. Both pointers end null, so a repeated call
// does nothing.
void C3DObjectDX81::ReleaseBuffer() {
  if (m_pBuffer) {
    if (m_pVertexData) m_pBuffer->Unlock();
    m_pBuffer->Release();
  }
  m_pBuffer = nullptr;
  m_pVertexData = nullptr;
}

// Without a device the handle is only forgotten.
void C3DObjectDX81::DeleteStateBlock() {
  IDirect3DDevice8* d = Device();
  if (m_StateBlock && d) d->DeleteStateBlock(m_StateBlock);
  m_StateBlock = 0;
}

Result C3DObjectDX81::Init() {
  const Result r = C3DObjectVertices::Init();
  // Create passes these flags to the device, so Init has to run before it.
  m_Usage = D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC;
  return r;
}

Result C3DObjectDX81::Release() {
  ReleaseBuffer();
  DeleteStateBlock();
  return C3DObjectVertices::Release();
}

// Direct3D 8 state blocks do not survive a device reset, so the block goes here and OnDeviceReset
// records it anew. The vertex buffer is in system memory and stays.
Result C3DObjectDX81::OnDeviceLost() {
  DeleteStateBlock();
  return eOK;
}

Result C3DObjectDX81::Create(u32 subsetCount, u32 vertexCount, u32 indexCount) {
  // The old buffer goes first, so a failed Create leaves the mesh without one.
  ReleaseBuffer();
  if (Failed(C3DObjectVertices::Create(subsetCount, vertexCount, indexCount))) return eFailed;
  m_Fvf = FvfOf(GetFormat());
  m_Stride = m_Layout.stride;
  // An empty mesh succeeds without a buffer; the draw methods return early on the null m_pBuffer.
  if (vertexCount == 0) return eOK;
  IDirect3DDevice8* d = Device();
  // The product is taken in 64 bits: 100,000,000 vertices of 48 bytes are 4,800,000,000, which 32
  // bits would wrap to 505,032,704 and pass as a valid length.
  const u64 length = static_cast<u64>(vertexCount) * m_Stride;
  if (!d || length > 0xFFFFFFFFu ||
      FAILED(d->CreateVertexBuffer(static_cast<UINT>(length), m_Usage, m_Fvf, D3DPOOL_SYSTEMMEM, &m_pBuffer))) {
    m_pBuffer = nullptr;
    // The count goes back to zero so that it agrees with the missing buffer.
    m_VertexCount = 0;
    return eFailed;
  }
  return eOK;
}

void C3DObjectDX81::Lock() {
  C3DObjectVertices::Lock();
  // A second Lock keeps the pointer already held. If the device refuses the lock, m_pVertexData
  // stays null and Unlock skips the device call.
  if (!m_pBuffer || m_pVertexData) return;
  BYTE* data = nullptr;
  if (SUCCEEDED(m_pBuffer->Lock(0, 0, &data, 0))) m_pVertexData = data;
}

Result C3DObjectDX81::Unlock(u8 rebuild) {
  // The base computes requested normals through the locked buffer, unlocks
  // the index table and records the render states.
  const Result r = C3DObjectVertices::Unlock(rebuild);
  // The buffer is unlocked even when the base reported a failure, since the device must not draw
  // from a locked buffer.
  if (m_pBuffer && m_pVertexData) m_pBuffer->Unlock();
  m_pVertexData = nullptr;
  return r;
}

// ----------------------------------------------------------------- drawing

void C3DObjectDX81::SetDrawStates(bool depthTest, bool pointSize) {
  IDirect3DDevice8* d = Device();
  const SharedInfos* s = m_pSharedInfos;
  const u32 rf = m_RenderFlags;
  // When depthTest is false, ZENABLE keeps what the state block or the caller set.
  if (depthTest) d->SetRenderState(D3DRS_ZENABLE, (rf & eRenderDepthTest) ? D3DZB_TRUE : D3DZB_FALSE);
  // Here and below, a feature needs both the mesh's flag and the engine's switch. The switches can
  // change after the block was recorded, so they are combined again at each draw.
  d->SetRenderState(D3DRS_ZWRITEENABLE, (rf & eRenderDepthWrite) && s->m_bDepthWrite);
  d->SetRenderState(D3DRS_FOGENABLE, (rf & eRenderFog) && s->m_Fog.m_bEnabled);
  const DWORD alpha = (rf & eRenderAlpha) && s->m_bAlpha;
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, alpha);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, alpha);
  d->SetRenderState(D3DRS_SPECULARENABLE, (rf & eRenderSpecular) && s->m_bSpecular);
  // Wireframe is the exception: either the mesh or the engine alone turns it on.
  d->SetRenderState(D3DRS_FILLMODE, (rf & eRenderWireframe) || s->m_bWireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
  if (pointSize && GetFormat() == eFormatPoint) d->SetRenderState(D3DRS_POINTSIZE, Bits(m_PointSize));
}

void C3DObjectDX81::SetGeometry() {
  IDirect3DDevice8* d = Device();
  ApplyTransform();
  D3DMATRIX world;
  std::memcpy(world.m, m_pMatrix->m, sizeof(world.m));
  d->SetTransform(D3DTS_WORLD, &world);
  d->SetStreamSource(0, m_pBuffer, m_Stride);
  // In Direct3D 8 a flexible vertex format passed as the vertex shader selects the fixed-function
  // pipeline.
  d->SetVertexShader(m_Fvf);
  d->SetPixelShader(0);
}

void C3DObjectDX81::SetSubsetStates(u32 slots) {
  IDirect3DDevice8* d = Device();
  // Clears stage 0 so that an untextured subset does not sample the texture of the one before.
  d->SetTexture(0, nullptr);
  if (m_RenderFlags & eRenderMaterial) {
    if (const SubsetMaterial* m = GetMaterial(slots)) {
      D3DMATERIAL8 material;
      material.Diffuse = Color4(m->m_Diffuse);
      material.Ambient = Color4(m->m_Ambient);
      material.Specular = Color4(m->m_Specular);
      material.Emissive = Color4(m->m_Emissive);
      material.Power = m->m_Power;
      d->SetMaterial(&material);
    }
  }
  // Each texture's Apply may turn the texture factor into its alpha's grey;
  // it starts from the mesh's colour every time, so a second subset or stage
  // does not grey an already greyed factor (and lose the fade).
  const u32 stages[2] = {eRenderTexture0, eRenderTexture1};
  for (u32 stage = 0; stage < 2; ++stage) {
    if (!(m_RenderFlags & stages[stage])) continue;
    C3DTexture* t = GetSubsetTexture(slots, stage);
    if (!t) continue;
    d->SetRenderState(D3DRS_TEXTUREFACTOR, m_Color);
    t->Apply(m_RenderFlags, stage);
  }
}

HRESULT C3DObjectDX81::DrawRecord(const SubsetRecord& r) {
  IDirect3DDevice8* d = Device();
  C3DObjectIndexDX81* table = IndexDX81();
  if (table) table->BindRecord(&r);
  // Point meshes draw without indices, so m_FirstIndex serves as the first vertex here.
  if (GetFormat() == eFormatPoint) return d->DrawPrimitive(D3DPT_POINTLIST, r.m_FirstIndex, r.m_PrimitiveCount);
  // The 0 and m_VertexCount give the range of index values used, counted from the base vertex that
  // BindRecord set.
  return d->DrawIndexedPrimitive(PrimitiveOf(r.m_PrimitiveType), 0, r.m_VertexCount, r.m_FirstIndex,
                                 r.m_PrimitiveCount);
}

void C3DObjectDX81::Render() {
  IDirect3DDevice8* d = Device();
  if (!m_pIndex || !m_pBuffer || !d) return;
  // The block comes first because it also holds fog, specular and depth write; applied after
  // SetDrawStates, it would bring their recorded values back.
  if (m_RenderFlags & eRenderStateBlock) ApplyRenderStates();
  SetDrawStates(true, true);
  SetGeometry();
  for (u32 i = 0; i < m_SubsetCount; ++i) {
    // The slots for textures and material come from this record's m_Order, while geometry and cull
    // mode come from GetOrderedSubset. A subset missing either record is skipped.
    const SubsetRecord* own = m_pIndex->GetSubset(i);
    const SubsetRecord* r = GetOrderedSubset(i);
    if (!own || !r) continue;
    SetSubsetStates(own->m_Order);
    d->SetRenderState(D3DRS_CULLMODE, r->m_CullMode);
    DrawRecord(*r);
  }
}

// Draws one subset like Render, but leaves the depth test alone and keeps the draw's result in
// m_LastDraw. An early return leaves the previous result there.
void C3DObjectDX81::RenderSubset(u32 subset) {
  IDirect3DDevice8* d = Device();
  const SubsetRecord* own = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  const SubsetRecord* r = GetOrderedSubset(subset);
  if (!own || !r || !m_pBuffer || !d) return;
  if (m_RenderFlags & eRenderStateBlock) ApplyRenderStates();
  SetDrawStates(false, true);
  SetGeometry();
  SetSubsetStates(own->m_Order);
  d->SetRenderState(D3DRS_CULLMODE, r->m_CullMode);
  m_LastDraw = FromHResult(DrawRecord(*r));
}

void C3DObjectDX81::RenderGeometry() {
  IDirect3DDevice8* d = Device();
  if (!m_pIndex || !m_pBuffer || !d) return;
  // No state block, texture or material is set, so the caller's states decide how the geometry is
  // drawn; only the cull mode follows each record.
  SetGeometry();
  for (u32 i = 0; i < m_SubsetCount; ++i) {
    const SubsetRecord* r = GetOrderedSubset(i);
    if (!r) continue;
    d->SetRenderState(D3DRS_CULLMODE, r->m_CullMode);
    DrawRecord(*r);
  }
}

// Unlike RenderGeometry, this leaves the cull mode to the caller too.
void C3DObjectDX81::RenderSubsetGeometry(u32 subset) {
  const SubsetRecord* r = GetOrderedSubset(subset);
  if (!r || !m_pBuffer || !Device()) return;
  SetGeometry();
  DrawRecord(*r);
}

// Does the setup of RenderSubset without drawing; RenderRange then issues the draws. Point size
// and cull mode are left to RenderRange, and m_LastDraw receives the result of binding the
// indices.
void C3DObjectDX81::BeginSubset(u32 subset) {
  const SubsetRecord* own = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  const SubsetRecord* r = GetOrderedSubset(subset);
  if (!own || !r || !m_pBuffer || !Device()) return;
  if (m_RenderFlags & eRenderStateBlock) ApplyRenderStates();
  SetDrawStates(false, false);
  SetGeometry();
  SetSubsetStates(own->m_Order);
  if (C3DObjectIndexDX81* table = IndexDX81()) m_LastDraw = FromHResult(table->BindRecord(r));
}

// Relies on the stream, vertex format and textures already set, as BeginSubset does. The range is
// drawn without indices.
void C3DObjectDX81::RenderRange(u32, u32 firstVertex, u32 primitiveCount, i32 primitiveType, i32 cullMode) {
  IDirect3DDevice8* d = Device();
  if (!d || !m_pBuffer) return;
  const D3DPRIMITIVETYPE type = primitiveType == -1 ? D3DPT_POINTLIST : PrimitiveOf(static_cast<u32>(primitiveType));
  // Mode 0 culls nothing, 2 culls clockwise faces, and other values cull counter-clockwise ones.
  DWORD cull = D3DCULL_CCW;
  if (cullMode == 0) cull = D3DCULL_NONE;
  if (cullMode == 2) cull = D3DCULL_CW;
  if (GetFormat() == eFormatPoint) d->SetRenderState(D3DRS_POINTSIZE, Bits(m_PointSize));
  d->SetRenderState(D3DRS_TEXTUREFACTOR, m_Color);
  d->SetRenderState(D3DRS_CULLMODE, cull);
  m_LastDraw = FromHResult(d->DrawPrimitive(type, firstVertex, primitiveCount));
}

// ------------------------------------------------------------ render states

void C3DObjectDX81::ApplyRenderStates() {
  IDirect3DDevice8* d = Device();
  if (!d) return;
  if (m_StateBlock) d->ApplyStateBlock(m_StateBlock);
  // Set after the block, whose recorded factor may be older than the mesh's present colour.
  d->SetRenderState(D3DRS_TEXTUREFACTOR, m_Color);
}

Result C3DObjectDX81::BuildRenderStates() {
  IDirect3DDevice8* d = Device();
  if (!d) return eOK;
  const SharedInfos* s = m_pSharedInfos;
  const u32 rf = m_RenderFlags;
  // The first call records: between BeginStateBlock and EndStateBlock the calls go into the block,
  // not to the device. Later calls change the device itself and then capture its values into the
  // existing block.
  const bool recording = m_StateBlock == 0;
  if (recording && FAILED(d->BeginStateBlock())) return eFailed;
  auto rs = [&](D3DRENDERSTATETYPE state, DWORD value) { d->SetRenderState(state, value); };
  auto ts = [&](DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) { d->SetTextureStageState(stage, type, value); };
  // Puts both stages and lights 0 and 1 into a known state first; the lines after the loop
  // override what this mesh needs.
  for (DWORD stage = 0; stage < 2; ++stage) {
    d->SetTexture(stage, nullptr);
    d->LightEnable(stage, FALSE);
    ts(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    ts(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    for (D3DTEXTURESTAGESTATETYPE arg : {D3DTSS_COLORARG0, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAARG0,
                                         D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2}) {
      ts(stage, arg, D3DTA_CURRENT);
    }
    ts(stage, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    ts(stage, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    ts(stage, D3DTSS_ADDRESSW, D3DTADDRESS_WRAP);
    ts(stage, D3DTSS_TEXCOORDINDEX, 0);
  }
  ts(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  ts(0, D3DTSS_COLORARG0, D3DTA_CURRENT);
  // Stage 0 multiplies two sources: texture by vertex colour normally, mesh colour by texture with
  // both eRenderConstantColor and eRenderTexture0, and mesh colour by vertex colour with the
  // constant colour alone.
  const DWORD arg1 = (rf & eRenderConstantColor) ? D3DTA_TFACTOR : D3DTA_TEXTURE;
  const DWORD arg2 = (rf & eRenderConstantColor) ? ((rf & eRenderTexture0) ? D3DTA_TEXTURE : D3DTA_DIFFUSE)
                                                 : D3DTA_DIFFUSE;
  ts(0, D3DTSS_COLORARG1, arg1);
  ts(0, D3DTSS_COLORARG2, arg2);
  ts(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  ts(0, D3DTSS_ALPHAARG1, arg1);
  ts(0, D3DTSS_ALPHAARG2, arg2);
  d->LightEnable(0, (rf & eRenderLights) && s->m_Lights[0].m_bEnabled);
  d->LightEnable(1, (rf & eRenderLights) && s->m_Lights[1].m_bEnabled);
  d->LightEnable(2, FALSE);
  rs(D3DRS_FOGENABLE, (rf & eRenderFog) && s->m_Fog.m_bEnabled);
  rs(D3DRS_LIGHTING, (rf & eRenderLighting) && s->m_bLighting);
  rs(D3DRS_SPECULARENABLE, (rf & eRenderSpecular) && s->m_bSpecular);
  rs(D3DRS_ZENABLE, (rf & eRenderDepthTest) ? D3DZB_TRUE : D3DZB_FALSE);
  rs(D3DRS_ZWRITEENABLE, (rf & eRenderDepthWrite) != 0);
  rs(D3DRS_TEXTUREFACTOR, m_Color);
  rs(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  rs(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // With GREATEREQUAL, a reference of 1 rejects only pixels whose alpha is 0; alpha 1 to 255
  // passes.
  rs(D3DRS_ALPHAREF, 1);
  rs(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  rs(D3DRS_CLIPPING, TRUE);
  rs(D3DRS_CLIPPLANEENABLE, 0);
  rs(D3DRS_STENCILENABLE, FALSE);
  rs(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  rs(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
  rs(D3DRS_POINTSPRITEENABLE, FALSE);
  rs(D3DRS_POINTSCALEENABLE, FALSE);
  rs(D3DRS_AMBIENT, s->m_AmbientColor);
  rs(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  // Keeps lighting right when the world matrix scales, since normals would otherwise change length
  // with it.
  rs(D3DRS_NORMALIZENORMALS, TRUE);
  rs(D3DRS_DITHERENABLE, FALSE);
  rs(D3DRS_LOCALVIEWER, FALSE);
  const bool material = (rf & eRenderMaterial) != 0;
  // COLOR1 is the vertex's diffuse colour and COLOR2 its specular colour. With eRenderMaterial,
  // diffuse and ambient follow the first and only emissive is read from the material.
  rs(D3DRS_DIFFUSEMATERIALSOURCE, material ? D3DMCS_COLOR1 : D3DMCS_COLOR2);
  rs(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
  rs(D3DRS_AMBIENTMATERIALSOURCE, material ? D3DMCS_COLOR1 : D3DMCS_COLOR2);
  rs(D3DRS_EMISSIVEMATERIALSOURCE, material ? D3DMCS_MATERIAL : D3DMCS_COLOR2);
  rs(D3DRS_COLORVERTEX, TRUE);
  if (rf & eRenderAlwaysAlpha) {
    rs(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rs(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rs(D3DRS_ALPHATESTENABLE, TRUE);
    rs(D3DRS_ALPHAREF, 1);
    rs(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  }
  // Point vertices have no normal and no texture coordinates, so lighting is off and point sprites
  // spread the texture over each point. The colour is multiplied by the mesh colour instead of the
  // vertex colour; alpha keeps the arguments chosen above.
  if (GetFormat() == eFormatPoint) {
    rs(D3DRS_LIGHTING, FALSE);
    rs(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    ts(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    ts(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    ts(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    ts(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    ts(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    rs(D3DRS_POINTSPRITEENABLE, TRUE);
    // A starting value: Render and RenderSubset replace it with the mesh's m_PointSize. The limits
    // below clamp it, so a size of 120 draws at no more than 100.
    rs(D3DRS_POINTSIZE, Bits(s->m_PointSpriteMaxSize));
    rs(D3DRS_POINTSIZE_MIN, Bits(0.0f));
    rs(D3DRS_POINTSIZE_MAX, Bits(100.0f));
    // With scaling off, sizes are in screen pixels and do not shrink with distance.
    rs(D3DRS_POINTSCALEENABLE, FALSE);
    rs(D3DRS_POINTSCALE_A, Bits(1.0f));
    rs(D3DRS_POINTSCALE_B, Bits(0.0f));
    rs(D3DRS_POINTSCALE_C, Bits(0.0f));
  }
  if (recording) {
    // The handle is stored only on success; after a failure m_StateBlock stays 0 and the next call
    // records again.
    DWORD block = 0;
    if (FAILED(d->EndStateBlock(&block))) return eFailed;
    m_StateBlock = block;
    return eOK;
  }
  return FromHResult(d->CaptureStateBlock(m_StateBlock));
}
