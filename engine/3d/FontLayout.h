// Text measuring and line breaking over glyph tables, shared by CVellFont
// (one page of 256 codes) and CCharsetFont (one page per 256 codes). Pure
// functions: no mesh, no renderer.
#pragma once

#include <cstring>

#include "engine/3d/FontGlyphs.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

// The flags argument of DrawText, DrawTextLine, Flush and AlignPosition;
// only the low 16 bits count for alignment.
enum ETextFlags : u32 {
  eTextCenterX = 0x1,          // centre horizontally on the position
  eTextCenterY = 0x2,          // centre vertically on the position
  eTextScreenCenterX = 0x4,    // centre on the virtual screen; x is an offset
  eTextScreenCenterY = 0x8,    // the same vertically
  eTextScreenRight = 0x10,     // against the screen's right edge; x is an offset
  eTextQuarterTurn = 0x20,     // display turned a quarter: quads at (y, height - x)
  eTextHalfTurn = 0x40,        // start at position + size, scales negated
  eTextGlyphMargins = 0x80,    // quads grow by per-code margins from the extra table
  eTextShadow = 0x100,         // drop shadow
  eTextHoverBand = 0x200,      // hover band 0.75 x height above and below
  eTextHoverHighlight = 0x400, // hovered: non-zero R, G, B raised to 255
  eTextRotateZ = 0x800,        // batch rotated about Z by the f32 at the extra data
  eTextMatrix = 0x1000,        // batch uses the 16 floats at the extra data
};
inline constexpr u32 kTextAlignMask = 0xFFFF;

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

// The position moved by the alignment flags for a text of the given size.
// sceneText: the batch draws in the 3D scene, where only the two centring
// flags apply. screenWidth and screenHeight: the virtual screen.
CVector3 AlignTextPosition(const CVector3& position, u32 flags, const CVector3& size, bool sceneText,
                           f32 screenWidth, f32 screenHeight);

// Whether the pointer lies strictly inside the text's box (with the hover
// band when asked); on a hit position.z becomes 1.
bool HitTestText(const CVector3& size, u32 flags, CVector3* position, const CVector2& pointer, f32 virtualHeight);

// Each non-zero R, G, B component raised to 255; alpha kept.
inline u32 HighlightColor(u32 argb) {
  u32 out = argb & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    if ((argb >> shift) & 0xFF) out |= 0xFFu << shift;
  }
  return out;
}

// Copies source into destination (capacity units, always terminated),
// turning break characters into line feeds where a line would grow wider
// than maxWidth, and breaking a word that is wider than a line between
// characters. A character wider than a line on an empty line stands alone
// on its line. A trailing break character is dropped. Returns the number of
// characters written; a destination too small for the result is cut.
u32 WordWrapGlyphText(const GlyphTableView& glyphs, f32 sx, const char16_t* source, char16_t* destination,
                      u32 capacity, u16 maxWidth, u16 breakChar, const char16_t* noBreakAfter,
                      const char16_t* noBreakBefore);

// One corner of a glyph quad: screen position and texture coordinates.
struct GlyphVertex {
  f32 x, y, u, v;
};

// How DrawTextLine places quads.
struct LineStyle {
  f32 m_LineStartX;            // x after a line feed
  f32 m_Sx, m_Sy;              // scales: width factor and line height
  const void* m_pMargins;      // per-code (horizontal, vertical) f32 pairs, or null
  u32 m_MarginStride;          // bytes from one code's pair to the next
  bool m_bQuarterTurn;         // (X, Y) is written at (Y, m_VirtualHeight - X)
  f32 m_VirtualHeight;
};

// Lays out count characters of text from the pen (x, y): LF returns to the
// line start one line lower, CR and codes without a glyph place nothing,
// every other code gives emit(code, six vertices) as two triangles and
// advances the pen by its width. The pen after the last character is left
// in x and y.
template <typename Emit>
void LayoutTextLine(const GlyphTableView& glyphs, const char16_t* text, u32 count, const LineStyle& style, f32* x,
                    f32* y, Emit&& emit) {
  f32 penX = *x, penY = *y;
  // Widths of codes met before in this line: the same value, once divided.
  struct Width {
    u32 code = 0xFFFFFFFFu;
    f32 w = 0;
  } widths[64];
  for (u32 i = 0; i < count; ++i) {
    const char16_t c = text[i];
    if (c == u'\n') {
      penX = style.m_LineStartX;
      penY += style.m_Sy;
      continue;
    }
    const GlyphRect* r = c == u'\r' ? nullptr : glyphs.Rect(c);
    if (!r || !HasGlyph(*r)) continue;
    Width& known = widths[c % 64];
    if (known.code != c) known = {c, GlyphWidth(*r, glyphs.Header(c), style.m_Sx)};
    const f32 w = known.w;
    f32 mx = 0, my = 0;
    if (style.m_pMargins) {
      const u8* entry = static_cast<const u8*>(style.m_pMargins) + static_cast<size_t>(c) * style.m_MarginStride;
      std::memcpy(&mx, entry, sizeof mx);
      std::memcpy(&my, entry + sizeof mx, sizeof my);
      if (style.m_bQuarterTurn) {
        const f32 t = mx;
        mx = my;
        my = t;
      }
    }
    const f32 left = penX - mx, right = penX + w + mx, top = penY - my, bottom = penY + style.m_Sy + my;
    GlyphVertex q[6] = {{left, top, r->u0, r->v0},  {right, top, r->u1, r->v0},   {left, bottom, r->u0, r->v1},
                        {left, bottom, r->u0, r->v1}, {right, top, r->u1, r->v0}, {right, bottom, r->u1, r->v1}};
    if (style.m_bQuarterTurn) {
      for (GlyphVertex& v : q) {
        const f32 vx = v.x;
        v.x = v.y;
        v.y = style.m_VirtualHeight - vx;
      }
    }
    emit(c, q);
    penX += w;
  }
  *x = penX;
  *y = penY;
}
