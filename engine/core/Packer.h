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

// One readable entry of an archive, as the index keeps it.
struct PackerIndexEntry {
  u32 m_Order;       // position in file order (the first match wins)
  u32 m_NameOffset;  // start of the folded name in PackerIndex::m_Names
  u32 m_NameLength;  // bytes, at most kMaxPath
  u32 m_Size;        // data size
  u64 m_DataOffset;  // file offset of the entry's first data byte
  u64 m_Key;         // the first 8 folded name bytes, big-endian, zero after the name
};

// Built once when the archive opens: the names unscrambled and folded to
// lower case, the entries sorted by name, so the entries a wanted name
// matches (those that begin with it) form one range of the sorted table.
// A name stored as it is asked for is found through a hash table of the
// distinct names, with the answer of its range worked out at the build.
struct PackerIndex {
  std::FILE* m_File = nullptr;              // the archive this index was built for
  std::vector<char> m_Names;                // folded names back to back, no terminators
  std::vector<PackerIndexEntry> m_Entries;  // sorted by name, then by file order
  std::vector<u32> m_Found;                 // per sorted entry: the one a lookup of its name finds
  std::vector<u32> m_Slots;                 // sorted position + 1 of each distinct name; 0: empty
  u32 m_SlotMask = 0;                       // slot count less one; the count is a power of two
};

// One open archive and the entry last found in it.
struct PackerEntry {
  std::FILE* m_File = nullptr;         // the archive, open "rb"; null when none is open
  u32 m_BaseOffset = 0;                // where the first entry begins
  char16_t m_Path[kMaxPath] = {};      // the archive's path
  u32 m_EntrySize = 0;                 // data size of the entry last found
  u64 m_EntryOffset = 0;               // file offset of that entry's first data byte
  char16_t m_EntryName[kMaxPath] = {}; // the name asked for when the entry was last found
  PackerIndex m_Index;                 // built by OpenPacker
};

using StaticLookup = Result (*)(const char16_t* name, StaticResource* out);
using PackerLookup = Result (*)(const char16_t* name, PackerEntry* packer);

// The name-scrambling key: byte i of a name is XORed with byte (i mod 4) of
// this little-endian constant. One setting shared by the game and the
// archive writer in tools/.
inline constexpr u32 kPackerNameKey = 0x5A3C96E1u;

// A name byte as lookups compare it: ASCII capitals folded to small letters.
inline constexpr char FoldPackerNameByte(u8 c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

// Byte i of an entry name scrambled or unscrambled (the same operation).
inline constexpr u8 ScramblePackerNameByte(u8 c, u32 i) { return c ^ static_cast<u8>(kPackerNameKey >> (8 * (i % 4))); }

// Scrambles or unscrambles (the same operation) an entry name in place.
void ScramblePackerName(u8* bytes, u32 length);

// Opens an archive "rb" and builds its index from one view of the file. eMissingFile when it cannot
// be opened or its path does not fit; eOutOfMemory when the index cannot be
// built. The sequence of entries ends at the end of the file, at a name
// length over kMaxPath, or at an entry that is not all there (a cut header
// or name, or data running past the end): the entries before stay readable.
Result OpenPacker(PackerEntry* packer, const char16_t* path, u32 baseOffset);
void ClosePacker(PackerEntry* packer);

// eOK when found: the archive is positioned at the entry's first data byte
// and the entry size and the wanted name are stored. eFailed otherwise.
// The first entry in file order whose name begins with the wanted name
// wins; letters compare case-insensitively (ASCII), the wanted name is
// narrowed to the low byte of each unit. An archive opened without
// OpenPacker is indexed on its first lookup.
Result FindPackerEntry(const char16_t* name, PackerEntry* packer);
