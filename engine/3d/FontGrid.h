// The bitmap-grid font: glyphs on a regular grid of one picture, each code's
// cell named by a [FONT] key whose value is "column.row" (1-based). Used by
// CVellFont's grid loaders.
#pragma once

#include "engine/3d/FontGlyphs.h"
#include "engine/core/Types.h"

class CParam;

// The [FONT] key of a code, or null for a code that has no key.
const char16_t* GridFontKey(u32 code);

// Reads NB_COL and NB_ROW (default 16; values outside 1 to 256 count as 16)
// and every keyed code's cell into rects (256 entries). A value without '.'
// or with a column or row that is not a positive number leaves the rect.
// Returns the cell height in texture coordinates.
f32 ReadGridFontRects(const CParam& param, GlyphRect* rects);
