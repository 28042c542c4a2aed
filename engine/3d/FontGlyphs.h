// Glyph records shared by every font: one texture rectangle per character
// code and the header giving the size the atlas was rasterised at. Both are
// also the layout of the ".glyph" and ".charset" files, which are read and
// written field by field.
#pragma once

#include "engine/core/Types.h"

inline constexpr u32 kGlyphsPerPage = 256;      // codes of one glyph table
inline constexpr u16 kGlyphFileVersion = 2;
inline constexpr u32 kGlyphRectBytes = 16;      // four f32
inline constexpr u32 kGlyphHeaderBytes = 12;    // u8, 3 bytes padding, two f32
inline constexpr u32 kGlyphFileSize = 2 + kGlyphsPerPage * kGlyphRectBytes + kGlyphHeaderBytes;  // 4,110

// A character's rectangle in the atlas, in texture coordinates. All zero:
// the code has no glyph and is neither measured nor drawn.
struct GlyphRect {
  f32 u0, v0, u1, v1;
};

struct GlyphHeader {
  u8 m_CharSize;       // pixel size the atlas was built for
  f32 m_TextureWidth;  // atlas width in pixels
  f32 m_TextureHeight; // atlas height in pixels
};

inline bool HasGlyph(const GlyphRect& r) { return r.u0 != 0 || r.v0 != 0 || r.u1 != 0 || r.v1 != 0; }

// Screen width of a glyph drawn with horizontal scale sx: one atlas pixel is
// one unit across when sx equals the char size. A header without a size
// (nothing loaded yet) measures nothing.
inline f32 GlyphWidth(const GlyphRect& r, const GlyphHeader& h, f32 sx) {
  if (!HasGlyph(r) || h.m_CharSize == 0) return 0.0f;
  return (r.u1 - r.u0) * h.m_TextureWidth / static_cast<f32>(h.m_CharSize) * sx;
}
