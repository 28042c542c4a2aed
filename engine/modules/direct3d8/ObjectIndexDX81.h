// C3DObjectIndexDX81: the index table of a Direct3D mesh, an index buffer
// in system memory (so a device reset loses nothing) with the base's
// subset table. Kind 1 holds 16-bit entries, kind 2 32-bit ones. Made by
// C3DEngineDX81::CreateObjectIndex, owned by the engine's index list.
#pragma once

#include "engine/3d/ObjectIndex.h"
#include "engine/modules/direct3d8/D3D8Local.h"

class C3DObjectIndexDX81 : public C3DObjectIndex {
 public:
  C3DObjectIndexDX81(SharedInfos* shared, u32 kind) : C3DObjectIndex(shared, kind) {}
  ~C3DObjectIndexDX81() override;

  Result Init() override;
  Result Release() override;
  void* GetData(u8* elementSize) override;
  void Bind(const SubsetRecord* record) override { BindRecord(record); }
  Result Create(u32 subsetCount, u32 indexCount) override;
  void Lock() override;
  void SetIndex(u32 position, u32 value) override;  // between Lock and Unlock only
  u32 GetIndex(u32 position) override;              // 0xFFFFFFFF outside them or past the table
  void Unlock(u32 rebuild) override;

  // The device's indices become this buffer with the record's base vertex.
  HRESULT BindRecord(const SubsetRecord* record);
  u32 ElementSize() const { return m_Kind == eIndexKind16 ? 2 : 4; }

 private:
  void ReleaseBuffer();

  IDirect3DIndexBuffer8* m_pBuffer = nullptr;  // D3DPOOL_SYSTEMMEM
  u32 m_Usage = 0;
  u8* m_pLocked = nullptr;  // the buffer between Lock and Unlock
};

class C3DObjectIndex16DX81 : public C3DObjectIndexDX81 {
 public:
  explicit C3DObjectIndex16DX81(SharedInfos* shared) : C3DObjectIndexDX81(shared, eIndexKind16) {}
};

class C3DObjectIndex32DX81 : public C3DObjectIndexDX81 {
 public:
  explicit C3DObjectIndex32DX81(SharedInfos* shared) : C3DObjectIndexDX81(shared, eIndexKind32) {}
};
