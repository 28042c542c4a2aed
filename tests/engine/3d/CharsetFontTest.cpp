/*
 * Checks charset fonts, which are split into pages with a header, a remap table and a texture of
 * their own. The high byte of a character code picks the page, so 0x141 lies on page 1 and 0x541
 * on page 5. Each test builds a file in memory and loads it through CharsetFixture, then looks at
 * what the RecordingMesh behind the font kept of the draws, or at the textures and their reference
 * counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/3d/CharsetFont.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/fixtures/TempFolder.h"

namespace {

// Page 0: 'A' 10 wide at sx = 10; page 1: code 0x141 20 wide (its own header).
std::string TwoPages(u32 textureCount = 2) {
  // 'A' covers 0.1 of a texture 100 wide, which is 10 texels at character size 10 and so 10 units
  // at sx = 10. The announced texture count is separate from the number of pages, so a test can
  // make the two disagree.
  return TestCharsetFile({{0, 10, 100, {{'A', {0.0f, 0.0f, 0.1f, 0.5f}}}},
                      {10, 20, 200, {{0x141, {0.5f, 0.5f, 0.7f, 1.0f}}}}},
                     textureCount);
}

// The world is declared before the font, so it is built first and destroyed last; the font needs
// its shared infos throughout.
struct CharsetFixture {
  TestWorld tw;
  CCharsetFont font{tw.shared};
  CharsetFixture() { EXPECT_EQ(font.Create(eFontScreen, 64), eOK); }
  ~CharsetFixture() { font.Release(); }
  RecordingMesh* Batch() { return static_cast<RecordingMesh*>(font.GetBatch()); }
  Result Load(const std::string& bytes) {
    return font.MakeFontCharsetFromAddress(bytes.data(), static_cast<u32>(bytes.size()));
  }
};

TEST(CharsetFont, TwoPagesDrawAsTwoSubsetsInOneFlush) {
  CharsetFixture f;
  const std::string file = TwoPages();
  ASSERT_EQ(f.Load(file), eOK);
  ASSERT_EQ(f.font.GetPageCount(), 2u);
  C3DTexture* pages[2] = {f.tw.engine->CreateTexture(1, 82), f.tw.engine->CreateTexture(1, 82)};
  ASSERT_EQ(f.font.SetPageTextures(pages, 2), eOK);

  // 0x541 lies on page 5, which the font does not have: no quad, no gap.
  const CVector3 end =
      f.font.DrawText(u"A\u0141\u0541A", CVector3{0, 0, 0}, 0, 0xFFFFFFFFu, 10, 16, nullptr, nullptr, 0);
  // Two pages and two textures still make a single draw call with two subsets.
  ASSERT_EQ(f.Batch()->m_Draws.size(), 1u);
  const RecordingMesh::Draw& d = f.Batch()->m_Draws[0];
  ASSERT_EQ(d.subsets.size(), 2u);
  EXPECT_EQ(d.subsets[0].texture, pages[0]);
  EXPECT_EQ(d.subsets[1].texture, pages[1]);
  EXPECT_EQ(d.subsets[0].record.m_BaseVertex, 0u);
  // The font was created for 64 characters and each takes 6 vertices, so page 1 starts at 64 x 6 =
  // 384 however few characters page 0 holds.
  EXPECT_EQ(d.subsets[1].record.m_BaseVertex, 64u * 6);
  EXPECT_EQ(d.subsets[1].record.m_FirstIndex, 64u * 6);
  // Page 0 holds both 'A's, 2 x 6 vertices or 4 triangles, though the other character stands
  // between them in the text.
  ASSERT_EQ(d.subsets[0].vertices.size(), 12u);
  ASSERT_EQ(d.subsets[1].vertices.size(), 6u);
  EXPECT_EQ(d.subsets[0].record.m_PrimitiveCount, 4u);
  EXPECT_EQ(d.subsets[1].record.m_PrimitiveCount, 2u);
  // 'A' from 0.5 to 10.5, then 0x141 (0.2 x 200 / 20 x 10 = 20) to 30.5, then 'A'.
  EXPECT_FLOAT_EQ(d.subsets[1].vertices[0].x, 10.5f);
  EXPECT_FLOAT_EQ(d.subsets[1].vertices[5].x, 30.5f);
  EXPECT_FLOAT_EQ(d.subsets[1].vertices[5].u, 0.7f);
  EXPECT_FLOAT_EQ(d.subsets[0].vertices[6].x, 30.5f);
  EXPECT_FLOAT_EQ(end.x, 40.5f);
  // Measuring leaves out the starting offset of 0.5 that drawing adds: 10 + 20 + 0 = 30, the
  // missing page counting nothing.
  EXPECT_FLOAT_EQ(f.font.MeasureText(u"A\u0141\u0541", 10, 16).x, 30.0f);
}

TEST(CharsetFont, RemapAndPageTextureCounts) {
  CharsetFixture f;
  ASSERT_EQ(f.Load(TwoPages(1)), eOK);
  std::u16string text = u"\u0100\u0109\u010A\u0041\u0241";
  // The text is changed in place. The low byte indexes the page's remap table, so 0x100 becomes
  // 'A' and 0x109 becomes 'J'; 0x10A is past its ten entries and 0x241 is on a page the font
  // lacks, so both stay.
  f.font.RemapChars(text.data());
  EXPECT_EQ(text, u"AJ\u010A\u0041\u0241");  // page 1 remaps codes 0 to 9 only

  C3DTexture* pages[3] = {f.tw.engine->CreateTexture(1, 82), f.tw.engine->CreateTexture(1, 82),
                          f.tw.engine->CreateTexture(1, 82)};
  // A refused call sets no texture at all, not even the first one that would have fitted.
  EXPECT_EQ(f.font.SetPageTextures(pages, 2), eFailed);  // the file announced one
  EXPECT_EQ(f.font.GetPageTexture(0), nullptr);
  EXPECT_EQ(f.font.SetPageTextures(pages, 1), eOK);
  EXPECT_EQ(f.font.GetPageTexture(0), pages[0]);

  // More textures announced than pages exist: only the pages can take one.
  CharsetFixture g;
  ASSERT_EQ(g.Load(TwoPages(3)), eOK);
  C3DTexture* three[3] = {g.tw.engine->CreateTexture(1, 82), g.tw.engine->CreateTexture(1, 82),
                          g.tw.engine->CreateTexture(1, 82)};
  // The limit is the smaller of the announced count and the page count: 1 for the font above, 2
  // for this one.
  EXPECT_EQ(g.font.SetPageTextures(three, 3), eFailed);
  EXPECT_EQ(g.font.SetPageTextures(three, 2), eOK);
}

TEST(CharsetFont, EmptyAndRefusedFiles) {
  CharsetFixture f;
  // A file without pages is valid: it loads, and each character is then skipped.
  ASSERT_EQ(f.Load(TestCharsetFile({}, 0)), eOK);
  EXPECT_EQ(f.font.GetPageCount(), 0u);
  const CVector3 end = f.font.DrawText(u"AB", CVector3{0, 0, 0}, 0, 0xFFFFFFFFu, 10, 16, nullptr, nullptr, 0);
  EXPECT_FLOAT_EQ(end.x, 0.5f);  // every character skipped
  EXPECT_EQ(f.font.MeasureText(u"AB", 10, 16).x, 0.0f);

  ASSERT_EQ(f.Load(TwoPages()), eOK);
  const std::string good = TwoPages();
  // Losing the last three bytes must be noticed before the loaded pages are replaced, as the next
  // check shows.
  EXPECT_EQ(f.Load(good.substr(0, good.size() - 3)), eFailed);
  EXPECT_EQ(f.font.GetPageCount(), 2u) << "a failed read keeps the font as it was";
  EXPECT_EQ(f.Load(""), eFailed);

  TempFolder tmp;
  tmp.Write("f.charset", good);
  EXPECT_EQ(f.font.LoadFontCharsetFromFile(tmp.WideFile("f.charset").c_str()), eOK);
  EXPECT_EQ(f.font.LoadFontCharsetFromFile(tmp.WideFile("missing.charset").c_str()), eFailed);
}

TEST(CharsetFont, CopyKeepsPagesAndReferencesTheirTextures) {
  CharsetFixture f;
  ASSERT_EQ(f.Load(TwoPages()), eOK);
  C3DTexture* pages[2] = {f.tw.engine->CreateTexture(1, 82), f.tw.engine->CreateTexture(1, 82)};
  ASSERT_EQ(f.font.SetPageTextures(pages, 2), eOK);
  CCharsetFont copy(f.tw.shared);
  // The copy gets room for 16 characters where its source has 64; the batch size is its own and
  // not copied.
  ASSERT_EQ(copy.CreateCopy(&f.font, 16), eOK);
  EXPECT_EQ(copy.GetPageCount(), 2u);
  EXPECT_EQ(copy.GetPage(1)->m_Remap.size(), 10u);
  EXPECT_EQ(copy.GetPageTexture(1), pages[1]);
  // One reference belongs to the font and one to the copy, so releasing the copy brings the count
  // back to 1 and the font keeps its texture.
  EXPECT_EQ(f.tw.engine->GetTextureRefCount(pages[1]), 2);
  EXPECT_FLOAT_EQ(copy.MeasureText(u"\u0141", 10, 16).x, 20.0f);
  copy.Release();
  EXPECT_EQ(f.tw.engine->GetTextureRefCount(pages[1]), 1);
}

}  // namespace
