/*
 * Builds glyph fonts from one TrueType sample in several ways and checks that the ways agree. The
 * first test renders an atlas in memory, has a second font write the same atlas as a picture and
 * glyph data pair, and loads that pair into a third font for comparison. The others feed fonts
 * from memory blocks and from the middle of a larger file. A font has to be created before it
 * loads anything, and it is released while the world it draws through still exists.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/3d/Font.h"
#include "engine/3d/Texture.h"
#include "engine/3d/TextureRaw.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/fixtures/TempFolder.h"

namespace {

constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Tests declare this before their fonts, so the world outlives every font built on it. copy_file
// throws when the sample is not installed, which fails the test instead of skipping it.
struct Fonts {
  TestWorld tw;
  TempFolder tmp;
  std::u16string ttf;
  Fonts() {
    // The sample font goes by the name the built-in main text gives it.
    std::filesystem::copy_file(kDejaVu, tmp.File("EFFLB.TTF"));
    ttf = tmp.WideFile("EFFLB.TTF");
  }
};

TEST(FontGlyphFile, TrueTypeAtlasWrittenAsGlyphFilesReadsBackEqual) {
  Fonts f;
  CVellFont ttf(f.tw.shared), writer(f.tw.shared), glyph(f.tw.shared);
  ASSERT_EQ(ttf.Create(eFontScreen, 64), eOK);
  ASSERT_EQ(writer.Create(eFontScreen, 64), eOK);
  ASSERT_EQ(glyph.Create(eFontScreen, 64), eOK);

  ASSERT_EQ(ttf.LoadFontTTFFromFile(f.ttf.c_str(), 30, 3), eOK);
  const GlyphHeader h = *ttf.GetGlyphHeader();
  EXPECT_EQ(h.m_CharSize, 30);
  EXPECT_EQ(h.m_TextureWidth, 1024.0f);
  const C3DTexture* atlas = ttf.GetPageTexture(0);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->GetWidth(), 1024);
  EXPECT_EQ(atlas->GetHeight(), h.m_TextureHeight);
  EXPECT_EQ(atlas->GetBitsPerPixel(), 8);
  // The atlas starts at code 32, so 31 is the last code with an empty rect, while 0xE9 shows that
  // accented letters are covered too.
  EXPECT_FALSE(HasGlyph(ttf.GetGlyphRects()[31]));
  EXPECT_TRUE(HasGlyph(ttf.GetGlyphRects()['A']));
  EXPECT_TRUE(HasGlyph(ttf.GetGlyphRects()[0xE9]));

  ASSERT_EQ(writer.MakeGlyphFilesFromTTF(f.ttf.c_str(), 30, 3), eOK);
  // The written name carries atlas size, character size and spacing. The height depends on how
  // many rows the glyphs need, so it is taken from the first font, and the cast drops the decimals
  // to_string would add to a float.
  const std::string stem = "EFFLB.TTF.1024x" + std::to_string(static_cast<int>(h.m_TextureHeight)) + ".30.3";
  // 2 bytes of version, 256 rects of 16 bytes and a 12-byte header make 4110.
  EXPECT_EQ(f.tmp.Read(stem + ".glyph").size(), 4110u);
  ASSERT_TRUE(std::filesystem::exists(f.tmp.File(stem + ".png")));

  ASSERT_EQ(glyph.LoadFontGlyphFromFile(f.tmp.WideFile(stem + ".png").c_str(), f.tmp.WideFile(stem + ".glyph").c_str()),
            eOK);
  // A byte compare without tolerance holds because the rects are stored as raw floats, never as
  // rounded text.
  EXPECT_EQ(std::memcmp(glyph.GetGlyphRects(), ttf.GetGlyphRects(), 256 * sizeof(GlyphRect)), 0);
  EXPECT_EQ(glyph.GetGlyphHeader()->m_CharSize, 30);
  EXPECT_EQ(glyph.GetGlyphHeader()->m_TextureHeight, h.m_TextureHeight);
  const C3DTexture* picture = glyph.GetPageTexture(0);
  ASSERT_NE(picture, nullptr);
  // The rendered atlas is 8-bit coverage; its picture on disk is 32-bit, with the coverage in
  // alpha.
  EXPECT_EQ(picture->GetBitsPerPixel(), 32);
  EXPECT_EQ(picture->GetHeight(), atlas->GetHeight());
  const CVector3 a = glyph.MeasureText(u"Hello", 30, 30), b = ttf.MeasureText(u"Hello", 30, 30);
  EXPECT_FLOAT_EQ(a.x, b.x);
  // Without this floor, two fonts that both measured zero would pass as equal.
  EXPECT_GT(a.x, 50.0f);

  // The data loader alone, and the refusals.
  EXPECT_EQ(glyph.LoadGlyphDataFromFile(f.tmp.WideFile("missing.glyph").c_str()), eFailed);
  // The rects end at byte 4098, so 4000 bytes cut the table short.
  f.tmp.Write("bad.glyph", f.tmp.Read(stem + ".glyph").substr(0, 4000));
  EXPECT_EQ(glyph.LoadGlyphDataFromFile(f.tmp.WideFile("bad.glyph").c_str()), eFailed);
  EXPECT_EQ(writer.MakeGlyphFilesFromTTF(f.tmp.WideFile("missing.ttf").c_str(), 30, 3), eFailed);

  ttf.Release();
  writer.Release();
  glyph.Release();
}

TEST(FontGlyphFile, TrueTypeFromMemoryAndArchive) {
  Fonts f;
  const std::string bytes = f.tmp.Read("EFFLB.TTF");
  CVellFont mem(f.tw.shared), pak(f.tw.shared);
  ASSERT_EQ(mem.Create(eFontScreen, 64), eOK);
  ASSERT_EQ(pak.Create(eFontScreen, 64), eOK);
  ASSERT_EQ(mem.MakeFontTTFFromAddress(u"EFFLB.TTF", bytes.data(), static_cast<u32>(bytes.size()), 20, 0), eOK);
  EXPECT_EQ(mem.MakeFontTTFFromAddress(u"x", bytes.data(), 100, 20, 0), eFailed);

  // Four bytes on either side put the font in the middle of the file, so the loader must start at
  // the current position and stop after m_EntrySize bytes.
  f.tmp.Write("a.pak", "head" + bytes + "tail");
  PackerEntry entry;
  entry.m_File = std::fopen(f.tmp.File("a.pak").c_str(), "rb");
  ASSERT_NE(entry.m_File, nullptr);
  std::fseek(entry.m_File, 4, SEEK_SET);
  entry.m_EntrySize = static_cast<u32>(bytes.size());
  ASSERT_EQ(pak.LoadFontTTFFromPacker(&entry, 20, 0), eOK);
  EXPECT_EQ(std::memcmp(mem.GetGlyphRects(), pak.GetGlyphRects(), 256 * sizeof(GlyphRect)), 0);
  // The first load moved the file position, so it is set back to the start of the font.
  std::fseek(entry.m_File, 4, SEEK_SET);
  // Only the 4 bytes of "tail" follow the font, which leaves the read 96 bytes short.
  entry.m_EntrySize = static_cast<u32>(bytes.size() + 100);  // runs past the file: a short read
  EXPECT_EQ(pak.LoadFontTTFFromPacker(&entry, 20, 0), eFailed);
  // The loader leaves the file open after success and failure alike; closing it is the caller's
  // job.
  std::fclose(entry.m_File);
  mem.Release();
  pak.Release();
}

}  // namespace

// Glyph fonts built from memory blocks each keep the atlas of their own
// block: a picture from memory has no name, so no font's texture is shared
// with another's.
TEST(FontGlyphFile, FontsFromMemoryBlocksKeepTheirOwnAtlas) {
  Fonts f;
  std::string glyphData(4110, '\0');
  glyphData[0] = 2;  // version 2, then empty rects and header
  std::string pictures[2];
  for (int i = 0; i < 2; ++i) {
    // Sides of 4 and 8 pixels let the widths below tell which picture each font holds.
    const u16 side = static_cast<u16>(4 << i);
    const std::vector<u8> pixels(side * side * 4, static_cast<u8>(i));
    C3DTextureRaw picture(f.tw.shared);
    ASSERT_EQ(picture.CreateCopy(side, side, 32, pixels.data()), eOK);
    ASSERT_EQ(picture.SaveToPng(f.tmp.WideFile("atlas.png").c_str()), eOK);
    picture.Release();
    // Both rounds save to the same path, so the bytes are taken before the next save overwrites
    // them.
    pictures[i] = f.tmp.Read("atlas.png");
  }
  CVellFont first(f.tw.shared), second(f.tw.shared);
  CVellFont* fonts[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(fonts[i]->Create(eFontScreen, 8), eOK);
    ASSERT_EQ(fonts[i]->MakeFontGlyphFromAddress(pictures[i].data(), static_cast<u32>(pictures[i].size()),
                                                 glyphData.data(), static_cast<u32>(glyphData.size())),
              eOK);
  }
  const C3DTexture* a = first.GetPageTexture(0);
  const C3DTexture* b = second.GetPageTexture(0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetWidth(), 4);
  EXPECT_EQ(b->GetWidth(), 8);
  EXPECT_EQ(a->GetName(), nullptr);
  EXPECT_EQ(b->GetName(), nullptr);
  first.Release();
  second.Release();
}
