// Text measuring and line breaking over glyph tables, shared by CVellFont
// (one page of 256 codes) and CCharsetFont (one page per 256 codes). Pure
// functions: no mesh, no renderer.
#pragma once

#include "engine/3d/FontGlyphs.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

// The glyphs of a font: code c lies on page c / 256, whose header sizes it;
// codes of pages the font does not have have no glyph.
struct GlyphTableView {
  const GlyphRect* m_pRects = nullptr;      // page count x 256, code c at index c
  const GlyphHeader* m_pHeaders = nullptr;  // one per page
  u32 m_PageCount = 0;

  const GlyphRect* Rect(u32 code) const {
    return m_pRects && code / kGlyphsPerPage < m_PageCount ? &m_pRects[code] : nullptr;
  }
  const GlyphHeader& Header(u32 code) const { return m_pHeaders[code / kGlyphsPerPage]; }
  // 0 for codes without a glyph.
  f32 Width(u32 code, f32 sx) const {
    const GlyphRect* r = Rect(code);
    return r ? GlyphWidth(*r, Header(code), sx) : 0.0f;
  }
};

// (widest line x sign of sx, line count x sy, 0). LF ends a line, CR is
// skipped; an empty text measures (0, sy).
CVector3 MeasureGlyphText(const GlyphTableView& glyphs, const char16_t* text, f32 sx, f32 sy);

// Copies source into destination (capacity units, always terminated),
// turning break characters into line feeds where a line would grow wider
// than maxWidth, and breaking a word that is wider than a line between
// characters. A character wider than a line on an empty line stands alone
// on its line. A trailing break character is dropped. Returns the number of
// characters written; a destination too small for the result is cut.
u32 WordWrapGlyphText(const GlyphTableView& glyphs, f32 sx, const char16_t* source, char16_t* destination,
                      u32 capacity, u16 maxWidth, u16 breakChar, const char16_t* noBreakAfter,
                      const char16_t* noBreakBefore);
