/*
 * Draws text with a font whose glyph table is built by hand and checks the vertices, colours and
 * matrices that reach a recording mesh. A test world supplies the engine, the font gets its glyphs
 * from GlyphFile, and each draw call leaves entries in the mesh's list of draws, which the tests
 * then read. That list grows across calls, so tests that draw repeatedly with one font clear it
 * first. The glyph sizes are chosen so that positions can be worked out by hand: at the sizes used
 * here 'a' is 10 units wide, 'b' 20 and 'W' 50.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/3d/Font.h"
#include "engine/3d/FontTrueType.h"
#include "tests/engine/3d/FontTestEngine.h"

namespace {

// A ".glyph" file set by hand: char size 10, atlas 100 x 64, so that at
// sx = 10 a rect 0.1 wide is 10 units. 'a' and 'b' have glyphs; 'W' is 50.
std::string GlyphFile(u16 version = 2) {
  // The layout is a version of 2 bytes, 256 rects of 16 bytes and a header of 12 bytes, together
  // 4110.
  std::string s;
  // Writes the low byte first whatever the byte order of the machine; the cast keeps the lowest
  // eight bits of each shifted value.
  auto u32le = [&s](u32 v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto f32le = [&](f32 v) {
    u32 bits;
    std::memcpy(&bits, &v, 4);
    u32le(bits);
  };
  s.push_back(static_cast<char>(version));
  s.push_back(static_cast<char>(version >> 8));
  // The first record in the file belongs to code 32, so the loop starts there and not at 0.
  for (u32 code = 32; code < 288; ++code) {
    GlyphRect r{};
    if (code == 'a') r = {0.0f, 0.0f, 0.1f, 0.5f};
    if (code == 'b') r = {0.25f, 0.5f, 0.45f, 0.75f};
    if (code == 'W') r = {0.2f, 0.0f, 0.7f, 0.5f};
    if (code == 256 + 40) r = {0.1f, 0.1f, 0.2f, 0.2f};  // beyond the table: dropped
    f32le(r.u0);
    f32le(r.v0);
    f32le(r.u1);
    f32le(r.v1);
  }
  // The character size takes one byte; three zero bytes fill it up to four before the two floats
  // of the atlas size.
  s.push_back(10);
  s.append(3, '\0');
  f32le(100.0f);
  f32le(64.0f);
  return s;
}

// The member order matters: the font is constructed from the world's shared state and has to be
// destroyed before it, so the world comes first.
struct FontFixture {
  TestWorld tw;
  CVellFont font{tw.shared};
  explicit FontFixture(u32 maxCharacters = 1024) {
    EXPECT_EQ(font.Create(eFontScreen, maxCharacters), eOK);
    const std::string glyphs = GlyphFile();
    EXPECT_EQ(font.MakeGlyphDataFromAddress(glyphs.data(), static_cast<u32>(glyphs.size())), eOK);
  }
  ~FontFixture() { font.Release(); }
  // The cast is unchecked and relies on the test world's engine making recording meshes.
  RecordingMesh* Batch() { return static_cast<RecordingMesh*>(font.GetBatch()); }
};

TEST(FontDraw, GlyphFileOfTheRealSizeLoads) {
  TestWorld tw;
  CVellFont font(tw.shared);
  ASSERT_EQ(font.Create(eFontScreen, 16), eOK);
  const std::string good = GlyphFile();
  ASSERT_EQ(good.size(), 4110u);
  // Two refusals come first, a size that stops short of the header and an unknown version. The
  // same font must still accept the good file afterwards.
  EXPECT_EQ(font.MakeGlyphDataFromAddress(good.data(), 4096), eFailed);
  EXPECT_EQ(font.MakeGlyphDataFromAddress(GlyphFile(3).data(), 4110), eFailed);
  EXPECT_EQ(font.MakeGlyphDataFromAddress(good.data(), 4110), eOK);
  EXPECT_EQ(font.GetGlyphHeader()->m_CharSize, 10);
  EXPECT_FLOAT_EQ(font.GetGlyphRects()['W'].u1, 0.7f);
  EXPECT_FALSE(HasGlyph(font.GetGlyphRects()[40]));  // code 296 was not written over code 40
  font.Release();
}

TEST(FontDraw, QuadsUvAndAdvancesOfOneLine) {
  FontFixture f;
  // The start x is brought to a whole unit plus a half, so 100.3 becomes 100.5. 'a' is 10 wide,
  // which puts the first 'b' at 110.5 to 130.5 and y at 40 to 56.
  const CVector3 end = f.font.DrawText(u"ab\u20AC\nb", CVector3{100.3f, 40.0f, 0}, 0, 0xFF336699u, 10, 16, nullptr,
                                       nullptr, 0);
  ASSERT_EQ(f.Batch()->m_Draws.size(), 1u);
  const RecordingMesh::Draw& d = f.Batch()->m_Draws[0];
  EXPECT_EQ(d.color, 0xFF336699u);
  ASSERT_EQ(d.subsets.size(), 1u);
  EXPECT_EQ(d.subsets[0].record.m_PrimitiveType, ePrimTriangleList);
  // Three quads of two triangles each; vertices are not shared, so there are six for each quad.
  EXPECT_EQ(d.subsets[0].record.m_PrimitiveCount, 6u);
  EXPECT_EQ(d.subsets[0].record.m_CullMode, 1u);
  const std::vector<TestVertex>& v = d.subsets[0].vertices;
  ASSERT_EQ(v.size(), 18u);  // a, b, b: the euro sign has no glyph and no width
  // The corners of the first 'b' in drawing order: top left, top right, bottom left, then bottom
  // left, top right, bottom right. Its vertices start at index 6, after those of 'a'.
  struct Corner {
    f32 x, y, u, v;
  } expectB[6] = {{110.5f, 40, 0.25f, 0.5f},  {130.5f, 40, 0.45f, 0.5f}, {110.5f, 56, 0.25f, 0.75f},
                  {110.5f, 56, 0.25f, 0.75f}, {130.5f, 40, 0.45f, 0.5f}, {130.5f, 56, 0.45f, 0.75f}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(v[6 + i].x, expectB[i].x) << i;
    EXPECT_FLOAT_EQ(v[6 + i].y, expectB[i].y) << i;
    EXPECT_FLOAT_EQ(v[6 + i].u, expectB[i].u) << i;
    EXPECT_FLOAT_EQ(v[6 + i].v, expectB[i].v) << i;
    EXPECT_EQ(v[6 + i].z, 0.0f);
    EXPECT_EQ(v[6 + i].color, 0xFFFFFFFFu);  // the batch colour is what counts
  }
  EXPECT_FLOAT_EQ(v[12].x, 100.5f);  // after the LF: back at the line start
  EXPECT_FLOAT_EQ(v[12].y, 56.0f);
  // The returned position lies after the last glyph in x, 100.5 + 20, but one line below the last
  // line in y: 40 + 2 * 16 = 72.
  EXPECT_FLOAT_EQ(end.x, 120.5f);
  EXPECT_FLOAT_EQ(end.y, 72.0f);
  EXPECT_EQ(end.z, 0.0f);
  EXPECT_EQ(f.font.GetRemainingText(), nullptr);
  EXPECT_TRUE(f.Batch()->GetRenderFlags() & 0x8u);  // blending for a colour with alpha
  // The blend bit is decided anew for each draw: an alpha of 0 must clear what the previous draw
  // set on the same mesh.
  f.font.DrawTextLine(u"a", 0, CVector3{0, 0, 0}, 0, 0x00336699u, 10, 16, nullptr, nullptr, 0);
  EXPECT_FALSE(f.Batch()->GetRenderFlags() & 0x8u);
}

// Quads written as whole records where the mesh lends its array (a code met
// before copied from its first quad) are the quads SetVertex writes: on the
// screen and in the scene, turned a quarter, with glyph margins.
TEST(FontDraw, QuadsAreTheSameWhetherTheMeshLendsItsVerticesOrNot) {
  // One pair of margins for each code. 'a' uses the first entry and 'b' the second, so that
  // swapped entries would show; DrawText gets the size of a pair as its stride.
  f32 margins[256][2] = {};
  margins['a'][0] = 1.5f;
  margins['b'][1] = 2.25f;
  const struct {
    u32 creation, flags;
  } cases[] = {{eFontScreen, 0}, {eFontScreen, eTextQuarterTurn}, {eFontScreen, eTextGlyphMargins},
               {eFontScene, eTextGlyphMargins | eTextQuarterTurn}};
  const std::string glyphs = GlyphFile();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.creation << " " << c.flags);
    TestWorld tw;
    std::vector<TestVertex> drawn[2];
    // Each way of writing gets a font of its own, and the vertices are copied out before that font
    // is released.
    for (int lend = 0; lend < 2; ++lend) {
      CVellFont font(tw.shared);
      ASSERT_EQ(font.Create(c.creation, 64), eOK);
      ASSERT_EQ(font.MakeGlyphDataFromAddress(glyphs.data(), static_cast<u32>(glyphs.size())), eOK);
      auto* batch = static_cast<RecordingMesh*>(font.GetBatch());
      batch->m_bLendVertices = lend == 1;
      // The codes repeat within a line and across the line feed, so a quad copied from an earlier
      // one has to be moved in both directions.
      font.DrawText(u"abWa\nbbaW ab", CVector3{3.7f, 9, 0}, c.flags, 0xC0102030u, 10, 16, nullptr, margins,
                    sizeof margins[0]);
      ASSERT_EQ(batch->m_Draws.size(), 1u);
      drawn[lend] = batch->m_Draws[0].subsets[0].vertices;
      font.Release();
    }
    ASSERT_EQ(drawn[0].size(), 60u);  // ten quads: the space has no glyph
    ASSERT_EQ(drawn[1].size(), drawn[0].size());
    // The comparison is by bytes, so the two ways must agree to the last bit and not just within a
    // rounding tolerance.
    for (size_t i = 0; i < drawn[0].size(); ++i)
      EXPECT_EQ(std::memcmp(&drawn[0][i], &drawn[1][i], sizeof(TestVertex)), 0) << "vertex " << i;
  }
}

TEST(FontDraw, EmptyTextDrawsNothingAndMovesOneLineDown) {
  FontFixture f;
  const CVector3 end = f.font.DrawText(u"", CVector3{7.8f, 3, 0}, 0, 0xFFFFFFFFu, 10, 20, nullptr, nullptr, 0);
  EXPECT_FLOAT_EQ(end.x, 7.5f);
  EXPECT_FLOAT_EQ(end.y, 23.0f);
  // The batch is drawn even when nothing was put into it, so callers see one draw with no
  // vertices.
  ASSERT_EQ(f.Batch()->m_Draws.size(), 1u);
  EXPECT_TRUE(f.Batch()->m_Draws[0].subsets[0].vertices.empty());
}

TEST(FontDraw, LongTextIsDrawnInBatchesAndEndsWhereOneBatchWould) {
  std::u16string text;
  // Every line is 99 glyphs and a line feed, with 'b' at even and 'a' at odd positions, so both
  // widths add to x.
  for (int i = 0; i < 2500; ++i) text += (i % 100 == 99) ? u'\n' : (i % 2 ? u'a' : u'b');
  FontFixture small(1024), large(4096);
  const CVector3 a = small.font.DrawText(text.c_str(), CVector3{0, 0, 0}, 0, 0xFFFFFFFFu, 10, 16, nullptr, nullptr, 0);
  const CVector3 b = large.font.DrawText(text.c_str(), CVector3{0, 0, 0}, 0, 0xFFFFFFFFu, 10, 16, nullptr, nullptr, 0);
  // About 2500 characters at 1024 a batch need three draws, while 4096 hold them all in one.
  ASSERT_EQ(small.Batch()->m_Draws.size(), 3u);
  ASSERT_EQ(large.Batch()->m_Draws.size(), 1u);
  size_t quads = 0;
  for (const auto& d : small.Batch()->m_Draws) quads += d.subsets[0].vertices.size() / 6;
  EXPECT_EQ(quads, large.Batch()->m_Draws[0].subsets[0].vertices.size() / 6);
  EXPECT_EQ(quads, 2500u - 25u);  // every hundredth character is a line feed
  // The pen position has to carry over from batch to batch, otherwise the end would differ from
  // that of the single draw.
  EXPECT_FLOAT_EQ(a.x, b.x);
  EXPECT_FLOAT_EQ(a.y, b.y);
  // The last quad of every batch continues the first of the next.
  const TestVertex& lastOfFirst = small.Batch()->m_Draws[0].subsets[0].vertices.back();
  const TestVertex& firstOfSecond = small.Batch()->m_Draws[1].subsets[0].vertices.front();
  // A quad ends with its bottom right vertex and starts with its top left one. Equal lines
  // therefore differ by the line height of 16.
  EXPECT_FLOAT_EQ(firstOfSecond.y, lastOfFirst.y - 16);
}

// The z of the returned position reports hovering as 1 or 0, with or without the highlight flag.
// The flag only changes the colour: the text's alpha 0x80 stays and the rest becomes FFFF00. A
// pointer at x = 100 is not inside, so the edge does not count. With a shadow the text itself is
// the last of two draws.
TEST(FontDraw, ShadowHoverAndFlags) {
  FontFixture f;
  // 'ab' is 30 wide and 16 high at (100, 100).
  const CVector2 inside{110, 108}, onLeftEdge{100, 108};
  struct Case {
    u32 flags;
    const CVector2* pointer;
    f32 hover;
    ColorARGB drawnColor;  // of the last draw
    size_t draws;
  } cases[] = {
      {0, nullptr, 0, 0x80102000u, 1},
      {0, &inside, 1, 0x80102000u, 1},
      {0, &onLeftEdge, 0, 0x80102000u, 1},
      {eTextHoverHighlight, &inside, 1, 0x80FFFF00u, 1},
      {eTextHoverHighlight, &onLeftEdge, 0, 0x80102000u, 1},
      {eTextShadow, nullptr, 0, 0x80102000u, 2},
  };
  for (const Case& c : cases) {
    // All cases draw with the same font, so draws left from the previous case would spoil the
    // count.
    f.Batch()->m_Draws.clear();
    const CVector3 end =
        f.font.DrawText(u"ab", CVector3{100, 100, 0}, c.flags, 0x80102000u, 10, 16, c.pointer, nullptr, 0);
    EXPECT_EQ(end.z, c.hover) << std::hex << c.flags;
    ASSERT_EQ(f.Batch()->m_Draws.size(), c.draws);
    EXPECT_EQ(f.Batch()->m_Draws.back().color, c.drawnColor) << std::hex << c.flags;
  }
  // The shadow pass: black with the text's alpha, moved by (2, 2), or by
  // (2, -2) on a display turned a quarter; the text pass is not moved.
  for (const bool turned : {false, true}) {
    f.Batch()->m_Draws.clear();
    f.font.DrawText(u"a", CVector3{0, 0, 0}, eTextShadow | (turned ? u32{eTextQuarterTurn} : 0u), 0x80102030u, 10, 16,
                    nullptr, nullptr, 0);
    ASSERT_EQ(f.Batch()->m_Draws.size(), 2u);
    const RecordingMesh::Draw& shadow = f.Batch()->m_Draws[0];
    EXPECT_EQ(shadow.color, 0x80000000u);
    EXPECT_FLOAT_EQ(shadow.matrix.m[12], 2.0f);
    EXPECT_FLOAT_EQ(shadow.matrix.m[13], turned ? -2.0f : 2.0f);
    EXPECT_FLOAT_EQ(f.Batch()->m_Draws[1].matrix.m[12], 0.0f);
    // The shadow's black must not stay behind: after the call the mesh has the text's own colour
    // again.
    EXPECT_EQ(f.Batch()->GetColor(), 0x80102030u);
  }
  // Screen centring: 30 wide on x = 512 and centred on the 768 height.
  f.Batch()->m_Draws.clear();
  f.font.DrawText(u"ab", CVector3{512, 0, 0}, eTextCenterX | eTextScreenCenterY, 0xFFFFFFFFu, 10, 16, nullptr,
                  nullptr, 0);
  const TestVertex& first = f.Batch()->m_Draws[0].subsets[0].vertices[0];
  // Half of the width 30 is taken from 512, giving 497, and the half unit is added after that. For
  // y, (768 - 16) / 2 = 376 with no half added.
  EXPECT_FLOAT_EQ(first.x, 497.5f);
  EXPECT_FLOAT_EQ(first.y, 376.0f);
}

// With several cull bits set, 0 wins over 2 and 2 wins over 1; with none the mode is 1. Flags with
// neither the screen nor the scene bit are refused, and the cull mode then stays 1 even if another
// was asked for.
TEST(FontDraw, CreateFlagsAndCopy) {
  TestWorld tw;
  struct Case {
    u32 flags;
    Result result;
    u32 cull;
  } cases[] = {
      {eFontScreen, eOK, 1},
      {eFontScene, eOK, 1},
      {eFontScreen | eFontCull0 | eFontCull2, eOK, 0},
      {eFontScreen | eFontCull2 | eFontCull1, eOK, 2},
      {eFontScreen | eFontCull1, eOK, 1},
      {0, eBadFlags, 1},
      {eFontCull0, eBadFlags, 1},
  };
  for (const Case& c : cases) {
    CVellFont font(tw.shared);
    // The cases share one state, so an error left by an earlier case has to be wiped before each
    // creation.
    tw.shared->m_LastError = 0;
    EXPECT_EQ(font.Create(c.flags, 64), c.result) << c.flags;
    EXPECT_EQ(font.GetCullMode(), c.cull) << c.flags;
    EXPECT_EQ(tw.shared->m_LastError, Failed(c.result) ? eBadFlags : 0);
    font.Release();
  }

  // The copy shares the atlas, with a reference of its own.
  FontFixture f;
  C3DTexture* atlas = f.tw.engine->CreateTexture(1, 82);
  f.font.GetBatch()->SetSubsetTexture(atlas, 0, 0);
  CVellFont copy(f.tw.shared);
  ASSERT_EQ(copy.CreateCopy(&f.font, 32), eOK);
  EXPECT_EQ(copy.GetPageTexture(0), atlas);
  // One reference for the source font's slot and one for the copy.
  EXPECT_EQ(f.tw.engine->GetTextureRefCount(atlas), 2);
  // The limit is the one passed to CreateCopy, not the source's 1024.
  EXPECT_EQ(copy.GetMaxCharacters(), 32u);
  EXPECT_EQ(std::memcmp(copy.GetGlyphRects(), f.font.GetGlyphRects(), 256 * sizeof(GlyphRect)), 0);
  EXPECT_EQ(copy.GetGlyphHeader()->m_CharSize, 10);
  const CVector3 size = copy.MeasureText(u"aW", 10, 16);
  // 10 for 'a' and 50 for 'W'. Measuring needs both the copied rects and the copied header, and
  // adds no half unit.
  EXPECT_FLOAT_EQ(size.x, 60.0f);
  copy.Release();
}

}  // namespace
