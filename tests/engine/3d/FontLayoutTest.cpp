#include "engine/3d/FontLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A hand-set table: at sx = 10 every letter is 10 units wide, 'W' 50, and
// code 1 has no glyph. Header: char size 10, atlas 100 pixels wide.
struct HandTable {
  GlyphRect rects[kGlyphsPerPage] = {};
  GlyphHeader header{10, 100.0f, 64.0f};
  HandTable() {
    for (char16_t c = u' '; c <= u'~'; ++c) rects[c] = {0.0f, 0.0f, 0.1f, 0.5f};
    rects[u'W'] = {0.2f, 0.0f, 0.7f, 0.5f};
    rects[0xBB] = {0.0f, 0.0f, 0.1f, 0.5f};  // »
    rects[0xAB] = {0.0f, 0.0f, 0.1f, 0.5f};  // «
  }
  GlyphTableView View() const { return {rects, &header, 1}; }
};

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
    EXPECT_EQ(n, std::u16string(c.expected).size());
  }
}

TEST(FontLayout, WordWrapNeverWritesPastItsCapacity) {
  HandTable t;
  char16_t out[8];
  for (char16_t& c : out) c = u'#';
  const u32 n = WordWrapGlyphText(t.View(), 10, u"ab cd ef gh ij", out, 5, 20, u' ', nullptr, nullptr);
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::u16string(out), u"ab\nc");
  EXPECT_EQ(out[5], u'#');
  EXPECT_EQ(WordWrapGlyphText(t.View(), 10, u"ab", out, 0, 20, u' ', nullptr, nullptr), 0u);
}

}  // namespace
