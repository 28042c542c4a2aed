/*
 * Keeps a mesh's index entries as raw bytes, 2 or 4 per entry, checks subset records against them
 * and hands them to glDrawElements. Create sizes the entries and a zeroed table of display-list
 * names; writes then go through Lock, SetIndex and Unlock, or through the pointer GetData lends.
 * RecordFits answers from a cached largest entry, which both of those write paths mark as stale.
 * PrimitiveDraw gives RecordFits and Bind the same index count for a record.
 */
#include "engine/modules/opengl/ObjectIndexGL.h"

#include <cstring>
#include <new>

#include "engine/core/SharedInfos.h"

// The count is formed in 64 bits so that a huge p is refused instead of wrapping: a list of 4
// triangles gives 12, a strip of 4 gives 6, and a list of 0x60000000 would need 0x120000000 and
// returns false. Strips and fans of 0 primitives still count 2.
bool PrimitiveDraw(u32 type, u32 p, GLenum* mode, u32* count) {
  const u64 n = p;
  u64 c = 0;
  switch (type) {
    case ePrimTriangleStrip: *mode = GL_TRIANGLE_STRIP, c = n + 2; break;
    case ePrimTriangleList: *mode = GL_TRIANGLES, c = 3 * n; break;
    case ePrimTriangleFan: *mode = GL_TRIANGLE_FAN, c = n + 2; break;
    case ePrimLineList: *mode = GL_LINES, c = 2 * n; break;
    case ePrimLineStrip: *mode = GL_LINE_STRIP, c = n + 1; break;
    case ePrimPointList: *mode = GL_POINTS, c = n; break;
    default: return false;
  }
  if (c > 0xFFFFFFFFu) return false;
  *count = static_cast<u32>(c);
  return true;
}

C3DObjectIndexGL::~C3DObjectIndexGL() {
  delete[] m_pLists;
  delete[] m_pIndices;
}

Result C3DObjectIndexGL::Release() {
  // DeleteLists reads m_SubsetCount and the names in m_pLists, so it runs while both still
  // describe the compiled lists.
  DeleteLists();
  delete[] m_pLists;
  m_pLists = nullptr;
  const Result r = C3DObjectIndex::Release();
  delete[] m_pIndices;
  m_pIndices = nullptr;
  m_pLocked = nullptr;
  return r;
}

void* C3DObjectIndexGL::GetData(u8* elementSize) {
  if (elementSize) *elementSize = static_cast<u8>(ElementSize());
  // Whoever borrows the entries may write them.
  m_bLargestKnown = false;
  return m_pIndices;
}

Result C3DObjectIndexGL::Create(u32 subsetCount, u32 indexCount) {
  DeleteLists();
  delete[] m_pLists;
  delete[] m_pIndices;
  m_pLists = nullptr;
  m_pIndices = nullptr;
  m_pLocked = nullptr;
  m_bLargestKnown = false;
  if (subsetCount != 0) {
    m_pLists = new (std::nothrow) GLuint[subsetCount]();
    if (!m_pLists) {
      m_pSharedInfos->m_LastError = eOutOfMemory;
      return eOutOfMemory;
    }
  }
  if (Failed(C3DObjectIndex::Create(subsetCount, indexCount))) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  if (indexCount != 0) {
    m_pIndices = new (std::nothrow) u8[static_cast<size_t>(indexCount) * ElementSize()]();
    if (!m_pIndices) {
      // With the count at 0 the range checks in IndexAt, SetIndex and Bind reject every position.
      m_IndexCount = 0;
      m_pSharedInfos->m_LastError = eOutOfMemory;
      return eOutOfMemory;
    }
  }
  return eOK;
}

u32 C3DObjectIndexGL::IndexAt(u32 i) const {
  if (!m_pIndices || i >= m_IndexCount) return 0xFFFFFFFFu;
  if (m_Kind == eIndexKind16) {
    u16 v;
    std::memcpy(&v, m_pIndices + 2 * static_cast<size_t>(i), 2);
    return v;
  }
  u32 v;
  std::memcpy(&v, m_pIndices + 4 * static_cast<size_t>(i), 4);
  return v;
}

void C3DObjectIndexGL::SetIndex(u32 i, u32 value) {
  if (!m_pLocked || i >= m_IndexCount) return;
  m_bLargestKnown = false;
  if (m_Kind == eIndexKind16) {
    // A 16-bit table keeps only the low half of the value: 65537 is stored as 1.
    const u16 v = static_cast<u16>(value);
    std::memcpy(m_pLocked + 2 * static_cast<size_t>(i), &v, 2);
  } else {
    std::memcpy(m_pLocked + 4 * static_cast<size_t>(i), &value, 4);
  }
}

u32 C3DObjectIndexGL::GetIndex(u32 i) { return m_pLocked ? IndexAt(i) : 0xFFFFFFFFu; }

u32 C3DObjectIndexGL::LargestIndex() {
  if (m_bLargestKnown) return m_Largest;
  u32 largest = 0;
  if (m_Kind == eIndexKind16) {
    for (u32 i = 0; i < m_IndexCount; ++i) {
      u16 v;
      std::memcpy(&v, m_pIndices + 2 * static_cast<size_t>(i), 2);
      largest = v > largest ? v : largest;
    }
  } else {
    for (u32 i = 0; i < m_IndexCount; ++i) {
      u32 v;
      std::memcpy(&v, m_pIndices + 4 * static_cast<size_t>(i), 4);
      largest = v > largest ? v : largest;
    }
  }
  m_Largest = largest;
  m_bLargestKnown = true;
  return largest;
}

bool C3DObjectIndexGL::RecordFits(const SubsetRecord& r, u32 vertexCount) {
  GLenum mode;
  u32 count;
  if (!PrimitiveDraw(r.m_PrimitiveType, r.m_PrimitiveCount, &mode, &count)) return false;
  if (static_cast<u64>(r.m_FirstIndex) + count > m_IndexCount) return false;
  if (count == 0) return true;
  // Quick path: with 100 vertices and base 40, a largest entry of 59 ends at 99 and every record
  // inside the table passes. A largest entry of 70 reaches 110, so the record's own entries
  // decide, as the 70 may belong to another subset.
  if (static_cast<u64>(LargestIndex()) + r.m_BaseVertex < vertexCount) return true;
  // Some entry of the table is too large: this record's own are looked at.
  for (u32 k = 0; k < count; ++k) {
    if (static_cast<u64>(IndexAt(r.m_FirstIndex + k)) + r.m_BaseVertex >= vertexCount) return false;
  }
  return true;
}

void C3DObjectIndexGL::Bind(const SubsetRecord* r) {
  GLenum mode;
  u32 count;
  if (!r || !m_pIndices || !PrimitiveDraw(r->m_PrimitiveType, r->m_PrimitiveCount, &mode, &count)) return;
  if (count == 0 || static_cast<u64>(r->m_FirstIndex) + count > m_IndexCount) return;
  // GL gets an address in ordinary memory, so entry 6 of a 16-bit table starts at byte 12. Only
  // the table's bounds were checked above; whether the entries name existing vertices is for
  // RecordFits to answer.
  glDrawElements(mode, static_cast<GLsizei>(count),
                 m_Kind == eIndexKind16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                 m_pIndices + static_cast<size_t>(r->m_FirstIndex) * ElementSize());
}

GLuint C3DObjectIndexGL::GetList(u32 subset) const {
  return m_pLists && subset < m_SubsetCount ? m_pLists[subset] : 0;
}

void C3DObjectIndexGL::SetList(u32 subset, GLuint list) {
  if (m_pLists && subset < m_SubsetCount) m_pLists[subset] = list;
}

void C3DObjectIndexGL::DeleteLists() {
  // Entry 0 stands for the whole table: 0 there means nothing to delete, otherwise one call frees
  // m_SubsetCount consecutive names from it, such as 5, 6 and 7 for three subsets. SetList must
  // therefore be given names from one contiguous block, in subset order.
  if (!m_pLists || m_SubsetCount == 0 || m_pLists[0] == 0) return;
  glDeleteLists(m_pLists[0], static_cast<GLsizei>(m_SubsetCount));
  for (u32 i = 0; i < m_SubsetCount; ++i) m_pLists[i] = 0;
}
