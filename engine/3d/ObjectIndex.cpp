/*
 * Allocates, hands out and frees the array of subset records, while the calls that deal with index
 * data do nothing here and are left to derived classes. Create sizes the table and GetSubset gives
 * out pointers into it, so a later Create or Release makes those pointers invalid. GetSubsetFields
 * goes through GetSubset and shares its range check.
 */
#include "engine/3d/ObjectIndex.h"

#include <new>

C3DObjectIndex::~C3DObjectIndex() { delete[] m_pSubsets; }

Result C3DObjectIndex::Init() { return eOK; }

Result C3DObjectIndex::Release() {
  delete[] m_pSubsets;
  m_pSubsets = nullptr;
  return eOK;
}

void* C3DObjectIndex::GetData(u8* elementSize) {
  if (elementSize) *elementSize = 0;
  return nullptr;
}

void C3DObjectIndex::Bind(const SubsetRecord*) {}

Result C3DObjectIndex::Create(u32 subsetCount, u32 indexCount) {
  m_SubsetCount = subsetCount;
  m_IndexCount = indexCount;
  delete[] m_pSubsets;
  m_pSubsets = nullptr;
  if (subsetCount == 0) return eOK;
  // The nothrow form turns a failed allocation into null, which the next test relies on.
  m_pSubsets = new (std::nothrow) SubsetRecord[subsetCount]();
  if (!m_pSubsets) {
    // With the count at 0, GetSubset answers null for every number instead of an address based on
    // the null table.
    m_SubsetCount = 0;
    return eFailed;
  }
  return eOK;
}

void C3DObjectIndex::Lock() {}

void C3DObjectIndex::SetIndex(u32, u32) {}

u32 C3DObjectIndex::GetIndex(u32) { return 0xFFFFFFFFu; }

void C3DObjectIndex::Unlock(u32) {}

// Subset numbers come from callers and from model files; one outside the
// table gets no record rather than a read past it.
SubsetRecord* C3DObjectIndex::GetSubset(u32 subset) {
  return subset < m_SubsetCount ? &m_pSubsets[subset] : nullptr;
}

void C3DObjectIndex::GetSubsetFields(u32 subset, u32* baseVertex, u32* vertexCount,
                                     u32* firstIndex, u32* indexCount, u32* primitiveCount,
                                     u32* primitiveType, u32* cullMode, u32* order) {
  const SubsetRecord* r = GetSubset(subset);
  // The outputs keep their old values here, so a caller must set them beforehand to notice an
  // unknown subset.
  if (!r) return;
  if (baseVertex) *baseVertex = r->m_BaseVertex;
  if (vertexCount) *vertexCount = r->m_VertexCount;
  if (firstIndex) *firstIndex = r->m_FirstIndex;
  if (indexCount) *indexCount = r->m_IndexCount;
  if (primitiveCount) *primitiveCount = r->m_PrimitiveCount;
  if (primitiveType) *primitiveType = r->m_PrimitiveType;
  if (cullMode) *cullMode = r->m_CullMode;
  if (order) *order = r->m_Order;
}

Result C3DObjectIndex::OnDeviceReset() { return eOK; }

Result C3DObjectIndex::OnDeviceLost() { return eOK; }
