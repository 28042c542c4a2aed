/*
 * Checks the helpers that load textures and fonts named by a parameter from one of three sources:
 * a disk file, a packer archive or a table of static blocks. The fixture makes a small PNG and a
 * parameter text and puts the two lookup functions into the shared infos. The tests then call a
 * helper and compare its result, its log line on stderr and the error text left in the shared
 * infos. The static table is shared by the whole process, so the fixture fills it on construction
 * and empties it on destruction.
 */
#include "engine/3d/AutoLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "engine/3d/CharsetFont.h"
#include "engine/3d/Font.h"
#include "engine/3d/Texture.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/WideString.h"
#include "platform/os/Utf.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/fixtures/TempFolder.h"

namespace {

// The lookup below receives no user pointer, so the table it reads has to be reachable without
// one.
std::map<std::u16string, std::string>& StaticBlocks() {
  static std::map<std::u16string, std::string> blocks;
  return blocks;
}

// The answer points into the string held by the map, so it stays good only until that entry is
// assigned again or the table is cleared. On a miss the output is left untouched.
Result StaticLookupForTests(const char16_t* name, StaticResource* out) {
  const auto it = StaticBlocks().find(name);
  if (it == StaticBlocks().end()) return eFailed;
  out->m_pData = it->second.data();
  out->m_Size = static_cast<u32>(it->second.size());
  return eOK;
}

struct AutoLoadFixture : ::testing::Test {
  TestWorld tw;
  TempFolder tmp;
  std::string png;  // a 4 x 4 grey picture
  std::u16string dataPath;
  std::unique_ptr<CParamStatic> param;
  std::string paramText;

  // The picture is made by the engine's own PNG writer and read back as bytes, so the same data
  // can serve as a file, an archive entry and a static block. The 16 bytes are 4 x 4 pixels of 8
  // bits.
  AutoLoadFixture() {
    C3DTextureRaw raw(tw.shared);
    u8 px[16] = {};
    raw.CreateCopy(4, 4, 8, px);
    raw.SaveToPng(tmp.WideFile("p.png").c_str());
    raw.Release();
    png = tmp.Read("p.png");
    dataPath = tmp.WideFile("data/");
    std::filesystem::create_directories(tmp.File("data/textures"));
    // The path keeps its closing slash, because the expected messages are the data path followed
    // directly by the resource name.
    WStrCopy(tw.shared->m_DataPath, dataPath.c_str());
    paramText = "[S]\r\nHINT = textures/hint.png\r\nGONE = textures/gone.png\r\n";
    param = std::make_unique<CParamStatic>(paramText.data(), static_cast<u32>(paramText.size()));
    tw.shared->pfGetResStatic = StaticLookupForTests;
    tw.shared->pfGetResPacker = FindPackerEntry;
    // Only the HINT picture is registered. GONE has a key but no data in any source, and other
    // keys are missing altogether, which gives the tests two different ways to fail.
    StaticBlocks()[u"textures/hint.png"] = png;
  }
  ~AutoLoadFixture() override {
    // The destructor's body runs before the members are destroyed, so the archive is closed while
    // its temporary folder still exists.
    ClosePacker(&tw.shared->m_Packer);
    StaticBlocks().clear();
  }
  // A failed ASSERT_EQ in here leaves only this helper; the test that called it carries on.
  void OpenArchive(const std::string& bytes) {
    tmp.Write("a.pak", bytes);
    ASSERT_EQ(OpenPacker(&tw.shared->m_Packer, tmp.WideFile("a.pak").c_str(), 0), eOK);
  }
  std::u16string ErrorText() const { return tw.shared->m_ErrorText; }
  static std::string U8(const std::u16string& s) { return Utf16ToUtf8(s.c_str()); }
};

TEST_F(AutoLoadFixture, TextureFromEachSource) {
  // The picture is present in all three sources, so a HINT case depends on the source alone. The
  // archive lists another entry first, so the lookup must go by name and not take the first entry.
  tmp.Write("data/textures/hint.png", png);
  OpenArchive(TestArchive({{"other.png", "x"}, {"textures/hint.png", png}}));
  struct Case {
    u32 source;
    const char16_t* key;
    Result result;
    std::string logged;   // the log line, empty when none
    std::u16string error;  // the error text after the call
  } cases[] = {
      {eResFile, u"HINT", eOK, "", u""},
      {eResPacker, u"HINT", eOK, "", u""},
      {eResStatic, u"HINT", eOK, "", u""},
      {eResFile, u"GONE", eFailed,
       "# AutoLoadTextureFromParam::LoadTextureFromFile failed! (\"" + U8(dataPath) + "textures/gone.png\")\n",
       u"Missing file: " + dataPath + u"textures/gone.png"},
      {eResPacker, u"GONE", eFailed, "# AutoLoadTextureFromParam::LoadTextureFromPacker failed! (\"textures/gone.png\")\n",
       u"Missing file: textures/gone.png"},
      {eResStatic, u"MISSING_KEY", eFailed,
       "# AutoLoadTextureFromParam::MakeTextureFromAddress failed! (\"buttons.games.png\")\n",
       u"Missing file: buttons.games.png"},  // the default names the resource
      {0, u"HINT", eFailed, "", u""},  // an unknown source loads nothing: no success
      {3, u"GONE", eFailed, "", u""},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh texture, so a width of 0 proves that nothing was loaded, not even by
    // the case before.
    C3DTexture* texture = tw.engine->CreateTexture(1, 82);
    // Cleared by hand, since the text of an earlier failure would otherwise still stand and a
    // silent case could not be told from a reporting one.
    tw.shared->m_ErrorText[0] = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(AutoLoadTextureFromParam(c.source, texture, u"S", c.key, u"buttons.games.png", param.get(), tw.shared),
              c.result)
        << c.source;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged);
    EXPECT_EQ(ErrorText(), c.error);
    // The width of 4 comes from the fixture's 4 x 4 picture; a failed case must leave the texture
    // at its initial 0.
    const bool loaded = Succeeded(c.result) && (c.source == eResFile || c.source == eResPacker || c.source == eResStatic);
    EXPECT_EQ(texture->GetWidth(), loaded ? 4 : 0) << c.source;
  }
}

// Follows one temporary folder and one archive through several helpers in turn, so the order
// matters: a file is missing first and written later, and the archive is opened only after the
// plain file loads.
TEST_F(AutoLoadFixture, GivenNamesExistenceAndTheExForm) {
  C3DTexture* texture = tw.engine->CreateTexture(1, 82);
  testing::internal::CaptureStderr();
  EXPECT_EQ(AutoLoadTexture(eResFile, texture, u"buttons.games.png", tw.shared), eFailed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "# AutoLoadTexture::LoadTextureFromFile failed! (\"" + U8(dataPath) + "buttons.games.png\")\n");
  // Here the error text carries the bare name while the log line has the full path. The form that
  // reads a parameter puts the full path into both.
  EXPECT_EQ(ErrorText(), u"Missing file: buttons.games.png");
  tmp.Write("data/buttons.games.png", png);
  EXPECT_EQ(AutoLoadTexture(eResFile, texture, u"buttons.games.png", tw.shared), eOK);

  OpenArchive(TestArchive({{"textures/hint.png", png}}));
  tw.shared->m_ErrorText[0] = 0;
  testing::internal::CaptureStderr();
  // An existence check names the section and key in its log line, not the file, and leaves the
  // error text empty.
  EXPECT_EQ(AutoExistingFromParam(eResPacker, u"S", u"GONE", u"", param.get(), tw.shared), eFailed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "# AutoExistingFromParam::m_pSharedInfos->pfGetResPacker failed! Section:\"S\" Key:\"GONE\"\n");
  EXPECT_EQ(ErrorText(), u"");
  EXPECT_EQ(AutoExistingFromParam(eResPacker, u"S", u"HINT", u"", param.get(), tw.shared), eOK);
  EXPECT_EQ(AutoExistingFromParam(eResStatic, u"S", u"HINT", u"", param.get(), tw.shared), eOK);
  testing::internal::CaptureStderr();
  // HINT exists in the archive and the static table, but this test never writes it to disk, so the
  // same key fails for the file source.
  EXPECT_EQ(AutoExistingFromParam(eResFile, u"S", u"HINT", u"", param.get(), tw.shared), eFailed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "# AutoExistingFromParam::FileOpen failed! Section:\"S\" Key:\"HINT\"\n");

  C3DTexture* shared1 = AutoLoadTextureFromParamEx(eResPacker, 1, 82, u"S", u"HINT", u"", param.get(), tw.shared);
  ASSERT_NE(shared1, nullptr);
  EXPECT_EQ(shared1->GetWidth(), 4);
  // A shared texture asked for again by its entry, or by its data block, is the same texture.
  EXPECT_EQ(AutoLoadTextureFromParamEx(eResPacker, 1, 82, u"S", u"HINT", u"", param.get(), tw.shared), shared1);
  // Each of the two calls so far has counted one reference on the same texture, so a caller owes a
  // ReleaseTexture for every pointer it gets, even a repeated one.
  EXPECT_EQ(tw.engine->GetTextureRefCount(shared1), 2);
  C3DTexture* fromBlock = AutoLoadTextureFromParamEx(eResStatic, 1, 82, u"S", u"HINT", u"", param.get(), tw.shared);
  EXPECT_EQ(fromBlock, shared1);
  EXPECT_EQ(tw.engine->ReleaseTexture(shared1), eOK);
  EXPECT_EQ(tw.engine->ReleaseTexture(shared1), eOK);
  testing::internal::CaptureStderr();
  EXPECT_EQ(AutoLoadTextureFromParamEx(eResPacker, 1, 82, u"S", u"GONE", u"", param.get(), tw.shared), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "# AutoLoadTextureFromParamEx::eLoadTextureFromPacker failed! (\"textures/gone.png\")\n");
  // An unknown source gives null, just as a missing entry does.
  EXPECT_EQ(AutoLoadTextureFromParamEx(0, 1, 82, u"S", u"HINT", u"", param.get(), tw.shared), nullptr);

  C3DObject* mesh = tw.engine->CreateObject(0x28010, 0x20C29);
  // Two subsets are needed, so that the checks below can tell a texture set on the whole mesh from
  // one set on a single subset.
  ASSERT_EQ(mesh->Create(2, 4, 4), eOK);
  EXPECT_EQ(AutoLoad3DObjectTextureFromParam(eResPacker, mesh, 1, 82, 0, u"S", u"HINT", u"", param.get(), tw.shared),
            eOK);
  // The call passes the single index 0 and names no subset, yet subset 1 has the texture in slot
  // 0.
  ASSERT_NE(mesh->GetSubsetTexture(1, 0), nullptr);
  EXPECT_EQ(mesh->GetSubsetTexture(1, 0)->GetWidth(), 4);
  // The form for one texture takes two indexes. With 1 and 1 it fills slot 1 of subset 1 and
  // leaves slot 1 of subset 0 null.
  EXPECT_EQ(AutoLoad3DObjectOneTextureFromParam(eResStatic, mesh, 1, 82, 1, 1, u"S", u"HINT", u"", param.get(),
                                                tw.shared),
            eOK);
  EXPECT_NE(mesh->GetSubsetTexture(1, 1), nullptr);
  EXPECT_EQ(mesh->GetSubsetTexture(0, 1), nullptr);
}

// Goes from a TrueType file to the glyph files made from it, then loads those files from the
// archive and from the static table. The font read from the TrueType file serves as the reference
// for both.
TEST_F(AutoLoadFixture, FontsFromParameters) {
  // The font is read into memory and its temporary folder is gone when the lambda returns. It must
  // be installed at this path: copy_file throws when it is not, and the test fails.
  const std::string ttf = [] {
    TempFolder t;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", t.File("f.ttf"));
    return t.Read("f.ttf");
  }();
  CVellFont font(tw.shared), glyphs(tw.shared);
  ASSERT_EQ(font.Create(eFontScreen, 32), eOK);
  ASSERT_EQ(glyphs.Create(eFontScreen, 32), eOK);
  // Written below the data path, where the file source looks for the name given by the TTF key.
  tmp.Write("data/fonts.ttf", ttf);
  const std::string text = "[MAIN_FONT]\r\nTTF = fonts.ttf\r\nTEX = g.png\r\nGLY = g.glyph\r\n";
  CParamStatic fontParam(text.data(), static_cast<u32>(text.size()));
  EXPECT_EQ(AutoLoadFontTTFFromParam(eResFile, &font, 20, 2, &fontParam, u"MAIN_FONT", u"TTF", u"", tw.shared), eOK);
  EXPECT_EQ(font.GetGlyphHeader()->m_CharSize, 20);
  testing::internal::CaptureStderr();
  // The NONE key does not exist, so the default name is used, and the error text must show that
  // default. The log is captured only to keep it off the console.
  EXPECT_EQ(AutoLoadFontTTFFromParam(eResFile, &font, 20, 2, &fontParam, u"MAIN_FONT", u"NONE", u"EFFLB.TTF",
                                     tw.shared),
            eFailed);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ErrorText(), u"Missing file: " + dataPath + u"EFFLB.TTF");

  // A glyph font from the archive: the atlas entry, then the table entry.
  ASSERT_EQ(font.MakeGlyphFilesFromTTF(tmp.WideFile("data/fonts.ttf").c_str(), 20, 2), eOK);
  // The file names hold the atlas size, the character size 20 and the value 2 passed above. The
  // atlas height is read from the header after the files are made; a height of 256 would give
  // "data/fonts.ttf.1024x256.20.2".
  const std::string stem = "data/fonts.ttf.1024x" + std::to_string(static_cast<int>(font.GetGlyphHeader()->m_TextureHeight)) + ".20.2";
  // The entries take the short names that the TEX and GLY keys give, not the generated ones.
  OpenArchive(TestArchive({{"g.png", tmp.Read(stem + ".png")}, {"g.glyph", tmp.Read(stem + ".glyph")}}));
  EXPECT_EQ(AutoLoadFontGlyphFromParam(eResPacker, &glyphs, &fontParam, u"MAIN_FONT", u"TEX", u"", u"MAIN_FONT", u"GLY",
                                       u"", tw.shared),
            eOK);
  // All 256 glyph rectangles must match byte for byte, so writing the table and reading it back
  // may not round anything.
  EXPECT_EQ(std::memcmp(glyphs.GetGlyphRects(), font.GetGlyphRects(), 256 * sizeof(GlyphRect)), 0);
  EXPECT_EQ(glyphs.GetPageTexture(0)->GetBitsPerPixel(), 32);
  testing::internal::CaptureStderr();
  // The atlas is found and the table is not. The whole load fails, and both messages name the
  // table's default.
  EXPECT_EQ(AutoLoadFontGlyphFromParam(eResPacker, &glyphs, &fontParam, u"MAIN_FONT", u"TEX", u"", u"MAIN_FONT",
                                       u"NONE", u"missing.glyph", tw.shared),
            eFailed);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "# AutoLoadFontGlyphFromParam::LoadFontGlyphFromPacker failed! (\"missing.glyph\")\n");
  EXPECT_EQ(ErrorText(), u"Missing file: missing.glyph");

  // The same pair from the built-in table.
  StaticBlocks()[u"g.png"] = tmp.Read(stem + ".png");
  StaticBlocks()[u"g.glyph"] = tmp.Read(stem + ".glyph");
  // A new font, because the one loaded from the archive already holds the right rectangles and
  // would pass even if nothing were read.
  CVellFont fromStatic(tw.shared);
  ASSERT_EQ(fromStatic.Create(eFontScreen, 32), eOK);
  EXPECT_EQ(AutoLoadFontGlyphFromParam(eResStatic, &fromStatic, &fontParam, u"MAIN_FONT", u"TEX", u"", u"MAIN_FONT",
                                       u"GLY", u"", tw.shared),
            eOK);
  EXPECT_EQ(std::memcmp(fromStatic.GetGlyphRects(), font.GetGlyphRects(), 256 * sizeof(GlyphRect)), 0);
  // Released by hand while the engine in the fixture is still alive.
  font.Release();
  glyphs.Release();
  fromStatic.Release();
}

}  // namespace
