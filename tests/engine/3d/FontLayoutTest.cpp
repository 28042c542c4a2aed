/*
 * Checks the text layout arithmetic on a hand-made glyph table, with no engine or font file.
 * Measuring, word wrapping and quad building read the same table and share one width rule, so a
 * letter takes the same room in all three. Alignment and hit testing work on a size that is
 * already measured. The expected values are round numbers that can be worked out by hand from the
 * table.
 */
#include "engine/3d/FontLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A hand-set table: at sx = 10 every letter is 10 units wide, 'W' 50, and
// code 1 has no glyph. Header: char size 10, atlas 100 pixels wide.
struct HandTable {
  // A glyph's width is its rect's width times the atlas width, scaled by sx over the character
  // size: 0.1 * 100 * 10 / 10 = 10.
  GlyphRect rects[kGlyphsPerPage] = {};
  GlyphHeader header{10, 100.0f, 64.0f};
  HandTable() {
    for (char16_t c = u' '; c <= u'~'; ++c) rects[c] = {0.0f, 0.0f, 0.1f, 0.5f};
    // Has to follow the loop, which gives 'W' the ordinary width first.
    rects[u'W'] = {0.2f, 0.0f, 0.7f, 0.5f};
    rects[0xBB] = {0.0f, 0.0f, 0.1f, 0.5f};  // »
    rects[0xAB] = {0.0f, 0.0f, 0.1f, 0.5f};  // «
  }
  // The view points into this table, so it must not outlive it; a rect changed later is seen by
  // the next call.
  GlyphTableView View() const { return {rects, &header, 1}; }
};

// Width is that of the widest line and height is the line count times sy. An empty text still
// counts as one line, and a trailing LF opens another, so "a\n" at sy = -10 is -20 high.
TEST(FontLayout, MeasureText) {
  HandTable t;
  struct Case {
    const char16_t* text;
    f32 sx, sy;
    f32 width, height;
  } cases[] = {
      {u"", 30, 30, 0, 30},
      {u"abc\nab", 30, 30, 90, 60},      // widest line, two lines
      {u"ab\r\ncd e", 10, 20, 40, 40},   // CR skipped
      {u"a\x01" u"b", 10, 10, 20, 10},   // no glyph, no width
      {u"a\u20ACb\u0416", 10, 10, 20, 10}, // codes of 256 and above have no glyph here
      {u"aW", -10, 10, -60, 10},         // signs follow the scales
      {u"a\n", 10, -10, 10, -20},
  };
  for (const Case& c : cases) {
    const CVector3 size = MeasureGlyphText(t.View(), c.text, c.sx, c.sy);
    EXPECT_FLOAT_EQ(size.x, c.width) << std::u16string(c.text).size();
    EXPECT_FLOAT_EQ(size.y, c.height);
    EXPECT_EQ(size.z, 0.0f);
  }
}

// A line may fill the maximum exactly: "one two" is 7 * 10 = 70 wide and stays whole at 70, but
// breaks at 69. The space at a break is replaced by the LF. Where a break is forbidden after «,
// the space stays on its line and the break comes behind it.
TEST(FontLayout, WordWrap) {
  HandTable t;
  struct Case {
    const char16_t* source;
    u16 maxWidth;
    const char16_t* noBreakAfter;
    const char16_t* noBreakBefore;
    const char16_t* expected;
  } cases[] = {
      {u"one two three", 70, u"", u"", u"one two\nthree"},
      {u"one two three", 69, u"", u"", u"one\ntwo\nthree"},
      {u"ab \u00BBcd", 40, u"", u"", u"ab\n\u00BBcd"},
      {u"ab \u00BBcd", 40, u"", u"\u00BB", u"ab \u00BB\ncd"},   // never breaks before »
      {u"ab\u00AB cd", 40, u"", u"", u"ab\u00AB\ncd"},
      {u"ab\u00AB cd", 40, u"\u00AB", u"", u"ab\u00AB \ncd"},   // never breaks after «
      {u"abcdefghij", 30, u"", u"", u"abc\ndef\nghi\nj"},       // over-long word
      {u"aWb", 30, u"", u"", u"a\nW\nb"},                       // too-wide character alone
      {u"W", 30, u"", u"", u"W"},
      {u"WW", 30, u"", u"", u"W\nW"},
      {u"ab\ncd ef", 40, u"", u"", u"ab\ncd\nef"},               // LF starts a fresh line
      {u"ab ", 100, u"", u"", u"ab"},                            // trailing break dropped
      {u"a\x01" u"b", 20, u"", u"", u"a\x01" u"b"},               // no glyph, no width
      {u"a\u20ACb", 20, u"", u"", u"a\u20ACb"},
      {u"", 10, u"", u"", u""},
  };
  for (const Case& c : cases) {
    char16_t out[64];
    const u32 n = WordWrapGlyphText(t.View(), 10, c.source, out, 64, c.maxWidth, u' ', c.noBreakAfter, c.noBreakBefore);
    EXPECT_EQ(std::u16string(out), std::u16string(c.expected)) << "max " << c.maxWidth;
    // The returned length leaves out the terminating zero that the comparison above relies on.
    EXPECT_EQ(n, std::u16string(c.expected).size());
  }
}

TEST(FontLayout, WordWrapNeverWritesPastItsCapacity) {
  HandTable t;
  char16_t out[8];
  // Filled with a marker, and longer than the capacity passed in, so a write past the limit stays
  // in the array and can be seen.
  for (char16_t& c : out) c = u'#';
  const u32 n = WordWrapGlyphText(t.View(), 10, u"ab cd ef gh ij", out, 5, 20, u' ', nullptr, nullptr);
  // A capacity of 5 includes the terminator: "ab", LF and "c" take four places and the zero the
  // fifth. Null no-break lists are accepted.
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::u16string(out), u"ab\nc");
  EXPECT_EQ(out[5], u'#');
  // With no room even for the terminator, nothing is written.
  EXPECT_EQ(WordWrapGlyphText(t.View(), 10, u"ab", out, 0, 20, u' ', nullptr, nullptr), 0u);
}

TEST(FontLayout, LineQuadsUvAndAdvances) {
  HandTable t;
  t.rects[u'b'] = {0.25f, 0.5f, 0.45f, 0.75f};  // 20 units at sx = 10
  // In order: line start 5, scales 10 and 16, no margins, no quarter turn, and the height 600 used
  // for turning.
  LineStyle style{5.0f, 10.0f, 16.0f, nullptr, 0, false, 600.0f};
  std::vector<std::pair<char16_t, std::vector<GlyphVertex>>> quads;
  // Copies the six vertices, so nothing depends on the pointer once the callback returns.
  auto collect = [&quads](char16_t c, const GlyphVertex* q) { quads.push_back({c, std::vector<GlyphVertex>(q, q + 6)}); };
  f32 x = 100.5f, y = 40.0f;
  LayoutTextLine(t.View(), u"ab\r\x01\nb", 6, style, &x, &y, collect);
  // Six characters give three quads: CR, LF and the code without a glyph make none.
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_FLOAT_EQ(x, 5.0f + 20.0f);  // after the LF the pen restarts at the line start
  EXPECT_FLOAT_EQ(y, 56.0f);
  // Two triangles share the diagonal from top right to bottom left. 'a' moves the pen from 100.5
  // to 110.5, and 'b' is 20 wide and 16 high.
  const std::vector<GlyphVertex> expectB = {{110.5f, 40, 0.25f, 0.5f},  {130.5f, 40, 0.45f, 0.5f},
                                            {110.5f, 56, 0.25f, 0.75f}, {110.5f, 56, 0.25f, 0.75f},
                                            {130.5f, 40, 0.45f, 0.5f},  {130.5f, 56, 0.45f, 0.75f}};
  EXPECT_EQ(quads[1].first, u'b');
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(quads[1].second[i].x, expectB[i].x) << i;
    EXPECT_FLOAT_EQ(quads[1].second[i].y, expectB[i].y) << i;
    EXPECT_FLOAT_EQ(quads[1].second[i].u, expectB[i].u) << i;
    EXPECT_FLOAT_EQ(quads[1].second[i].v, expectB[i].v) << i;
  }
  EXPECT_FLOAT_EQ(quads[2].second[0].x, 5.0f);
  EXPECT_FLOAT_EQ(quads[2].second[0].y, 56.0f);

  // Margins widen the quad on every side but not the advance; under the
  // quarter turn they swap axes and every corner is turned.
  struct Margin {
    f32 mx, my;
  } margins[kGlyphsPerPage] = {};
  margins[u'a'] = {2.0f, 3.0f};
  for (const bool turned : {false, true}) {
    // The stride goes along with the margin pointer, so the layout can step through records of
    // this size.
    LineStyle m{0.0f, 10.0f, 16.0f, margins, sizeof(Margin), turned, 600.0f};
    quads.clear();
    x = 50.0f;
    y = 20.0f;
    LayoutTextLine(t.View(), u"a", 1, m, &x, &y, collect);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(x, 60.0f);
    // The turn maps (x, y) to (y, 600 - x). With the margins swapped, left is 47 and top 18, so
    // the first corner lands at (18, 553).
    const f32 mx = turned ? 3.0f : 2.0f, my = turned ? 2.0f : 3.0f;
    const GlyphVertex& tl = quads[0].second[0];
    const GlyphVertex& br = quads[0].second[5];
    const f32 left = 50 - mx, top = 20 - my, right = 60 + mx, bottom = 36 + my;
    EXPECT_FLOAT_EQ(tl.x, turned ? top : left);
    EXPECT_FLOAT_EQ(tl.y, turned ? 600 - left : top);
    EXPECT_FLOAT_EQ(br.x, turned ? bottom : right);
    EXPECT_FLOAT_EQ(br.y, turned ? 600 - right : bottom);
  }
}

TEST(FontLayout, AlignmentFlags) {
  const CVector3 size{100, 40, 0};
  const CVector3 at{512, 0, 7};
  // Centring on the position subtracts half the size: 512 - 50 = 462. The screen flags add an
  // offset to the position: (768 - 40) / 2 = 364, or 1024 - 100 = 924. Under the quarter turn the
  // text runs along the screen's height, so x gains (768 - 100) / 2 = 334 and y gains (1024 - 40)
  // / 2 = 492.
  struct Case {
    u32 flags;
    bool scene;
    f32 x, y;
  } cases[] = {
      {0, false, 512, 0},
      {eTextCenterX | eTextScreenCenterY, false, 462, 364},   // screen 1024 x 768
      {eTextScreenCenterX, false, 512 + 462, 0},
      {eTextScreenRight, false, 512 + 924, 0},
      {eTextCenterX | eTextScreenCenterX, false, 462, 0},     // centring on the position wins
      {eTextScreenCenterX | eTextScreenCenterY | eTextQuarterTurn, false, 512 + 334, 492},
      {eTextScreenCenterX | eTextCenterY, true, 512, -20},    // scene text: only the centring flags
      {eTextShadow, false, 512, 0},
  };
  for (const Case& c : cases) {
    const CVector3 p = AlignTextPosition(at, c.flags, size, c.scene, 1024, 768);
    EXPECT_FLOAT_EQ(p.x, c.x) << std::hex << c.flags;
    EXPECT_FLOAT_EQ(p.y, c.y) << std::hex << c.flags;
    EXPECT_EQ(p.z, 7.0f);
  }
}

TEST(FontLayout, HitTestIsStrict) {
  const CVector3 size{100, 20, 0};
  // The text covers x 10 to 110 and y 10 to 30, edges excluded. The hover band reaches beyond it
  // both above and below. Turned, a pointer at y = 550 is 600 - 550 = 50 along the text, while its
  // x is measured across the 20 units of height.
  struct Case {
    u32 flags;
    f32 px, py;
    bool hit;
  } cases[] = {
      {0, 50, 15, true},   {0, 10, 15, false},  // exactly on the left edge
      {0, 110, 15, false}, {0, 50, 10, false},  {0, 50, 30, false},
      {eTextHoverBand, 50, 44, true},           {eTextHoverBand, 50, 45, false},
      {eTextHoverBand, 50, -4, true},
      {eTextQuarterTurn, 20, 600 - 50, true},   // pointer y maps along the text
      {eTextQuarterTurn, 50, 600 - 50, false},
  };
  for (const Case& c : cases) {
    CVector3 at{10, 10, 0};
    EXPECT_EQ(HitTestText(size, c.flags, &at, CVector2{c.px, c.py}, 600), c.hit) << c.px << "," << c.py;
    // The result is also left in the position's z, which is 1 on a hit and 0 on a miss.
    EXPECT_EQ(at.z, c.hit ? 1.0f : 0.0f);
  }
  // Alpha 0x80 is kept and the colour bytes are replaced by FFFF00.
  EXPECT_EQ(HighlightColor(0x80102000u), 0x80FFFF00u);
}

}  // namespace
