/*
 * Takes the world's services through loading, use and unloading, with a counting renderer and the
 * built-in parameter texts. The fixture loads an 800 x 600 world before each of its tests and
 * unloads it afterwards; the tests load the services they need and reach them through the world's
 * pointers. Focus messages go in through OnMessage, brightness writes are recorded in g_Written,
 * and the strings come from files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Texture.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/WideString.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/services/Brightness.h"
#include "engine/services/Screenshot.h"
#include "engine/services/StringsManager.h"
#include "platform/win/Messages.h"
#include "tests/fixtures/NullModules.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/TestWorld.h"
#include "tools/RawTextWriter.h"

namespace {

// The levels the display was given, as the brightness manager wrote them.
std::vector<u16> g_Written;
// Acts as a display that cannot give its ramp, so the saved ramp filled in by the test is not
// replaced by a real one.
bool RefuseRead(HWND, u16*) { return false; }
bool RecordWrite(HWND, const u16* ramp) {
  // One entry is enough to tell the ramps apart: the saved one holds 7 throughout, while
  // brightness 0 gives 128 * 255 at index 255.
  g_Written.push_back(ramp[255]);
  return true;
}

struct ServicesWorld : testing::Test {
  CTestWorld world;
  CParamStatic worldParam{BuiltinWorldText, BuiltinWorldTextSize};
  CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
  SharedInfos* s = world.m_pSharedInfos;

  void SetUp() override {
    world.SetParameters(&worldParam, &mainParam, nullptr, nullptr, 0, nullptr, nullptr);
    RegisterCountingRenderer(s, kRendererGL);
    // The renderer has to be registered before this call, which is given its id, and the platform
    // is validated before the world loads.
    ASSERT_EQ(ValidPlatform(kRendererGL, 0, 0, 0, s), eOK);
    ASSERT_EQ(world.Load(nullptr, 800, 600, 32, 0, 0, 1, 1, u"Data\\", 800, 600), eOK);
  }
  // Two tests unload the world themselves, so Unload must also accept being called a second time.
  void TearDown() override { world.Unload(); }
  void Send(u32 message) {
    WorldMessage m{nullptr, message, 0, 0};
    world.OnMessage(&m);
  }
};

}  // namespace

TEST(BuiltinMainText, ServiceKeys) {
  const CParamStatic param(BuiltinMainText, BuiltinMainTextSize);
  char16_t path[64];
  // The value in the text has to win over the default: "music.wav" would mean the key was not
  // found. The folder is put in front and the separators are left mixed.
  EXPECT_EQ(param.ReadPath(u"MUSIC", u"MUSIC_FILE_NAME", u"music.wav", path, 64, u"Data\\"), eOK);
  EXPECT_EQ(std::u16string(path), u"Data\\sounds/music.wav");
  EXPECT_FLOAT_EQ(param.ReadFloat(u"TEXTURES", u"SCREENSHOT_FADE_RATIO_SPEED", 0.0f), 0.075f);
}

TEST_F(ServicesWorld, LoadersMakeTheServicesAndUnloadGivesThemBack) {
  ASSERT_EQ(world.LoadScreenshot(), eOK);
  ASSERT_NE(world.m_pScreenshot, nullptr);
  // 1024 is the first power of two that holds the width of 800.
  EXPECT_EQ(world.m_pScreenshot->m_pTexture->GetWidth(), 1024);  // the GL renderer copies into powers of two
  EXPECT_EQ(world.LoadBrightnessManager(), eOK);
  EXPECT_EQ(world.LoadStringsManager(), eOK);
  // Kept to compare after the second load, which must succeed without replacing the manager.
  CStringsManager* strings = world.m_pStringsManager;
  EXPECT_EQ(world.LoadStringsManager(), eOK);
  EXPECT_EQ(world.m_pStringsManager, strings);  // only one
  // Without an audio module there is nothing to make, and no failure.
  EXPECT_EQ(world.LoadSoundsManager(), eOK);
  EXPECT_EQ(world.m_pSoundsManager, nullptr);
  EXPECT_EQ(world.LoadMusicManager(), eOK);
  EXPECT_EQ(world.m_pMusicManager, nullptr);
  EXPECT_EQ(world.LoadExtraPlatform(0), eOK);
  EXPECT_EQ(world.m_p3DEngine->GetObjectCount(), 2u);

  world.Unload();
  EXPECT_EQ(world.m_pScreenshot, nullptr);
  EXPECT_EQ(world.m_pBrightnessManager, nullptr);
  EXPECT_EQ(world.m_pStringsManager, nullptr);
  EXPECT_EQ(world.m_pExtraPlatform, nullptr);
}

TEST_F(ServicesWorld, FocusRestoresAndReappliesTheRamp) {
  world.m_PlatformIndex = 0;
  ASSERT_EQ(world.LoadBrightnessManager(), eOK);
  CBrightnessManager* b = world.m_pBrightnessManager;
  // The functions are replaced after loading but before the first SetBrightness, so the writes the
  // test counts are recorded and do not reach a display.
  b->pfReadRamp = RefuseRead;
  b->pfWriteRamp = RecordWrite;
  // A saved desktop ramp of its own, since this display gives none.
  for (u32 i = 0; i < kGammaRampSize; ++i) b->m_SavedRamp[i] = 7;
  // Marks the ramp filled in above as the saved one, which is what losing focus and unloading
  // write back.
  b->m_bSaved = 1;
  // The list is global, so a repeated run in the same process would otherwise begin with old
  // entries.
  g_Written.clear();
  ASSERT_EQ(b->SetBrightness(0), eOK);
  Send(WM_KILLFOCUS);
  Send(WM_SETFOCUS);
  // Three writes in order: SetBrightness(0) with 128 * 255 = 32640, the saved ramp when focus is
  // lost, and the brightness again when focus returns.
  EXPECT_EQ(g_Written, (std::vector<u16>{128 * 255, 7, 128 * 255}));
  // The end of the world puts the desktop's ramp back too.
  world.Unload();
  EXPECT_EQ(g_Written.back(), 7);
}

TEST_F(ServicesWorld, StringsComeThroughTheWorldsDataFiles) {
  TempFolder folder;
  std::filesystem::create_directories(folder.File("strings"));
  std::string own, common;
  ASSERT_TRUE(BuildRawTextFile({u"Play"}, &own));
  ASSERT_TRUE(BuildRawTextFile({u"OK"}, &common));
  folder.Write("strings/_strings.en.utf8.ucs2.raw", own);
  folder.Write("strings/_strings.en.commons.utf8.ucs2.raw", common);
  WStrCopy(s->m_DataPath, folder.WideFile("").c_str());
  // The same file kind goes into two fields of the flags, one at bit 12 and one at bit 0. The
  // flags and the data path are set before anything is read, so the strings come from the
  // temporary folder.
  world.m_AppFlags = (eResFile << 12) | eResFile;  // plain files under the data folder
  ASSERT_EQ(world.LoadStringsManager(), eOK);
  CStringsManager* strings = world.m_pStringsManager;
  strings->DetectLanguages(0, u"strings/");
  EXPECT_EQ(strings->m_AvailableCount, 1);
  ASSERT_EQ(strings->OnRawLanguage(0, u"strings/", 0), eOK);
  EXPECT_EQ(std::u16string(strings->GetString(0)), u"Play");
  // The common strings follow the game's own. With one own string, at index 0, the first common
  // one gets index 1, so adding an own string moves all the common indices.
  EXPECT_EQ(std::u16string(strings->GetString(1)), u"OK");
}
