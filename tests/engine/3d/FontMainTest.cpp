/*
 * Checks how the main font is chosen and loaded. Keys in the [MAIN_FONT] section name the kind of
 * font and its files, a flag can force the charset kind, and the application flags decide whether
 * data comes from archives or loose files. The fixture builds a world over a temporary folder and
 * keeps the font, its kind and the external archive between calls. A test sets the parameters and
 * writes files or archives before it loads, and clears the old font before loading again.
 */
#include "engine/3d/MainFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/3d/CharsetFont.h"
#include "engine/3d/Font.h"
#include "engine/3d/Texture.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/WideString.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/fixtures/TempFolder.h"

namespace {

constexpr u32 kFromArchives = 0x2002;  // data files and textures from the archive
constexpr u32 kFromFiles = 0x4004;

// A pattern needs exactly one %d and no other percent sign, not even a doubled one, so text from a
// parameter file never acts as a free format string.
TEST(FontMain, PageTextureNamePatterns) {
  struct Case {
    const char16_t* pattern;
    u32 page;
    const char16_t* expected;  // null: refused
  } cases[] = {
      {u"fonts/EFFLB.desktop.%d.png", 3, u"fonts/EFFLB.desktop.3.png"},
      {u"charset.%d.png", 12, u"charset.12.png"},
      {u"%d", 0, u"0"},
      {u"charset.png", 0, nullptr},
      {u"charset.%s.png", 0, nullptr},
      {u"%d.%d.png", 0, nullptr},
      {u"%%d.png", 0, nullptr},
      {u"%n%d", 0, nullptr},
      {u"page%", 0, nullptr},
  };
  for (const Case& c : cases) {
    char16_t out[kMaxPath];
    const bool ok = FormatPageTextureName(c.pattern, c.page, out, kMaxPath);
    EXPECT_EQ(ok, c.expected != nullptr) << std::u16string(c.pattern).size();
    if (ok && c.expected) {
      EXPECT_EQ(std::u16string(out), std::u16string(c.expected));
    }
  }
  char16_t small[6];
  // "ab1.png" needs 8 places with its terminator; a name that does not fit is refused instead of
  // cut.
  EXPECT_FALSE(FormatPageTextureName(u"ab%d.png", 1, small, 6));
}

struct MainFontFixture : ::testing::Test {
  TestWorld tw;
  TempFolder tmp;
  std::string png;
  std::string paramText;
  std::unique_ptr<CParamStatic> param;
  CVellFont* font = nullptr;
  // None of the kinds seen here: 0 is TrueType, 1 a glyph pair, 2 a charset.
  i32 type = -1;
  PackerEntry external;

  MainFontFixture() {
    C3DTextureRaw raw(tw.shared);
    u8 px[16] = {};
    raw.CreateCopy(4, 4, 8, px);
    raw.SaveToPng(tmp.WideFile("p.png").c_str());
    raw.Release();
    png = tmp.Read("p.png");
    tw.shared->pfGetResPacker = FindPackerEntry;
    // Relative names in the parameters are resolved against this folder.
    WStrCopy(tw.shared->m_DataPath, tmp.WideFile("").c_str());
  }
  ~MainFontFixture() override {
    // A failed load can leave a font behind, so the pointer decides, not the last result. This
    // runs before the members go, while the world is still alive.
    if (font) {
      font->Release();
      delete font;
    }
    // Tests that use loose files open no archive, so closing has to accept one that was never
    // opened.
    ClosePacker(&tw.shared->m_Packer);
    ClosePacker(&external);
  }
  void UseParam(const std::string& text) {
    // The text moves into the fixture first, because the parameter object is built over its bytes
    // and the caller's string may be a temporary. The shared pointer is then renewed, as the
    // previous object is gone.
    paramText = text;
    param = std::make_unique<CParamStatic>(paramText.data(), static_cast<u32>(paramText.size()));
    tw.shared->m_pMainParam = param.get();
  }
  void MainArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    tmp.Write("main.pak", TestArchive(entries));
    // A failed ASSERT in a helper ends only the helper; the calling test goes on.
    ASSERT_EQ(OpenPacker(&tw.shared->m_Packer, tmp.WideFile("main.pak").c_str(), 0), eOK);
  }
  void ExternalArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    tmp.Write("ext.pak", TestArchive(entries));
    ASSERT_EQ(OpenPacker(&external, tmp.WideFile("ext.pak").c_str(), 0), eOK);
  }
  Result Load(u8 forceCharset, u32 appFlags) {
    return LoadMainFont(tw.shared, forceCharset, appFlags, &external, &font, &type);
  }
  std::string Charset() const {
    // Two pages and two textures, so the %d pattern must supply pictures 0 and 1. Only the first
    // page has a glyph.
    return TestCharsetFile({{0, 10, 100, {{'A', {0.0f, 0.0f, 0.1f, 0.5f}}}}, {0, 10, 100, {}}}, 2);
  }
};

constexpr char kCharsetKeys[] =
    "[MAIN_FONT]\r\nLOAD_FONT_TYPE = 1\r\nMAIN_FONT_CHARSET_FILE_PATH = f.charset\r\n"
    "MAIN_FONT_CHARSET_TEXTURE_PATH = f.%d.png\r\n";

// The archive that holds page 0 has to supply every page; the loader does not fall back to the
// other archive for a later one. The description is looked up separately and may come from either.
// In the third case the external page 1 is not a picture, so success proves it was never used.
TEST_F(MainFontFixture, CharsetPagesComeFromOneArchive) {
  UseParam(kCharsetKeys);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> main, ext;
    Result result;
  } cases[] = {
      {"main archive only", {{"f.charset", Charset()}, {"f.0.png", png}, {"f.1.png", png}}, {}, eOK},
      {"external holds page 0 but not page 1",
       {{"f.charset", Charset()}, {"f.0.png", png}, {"f.1.png", png}},
       {{"f.0.png", png}},
       eFailed},
      {"external lacks page 0: every page from the main archive",
       {{"f.charset", Charset()}, {"f.0.png", png}, {"f.1.png", png}},
       {{"f.1.png", "not a picture"}},
       eOK},
      {"description from the external archive",
       {{"f.0.png", png}, {"f.1.png", png}},
       {{"f.charset", Charset()}},
       eOK},
      {"a page missing", {{"f.charset", Charset()}, {"f.0.png", png}}, {}, eFailed},
      {"no description", {{"f.0.png", png}}, {}, eFailed},
  };
  for (const Case& c : cases) {
    // Both archives are closed first because the helpers write new ones to the same paths.
    ClosePacker(&tw.shared->m_Packer);
    ClosePacker(&external);
    if (font) {
      font->Release();
      delete font;
      font = nullptr;
    }
    MainArchive(c.main);
    if (!c.ext.empty()) ExternalArchive(c.ext);
    // Cases that are meant to fail may print errors, which would clutter the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(1, kFromArchives), c.result) << c.what;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(type, 2) << "the charset flag wins over LOAD_FONT_TYPE";
    // The font object exists even after a failed load, so its class is checked in every case.
    ASSERT_NE(dynamic_cast<CCharsetFont*>(font), nullptr) << c.what;
    if (Succeeded(c.result)) {
      EXPECT_NE(font->GetPageTexture(0), nullptr) << c.what;
      EXPECT_EQ(font->GetPageTexture(1)->GetWidth(), 4) << c.what;
    }
  }
}

TEST_F(MainFontFixture, CharsetFromFilesAndRefusedPattern) {
  UseParam(kCharsetKeys);
  tmp.Write("f.charset", Charset());
  tmp.Write("f.0.png", png);
  tmp.Write("f.1.png", png);
  EXPECT_EQ(Load(1, kFromFiles), eOK);
  EXPECT_EQ(static_cast<CCharsetFont*>(font)->GetPageCount(), 2u);
  EXPECT_NE(font->GetPageTexture(1), nullptr);
  font->Release();
  delete font;
  font = nullptr;

  // The picture files from above are still there, so only the %s can cause the failure.
  UseParam("[MAIN_FONT]\r\nMAIN_FONT_CHARSET_FILE_PATH = f.charset\r\nMAIN_FONT_CHARSET_TEXTURE_PATH = f.%s.png\r\n");
  EXPECT_EQ(Load(1, kFromFiles), eFailed);
}

TEST_F(MainFontFixture, TrueTypeAndGlyphKinds) {
  std::filesystem::create_directories(tmp.File("fonts"));
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", tmp.File("fonts/EFFLB.TTF"));
  // The built-in main text names the glyph pair that the TrueType file gives.
  CParamStatic builtin(BuiltinMainText, BuiltinMainTextSize);
  tw.shared->m_pMainParam = &builtin;
  {
    CVellFont writer(tw.shared);
    ASSERT_EQ(writer.Create(eFontScreen, 8), eOK);
    // Size 30 and spacing 3 become part of the file names, so they must match the pair named in
    // the built-in text.
    ASSERT_EQ(writer.MakeGlyphFilesFromTTF(tmp.WideFile("fonts/EFFLB.TTF").c_str(), 30, 3), eOK);
    writer.Release();
  }
  EXPECT_EQ(Load(0, kFromFiles), eOK);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(font->GetGlyphHeader()->m_CharSize, 30);
  EXPECT_NE(font->GetPageTexture(0), nullptr);
  font->Release();
  delete font;
  font = nullptr;

  // A size of 20 instead of 30 shows that the font was rendered from the TrueType file and not
  // read from the glyph pair still on disk.
  UseParam("[MAIN_FONT]\r\nLOAD_FONT_TYPE = 0\r\nMAIN_FONT_TTF_FILE_PATH = fonts/EFFLB.TTF\r\n"
           "MAIN_FONT_TTF_CHAR_SIZE_REF = 20\r\n");
  EXPECT_EQ(Load(0, kFromFiles), eOK);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(font->GetGlyphHeader()->m_CharSize, 20);
  font->Release();
  delete font;
  font = nullptr;

  UseParam("[MAIN_FONT]\r\nLOAD_FONT_TYPE = 0\r\nMAIN_FONT_TTF_FILE_PATH = fonts/NONE.TTF\r\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load(0, kFromFiles), eFailed);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(font, nullptr) << "kept for the world to release";
  // The message gives the full path, with the data folder put before the name from the parameters.
  EXPECT_EQ(std::u16string(tw.shared->m_ErrorText), u"Missing file: " + tmp.WideFile("fonts/NONE.TTF"));
}

}  // namespace
