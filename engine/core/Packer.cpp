#include "engine/core/Packer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/Allocate.h"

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

u32 HashName(const char* name, u32 length) {
  u32 h = 2166136261u;
  for (u32 i = 0; i < length; ++i) h = (h ^ static_cast<u8>(name[i])) * 16777619u;
  return h;
}

bool BeginsWith(const char* names, const PackerIndexEntry& e, const PackerIndexEntry& prefix) {
  return e.m_NameLength >= prefix.m_NameLength &&
         CompareBytes(names + e.m_NameOffset, names + prefix.m_NameOffset, prefix.m_NameLength) == 0;
}

// For every sorted entry, the entry a lookup of its exact name finds: the
// first in file order of the range of names that begin with it. The ranges
// nest, so one walk with a stack of the enclosing names settles them all.
// Then the hash table of the distinct names.
Result BuildNameTable(PackerIndex& index) {
  const u32 n = static_cast<u32>(index.m_Entries.size());
  if (n == 0) return eOK;
  u32 slots = 2;
  while (slots < 2 * n && slots < 0x80000000u) slots *= 2;
  std::vector<u32> stack;
  if (Failed(VectorResize(index.m_Found, n)) || Failed(VectorAssign(index.m_Slots, slots, 0)) ||
      Failed(VectorReserve(stack, n)))
    return eOutOfMemory;
  index.m_SlotMask = slots - 1;
  const char* names = index.m_Names.data();
  const PackerIndexEntry* e = index.m_Entries.data();
  u32* found = index.m_Found.data();
  auto earlier = [&](u32 a, u32 b) { return e[a].m_Order <= e[b].m_Order ? a : b; };
  for (u32 j = 0; j <= n; ++j) {
    // Names that j does not begin with are closed, each handing its answer
    // to the name that encloses it.
    while (!stack.empty() && (j == n || !BeginsWith(names, e[j], e[stack.back()]))) {
      const u32 closed = stack.back();
      stack.pop_back();
      if (!stack.empty()) found[stack.back()] = earlier(found[stack.back()], found[closed]);
    }
    if (j == n) break;
    found[j] = j;
    stack.push_back(j);
  }
  for (u32 i = 0; i < n; ++i) {
    // A name stored twice: the first of its copies stands for it.
    if (i > 0 && e[i].m_NameLength == e[i - 1].m_NameLength &&
        CompareBytes(names + e[i].m_NameOffset, names + e[i - 1].m_NameOffset, e[i].m_NameLength) == 0)
      continue;
    u32 slot = HashName(names + e[i].m_NameOffset, e[i].m_NameLength) & index.m_SlotMask;
    while (index.m_Slots[slot] != 0) slot = (slot + 1) & index.m_SlotMask;
    index.m_Slots[slot] = i + 1;
  }
  return eOK;
}

// The archive read in blocks of its own buffer: a block starts at the
// header that the previous one did not hold whole, so the data of large
// entries between headers is passed over, and small entries share a read.
class CHeaderReader {
 public:
  CHeaderReader(std::FILE* file, u8* block) : m_File(file), m_pBlock(block) {}
  static constexpr u32 kBlockBytes = 64 * 1024;

  // The count bytes at offset, or null when the file does not hold them.
  const u8* At(u64 offset, u32 count) {
    if (offset < m_Start || offset - m_Start + count > m_Length) {
      m_Start = offset;
      const long long n = OsReadAt(m_File, offset, m_pBlock, kBlockBytes);
      m_Length = n > 0 ? static_cast<u64>(n) : 0;
      if (count > m_Length) return nullptr;
    }
    return m_pBlock + (offset - m_Start);
  }

 private:
  std::FILE* m_File;
  u8* m_pBlock;
  u64 m_Start = 0, m_Length = 0;  // the bytes the block holds
};

// Walks the sequence of entries from the base offset to its end, the way a
// lookup reads it, and keeps every entry that is all there.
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
  std::unique_ptr<u8[]> block(new (std::nothrow) u8[CHeaderReader::kBlockBytes]);
  if (!block) return eOutOfMemory;
  CHeaderReader reader(file, block.get());
  for (u32 order = 0; order < UINT32_MAX; ++order) {
    const u8* header = reader.At(position, 8);
    if (!header) break;
    const u32 size = ReadU32(header);
    const u32 nameLength = ReadU32(header + 4);
    if (nameLength > kMaxPath) break;
    const u8* stored = reader.At(position, 8 + nameLength);
    if (!stored) break;
    stored += 8;
    const u64 dataOffset = position + 8 + nameLength;
    // Data cut by the end of the file: the entry is not handed out, and
    // nothing can follow it.
    if (size > fileSize - dataOffset) break;
    if (index.m_Names.size() > UINT32_MAX - nameLength) break;
    const u32 nameOffset = static_cast<u32>(index.m_Names.size());
    if (Failed(VectorResize(index.m_Names, index.m_Names.size() + nameLength))) {
      index = PackerIndex{};
      return eOutOfMemory;
    }
    char* name = index.m_Names.data() + nameOffset;
    for (u32 i = 0; i < nameLength; ++i) name[i] = FoldPackerNameByte(ScramblePackerNameByte(stored[i], i));
    if (Failed(VectorAppend(index.m_Entries, {order, nameOffset, nameLength, size, dataOffset, NameKey(name, nameLength)}))) {
      index = PackerIndex{};
      return eOutOfMemory;
    }
    position = dataOffset + size;
  }
  const char* names = index.m_Names.data();
  std::sort(index.m_Entries.begin(), index.m_Entries.end(), [names](const PackerIndexEntry& a, const PackerIndexEntry& b) {
    const int c = CompareEntry(names, a, b.m_Key, names + b.m_NameOffset, b.m_NameLength);
    return c != 0 ? c < 0 : a.m_Order < b.m_Order;
  });
  if (Failed(BuildNameTable(index))) {
    index = PackerIndex{};
    return eOutOfMemory;
  }
  index.m_File = file;
  return eOK;
}

// The archive at the entry's first data byte, the entry recorded.
Result Position(PackerEntry* packer, const PackerIndexEntry& found, const char16_t* name) {
  if (fseeko(packer->m_File, static_cast<off_t>(found.m_DataOffset), SEEK_SET) != 0) return eFailed;
  packer->m_EntrySize = found.m_Size;
  packer->m_EntryOffset = found.m_DataOffset;
  // Informational only: a 260-byte name keeps its first 259 units here.
  WStrCopy(packer->m_EntryName, name);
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

  // A name stored as asked: its answer was settled at the build.
  const PackerIndex& index = packer->m_Index;
  const char* names = index.m_Names.data();
  const PackerIndexEntry* found = nullptr;
  if (!index.m_Slots.empty()) {
    for (u32 slot = HashName(wanted, wantedLength) & index.m_SlotMask; index.m_Slots[slot] != 0;
         slot = (slot + 1) & index.m_SlotMask) {
      const u32 at = index.m_Slots[slot] - 1;
      const PackerIndexEntry& e = index.m_Entries[at];
      if (e.m_NameLength == wantedLength && CompareBytes(names + e.m_NameOffset, wanted, wantedLength) == 0) {
        found = &index.m_Entries[index.m_Found[at]];
        break;
      }
    }
  }
  if (found) return Position(packer, *found, name);

  // Otherwise the names that begin with the wanted one follow each other
  // in the sorted table, from the first name not below it; the first of
  // them in file order wins.
  auto at = std::partition_point(index.m_Entries.begin(), index.m_Entries.end(), [&](const PackerIndexEntry& e) {
    return CompareEntry(names, e, key, wanted, wantedLength) < 0;
  });
  for (; at != index.m_Entries.end() && at->m_NameLength >= wantedLength &&
         CompareBytes(names + at->m_NameOffset, wanted, wantedLength) == 0;
       ++at) {
    if (!found || at->m_Order < found->m_Order) found = &*at;
  }
  return found ? Position(packer, *found, name) : eFailed;
}
