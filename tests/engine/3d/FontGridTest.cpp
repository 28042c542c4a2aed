/*
 * Checks fonts whose glyphs sit in equal cells of one picture. A character code gives a key name,
 * the key's value in the [FONT] section gives a one-based column and row, and the cell becomes a
 * rect in texture coordinates. The last test runs this path through a real font, from memory and
 * from a file, and measures text with the result.
 */
#include "engine/3d/FontGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/3d/Font.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/Param.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/fixtures/TempFolder.h"

namespace {

TEST(FontGrid, KeysOfTheCodes) {
  const std::pair<u32, const char16_t*> cases[] = {
      {32, u"SPACE"}, {33, u"!"}, {44, u"VIRGULE"}, {46, u"POINT"}, {48, u"0"}, {58, u"2POINTS"},
      {59, u"POINT_VIRG"}, {61, u"EGAL"}, {64, u"AROBAZ"}, {65, u"MAJ_A"}, {90, u"MAJ_Z"},
      {91, u"CROCHET_OPEN"}, {92, u"\\"}, {93, u"CROCHET_CLOSE"}, {97, u"MIN_a"}, {122, u"MIN_z"},
      {123, u"}"}, {125, u"}"}, {137, u"POURCENT"},
      {37, nullptr}, {94, nullptr}, {96, nullptr}, {124, nullptr}, {126, nullptr}, {136, nullptr},
      {138, nullptr}, {255, nullptr}, {31, nullptr},
  };
  for (const auto& [code, key] : cases) {
    const char16_t* got = GridFontKey(code);
    if (!key) {
      EXPECT_EQ(got, nullptr) << code;
    } else {
      // Stops here on null, since building a u16string from a null pointer is undefined.
      ASSERT_NE(got, nullptr) << code;
      EXPECT_EQ(std::u16string(got), std::u16string(key)) << code;
    }
  }
}

TEST(FontGrid, CellsFromTheFontSection) {
  // "2.3" means column 2, row 3. With 8 columns and 4 rows, 'A' starts at u = 1/8, v = 2/4 and
  // ends at u = 2/8, v = 3/4. "8.4" is the last cell and ends at 1, 1.
  const std::string text =
      "[FONT]\r\nNB_COL = 8\r\nNB_ROW = 4\r\nMAJ_A = 2.3\r\nMIN_b = 8.4\r\nMIN_c = 7\r\nMIN_d = x.2\r\n";
  CParamStatic param(text.data(), static_cast<u32>(text.size()));
  GlyphRect rects[kGlyphsPerPage] = {};
  // Seeded with 0.5 because the default cell 1.1 would give u0 = 0, so an overwritten rect shows
  // up.
  rects['c'] = {0.5f, 0.5f, 0.6f, 0.6f};
  rects['d'] = {0.5f, 0.5f, 0.6f, 0.6f};
  ReadGridFontRects(param, rects);
  const f32 cu = 1.0f / 8, cv = 1.0f / 4;  // 8 columns, 4 rows
  const GlyphRect& a = rects['A'];
  EXPECT_FLOAT_EQ(a.u0, 1 * cu);
  EXPECT_FLOAT_EQ(a.v0, 2 * cv);
  EXPECT_FLOAT_EQ(a.u1, 2 * cu);
  EXPECT_FLOAT_EQ(a.v1, 3 * cv);
  EXPECT_FLOAT_EQ(rects['b'].u1, 8 * cu);
  EXPECT_FLOAT_EQ(rects['b'].v1, 4 * cv);
  EXPECT_FLOAT_EQ(rects['c'].u0, 0.5f);  // no '.': unchanged
  EXPECT_FLOAT_EQ(rects['d'].u0, 0.5f);  // not a number: unchanged
  EXPECT_FLOAT_EQ(rects['Z'].u1, cu);    // missing keys take the default 1.1
  EXPECT_FLOAT_EQ(rects['Z'].v1, cv);
  // '%' (37) has no key, so not even the default cell is given to it.
  EXPECT_FALSE(HasGlyph(rects['%']));

  // Counts of 0 and 999 are both refused and 16 is used for each, which makes cell 1.1 end at
  // 1/16.
  const std::string outOfRange = "[FONT]\r\nNB_COL = 0\r\nNB_ROW = 999\r\nMAJ_A = 1.1\r\n";
  CParamStatic bad(outOfRange.data(), static_cast<u32>(outOfRange.size()));
  GlyphRect r2[kGlyphsPerPage] = {};
  ReadGridFontRects(bad, r2);
  EXPECT_FLOAT_EQ(r2['A'].u1, 1.0f / 16);
  EXPECT_FLOAT_EQ(r2['A'].v1, 1.0f / 16);
}

TEST(FontGrid, GridFontMeasuresCellsInTheirAspect) {
  TestWorld tw;
  // A 128 x 64 atlas of 8 x 4 cells: each cell is 16 x 16 pixels.
  C3DTextureRaw raw(tw.shared);
  // The pixels stay blank because only the picture's size enters the cell arithmetic.
  std::vector<u8> px(128 * 64, 0);
  raw.CreateCopy(128, 64, 8, px.data());
  TempFolder tmp;
  raw.SaveToPng(tmp.WideFile("grid.png").c_str());
  raw.Release();
  const std::string png = tmp.Read("grid.png");
  const std::string text = "[FONT]\r\nNB_COL = 8\r\nNB_ROW = 4\r\nMAJ_A = 8.4\r\n";
  CParamStatic param(text.data(), static_cast<u32>(text.size()));
  CVellFont font(tw.shared);
  ASSERT_EQ(font.Create(eFontScreen, 16), eOK);
  ASSERT_EQ(font.MakeTextureFromAddress(&param, u"grid.png", png.data(), static_cast<u32>(png.size())), eOK);
  EXPECT_FLOAT_EQ(font.GetGlyphRects()['A'].u1, 1.0f);
  EXPECT_FLOAT_EQ(font.GetGlyphRects()['A'].v1, 1.0f);
  // A square cell drawn at sx = 30 is 30 wide.
  EXPECT_FLOAT_EQ(font.MeasureText(u"AB", 30, 30).x, 60.0f);
  // The bytes are the same valid PNG, so it is the name's extension that gets this refused.
  EXPECT_EQ(font.MakeTextureFromAddress(&param, u"grid.bmp", png.data(), static_cast<u32>(png.size())), eFailed);
  EXPECT_EQ(font.LoadTextureFromFile(&param, tmp.WideFile("missing.png").c_str()), eFailed);
  // The two failed loads before this leave the font able to load again.
  ASSERT_EQ(font.LoadTextureFromFile(&param, tmp.WideFile("grid.png").c_str()), eOK);
  font.Release();
}

}  // namespace
