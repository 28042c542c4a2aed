/*
 * Keeps a mesh's indices in a system-memory Direct3D index buffer of 16-bit or 32-bit elements.
 * Create allocates it, SetIndex and GetIndex work only between Lock and Unlock, and BindRecord
 * hands it to the device for a draw. m_pLocked is both the data pointer and the sign that a lock
 * is held.
 */
#include "engine/modules/direct3d8/ObjectIndexDX81.h"

#include <cstring>

#include "engine/modules/direct3d8/EngineDX81.h"

C3DObjectIndexDX81::~C3DObjectIndexDX81() { ReleaseBuffer(); }

void C3DObjectIndexDX81::ReleaseBuffer() {
  if (m_pBuffer) {
    if (m_pLocked) m_pBuffer->Unlock();
    m_pBuffer->Release();
  }
  m_pBuffer = nullptr;
  m_pLocked = nullptr;
}

Result C3DObjectIndexDX81::Init() {
  m_Usage = D3DUSAGE_DYNAMIC;
  return eOK;
}

Result C3DObjectIndexDX81::Release() {
  const Result r = C3DObjectIndex::Release();
  ReleaseBuffer();
  return r;
}

// The element size is reported even when unlocked, while the returned pointer is then null.
void* C3DObjectIndexDX81::GetData(u8* elementSize) {
  if (elementSize) *elementSize = static_cast<u8>(ElementSize());
  return m_pLocked;
}

Result C3DObjectIndexDX81::Create(u32 subsetCount, u32 indexCount) {
  ReleaseBuffer();
  if (Failed(C3DObjectIndex::Create(subsetCount, indexCount))) return eFailed;
  if (indexCount == 0) return eOK;
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  // Computed in 64 bits so that an oversized table is refused instead of wrapping to a small
  // length.
  const u64 length = static_cast<u64>(indexCount) * ElementSize();
  if (!d || length > 0xFFFFFFFFu ||
      FAILED(d->CreateIndexBuffer(static_cast<UINT>(length), m_Usage,
                                  m_Kind == eIndexKind16 ? D3DFMT_INDEX16 : D3DFMT_INDEX32, D3DPOOL_SYSTEMMEM,
                                  &m_pBuffer))) {
    m_pBuffer = nullptr;
    m_IndexCount = 0;
    return eFailed;
  }
  return eOK;
}

void C3DObjectIndexDX81::Lock() {
  if (!m_pBuffer || m_pLocked) return;
  BYTE* data = nullptr;
  if (SUCCEEDED(m_pBuffer->Lock(0, 0, &data, 0))) m_pLocked = data;
}

void C3DObjectIndexDX81::Unlock(u32) {
  if (m_pBuffer && m_pLocked) m_pBuffer->Unlock();
  m_pLocked = nullptr;
}

// Writes outside the table or without a lock are ignored.
void C3DObjectIndexDX81::SetIndex(u32 i, u32 value) {
  if (!m_pLocked || i >= m_IndexCount) return;
  if (m_Kind == eIndexKind16) {
    // Values must stay below 65536, as only the low 16 bits are stored.
    const u16 v = static_cast<u16>(value);
    std::memcpy(m_pLocked + 2 * static_cast<size_t>(i), &v, 2);
  } else {
    std::memcpy(m_pLocked + 4 * static_cast<size_t>(i), &value, 4);
  }
}

u32 C3DObjectIndexDX81::GetIndex(u32 i) {
  // 0xFFFFFFFF reports a missing lock or an index past the end.
  if (!m_pLocked || i >= m_IndexCount) return 0xFFFFFFFFu;
  if (m_Kind == eIndexKind16) {
    u16 v;
    std::memcpy(&v, m_pLocked + 2 * static_cast<size_t>(i), 2);
    return v;
  }
  u32 v;
  std::memcpy(&v, m_pLocked + 4 * static_cast<size_t>(i), 4);
  return v;
}

HRESULT C3DObjectIndexDX81::BindRecord(const SubsetRecord* record) {
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  if (!d || !record) return D3DERR_INVALIDCALL;
  // The device adds the base vertex to each index: with base 100, index 5 reads vertex 105.
  return d->SetIndices(m_pBuffer, record->m_BaseVertex);
}
