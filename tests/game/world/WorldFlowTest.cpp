// The game flow over the sample game: a game continued after a restart, a
// new game without its virgin profile, the addresses kept for
// confirmation, the level's queued texts shown in play, and the language
// switch with a language that does not load.
#include "engine/core/WideString.h"
#include "engine/services/Languages.h"
#include "engine/services/StringsManager.h"
#include "game/interface/PopupText.h"
#include "game/world/LevelBase.h"
#include "game/world/TooltipBase.h"
#include "platform/os/Utf.h"
#include "tests/game/world/WorldFlowFixture.h"

namespace world_test {
namespace {

using WorldFlowTest = WorldFlowFixture;

TEST_F(WorldFlowTest, AGameQuitAndContinuedAfterARestartReturnsToItsLevel) {
  Start();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  ASSERT_EQ(w->StartNewGame(eGameNormal), eOK);
  ASSERT_TRUE(PlayUntilPlay());
  w->QuitToMenu();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  Stop();

  Start();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  EXPECT_EQ(w->Data()->m_GameMode, eGameNone);
  Click(0);
  Click(9);  // continue the story
  EXPECT_EQ(w->Data()->m_GameMode, eGameNormal);
  ASSERT_TRUE(PlayUntilPlay());
  EXPECT_EQ(w->GetCurrentLevel(), 0);
  EXPECT_TRUE(w->GetLevel(0)->IsLoaded());
}

TEST_F(WorldFlowTest, NewGameWithoutItsVirginProfileRequestsNothingAndSavesNothing) {
  Start(CreateHiddenObjectsScene, "_raw.full.Win32/_profile.full.raw");
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  EXPECT_EQ(w->StartNewGame(eGameNormal), eFailed);
  EXPECT_EQ(w->GetRequestedLevel(), -1);
  EXPECT_EQ(w->Data()->m_GameMode, eGameNone) << "no game started, none to save";
  EXPECT_EQ(w->ContinueGame(eGameNormal), eFailed) << "no saved story";
  EXPECT_EQ(w->Data()->m_GameMode, eGameNone);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(w->GetScreenState(), eScreenMainMenu);
  Stop();
  EXPECT_FALSE(std::filesystem::exists(user.UserFile("profile_normal_full_0.sav")));
}

// Only a web address is kept and asks for confirmation; an empty text or
// any other scheme forgets the kept one.
TEST_F(WorldFlowTest, OnlyWebAddressesAreKeptForConfirmation) {
  Start();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  struct Case {
    const char16_t* url;
    bool kept;
  } const cases[] = {{u"https://www.tracer.example/", true},
                     {u"", false},
                     {u"http://127.0.0.1/page", true},
                     {u"file:///etc/passwd", false},
                     {u"javascript:alert(1)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.url));
    WStrCopy(w->Data()->m_PendingUrl, kLongTextUnits, u"https://old.example/");
    w->GetMenuDialog()->Open(0);
    w->RequestOpenUrl(c.url);
    EXPECT_EQ(std::u16string(w->Data()->m_PendingUrl), c.kept ? std::u16string(c.url) : u"");
    EXPECT_EQ(w->GetMenuDialog()->GetCurrentDialog(), c.kept ? 3 : 0);
  }
}

// Texts the level and a tooltip queue are shown in play, the level's
// first, each paged by the next button; play comes back with the queues
// empty.
TEST_F(WorldFlowTest, QueuedLevelTextsShowOverPlay) {
  Start();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  ASSERT_EQ(w->StartNewGame(eGameNormal), eOK);
  ASSERT_TRUE(PlayUntilPlay());
  CLevelBase* level = w->GetLevel(0);
  // The scene's own texts of its first mode are read first.
  for (int i = 0; i < 30 && (level->GetTextCount() > 0 || w->GetScreenState() != eScreenPlay); ++i) {
    if (!PlayUntilPlay()) break;
    Frame();
  }
  ASSERT_EQ(level->GetTextCount(), 0u);
  auto* tooltip = static_cast<CTooltipBase*>(w->GetTooltip(1));
  tooltip->PushText(5);
  level->PushText(3);
  level->PushText(4);
  ASSERT_TRUE(RunUntil(eScreenMessage, 30));
  EXPECT_EQ(w->GetInGamePopup()->GetStringIndex(), 3);
  EXPECT_EQ(level->GetTextCount(), 1u);
  // A request made while a popup shows waits for play.
  w->RequestParam(0);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(w->GetScreenState(), eScreenMessage);
  for (int i = 0; i < 20 && w->GetInGamePopup()->GetStringIndex() == 3; ++i) ClickNav(eNavNext);
  for (const i32 next : {4, 5}) {
    ASSERT_TRUE(RunUntil(eScreenMessage, 30));
    EXPECT_EQ(w->GetInGamePopup()->GetStringIndex(), next);
    for (int i = 0; i < 20 && w->GetInGamePopup()->GetStringIndex() == next; ++i) ClickNav(eNavNext);
  }
  ASSERT_TRUE(RunUntil(eScreenLevelLeave, 30)) << "the param is entered again once play is back";
  ASSERT_TRUE(PlayUntilPlay());
  EXPECT_EQ(w->GetRequestedParam(), -1);
  EXPECT_EQ(level->GetTextCount(), 0u);
  EXPECT_EQ(tooltip->GetTextCount(), 0u);
  EXPECT_EQ(w->GetInGamePopup()->GetStringIndex(), -1);
}

// A language that loads becomes the strings' language and the old one the
// requested one; one that does not load is marked unavailable and the
// language in use stays. Either way the menu comes back.
TEST_F(WorldFlowTest, LanguageSwitchAndALanguageThatDoesNotLoad) {
  // The sample without the last language's own strings.
  const i32 missing = kLanguageCount - 1;
  Start();
  const std::string name = "strings/_strings." + Utf16ToUtf8(LanguageCode(missing)) +
                           (w->m_FontType == 2 ? ".utf8.indexed.ucs2.raw" : ".utf8.ucs2.raw");
  Stop();
  Start(CreateHiddenObjectsScene, name);
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  CStringsManager* strings = w->m_pStringsManager;
  const i32 before = strings->m_Language;
  ASSERT_NE(before, missing);
  ASSERT_EQ(strings->m_Available[missing], 0);
  i32 other = -1;
  for (i32 l = 0; l < kLanguageCount && other < 0; ++l)
    if (l != before && strings->m_Available[l]) other = l;
  ASSERT_GE(other, 0) << "the sample has a second language";
  w->RequestLanguage(other);
  ASSERT_TRUE(RunUntil(eScreenLanguage, 30));
  ASSERT_TRUE(RunUntil(eScreenMainMenu, 60));
  EXPECT_EQ(strings->m_Language, other);
  EXPECT_EQ(w->GetMenuDialog()->GetCurrentDialog(), 0) << "the dialog opened again in the new language";
  strings->m_Available[missing] = 1;  // offered, but its file is not there
  w->RequestLanguage(missing);
  ASSERT_TRUE(RunUntil(eScreenLanguage, 30));
  ASSERT_TRUE(RunUntil(eScreenMainMenu, 60));
  EXPECT_EQ(strings->m_Language, other);
  EXPECT_EQ(strings->m_Available[missing], 0);
}

}  // namespace
}  // namespace world_test
