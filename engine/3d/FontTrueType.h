// The TrueType atlas builder behind CVellFont's TrueType and glyph-file
// operations: FreeType rasterises codes 32 to 287 into one 8-bit atlas 1,024
// pixels wide, laid out in rows of cells, and gives each code its rectangle.
#pragma once

#include "engine/3d/FontGlyphs.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

inline constexpr u32 kAtlasWidth = 1024;
inline constexpr u32 kAtlasMargin = 10;       // left of every row, above the first, inside every cell
inline constexpr u32 kAtlasFirstCode = 32;
inline constexpr u32 kAtlasCodes = 256;       // codes 32 to 287

struct TrueTypeAtlas {
  // 1,024 x m_Height coverage bytes; buffer row r holds atlas row
  // m_Height - r counted from the top, so row 0 is blank margin.
  u8* m_pCoverage = nullptr;
  u32 m_Height = 0;                 // a power of two, at least 16
  GlyphRect m_Rects[kAtlasCodes];   // codes 32 to 287 in order
};

// Either builder: 0, or eFailed when FreeType cannot start, the face does
// not open or is not scalable with horizontal metrics, the atlas would be
// higher than a texture can be, or the build crashed or took longer than a
// few seconds (it runs in a child process); eOutOfMemory when the atlas is
// not allocated.
Result BuildTrueTypeAtlasFromMemory(const void* data, u32 size, u8 charSize, u8 spacing, TrueTypeAtlas* out);
Result BuildTrueTypeAtlasFromFile(const char16_t* path, u8 charSize, u8 spacing, TrueTypeAtlas* out);
void FreeTrueTypeAtlas(TrueTypeAtlas* atlas);

// The ".glyph" file: version 2, the 256 rects, then the header.
Result WriteGlyphFile(const char16_t* path, const GlyphRect* rects, const GlyphHeader& header);
// The companion picture as 32-bit RGBA, top row first: white with the
// coverage as alpha.
u8* MakeGlyphPicture(const TrueTypeAtlas& atlas);
