// The world as the menus' host: the options sliders move the volumes and
// the brightness that the options file holds after Unload, and the
// credits page keeps an over-long text within its buffer.
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/services/Languages.h"
#include "engine/services/StringsManager.h"
#include "engine/services/MusicManager.h"
#include "engine/services/SoundsManager.h"
#include "platform/os/Utf.h"
#include "tests/game/world/WorldFlowFixture.h"
#include "tools/RawTextWriter.h"

namespace world_test {
namespace {

// An audio module that makes no sounds: the sliders see an audio engine.
class CSilentAudio : public CAudioEngine {
 public:
  using CAudioEngine::CAudioEngine;

 protected:
  CSound* NewSound(u32, u32) override { return nullptr; }
};

using WorldMenusTest = WorldFlowFixture;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(WorldMenusTest, OptionsSlidersEndInTheOptionsFile) {
  Start();
  // The world owns the module and the managers from here on.
  w->m_pAudioEngine = new CSilentAudio(s);
  w->m_pSoundsManager = new CSoundsManager(s);
  w->m_pMusicManager = new CMusicManager(s);
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  Click(5);
  ASSERT_EQ(w->GetMenuDialog()->GetCurrentDialog(), 4);
  struct Drag {
    u32 slider, cell;
  } const drags[] = {{35, 3}, {36, 7}, {37, 6}};
  for (const Drag& d : drags) Click((d.slider + 1) * 1000 + d.cell);
  EXPECT_NEAR(w->m_pMusicManager->m_Volume, 0.3f, 1e-6);
  EXPECT_NEAR(w->m_pSoundsManager->m_Volume, 0.7f, 1e-6);
  Stop();
  const std::string options = ReadBytes(user.UserFile("options.sav"));
  ASSERT_GE(options.size(), 18u);
  f32 music = 0, sound = 0;
  std::memcpy(&music, &options[9], 4);
  std::memcpy(&sound, &options[13], 4);
  EXPECT_NEAR(music, 0.3f, 1e-6);
  EXPECT_NEAR(sound, 0.7f, 1e-6);
  EXPECT_EQ(static_cast<u8>(options[17]), 153) << "six tenths of 255";
}

}  // namespace
}  // namespace world_test

namespace world_test {
namespace {

// The credits: a main text near the buffer's size with an extra text
// after it is cut at the buffer's end; a main text of the buffer's size is
// refused and the menu comes back.
TEST_F(WorldMenusTest, OverLongCreditsStayWithinTheirBuffer) {
  Start();
  const std::string name = "strings/_strings." + Utf16ToUtf8(LanguageCode(w->m_pStringsManager->m_Language)) +
                           ".credits_main" + (w->m_FontType == 2 ? ".utf8.indexed.ucs2.raw" : ".utf8.ucs2.raw");
  Stop();
  // The extra text is the legal file of the same language.
  std::string text = BuiltinMainText;
  const std::string section = "[LOGOS_CREDITS]\r\n";
  text.insert(text.find(section) + section.size(), "EXTRA_CREDITS_NAME_WIN32 = copyrights\r\n");
  CParamStatic mainParam(text.c_str(), static_cast<u32>(text.size()));
  struct Case {
    size_t length;
    bool shown;
  } const cases[] = {{4000, true}, {4096, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::u16string words;
    while (words.size() < c.length) words += u"Credits ";
    words.resize(c.length);
    std::string file;
    ASSERT_TRUE(BuildRawTextFile({words}, &file));
    Start(CreateHiddenObjectsScene, name, &file);
    CParam* builtIn = s->m_pMainParam;
    s->m_pMainParam = &mainParam;
    ASSERT_TRUE(RunUntil(eScreenMainMenu));
    Click(5);
    Click(39);
    for (int i = 0; i < 200 && w->GetScreenState() != (c.shown ? eScreenCredits : eScreenMainMenu); ++i) Frame();
    for (int i = 0; i < 30; ++i) Frame();
    if (c.shown) {
      ASSERT_EQ(w->GetScreenState(), eScreenCredits);
      ASSERT_NE(w->GetCreditsText(), nullptr);
      const std::u16string shown = w->GetCreditsText();
      EXPECT_EQ(shown.size(), kWideTextUnits - 1) << "cut at the buffer's end";
      EXPECT_EQ(shown.substr(0, 7), u"Credits");
      ClickNav(eNavClose);
      ASSERT_TRUE(RunUntil(eScreenMainMenu));
      EXPECT_EQ(w->GetCreditsText(), nullptr);
    } else {
      EXPECT_EQ(w->GetScreenState(), eScreenMainMenu);
      EXPECT_EQ(w->GetPendingScreenState(), 0);
    }
    s->m_pMainParam = builtIn;
    Stop();
  }
}

}  // namespace
}  // namespace world_test

namespace world_test {
namespace {

// The pages of the menus: each opened by its item and closed by the close
// button, back to the main menu with nothing left loaded.
TEST_F(WorldMenusTest, PagesOpenFromTheirItemsAndCloseBackToTheMenu) {
  Start();
  w->Data()->m_bLegals = 1;
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  struct Case {
    std::vector<u32> clicks;
    i32 page;
  } const cases[] = {{{6}, eScreenMoreGames}, {{5, 39}, eScreenCredits}, {{5, 40}, eScreenLegals}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    w->GetMenuDialog()->Open(0);
    for (u32 id : c.clicks) Click(id);
    ASSERT_TRUE(RunUntil(c.page, 120));
    for (int i = 0; i < 20; ++i) Frame();
    if (c.page == eScreenLegals) {
      // The sample's link entry: drawn without its '@', and a release on it
      // keeps its address for confirmation.
      f32 y = 0;
      const LegalLine* link = nullptr;
      for (uintptr_t v = w->CreditLines().First(); v && !link; v = w->CreditLines().Next()) {
        const LegalLine* line = reinterpret_cast<const LegalLine*>(v);
        if (line->m_bLink) link = line;
        else y += line->m_Height;
      }
      ASSERT_NE(link, nullptr);
      EXPECT_EQ(std::u16string(link->m_Url), u"https://dejavu-fonts.github.io/");
      EXPECT_EQ(std::u16string(link->m_Text).find(u'@'), std::u16string::npos);
      ClickAt(0.1f * s->m_VirtualWidth + 2, y + link->m_Height / 2);
      EXPECT_EQ(std::u16string(w->Data()->m_PendingUrl), u"https://dejavu-fonts.github.io/");
      EXPECT_EQ(w->GetMenuDialog()->GetCurrentDialog(), 3);
      EXPECT_EQ(w->CreditLines().First(), 0u) << "the page gave way";
      ASSERT_TRUE(RunUntil(eScreenMainMenu, 120));
      continue;
    }
    if (c.page == eScreenCredits) {
      // The sample's short credits roll up without end, half a screen
      // between copies: the scroll stays within one cycle.
      EXPECT_NE(w->GetCreditsText(), nullptr);
      const f32 d = s->m_VirtualHeight / 2.0f + w->GetTextHeight();
      f32 lowest = 1e9f, highest = -1e9f;
      for (int i = 0; i < 1500; ++i) {
        Frame();
        lowest = std::min(lowest, w->GetTextScroll());
        highest = std::max(highest, w->GetTextScroll());
      }
      EXPECT_GE(lowest, -d);
      EXPECT_LE(highest, static_cast<f32>(s->m_VirtualHeight));
      EXPECT_LT(lowest, 0.0f) << "the text went past the top";
    }
    ClickNav(eNavClose);
    ASSERT_TRUE(RunUntil(eScreenMainMenu, 120));
    EXPECT_EQ(w->CreditLines().First(), 0u);
    EXPECT_EQ(w->GetCreditsText(), nullptr);
  }
}

}  // namespace
}  // namespace world_test
