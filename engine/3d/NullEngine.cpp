/*
 * Runs the engine's mesh, index, texture and shader interfaces against plain memory, with no
 * graphics device. The factories allocate null versions of each object and pass them to the base
 * engine's Register calls. A mesh gets its zeroed vertex bytes in Create, and an index table fills
 * one of two vectors, chosen by its kind. Drawing only bumps a counter and remembers a texture, so
 * callers can check what would have been drawn.
 */
#include "engine/3d/NullEngine.h"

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

// Create and Release change the vector behind this pointer, so fetch it again after either.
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

// A 16-bit table keeps only the low 16 bits of a value: 70000 is stored as 4464.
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

Result C3DObjectNull::Release() {
  m_Vertices = {};
  // This pointer leads into m_Vertices, so it must be cleared together with the array. The draw
  // count is not reset here.
  m_pVertexData = nullptr;
  m_Stride = 0;
  m_bLocked = false;
  return C3DObjectPrivate::Release();
}

void C3DObjectNull::Render() {
  for (u32 i = 0; i < m_SubsetCount; ++i) RenderSubset(i);
}

void C3DObjectNull::RenderSubset(u32 subset) {
  const SubsetRecord* r = GetOrderedSubset(subset);
  // A subset without a record does not count as a draw.
  if (!r) return;
  ++m_DrawCount;
  m_pLastDrawnTexture = GetSubsetTexture(r->m_Order, 0);
}

void* C3DObjectNull::GetVertexData(u8* stride) {
  if (stride) *stride = static_cast<u8>(m_Stride);
  return m_pVertexData;
}

Result C3DObjectNull::Create(u32 subsetCount, u32 vertexCount, u32 indexCount) {
  // The old vertices go first (the storage stays for reuse): the base sets
  // the new vertex count before it can fail, and a failed Create leaves the
  // mesh with no array.
  m_Vertices.clear();
  m_pVertexData = nullptr;
  if (Failed(C3DObjectPrivate::Create(subsetCount, vertexCount, indexCount))) return eFailed;
  m_Stride = m_Layout.stride;
  // The product is computed in size_t, not u32: 100 vertices of 36 bytes ask for 3600 zeroed
  // bytes. If that fails, the vertex count drops to 0, so range checks against it refuse every
  // vertex.
  if (Failed(VectorAssign(m_Vertices, static_cast<size_t>(vertexCount) * m_Stride, 0))) {
    m_VertexCount = 0;
    return eFailed;
  }
  // data() of an empty vector need not be null, so a mesh with no vertices keeps the null set
  // above.
  if (!m_Vertices.empty()) m_pVertexData = m_Vertices.data();
  return eOK;
}

void C3DObjectNull::Lock() {
  C3DObjectPrivate::Lock();
  m_bLocked = true;
}

Result C3DObjectNull::Unlock(u8 rebuild) {
  const Result r = C3DObjectPrivate::Unlock(rebuild);
  // Cleared after the base call, and even when that call failed, so the mesh still reports itself
  // locked while the base works.
  m_bLocked = false;
  return r;
}

// ---------------------------------------------------------------- engine

Result C3DEngineNull::Load(HWND) {
  // A second Load keeps the existing view and only sets the limits again.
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
  // Shifting a u32 by 32 or more is undefined, so higher lights leave the mask alone and still
  // return eOK. Light 3 sets bit 0x8.
  if (light < 32) m_LightInitMask |= 1u << light;
  return eOK;
}

C3DObject* C3DEngineNull::CreateObject(u32 creationFlags, u32 renderFlags) {
  // Checked before anything is allocated; m_LastError tells the caller why it got null.
  if (VertexFormatOf(creationFlags) == eFormatNone) {
    m_pSharedInfos->m_LastError = eBadFlags;
    return nullptr;
  }
  return RegisterObject(
      new (std::nothrow) C3DObjectNull(m_pSharedInfos, this, creationFlags, renderFlags));
}

// The index count is ignored here: the table gets its storage from its own Create, which
// C3DObject::Create calls next.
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
