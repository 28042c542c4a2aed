/*
 * Implements the part of a mesh that needs no renderer: texture slots and materials per subset,
 * the link to an index table, and default answers for the calls a renderer overrides. Init sets
 * the matrix and point size, Create sizes the tables and obtains an index table from the engine,
 * and Release gives these back before the object is destroyed. Index and subset calls go through
 * m_pIndex and do nothing, or return a fixed value, while there is none. Edits belong between Lock
 * and Unlock, as Unlock computes requested normals and can rebuild render states.
 */
#include "engine/3d/Object.h"

#include <cstring>
#include <new>

#include "engine/3d/Engine3D.h"
#include "engine/3d/ObjectIndex.h"
#include "engine/3d/VertexLayout.h"
#include "engine/3d/View.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"

C3DObject::C3DObject(SharedInfos* shared, C3DEngine* engine, u32 creationFlags, u32 renderFlags)
    : C3DTransform(shared),
      m_pEngine(engine),
      m_CreationFlags(creationFlags),
      m_RenderFlags(renderFlags) {}

// Frees arrays only. Slot textures and the index table go back to the engine in Release, which has
// to run first.
C3DObject::~C3DObject() {
  delete[] m_ppTextures;
  delete[] m_pMaterials;
  delete[] m_pName;
}

Result C3DObject::Init() {
  SetPointSize(1.0f);
  m_pSharedInfos->m_pMath->MatrixIdentity(&m_matOwn);
  m_pMatrix = &m_matOwn;
  // A mesh with the constant-colour render flag is also marked dynamic, so this must happen before
  // code that reads the creation flags.
  if (m_RenderFlags & eRenderConstantColor) m_CreationFlags |= eCreateDynamic;
  return eOK;
}

void C3DObject::ReleaseSlotTextures() {
  if (!m_ppTextures) return;
  // The loop relies on m_SubsetCount still being the count the table was allocated with, so
  // callers reset the count only afterwards. Clearing each slot keeps a second call from giving a
  // reference back twice.
  for (u32 i = 0; i < 2 * m_SubsetCount; ++i) {
    if (m_ppTextures[i]) m_pEngine->ReleaseTexture(m_ppTextures[i]);
    m_ppTextures[i] = nullptr;
  }
}

Result C3DObject::Release() {
  m_pIndex = nullptr;
  if (m_pOwnIndex) {
    // On failure the own table stays recorded and the textures stay in their slots, so Release can
    // be called again.
    if (Failed(m_pEngine->ReleaseObjectIndex(m_pOwnIndex))) return eFailed;
    m_pOwnIndex = nullptr;
  }
  ReleaseSlotTextures();
  delete[] m_ppTextures;
  m_ppTextures = nullptr;
  delete[] m_pMaterials;
  m_pMaterials = nullptr;
  m_SubsetCount = 0;
  m_pSharedInfos->m_pMath->MatrixIdentity(&m_matOwn);
  // Drops any matrix pointer set from outside, so the mesh does not keep using a matrix its lender
  // may destroy.
  m_pMatrix = &m_matOwn;
  return eOK;
}

u32 C3DObject::SetTexture(C3DTexture*, u32) { return m_SubsetCount; }

ColorARGB C3DObject::SetAlpha(u32 alpha) {
  // Only the low 8 bits of alpha survive the shift. Alpha 0x80 on colour 0xFFFFFFFF gives
  // 0x80FFFFFF.
  m_Color = (alpha << 24) | (m_Color & 0x00FFFFFFu);
  return m_Color;
}

void C3DObject::SetColor(ColorARGB color) { m_Color = color; }

void C3DObject::ApplyTransform() {
  C3DView* view = m_pEngine->GetView();
  if (!view) return;
  // Only this format is drawn with the orthographic projection; every other one gets the
  // perspective one.
  if (GetFormat() == eFormatColorTex) {
    view->ApplyOrtho();
  } else {
    view->ApplyPerspective();
  }
}

void* C3DObject::GetIndexData(u8* elementSize) {
  if (!m_pIndex) {
    if (elementSize) *elementSize = 0;
    return nullptr;
  }
  return m_pIndex->GetData(elementSize);
}

void* C3DObject::GetVertexData(u8* stride) {
  if (stride) *stride = 0;
  return nullptr;
}

Result C3DObject::Create(u32 subsetCount, u32 vertexCount, u32 indexCount) {
  // 16-bit indices cannot reach every vertex of a larger mesh, so the 32-bit flag overrides a
  // 16-bit request. The change stays in m_CreationFlags: after a Create with 70000 vertices, a
  // later small one gets 32-bit indices too.
  if (vertexCount > 65535) {
    m_CreationFlags |= eCreateIndex32;
    m_CreationFlags &= ~eCreateIndex16;
  }
  // The old slots each hold a texture reference; dropping the table without
  // giving them back would leak the textures.
  ReleaseSlotTextures();
  delete[] m_ppTextures;
  delete[] m_pMaterials;
  m_ppTextures = nullptr;
  m_pMaterials = nullptr;
  m_SubsetCount = 0;
  m_VertexCount = vertexCount;
  if (subsetCount != 0) {
    // Two stages per subset: 4 subsets make 8 slots, and subset 3 stage 1 is slot 7. The trailing
    // parentheses zero the pointers, which matters because a non-null slot counts as a held
    // texture reference.
    m_ppTextures = new (std::nothrow) C3DTexture*[2 * static_cast<size_t>(subsetCount)]();
    m_pMaterials = new (std::nothrow) SubsetMaterial[subsetCount];
    // One allocation can fail alone, so both are freed and nulled. The subset count is still 0
    // here, matching the missing tables.
    if (!m_ppTextures || !m_pMaterials) {
      delete[] m_ppTextures;
      delete[] m_pMaterials;
      m_ppTextures = nullptr;
      m_pMaterials = nullptr;
      return eFailed;
    }
    for (u32 i = 0; i < subsetCount; ++i) m_pMaterials[i] = kDefaultMaterial;
  }
  m_SubsetCount = subsetCount;

  if (m_pOwnIndex) {
    if (Failed(m_pEngine->ReleaseObjectIndex(m_pOwnIndex))) return eFailed;
    if (m_pIndex == m_pOwnIndex) m_pIndex = nullptr;
    m_pOwnIndex = nullptr;
  }
  // An explicit 16-bit flag wins, then an explicit 32-bit flag, then the index count. With neither
  // flag, 300 indices give a 16-bit table and 70000 a 32-bit one.
  const bool small = (m_CreationFlags & eCreateIndex16) ||
                     (!(m_CreationFlags & eCreateIndex32) && indexCount <= 65535);
  C3DObjectIndex* table =
      m_pEngine->CreateObjectIndex(indexCount, small ? eIndexKind16 : eIndexKind32);
  if (!table) return eFailed;
  // Recorded before its Create runs, so a table that fails to fill is still released by the next
  // Create or Release.
  m_pOwnIndex = table;
  m_pIndex = table;
  return Failed(table->Create(subsetCount, indexCount)) ? eFailed : eOK;
}

void C3DObject::Lock() {
  if (m_pIndex) m_pIndex->Lock();
}

void C3DObject::SetIndex(u32 position, u32 value) {
  if (m_pIndex) m_pIndex->SetIndex(position, value);
}

u32 C3DObject::GetIndex(u32 position) { return m_pIndex ? m_pIndex->GetIndex(position) : 0xFFFFFFFFu; }

void C3DObject::SetVertices(u32 first, u32 count, const VertexSource& from) {
  if (first >= m_VertexCount) return;
  // Compared by subtraction because first + count could overflow. With 10 vertices, first 8 and
  // count 5 writes 2.
  if (count > m_VertexCount - first) count = m_VertexCount - first;
  // One field of vertex i in the data model's form, zero where the run lacks it.
  const auto read = [](const VertexField& f, size_t i, void* out, size_t n) {
    // Copied bytewise, so the source needs no particular alignment.
    if (f.data) {
      std::memcpy(out, f.data + i * f.stride, n);
    } else {
      std::memset(out, 0, n);
    }
  };
  for (u32 i = 0; i < count; ++i) {
    f32 p[3], n[3], uv[2];
    ColorARGB color, specular;
    read(from.position, i, p, sizeof p);
    read(from.normal, i, n, sizeof n);
    read(from.color, i, &color, sizeof color);
    read(from.specular, i, &specular, sizeof specular);
    read(from.uv0, i, uv, sizeof uv);
    SetVertex(first + i, p[0], p[1], p[2], color, uv[0], uv[1], n[0], n[1], n[2], specular);
  }
}

CVector3* C3DObject::GetVertexPosition(CVector3* out, u32) { return &out->Set(0, 0, 0); }

CVector2* C3DObject::GetVertexUV0(CVector2* out, u32) {
  *out = {0, 0};
  return out;
}

CVector2* C3DObject::GetVertexUV1(CVector2* out, u32) {
  *out = {0, 0};
  return out;
}

CVector3* C3DObject::GetVertexNormal(CVector3* out, u32) { return &out->Set(0, 0, 0); }

// Leaves out untouched when the subset has no record, so callers should initialise it first.
void C3DObject::GetSubset(u32 subset, SubsetRecord* out) {
  const SubsetRecord* r = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  if (r && out) *out = *r;
}

void C3DObject::GetSubsetFields(u32 subset, u32* baseVertex, u32* vertexCount, u32* firstIndex,
                                u32* indexCount, u32* primitiveCount, u32* primitiveType,
                                u32* cullMode, u32* order) {
  if (m_pIndex) {
    m_pIndex->GetSubsetFields(subset, baseVertex, vertexCount, firstIndex, indexCount,
                              primitiveCount, primitiveType, cullMode, order);
  }
}

Result C3DObject::Unlock(u8 rebuild) {
  const u32 format = GetFormat();
  // These two formats skip the normals, and their request flags stay set.
  if (format != eFormatPoint && format != eFormatColorTex) {
    if (m_CreationFlags & eCreateSmoothNormals) {
      ComputeSmoothNormals();
    } else if (m_CreationFlags & eCreateFaceNormals) {
      ComputeFaceNormals();
    }
    // Normals are computed once per request: clearing the flags stops later Unlocks from
    // overwriting normals set by hand.
    m_CreationFlags &= ~(eCreateSmoothNormals | eCreateFaceNormals);
  }
  if (m_pIndex) m_pIndex->Unlock(rebuild);
  // The base BuildRenderStates returns eFailed, so a renderer must override it for a rebuilding
  // Unlock to succeed.
  return rebuild ? BuildRenderStates() : eOK;
}

u32 C3DObject::SetPrimitiveType(u32 type) {
  for (u32 i = 0; i < m_SubsetCount; ++i) SetSubsetPrimitiveType(i, type);
  return m_SubsetCount;
}

// Writes the record at this position without following its order field. If subset 0 has order 2,
// drawing subset 0 uses the type stored in record 2.
void C3DObject::SetSubsetPrimitiveType(u32 subset, u32 type) {
  SubsetRecord* r = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  if (r) r->m_PrimitiveType = type;
}

u32 C3DObject::GetSubsetPrimitiveType(u32 subset) {
  const SubsetRecord* r = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  return r ? r->m_PrimitiveType : 0;
}

u32 C3DObject::SetCullMode(u32 mode) {
  for (u32 i = 0; i < m_SubsetCount; ++i) SetSubsetCullMode(i, mode);
  return m_SubsetCount;
}

void C3DObject::SetSubsetCullMode(u32 subset, u32 mode) {
  SubsetRecord* r = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  if (r) r->m_CullMode = mode;
}

u32 C3DObject::GetSubsetCullMode(u32 subset) {
  const SubsetRecord* r = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  return r ? r->m_CullMode : 0;
}

void C3DObject::SetPointSize(f32 scale) {
  m_PointSize = (m_pSharedInfos->m_PointSpriteMaxSize - m_pSharedInfos->m_PointSpriteMinSize) * scale;
}

Result C3DObject::MakeTextureFromAddress(u32, u32, const void*, u32, u32, const char16_t*) {
  return eFailed;
}
Result C3DObject::MakeOneTextureFromAddress(u32, u32, const void*, u32, u32, u32, const char16_t*) {
  return eFailed;
}
Result C3DObject::LoadTextureFromPacker(u32, u32, const PackerEntry*, u32) { return eFailed; }
Result C3DObject::LoadOneTextureFromPacker(u32, u32, const PackerEntry*, u32, u32) {
  return eFailed;
}
Result C3DObject::LoadTextureFromFile(u32, u32, const char16_t*, u32) { return eFailed; }
Result C3DObject::LoadOneTextureFromFile(u32, u32, const char16_t*, u32, u32) { return eFailed; }

u32 C3DObject::FillIndicesIdentity() {
  const u32 n = m_pIndex ? m_pIndex->GetIndexCount() : 0;
  for (u32 i = 0; i < n; ++i) m_pIndex->SetIndex(i, i);
  return n;
}

// Writes 0, 1, 2 and so on from start and returns the position after the run, ready as the next
// start: start 6, count 3 fills positions 6 to 8 and returns 9.
u32 C3DObject::SetIndexRun(u32 start, u32 count) {
  for (u32 i = 0; i < count; ++i) SetIndex(start + i, i);
  return start + count;
}

void C3DObject::SetSubset(u32 subset, u32 baseVertex, u32 vertexCount, u32 firstIndex,
                          u32 indexCount, u32 primitiveCount, u32 primitiveType, u32 cullMode,
                          u32 order) {
  SubsetRecord* r = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
  if (!r) return;
  *r = {order == kNoSubset ? subset : order, baseVertex, vertexCount, firstIndex, indexCount,
        primitiveCount, primitiveType, cullMode};
}

// The pointer is good until the next Create or Release, which free the table.
SubsetMaterial* C3DObject::GetMaterial(u32 subset) {
  return subset < m_SubsetCount && m_pMaterials ? &m_pMaterials[subset] : nullptr;
}

// Two lookups: the first record's order field names the record to use. With order 2 in record 0,
// subset 0 yields record 2. SetSubset stores the subset's own number when given kNoSubset, so such
// a subset leads to itself.
const SubsetRecord* C3DObject::GetOrderedSubset(u32 subset) {
  if (!m_pIndex) return nullptr;
  const SubsetRecord* r = m_pIndex->GetSubset(subset);
  return r ? m_pIndex->GetSubset(r->m_Order) : nullptr;
}

bool C3DObject::StoreName(const char16_t* name) {
  // The old name is freed before the copy, so name must not point into it. If memory runs out, the
  // mesh is left with no name.
  delete[] m_pName;
  m_pName = nullptr;
  if (!name) return true;
  const size_t n = WStrLen(name);
  m_pName = new (std::nothrow) char16_t[n + 1];
  if (!m_pName) return false;
  std::memcpy(m_pName, name, (n + 1) * sizeof(char16_t));
  return true;
}
