#include "engine/core/Packer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "engine/core/WideString.h"
#include "platform/os/Files.h"

namespace {

u32 ReadU32(const u8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }

// memcmp, safe for empty names whose storage may be null.
int CompareBytes(const char* a, const char* b, u32 length) { return length ? std::memcmp(a, b, length) : 0; }

// Byte order as unsigned bytes, a shorter name before the names it begins.
int CompareNames(const char* a, u32 aLength, const char* b, u32 bLength) {
  const int c = CompareBytes(a, b, std::min(aLength, bLength));
  if (c != 0) return c;
  return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

// Reads the sequence of entries from the base offset to its end, the way a
// lookup walks it, and keeps every entry that is all there.
Result BuildIndex(PackerEntry* packer) {
  PackerIndex& index = packer->m_Index;
  index = PackerIndex{};
  std::FILE* file = packer->m_File;
  if (fseeko(file, 0, SEEK_END) != 0) return eFailed;
  const off_t end = ftello(file);
  if (end < 0) return eFailed;
  const u64 fileSize = static_cast<u64>(end);
  u64 position = packer->m_BaseOffset;
  if (position > fileSize || fseeko(file, static_cast<off_t>(position), SEEK_SET) != 0) {
    index.m_File = file;  // nothing after the base offset: an empty archive
    return eOK;
  }
  try {
    for (u32 order = 0; order < UINT32_MAX; ++order) {
      u8 header[8];
      if (std::fread(header, 1, sizeof header, file) != sizeof header) break;
      const u32 size = ReadU32(header);
      const u32 nameLength = ReadU32(header + 4);
      if (nameLength > kMaxPath) break;
      u8 name[kMaxPath];
      if (std::fread(name, 1, nameLength, file) != nameLength) break;
      const u64 dataOffset = position + sizeof header + nameLength;
      // Data cut by the end of the file: the entry is not handed out, and
      // nothing can follow it.
      if (size > fileSize - dataOffset) break;
      if (index.m_Names.size() > UINT32_MAX - nameLength) break;
      ScramblePackerName(name, nameLength);
      const u32 nameOffset = static_cast<u32>(index.m_Names.size());
      for (u32 i = 0; i < nameLength; ++i) index.m_Names.push_back(FoldPackerNameByte(name[i]));
      index.m_Entries.push_back({order, nameOffset, nameLength, size, dataOffset});
      position = dataOffset + size;
      if (fseeko(file, static_cast<off_t>(position), SEEK_SET) != 0) break;
    }
  } catch (const std::bad_alloc&) {
    index = PackerIndex{};
    return eOutOfMemory;
  }
  const char* names = index.m_Names.data();
  std::sort(index.m_Entries.begin(), index.m_Entries.end(), [names](const PackerIndexEntry& a, const PackerIndexEntry& b) {
    const int c = CompareNames(names + a.m_NameOffset, a.m_NameLength, names + b.m_NameOffset, b.m_NameLength);
    return c != 0 ? c < 0 : a.m_Order < b.m_Order;
  });
  index.m_File = file;
  return eOK;
}

}  // namespace

void ScramblePackerName(u8* bytes, u32 length) {
  for (u32 i = 0; i < length; ++i) bytes[i] ^= static_cast<u8>(kPackerNameKey >> (8 * (i % 4)));
}

Result OpenPacker(PackerEntry* packer, const char16_t* path, u32 baseOffset) {
  if (!packer) return eFailed;
  ClosePacker(packer);
  packer->m_BaseOffset = baseOffset;
  if (!path || !WStrCopy(packer->m_Path, path)) return eMissingFile;
  packer->m_File = OsFileOpen(path, "rb");
  if (!packer->m_File) return eMissingFile;
  const Result result = BuildIndex(packer);
  if (Failed(result)) {
    ClosePacker(packer);
    return result == eOutOfMemory ? eOutOfMemory : eMissingFile;
  }
  return eOK;
}

void ClosePacker(PackerEntry* packer) {
  if (!packer) return;
  if (packer->m_File) std::fclose(packer->m_File);
  packer->m_File = nullptr;
  packer->m_Index = PackerIndex{};
}

Result FindPackerEntry(const char16_t* name, PackerEntry* packer) {
  if (!name || !packer || !packer->m_File) return eFailed;
  if (packer->m_Index.m_File != packer->m_File && Failed(BuildIndex(packer))) return eFailed;

  // No stored name is longer than kMaxPath, so a longer wanted name
  // matches nothing.
  const size_t length = WStrLen(name);
  if (length > kMaxPath) return eFailed;
  char wanted[kMaxPath];
  for (size_t i = 0; i < length; ++i) wanted[i] = FoldPackerNameByte(static_cast<u8>(name[i]));
  const u32 wantedLength = static_cast<u32>(length);

  // The names that begin with the wanted one follow each other in the
  // sorted table, from the first name not below it.
  const PackerIndex& index = packer->m_Index;
  const char* names = index.m_Names.data();
  const auto first = std::partition_point(index.m_Entries.begin(), index.m_Entries.end(), [&](const PackerIndexEntry& e) {
    return CompareNames(names + e.m_NameOffset, e.m_NameLength, wanted, wantedLength) < 0;
  });
  const auto last = std::partition_point(first, index.m_Entries.end(), [&](const PackerIndexEntry& e) {
    return e.m_NameLength >= wantedLength && CompareBytes(names + e.m_NameOffset, wanted, wantedLength) == 0;
  });
  if (first == last) return eFailed;
  const PackerIndexEntry& found = *std::min_element(
      first, last, [](const PackerIndexEntry& a, const PackerIndexEntry& b) { return a.m_Order < b.m_Order; });

  if (fseeko(packer->m_File, static_cast<off_t>(found.m_DataOffset), SEEK_SET) != 0) return eFailed;
  packer->m_EntrySize = found.m_Size;
  packer->m_EntryOffset = found.m_DataOffset;
  // Informational only: a 260-byte name keeps its first 259 units here.
  WStrCopy(packer->m_EntryName, name);
  return eOK;
}
