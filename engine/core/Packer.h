// Resource sources and the resource archive (".pak"): a plain sequence of
// entries {u32 data size, u32 name length, scrambled name, data}. An archive
// stays open while the world runs; a lookup leaves its file at the entry's
// first data byte, where a packer stream then reads.
#pragma once

#include <cstdio>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Types.h"

enum EResourceSource : u32 {
  eResStatic = 1,  // a block of the built-in table (pfGetResStatic)
  eResPacker = 2,  // an entry of a resource archive (pfGetResPacker)
  eResFile = 4,    // a file under the data folder
};

// Result record of the built-in resource lookup.
struct StaticResource {
  u32 m_Size;            // size in bytes
  const void* m_pData;   // address of the block
};

// One entry of the archive's index, built once when the archive opens.
struct PackerIndexEntry {
  u32 m_Order;        // position in file order (first match wins)
  u32 m_DataOffset;   // file offset of the entry's first data byte
  u32 m_Size;         // data size
};

// One open archive and the entry last found in it.
struct PackerEntry {
  std::FILE* m_File = nullptr;         // the archive, open "rb"; null when none is open
  u32 m_BaseOffset = 0;                // where the first entry begins
  char16_t m_Path[kMaxPath] = {};      // the archive's path
  u32 m_EntrySize = 0;                 // data size of the entry last found
  char16_t m_EntryName[kMaxPath] = {}; // the name asked for when the entry was last found
  // Index of the readable entries: names unscrambled and folded to lower
  // case, sorted by name; lookups keep the first-match and prefix rules.
  std::vector<char> m_IndexNames;              // all names, each terminated by 0
  std::vector<u32> m_IndexNameOffsets;         // start of each sorted entry's name
  std::vector<PackerIndexEntry> m_IndexEntries;  // sorted with m_IndexNameOffsets
};

using StaticLookup = Result (*)(const char16_t* name, StaticResource* out);
using PackerLookup = Result (*)(const char16_t* name, PackerEntry* packer);

// The name-scrambling key: byte i of a name is XORed with byte (i mod 4) of
// this little-endian constant. One setting shared by the game and the
// archive writer in tools/.
inline constexpr u32 kPackerNameKey = 0x5A3C96E1u;

// Opens an archive "rb" and builds its index. eMissingFile when it cannot
// be opened. An archive that ends inside an entry keeps the entries before.
Result OpenPacker(PackerEntry* packer, const char16_t* path, u32 baseOffset);
void ClosePacker(PackerEntry* packer);

// 0 when found: the archive is positioned at the entry's data and the entry
// size and the wanted name are stored. eFailed otherwise.
Result FindPackerEntry(const char16_t* name, PackerEntry* packer);
