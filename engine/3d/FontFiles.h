// Readers of the two font description files, field by field through a data
// stream: the ".glyph" table of one page and the ".charset" file of a
// multi-page font. Used by CVellFont and CCharsetFont.
#pragma once

#include <vector>

#include "engine/3d/FontGlyphs.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CDataStream;

inline constexpr u16 kCharsetFileVersion = 6;
// Codes are 16-bit, so no text reaches a page beyond the 256th.
inline constexpr u32 kMaxCharsetPages = 256;

// After the version: 256 rects for codes 32 to 287, of which those of codes
// 32 to 255 are stored at their codes in rects (codes 256 and above do not
// fit the table and are dropped), then the header. eFailed on a short read.
Result ReadGlyphRecords(CDataStream* stream, GlyphRect* rects, GlyphHeader* header);

// One page of a charset font.
struct CharsetPage {
  u32 m_FirstWord = 0;       // kept and copied, read by nothing
  u32 m_SecondWord = 0;      // the same
  std::vector<u16> m_Remap;  // replacement codes for page codes 0 to m_Remap.size() - 1
};

struct CharsetData {
  u32 m_TextureCount = 0;             // page textures the file announces
  std::vector<CharsetPage> m_Pages;
  std::vector<GlyphRect> m_Rects;     // pages x 256, code c at index c
  std::vector<GlyphHeader> m_Headers; // one per page
};

// The whole ".charset" file, version first. eFailed for another version, a
// page count above 256 or a short read; out is changed only on success.
Result ReadCharsetFile(CDataStream* stream, CharsetData* out);
