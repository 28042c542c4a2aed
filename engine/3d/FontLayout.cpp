/*
 * Measures, wraps, aligns and hit-tests text by plain arithmetic on glyph widths, keeping nothing
 * between calls. Measuring gives the size that alignment and the hit test take as input. Wrapping
 * adds up the same glyph widths, so it must be given the scale the text will be drawn with.
 */
#include "engine/3d/FontLayout.h"

#include <cmath>

namespace {

bool InSet(const char16_t* set, char16_t c) {
  if (!set || c == 0) return false;
  for (; *set; ++set) {
    if (*set == c) return true;
  }
  return false;
}

}  // namespace

CVector3 MeasureGlyphText(const GlyphTableView& glyphs, const char16_t* text, f32 sx, f32 sy) {
  // Widths are summed unsigned and the sign goes back on at the end; with negative widths the
  // running maximum would stay at 0.
  const f32 absSx = std::fabs(sx);
  f32 widest = 0, line = 0;
  u32 lines = 1;
  for (const char16_t* p = text; p && *p; ++p) {
    if (*p == u'\n') {
      line = 0;
      ++lines;
    } else if (*p != u'\r') {
      line += glyphs.Width(*p, absSx);
      if (line > widest) widest = line;
    }
  }
  CVector3 size;
  size.x = sx < 0 ? -widest : widest;
  const f32 height = static_cast<f32>(lines) * std::fabs(sy);
  size.y = sy < 0 ? -height : height;
  size.z = 0;
  return size;
}

u32 WordWrapGlyphText(const GlyphTableView& glyphs, f32 sx, const char16_t* source, char16_t* destination,
                      u32 capacity, u16 maxWidth, u16 breakChar, const char16_t* noBreakAfter,
                      const char16_t* noBreakBefore) {
  if (!destination || capacity == 0) return 0;
  u32 out = 0;
  auto emit = [&](char16_t c) {
    // One unit stays free for the terminator: capacity 8 takes 7 characters.
    if (out + 1 >= capacity) return false;
    destination[out++] = c;
    return true;
  };

  f32 pen = 0;
  bool haveBreak = false;
  u32 breakSource = 0, breakDestination = 0;
  for (u32 i = 0; source && source[i];) {
    const char16_t c = source[i];
    if (c == u'\n') {
      if (!emit(c)) break;
      pen = 0;
      haveBreak = false;
      ++i;
      continue;
    }
    // Recorded before the width test, so a break character that itself overflows can become the
    // line feed.
    if (c == breakChar) {
      if (source[i + 1] == 0) break;  // a trailing break character is dropped
      if (!InSet(noBreakBefore, source[i + 1]) && (i == 0 || !InSet(noBreakAfter, source[i - 1]))) {
        haveBreak = true;
        breakSource = i;
        breakDestination = out;
      }
    }
    const f32 lineBefore = pen;
    pen += glyphs.Width(c, sx);
    // Without the lineBefore test, a character wider than maxWidth would produce line feeds until
    // the destination is full.
    if (pen > maxWidth && lineBefore > 0) {
      pen = 0;
      if (haveBreak) {
        // The line ends at the recorded break: its character becomes the LF.
        haveBreak = false;
        // Going back drops what was written since the break, and that text is read again. With
        // widths of 10 and maxWidth 40, "ab cd" overflows at d, returns to position 2 and becomes
        // ab, LF, cd.
        out = breakDestination;
        if (!emit(u'\n')) break;
        i = breakSource + 1;
      } else if (!emit(u'\n')) {
        break;
      }
      continue;  // without a break point, c is taken again on the new line
    }
    // Fits, or a character wider than a line on an empty line: placed anyway.
    if (!emit(c)) break;
    ++i;
  }
  destination[out] = 0;
  return out;
}

CVector3 AlignTextPosition(const CVector3& position, u32 flags, const CVector3& size, bool sceneText,
                           f32 screenWidth, f32 screenHeight) {
  CVector3 out = position;
  if ((flags & kTextAlignMask) == 0) return out;
  if (sceneText) {
    if (flags & eTextCenterX) out.x -= size.x / 2;
    if (flags & eTextCenterY) out.y -= size.y / 2;
    return out;
  }
  f32 w = screenWidth, h = screenHeight;
  // A quarter-turned text runs along the screen's height, so the two extents swap.
  if (flags & eTextQuarterTurn) {
    w = screenHeight;
    h = screenWidth;
  }
  if (flags & eTextCenterX) {
    out.x -= size.x / 2;
  } else if (flags & eTextScreenCenterX) {
    out.x += (w - size.x) / 2;
  } else if (flags & eTextScreenRight) {
    out.x += w - (size.x - size.z);
  }
  if (flags & eTextCenterY) {
    out.y -= size.y / 2;
  } else if (flags & eTextScreenCenterY) {
    out.y += (h - size.y) / 2;
  }
  return out;
}

bool HitTestText(const CVector3& size, u32 flags, CVector3* position, const CVector2& pointer, f32 virtualHeight) {
  // For a height of 20 the band is 15, so hits lie between y - 15 and y + 35.
  const f32 band = (flags & eTextHoverBand) ? 0.75f * size.y : 0.0f;
  f32 along = pointer.x, across = pointer.y;
  if (flags & eTextQuarterTurn) {
    // Undoes the (Y, height - X) placement of LayoutTextLine, so the comparison is made in text
    // coordinates.
    along = virtualHeight - pointer.y;
    across = pointer.x;
  }
  const bool hit = position->x < along && along < position->x + size.x && position->y - band < across &&
                   across < position->y + size.y + band;
  if (hit) position->z = 1.0f;
  return hit;
}
