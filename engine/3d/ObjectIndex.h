// C3DObjectIndex: the index buffer of one mesh and the table of its
// subsets. The base keeps the table and the counts; each renderer derives a
// 16-bit and a 32-bit kind that own the buffer. Made and released only
// through C3DEngine (CreateObjectIndex, ReleaseObjectIndex).
#pragma once

#include "engine/3d/ObjectTypes.h"
#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;

enum : u32 {
  eIndexKind16 = 1,
  eIndexKind32 = 2,
};

class C3DObjectIndex : public CObjectBase {
 public:
  C3DObjectIndex(SharedInfos* shared, u32 kind) : m_pSharedInfos(shared), m_Kind(kind) {}
  ~C3DObjectIndex() override;

  virtual Result Init();
  virtual Result Release();                     // frees the subset table
  virtual void* GetData(u8* elementSize);       // locked indices; base: null, size 0
  virtual void Bind(const SubsetRecord* record);
  virtual Result Create(u32 subsetCount, u32 indexCount);
  virtual void Lock();
  virtual void SetIndex(u32 position, u32 value);
  virtual u32 GetIndex(u32 position);           // base: 0xFFFFFFFF
  virtual void Unlock(u32 rebuild);
  // The record's address; null for a subset outside the table.
  virtual SubsetRecord* GetSubset(u32 subset);
  virtual void GetSubsetFields(u32 subset, u32* baseVertex, u32* vertexCount, u32* firstIndex,
                               u32* indexCount, u32* primitiveCount, u32* primitiveType,
                               u32* cullMode, u32* order);
  virtual Result OnDeviceReset();
  virtual Result OnDeviceLost();

  u32 GetKind() const { return m_Kind; }
  u32 GetSubsetCount() const { return m_SubsetCount; }
  u32 GetIndexCount() const { return m_IndexCount; }

 protected:
  SharedInfos* m_pSharedInfos;
  u32 m_Kind;                        // eIndexKind16 or eIndexKind32
  SubsetRecord* m_pSubsets = nullptr;  // m_SubsetCount records, owned
  u32 m_SubsetCount = 0;
  u32 m_IndexCount = 0;
};
