/*
 * Copies bytes into and out of one vector; the read position moves apart from the appended end, so
 * data comes back in the order it was written.
 */
#include "game/world/BufferStream.h"

#include <cstring>

#include "engine/core/Allocate.h"

bool CBufferStream::Read(void* buffer, u32 elementSize, u32 count) {
  const u64 bytes = static_cast<u64>(elementSize) * count;
  if (bytes == 0) return true;
  // The read position never passes the size, so the subtraction cannot wrap.
  if (!buffer || bytes > m_Bytes.size() - m_ReadPosition) return false;
  std::memcpy(buffer, m_Bytes.data() + m_ReadPosition, bytes);
  m_ReadPosition += bytes;
  return CDataStream::Read(buffer, elementSize, count);
}

bool CBufferStream::Write(const void* buffer, u32 elementSize, u32 count) {
  const u64 bytes = static_cast<u64>(elementSize) * count;
  if (bytes == 0) return true;
  if (!buffer) return false;
  return Succeeded(VectorAppend(m_Bytes, static_cast<const u8*>(buffer), bytes));
}
