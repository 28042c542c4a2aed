/*
 * Turns the [FONT] keys of a parameter file into texture rectangles for a picture laid out as a
 * regular grid. A code is translated to its key name, the key's "column.row" text is parsed, and
 * the 1-based cell is scaled by the cell size. Codes that yield no cell keep the rectangle they
 * had, so the caller's table must hold usable values beforehand.
 */
#include "engine/3d/FontGrid.h"

#include "engine/core/Param.h"

namespace {

struct KeyedCode {
  u16 code;
  const char16_t* key;
};

// Codes 37, 94, 96, 124, 126 to 136 and 138 to 255 have no key.
constexpr KeyedCode kKeys[] = {
    {32, u"SPACE"}, {33, u"!"}, {34, u"\""}, {35, u"#"}, {36, u"$"}, {38, u"&"}, {39, u"'"}, {40, u"("},
    {41, u")"}, {42, u"*"}, {43, u"+"}, {44, u"VIRGULE"}, {45, u"-"}, {46, u"POINT"}, {47, u"/"},
    {48, u"0"}, {49, u"1"}, {50, u"2"}, {51, u"3"}, {52, u"4"}, {53, u"5"}, {54, u"6"}, {55, u"7"},
    {56, u"8"}, {57, u"9"}, {58, u"2POINTS"}, {59, u"POINT_VIRG"}, {60, u"<"}, {61, u"EGAL"}, {62, u">"},
    {63, u"?"}, {64, u"AROBAZ"}, {91, u"CROCHET_OPEN"}, {92, u"\\"}, {93, u"CROCHET_CLOSE"}, {95, u"_"},
    {123, u"}"}, {125, u"}"}, {137, u"POURCENT"},
};

constexpr const char16_t* kCapitals[] = {
    u"MAJ_A", u"MAJ_B", u"MAJ_C", u"MAJ_D", u"MAJ_E", u"MAJ_F", u"MAJ_G", u"MAJ_H", u"MAJ_I",
    u"MAJ_J", u"MAJ_K", u"MAJ_L", u"MAJ_M", u"MAJ_N", u"MAJ_O", u"MAJ_P", u"MAJ_Q", u"MAJ_R",
    u"MAJ_S", u"MAJ_T", u"MAJ_U", u"MAJ_V", u"MAJ_W", u"MAJ_X", u"MAJ_Y", u"MAJ_Z"};
constexpr const char16_t* kSmall[] = {
    u"MIN_a", u"MIN_b", u"MIN_c", u"MIN_d", u"MIN_e", u"MIN_f", u"MIN_g", u"MIN_h", u"MIN_i",
    u"MIN_j", u"MIN_k", u"MIN_l", u"MIN_m", u"MIN_n", u"MIN_o", u"MIN_p", u"MIN_q", u"MIN_r",
    u"MIN_s", u"MIN_t", u"MIN_u", u"MIN_v", u"MIN_w", u"MIN_x", u"MIN_y", u"MIN_z"};

// An out-of-range count falls back to 16 instead of being clamped: 0 cannot reach the division in
// ReadGridFontRects, and 300 gives 16, not 256.
i32 GridCount(const CParam& param, const char16_t* key) {
  const i32 v = param.ReadInt(u"FONT", key, 16);
  return v >= 1 && v <= 256 ? v : 16;
}

// A positive decimal number from p up to the stop character; 0 otherwise.
u32 ParseIndex(const char16_t* p, const char16_t* end) {
  u32 v = 0;
  if (p == end) return 0;
  for (; p < end; ++p) {
    // The limit is tested before the multiplication, so v ends at 1,000,009 at most and cannot
    // overflow. A sign, a space or a second dot makes the whole number 0, which the caller takes
    // as invalid.
    if (*p < u'0' || *p > u'9' || v > 100000) return 0;
    v = v * 10 + static_cast<u32>(*p - u'0');
  }
  return v;
}

}  // namespace

const char16_t* GridFontKey(u32 code) {
  if (code >= 'A' && code <= 'Z') return kCapitals[code - 'A'];
  if (code >= 'a' && code <= 'z') return kSmall[code - 'a'];
  for (const KeyedCode& k : kKeys) {
    if (k.code == code) return k.key;
  }
  return nullptr;
}

f32 ReadGridFontRects(const CParam& param, GlyphRect* rects) {
  // One cell is a column's and a row's share of the picture.
  const f32 cu = 1.0f / static_cast<f32>(GridCount(param, u"NB_COL"));
  const f32 cv = 1.0f / static_cast<f32>(GridCount(param, u"NB_ROW"));
  char16_t value[kMaxPath];
  for (u32 code = 0; code < kGlyphsPerPage; ++code) {
    const char16_t* key = GridFontKey(code);
    if (!key) continue;
    // A missing key reads as "1.1", so its code gets the first cell of the grid.
    param.ReadString(u"FONT", key, u"1.1", value, kMaxPath);
    const char16_t* dot = value;
    while (*dot && *dot != u'.') ++dot;
    if (*dot != u'.') continue;
    const char16_t* end = dot + 1;
    while (*end) ++end;
    const u32 c = ParseIndex(value, dot), r = ParseIndex(dot + 1, end);
    if (c == 0 || r == 0) continue;
    // With 16 columns and 16 rows, "3.2" gives u from 0.125 to 0.1875 and v from 0.0625 to 0.125.
    rects[code] = {(c - 1) * cu, (r - 1) * cv, c * cu, r * cv};
  }
  return cv;
}
