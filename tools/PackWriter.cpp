/*
 * Appends entries one after another to an open archive file: data size and name length as
 * little-endian words, the scrambled name, then the data. Add and AddFile both check the name
 * before writing anything, then write the header and the data, and record the name only once all
 * of it has been accepted. A failure after that check stays in m_WriteResult, so later additions
 * are turned down with it and Close returns it.
 */
#include "tools/PackWriter.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Packer.h"
#include "platform/os/Files.h"

namespace {

void PutU32(u8* p, u32 v) {
  p[0] = static_cast<u8>(v);
  p[1] = static_cast<u8>(v >> 8);
  p[2] = static_cast<u8>(v >> 16);
  p[3] = static_cast<u8>(v >> 24);
}

std::string Folded(const char* name, size_t length) {
  std::string folded(name, length);
  for (char& c : folded) c = FoldPackerNameByte(static_cast<u8>(c));
  return folded;
}

}  // namespace

CPackWriter::~CPackWriter() { Close(); }

Result CPackWriter::Open(const char16_t* path) {
  Close();
  m_WriteResult = eOK;
  m_FoldedNames.clear();
  m_Names.clear();
  m_Path = path ? path : u"";
  m_File = OsFileOpen(path, "wb");
  return m_File ? eOK : eCannotWrite;
}

Result CPackWriter::Reopen() {
  // Needs a closed writer that an earlier Open gave a path. The recorded names are kept, so new
  // entries are still checked against the old ones.
  if (m_File || m_Path.empty()) return eCannotWrite;
  m_WriteResult = eOK;
  m_File = OsFileOpen(m_Path.c_str(), "ab");
  return m_File ? eOK : eCannotWrite;
}

Result CPackWriter::CheckName(const char* name, size_t* length) const {
  if (!name || !name[0]) return eFailed;
  *length = std::strlen(name);
  if (*length > kMaxPath) return eFailed;
  const std::string folded = Folded(name, *length);
  // A stored name that begins with this one (or equals it)...
  const auto next = m_FoldedNames.lower_bound(folded);
  // The set is sorted, so if any stored name begins with folded, the first one not below it does:
  // with "ab/c.png" stored, "AB/C" folds to "ab/c", lands on that entry and is refused.
  if (next != m_FoldedNames.end() && next->compare(0, folded.size(), folded) == 0) return eFailed;
  // ...or one that this name begins with.
  for (size_t k = 1; k < folded.size(); ++k)
    if (m_FoldedNames.count(folded.substr(0, k))) return eFailed;
  return eOK;
}

void CPackWriter::Remember(const char* name, size_t length) {
  m_FoldedNames.insert(Folded(name, length));
  m_Names.emplace_back(name, length);
}

Result CPackWriter::WriteHeader(const char* name, u32 nameLength, u32 size) {
  // CheckName caps the length at kMaxPath, which keeps the name inside this buffer.
  u8 bytes[8 + kMaxPath];
  PutU32(bytes, size);
  PutU32(bytes + 4, nameLength);
  std::memcpy(bytes + 8, name, nameLength);
  ScramblePackerName(bytes + 8, nameLength);
  if (std::fwrite(bytes, 1, 8 + nameLength, m_File) != 8 + nameLength) m_WriteResult = eCannotWrite;
  return m_WriteResult;
}

Result CPackWriter::Add(const char* name, const void* data, u32 size) {
  if (!m_File) return eCannotWrite;
  if (Failed(m_WriteResult)) return m_WriteResult;
  size_t length = 0;
  if (const Result r = CheckName(name, &length); Failed(r)) return r;
  if (size && !data) return eFailed;
  if (Failed(WriteHeader(name, static_cast<u32>(length), size))) return m_WriteResult;
  if (size && std::fwrite(data, 1, size, m_File) != size) return m_WriteResult = eCannotWrite;
  Remember(name, length);
  return eOK;
}

Result CPackWriter::AddFile(const char* name, const char16_t* path) {
  if (!m_File) return eCannotWrite;
  if (Failed(m_WriteResult)) return m_WriteResult;
  size_t length = 0;
  if (const Result r = CheckName(name, &length); Failed(r)) return r;

  std::FILE* in = OsFileOpen(path, "rb");
  if (!in) return eCannotRead;
  off_t end = -1;
  if (fseeko(in, 0, SEEK_END) == 0) end = ftello(in);
  // The size goes out ahead of the data in a 32-bit field, so it must be known and fit before the
  // header is written.
  if (end < 0 || static_cast<u64>(end) > UINT32_MAX || fseeko(in, 0, SEEK_SET) != 0) {
    std::fclose(in);
    return eCannotRead;
  }
  const u32 size = static_cast<u32>(end);
  if (Failed(WriteHeader(name, static_cast<u32>(length), size))) {
    std::fclose(in);
    return m_WriteResult;
  }
  u8 chunk[64 * 1024];
  u32 copied = 0;
  while (copied < size) {
    // Stops at the size in the header, so a file that grows meanwhile cannot spill into the next
    // entry.
    const size_t want = std::min<size_t>(sizeof chunk, size - copied);
    const size_t got = std::fread(chunk, 1, want, in);
    if (got == 0) break;
    if (std::fwrite(chunk, 1, got, m_File) != got) {
      m_WriteResult = eCannotWrite;
      break;
    }
    copied += static_cast<u32>(got);
  }
  std::fclose(in);
  // The header already promised size bytes: a file that shrank while being
  // copied leaves an entry that is not all there, so the archive is bad.
  if (Succeeded(m_WriteResult) && copied != size) m_WriteResult = eCannotRead;
  if (Failed(m_WriteResult)) return m_WriteResult;
  Remember(name, length);
  return eOK;
}

Result CPackWriter::Close() {
  if (!m_File) return m_WriteResult;
  // Buffered bytes may be written out only here, so a failing fclose counts as a write failure,
  // without replacing an earlier one.
  if (std::fclose(m_File) != 0 && Succeeded(m_WriteResult)) m_WriteResult = eCannotWrite;
  m_File = nullptr;
  return m_WriteResult;
}
