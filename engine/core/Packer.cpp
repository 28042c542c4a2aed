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

// The first 8 bytes of a name as one number that orders as the bytes do;
// zeros past its end, so a name's key never exceeds those of its extensions.
u64 NameKey(const char* name, u32 length) {
  u64 key = 0;
  for (u32 i = 0; i < 8; ++i) key = (key << 8) | (i < length ? static_cast<u8>(name[i]) : 0u);
  return key;
}

// CompareNames, settled by the keys wherever they differ.
int CompareEntry(const char* names, const PackerIndexEntry& e, u64 key, const char* name, u32 length) {
  if (e.m_Key != key) return e.m_Key < key ? -1 : 1;
  return CompareNames(names + e.m_NameOffset, e.m_NameLength, name, length);
}

// Walks the sequence of entries from the base offset to its end, the way a
// lookup reads it, over one view of the whole file, and keeps every entry
// that is all there.
Result BuildIndex(PackerEntry* packer) {
  PackerIndex& index = packer->m_Index;
  index = PackerIndex{};
  std::FILE* file = packer->m_File;
  if (fseeko(file, 0, SEEK_END) != 0) return eFailed;
  const off_t end = ftello(file);
  if (end < 0) return eFailed;
  const u64 fileSize = static_cast<u64>(end);
  u64 position = packer->m_BaseOffset;
  if (position >= fileSize) {
    index.m_File = file;  // nothing after the base offset: an empty archive
    return eOK;
  }
  OsFileView view = OsMapFile(file);
  if (view.m_Size != fileSize) {
    OsUnmapFile(&view);
    return eFailed;
  }
  const u8* bytes = view.m_pData;
  try {
    for (u32 order = 0; order < UINT32_MAX; ++order) {
      if (fileSize - position < 8) break;
      const u32 size = ReadU32(bytes + position);
      const u32 nameLength = ReadU32(bytes + position + 4);
      if (nameLength > kMaxPath || fileSize - position - 8 < nameLength) break;
      const u64 dataOffset = position + 8 + nameLength;
      // Data cut by the end of the file: the entry is not handed out, and
      // nothing can follow it.
      if (size > fileSize - dataOffset) break;
      if (index.m_Names.size() > UINT32_MAX - nameLength) break;
      const u32 nameOffset = static_cast<u32>(index.m_Names.size());
      index.m_Names.resize(index.m_Names.size() + nameLength);
      char* name = index.m_Names.data() + nameOffset;
      const u8* stored = bytes + position + 8;
      for (u32 i = 0; i < nameLength; ++i) name[i] = FoldPackerNameByte(ScramblePackerNameByte(stored[i], i));
      index.m_Entries.push_back({order, nameOffset, nameLength, size, dataOffset, NameKey(name, nameLength)});
      position = dataOffset + size;
    }
  } catch (const std::bad_alloc&) {
    OsUnmapFile(&view);
    index = PackerIndex{};
    return eOutOfMemory;
  }
  OsUnmapFile(&view);
  const char* names = index.m_Names.data();
  std::sort(index.m_Entries.begin(), index.m_Entries.end(), [names](const PackerIndexEntry& a, const PackerIndexEntry& b) {
    const int c = CompareEntry(names, a, b.m_Key, names + b.m_NameOffset, b.m_NameLength);
    return c != 0 ? c < 0 : a.m_Order < b.m_Order;
  });
  index.m_File = file;
  return eOK;
}

}  // namespace

void ScramblePackerName(u8* bytes, u32 length) {
  for (u32 i = 0; i < length; ++i) bytes[i] = ScramblePackerNameByte(bytes[i], i);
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
  char wanted[kMaxPath];
  u32 wantedLength = 0;
  for (; name[wantedLength]; ++wantedLength) {
    if (wantedLength == kMaxPath) return eFailed;
    wanted[wantedLength] = FoldPackerNameByte(static_cast<u8>(name[wantedLength]));
  }
  const u64 key = NameKey(wanted, wantedLength);

  // The names that begin with the wanted one follow each other in the
  // sorted table, from the first name not below it; the first of them in
  // file order wins.
  const PackerIndex& index = packer->m_Index;
  const char* names = index.m_Names.data();
  auto at = std::partition_point(index.m_Entries.begin(), index.m_Entries.end(), [&](const PackerIndexEntry& e) {
    return CompareEntry(names, e, key, wanted, wantedLength) < 0;
  });
  const PackerIndexEntry* found = nullptr;
  for (; at != index.m_Entries.end() && at->m_NameLength >= wantedLength &&
         CompareBytes(names + at->m_NameOffset, wanted, wantedLength) == 0;
       ++at) {
    if (!found || at->m_Order < found->m_Order) found = &*at;
  }
  if (!found) return eFailed;

  if (fseeko(packer->m_File, static_cast<off_t>(found->m_DataOffset), SEEK_SET) != 0) return eFailed;
  packer->m_EntrySize = found->m_Size;
  // Informational only: a 260-byte name keeps its first 259 units here.
  WStrCopy(packer->m_EntryName, name);
  return eOK;
}
