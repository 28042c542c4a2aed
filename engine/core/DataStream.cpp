/*
 * Moves arrays of fixed-size elements between a buffer and a disk file, a memory block or an
 * archive handle. Each Read settles empty requests first, then checks its source, copies the bytes
 * and ends in the base Read, which swaps them when the flags ask. The file stream owns its handle;
 * the other two borrow theirs and inherit the base's refusal to write or seek.
 */
#include "engine/core/DataStream.h"

#include <climits>
#include <cstring>
#include <new>

#include "engine/core/WideString.h"
#include "platform/os/Files.h"

namespace {

// Size x count in 64 bits: two u32 factors never wrap there, so a request
// that cannot fit any buffer is seen as the huge size it is.
u64 ByteCount(u32 elementSize, u32 count) { return static_cast<u64>(elementSize) * count; }

}  // namespace

// ---------------------------------------------------------------- CDataStream

bool CDataStream::Read(void* buffer, u32 elementSize, u32 count) {
  // The swap result is ignored on purpose: single bytes and other element sizes are refused by
  // SwapBuffer, yet the read itself has succeeded.
  if (m_Flags & eStreamSwapOnRead) SwapBuffer(buffer, elementSize, count);
  return true;
}

bool CDataStream::Write(const void*, u32, u32) { return false; }

bool CDataStream::Seek(i32, i32) { return false; }

i32 CDataStream::Tell() { return 0; }

bool CDataStream::SwapBuffer(void* buffer, u32 elementSize, u32 count) {
  if (!(m_Flags & eStreamSwapOnRead)) return false;
  if (elementSize != 2 && elementSize != 4) return false;
  if (!buffer && count) return false;
  ReverseElements(buffer, elementSize, count);
  return true;
}

void CDataStream::ReverseElements(void* buffer, u32 elementSize, u32 count) {
  u8* p = static_cast<u8*>(buffer);
  for (u32 i = 0; i < count; ++i, p += elementSize) {
    if (elementSize == 2) {
      const u8 t = p[0];
      p[0] = p[1];
      p[1] = t;
    } else if (elementSize == 4) {
      // Outer pair, then inner pair: 11 22 33 44 becomes 44 22 33 11, then 44 33 22 11.
      u8 t = p[0];
      p[0] = p[3];
      p[3] = t;
      t = p[1];
      p[1] = p[2];
      p[2] = t;
    }
  }
}

// ---------------------------------------------------------------- CFileStream

CFileStream::CFileStream(u32 flags, const char16_t* path) : CDataStream(flags) {
  m_bPathFits = WStrCopy(m_Path, path) && path;
}

CFileStream::~CFileStream() { Close(); }

Result CFileStream::Open() {
  Close();  // a second Open must not leak the first handle
  if (!m_bPathFits) return eFailed;
  const bool read = m_Flags & eStreamRead, write = m_Flags & eStreamWrite;
  // "r+b" needs an existing file and keeps its contents, while "wb" creates the file or empties
  // it.
  const char* mode = read && write ? "r+b" : read ? "rb" : write ? "wb" : nullptr;
  if (!mode) return eFailed;
  m_File = OsFileOpen(m_Path, mode);
  return m_File ? eOK : eFailed;
}

Result CFileStream::Close() {
  if (m_File) std::fclose(m_File);
  // Clearing the handle lets the destructor and Open call Close again without a second fclose.
  m_File = nullptr;
  return eOK;
}

bool CFileStream::Read(void* buffer, u32 elementSize, u32 count) {
  // An empty request succeeds even with no open file or a null buffer.
  if (ByteCount(elementSize, count) == 0) return true;
  if (!m_File || !buffer) return false;
  // A short read may leave part of the buffer filled and the file position moved; those bytes are
  // not swapped.
  if (std::fread(buffer, elementSize, count, m_File) != count) return false;
  return CDataStream::Read(buffer, elementSize, count);
}

bool CFileStream::Write(const void* buffer, u32 elementSize, u32 count) {
  const u64 bytes = ByteCount(elementSize, count);
  if (bytes == 0) return true;
  if (!m_File || !buffer) return false;
  // The caller's buffer is const, so the swap is done on a temporary copy. Elements of other sizes
  // are written directly, unswapped.
  if ((m_Flags & eStreamSwapOnWrite) && (elementSize == 2 || elementSize == 4)) {
    u8* copy = new (std::nothrow) u8[bytes];
    if (!copy) return false;
    std::memcpy(copy, buffer, bytes);
    ReverseElements(copy, elementSize, count);
    const bool ok = std::fwrite(copy, elementSize, count, m_File) == count;
    delete[] copy;
    return ok;
  }
  return std::fwrite(buffer, elementSize, count, m_File) == count;
}

bool CFileStream::Seek(i32 offset, i32 origin) {
  if (!m_File) return false;
  if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) return false;
  return std::fseek(m_File, offset, origin) == 0;
}

i32 CFileStream::Tell() {
  if (!m_File) return -1;
  const long position = std::ftell(m_File);
  // A long can be wider than 32 bits, so a larger position is reported as -1 rather than
  // truncated.
  return position < 0 || position > INT32_MAX ? -1 : static_cast<i32>(position);
}

// -------------------------------------------------------------- CMemoryStream

CMemoryStream::CMemoryStream(u32 flags, const void* data, u32 size)
    : CDataStream(flags), m_pRead(static_cast<const u8*>(data)), m_Remaining(data ? size : 0) {}

Result CMemoryStream::Open() {
  if ((m_Flags & eStreamWrite) || !m_pRead || m_Remaining == 0) return eFailed;
  return eOK;
}

Result CMemoryStream::Close() {
  m_pRead = nullptr;
  m_Remaining = 0;
  return eOK;
}

bool CMemoryStream::Read(void* buffer, u32 elementSize, u32 count) {
  const u64 bytes = ByteCount(elementSize, count);
  if (bytes == 0) return true;
  // The 64-bit product matters here: 4 x 0x40000001 is 0x100000004, which would wrap to 4 in 32
  // bits and pass. Once checked, the count also fits the u32 cast below.
  if (!buffer || bytes > m_Remaining) return false;
  std::memcpy(buffer, m_pRead, bytes);
  m_pRead += bytes;
  m_Remaining -= static_cast<u32>(bytes);
  return CDataStream::Read(buffer, elementSize, count);
}

// -------------------------------------------------------------- CPackerStream

CPackerStream::CPackerStream(u32 flags, std::FILE** archive) : CDataStream(flags), m_pArchive(archive) {}

Result CPackerStream::Open() {
  if ((m_Flags & eStreamWrite) || !m_pArchive || !*m_pArchive) return eFailed;
  return eOK;
}

Result CPackerStream::Close() {
  m_pArchive = nullptr;
  return eOK;
}

bool CPackerStream::Read(void* buffer, u32 elementSize, u32 count) {
  if (ByteCount(elementSize, count) == 0) return true;
  // The handle is looked up through its address on each read, so one that has become null since
  // Open makes the read fail.
  if (!buffer || !m_pArchive || !*m_pArchive) return false;
  // This advances the shared archive position, so another read or seek on the same handle between
  // two calls changes what comes next.
  if (std::fread(buffer, elementSize, count, *m_pArchive) != count) return false;
  return CDataStream::Read(buffer, elementSize, count);
}
