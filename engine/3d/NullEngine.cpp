#include "engine/3d/NullEngine.h"

#include <cstring>
#include <new>

#include "engine/3d/View.h"
#include "engine/core/Allocate.h"
#include "engine/core/SharedInfos.h"

// ------------------------------------------------------------ index table

Result C3DObjectIndexNull::Release() {
  m_Indices16 = {};
  m_Indices32 = {};
  return C3DObjectIndex::Release();
}

void* C3DObjectIndexNull::GetData(u8* elementSize) {
  if (m_Kind == eIndexKind16) {
    if (elementSize) *elementSize = 2;
    return m_Indices16.data();
  }
  if (elementSize) *elementSize = 4;
  return m_Indices32.data();
}

Result C3DObjectIndexNull::Create(u32 subsetCount, u32 indexCount) {
  if (Failed(C3DObjectIndex::Create(subsetCount, indexCount))) return eFailed;
  const Result r = m_Kind == eIndexKind16 ? VectorAssign(m_Indices16, indexCount, 0)
                                          : VectorAssign(m_Indices32, indexCount, 0);
  return Failed(r) ? eFailed : eOK;
}

void C3DObjectIndexNull::SetIndex(u32 position, u32 value) {
  if (position >= m_IndexCount) return;
  if (m_Kind == eIndexKind16) {
    m_Indices16[position] = static_cast<u16>(value);
  } else {
    m_Indices32[position] = value;
  }
}

u32 C3DObjectIndexNull::GetIndex(u32 position) {
  if (position >= m_IndexCount) return 0xFFFFFFFFu;
  return m_Kind == eIndexKind16 ? m_Indices16[position] : m_Indices32[position];
}

// ------------------------------------------------------------------ mesh

namespace {

struct Layout {
  i32 position, normal, color, specular, uv0, uv1;
};

Layout LayoutOf(EVertexFormat f) {
  switch (f) {
    case eFormatNormalTex1: return {0, 12, 24, 28, 32, -1};
    case eFormatNormalTex2: return {0, 12, 24, 28, 32, 40};
    case eFormatPoint: return {0, -1, 12, -1, -1, -1};
    case eFormatColorTex: return {0, -1, 12, -1, 16, -1};
    default: return {-1, -1, -1, -1, -1, -1};
  }
}

}  // namespace

u8* C3DObjectNull::Field(u32 i, i32 offset) {
  if (offset < 0 || i >= m_VertexCount || m_Vertices.empty()) return nullptr;
  return m_Vertices.data() + static_cast<size_t>(i) * m_Stride + static_cast<size_t>(offset);
}

Result C3DObjectNull::Release() {
  m_Vertices = {};
  m_Stride = 0;
  m_bLocked = false;
  return C3DObjectPrivate::Release();
}

void C3DObjectNull::Render() {
  for (u32 i = 0; i < m_SubsetCount; ++i) RenderSubset(i);
}

void C3DObjectNull::RenderSubset(u32 subset) {
  const SubsetRecord* r = GetOrderedSubset(subset);
  if (!r) return;
  ++m_DrawCount;
  m_pLastDrawnTexture = GetSubsetTexture(r->m_Order, 0);
}

void* C3DObjectNull::GetVertexData(u8* stride) {
  if (stride) *stride = static_cast<u8>(m_Stride);
  return m_Vertices.empty() ? nullptr : m_Vertices.data();
}

Result C3DObjectNull::Create(u32 subsetCount, u32 vertexCount, u32 indexCount) {
  if (Failed(C3DObjectPrivate::Create(subsetCount, vertexCount, indexCount))) return eFailed;
  m_Stride = VertexSizeOf(GetFormat());
  if (Failed(VectorAssign(m_Vertices, static_cast<size_t>(vertexCount) * m_Stride, 0))) {
    m_VertexCount = 0;
    return eFailed;
  }
  return eOK;
}

void C3DObjectNull::Lock() {
  C3DObjectPrivate::Lock();
  m_bLocked = true;
}

Result C3DObjectNull::Unlock(u8 rebuild) {
  const Result r = C3DObjectPrivate::Unlock(rebuild);
  m_bLocked = false;
  return r;
}

// Model loading writes every vertex through here: the layout is looked up
// once and each field copied in place.
void C3DObjectNull::SetVertex(u32 i, f32 x, f32 y, f32 z, ColorARGB color, f32 u, f32 v, f32 nx,
                              f32 ny, f32 nz, ColorARGB specular) {
  u8* base = Field(i, 0);
  if (!base) return;
  const Layout l = LayoutOf(GetFormat());
  const f32 p[3] = {x, y, z}, n[3] = {nx, ny, nz}, uv[2] = {u, v};
  std::memcpy(base + l.position, p, 12);
  std::memcpy(base + l.color, &color, 4);
  if (l.normal >= 0) std::memcpy(base + l.normal, n, 12);
  if (l.specular >= 0) std::memcpy(base + l.specular, &specular, 4);
  if (l.uv0 >= 0) std::memcpy(base + l.uv0, uv, 8);
  if (l.uv1 >= 0) std::memcpy(base + l.uv1, uv, 8);
}

void C3DObjectNull::SetVertexPosition(u32 i, const CVector3* p) {
  if (u8* f = Field(i, LayoutOf(GetFormat()).position)) std::memcpy(f, p, 12);
}
void C3DObjectNull::SetVertexNormal(u32 i, const CVector3* n) {
  if (u8* f = Field(i, LayoutOf(GetFormat()).normal)) std::memcpy(f, n, 12);
}
void C3DObjectNull::SetVertexUV0(u32 i, const CVector2* uv) {
  if (u8* f = Field(i, LayoutOf(GetFormat()).uv0)) std::memcpy(f, uv, 8);
}
void C3DObjectNull::SetVertexUV1(u32 i, const CVector2* uv) {
  if (u8* f = Field(i, LayoutOf(GetFormat()).uv1)) std::memcpy(f, uv, 8);
}
void C3DObjectNull::SetVertexColor(u32 i, ColorARGB color) {
  if (u8* f = Field(i, LayoutOf(GetFormat()).color)) std::memcpy(f, &color, 4);
}
void C3DObjectNull::SetVertexSpecular(u32 i, ColorARGB specular) {
  if (u8* f = Field(i, LayoutOf(GetFormat()).specular)) std::memcpy(f, &specular, 4);
}

void C3DObjectNull::GetVertex(u32 i, CVector3* position, ColorARGB* color, CVector2* uv0,
                              CVector3* normal, ColorARGB* specular) {
  if (position) GetVertexPosition(position, i);
  if (color) *color = GetVertexColor(i);
  if (uv0) GetVertexUV0(uv0, i);
  if (normal) GetVertexNormal(normal, i);
  if (specular) *specular = GetVertexSpecular(i);
}

CVector3* C3DObjectNull::GetVertexPosition(CVector3* out, u32 i) {
  const u8* f = Field(i, LayoutOf(GetFormat()).position);
  if (f) {
    std::memcpy(out, f, 12);
  } else {
    out->Set(0, 0, 0);
  }
  return out;
}
CVector3* C3DObjectNull::GetVertexNormal(CVector3* out, u32 i) {
  const u8* f = Field(i, LayoutOf(GetFormat()).normal);
  if (f) {
    std::memcpy(out, f, 12);
  } else {
    out->Set(0, 0, 0);
  }
  return out;
}
CVector2* C3DObjectNull::GetVertexUV0(CVector2* out, u32 i) {
  const u8* f = Field(i, LayoutOf(GetFormat()).uv0);
  if (f) {
    std::memcpy(out, f, 8);
  } else {
    *out = {0, 0};
  }
  return out;
}
CVector2* C3DObjectNull::GetVertexUV1(CVector2* out, u32 i) {
  const u8* f = Field(i, LayoutOf(GetFormat()).uv1);
  if (f) {
    std::memcpy(out, f, 8);
  } else {
    *out = {0, 0};
  }
  return out;
}
ColorARGB C3DObjectNull::GetVertexColor(u32 i) {
  ColorARGB c = 0;
  if (const u8* f = Field(i, LayoutOf(GetFormat()).color)) std::memcpy(&c, f, 4);
  return c;
}
ColorARGB C3DObjectNull::GetVertexSpecular(u32 i) {
  ColorARGB c = 0;
  if (const u8* f = Field(i, LayoutOf(GetFormat()).specular)) std::memcpy(&c, f, 4);
  return c;
}

// ---------------------------------------------------------------- engine

Result C3DEngineNull::Load(HWND) {
  if (!m_pView) {
    m_pView = new (std::nothrow) C3DView(m_pSharedInfos);
    if (!m_pView) return eOutOfMemory;
    m_pView->Init();
  }
  m_pSharedInfos->m_MaxTextureWidth = 4096;
  m_pSharedInfos->m_MaxTextureHeight = 4096;
  return eOK;
}

Result C3DEngineNull::LightInit(u32 light) {
  if (light < 32) m_LightInitMask |= 1u << light;
  return eOK;
}

C3DObject* C3DEngineNull::CreateObject(u32 creationFlags, u32 renderFlags) {
  if (VertexFormatOf(creationFlags) == eFormatNone) {
    m_pSharedInfos->m_LastError = eBadFlags;
    return nullptr;
  }
  return RegisterObject(
      new (std::nothrow) C3DObjectNull(m_pSharedInfos, this, creationFlags, renderFlags));
}

C3DObjectIndex* C3DEngineNull::CreateObjectIndex(u32, u32 kind) {
  if (kind != eIndexKind16 && kind != eIndexKind32) return nullptr;
  return RegisterObjectIndex(new (std::nothrow) C3DObjectIndexNull(m_pSharedInfos, kind));
}

C3DTexture* C3DEngineNull::CreateTexture(u32 textureFlags, u32 samplerFlags) {
  return RegisterTexture(new (std::nothrow) C3DTextureNull(m_pSharedInfos, textureFlags, samplerFlags));
}

C3DShader* C3DEngineNull::CreateShader(u32 shaderFlags, u32) {
  return RegisterShader(new (std::nothrow) C3DShaderNull(m_pSharedInfos, shaderFlags));
}

C3DStencilShadow* C3DEngineNull::CreateStencilShadow(u32 casterCount, ColorARGB shadowColor) {
  return RegisterStencilShadow(new (std::nothrow) C3DStencilShadowNull(m_pSharedInfos),
                               casterCount, shadowColor);
}
