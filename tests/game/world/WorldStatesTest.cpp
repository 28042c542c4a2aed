// The screen states over the sample game, driven by messages only: the
// logos shortened by clicks, the menus reached, the options dialog opened
// and closed by clicks on the dialog's containers, a new game through its
// entry into play, the pause menu on a lost focus and its resume, and the
// way back to the menus.
#include <filesystem>

#include "game/interface/LayeredMenu.h"
#include "game/world/LevelBase.h"
#include "game/world/CommonLevel.h"
#include "platform/win/Keys.h"
#include "tests/game/world/WorldFlowFixture.h"

namespace world_test {
namespace {

using WorldStatesTest = WorldFlowFixture;

// Frames to reach the main menu with and without a click on every logo.
TEST_F(WorldStatesTest, ClicksShortenTheLogosOnTheWayToTheMenu) {
  int frames[2] = {0, 0};
  for (int clicking = 0; clicking < 2; ++clicking) {
    Start();
    EXPECT_EQ(w->GetScreenState(), eScreenLogo2);
    while (w->GetScreenState() != eScreenMainMenu && frames[clicking] < 2000) {
      if (clicking && w->GetScreenState() <= eScreenLogo4) ClickAt(10, 10), frames[clicking] += 2;
      else Frame(), ++frames[clicking];
    }
    EXPECT_EQ(w->GetScreenState(), eScreenMainMenu);
    EXPECT_EQ(w->GetCurrentMenu(), w->GetIntroMenu()) << "no finished game: the intro menu";
    EXPECT_EQ(w->GetMenuDialog()->GetCurrentDialog(), 0);
    Stop();
  }
  EXPECT_LT(frames[1] + 60, frames[0]) << "with clicks " << frames[1] << ", without " << frames[0];
}

// Main menu -> options -> back, and a click made in the frame of a change
// of state never reaches the next state.
TEST_F(WorldStatesTest, MainMenuToOptionsAndBackByClicks) {
  Start();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  Click(5);
  EXPECT_EQ(w->GetMenuDialog()->GetCurrentDialog(), 4) << "the options";
  ClickNav(eNavClose);
  EXPECT_EQ(w->GetMenuDialog()->GetCurrentDialog(), 0);
  EXPECT_EQ(w->GetScreenState(), eScreenMainMenu);

  s->m_MouseDown[0] = s->m_MouseReleased[0] = 1;
  w->SetScreen(eScreenCreditsLoad, true);
  EXPECT_EQ(s->m_MouseDown[0], 0);
  EXPECT_EQ(s->m_MouseReleased[0], 0);
  EXPECT_EQ(w->GetScreenState(), eScreenMainMenu) << "a change with fade waits for the frame";
  EXPECT_EQ(w->GetPendingScreenState(), eScreenCreditsLoad);
  w->ApplyPendingScreen();
  EXPECT_EQ(w->GetScreenState(), eScreenCreditsLoad);
  EXPECT_EQ(w->GetPrevScreenState(), eScreenMainMenu);

  // With the developer mode and Ctrl held a change with fade is immediate.
  struct Case {
    u8 developer, ctrl;
    bool immediate;
  } const cases[] = {{0, 1, false}, {1, 0, false}, {1, 1, true}};
  const u8 ctrl = KeyIndexFromVirtualKey(VK_CONTROL);
  for (const Case& c : cases) {
    w->Data()->m_bDeveloperMode = c.developer;
    s->m_KeyDown[ctrl] = c.ctrl;
    if (w->GetPendingScreenState() != 0) w->ApplyPendingScreen();
    w->SetScreen(eScreenMainMenu, false);
    w->SetScreen(eScreenLegalsLoad, true);
    EXPECT_EQ(w->GetScreenState(), c.immediate ? eScreenLegalsLoad : eScreenMainMenu);
    EXPECT_EQ(w->GetPendingScreenState(), c.immediate ? 0 : eScreenLegalsLoad);
  }
  s->m_KeyDown[ctrl] = 0;
}

// New game: the level is asked for, left, entered behind its text or at
// once, and played; the story record is in use and saved.
TEST_F(WorldStatesTest, NewGameGoesThroughTheLevelEntryIntoPlay) {
  Start();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  Click(0);
  ASSERT_EQ(w->GetMenuDialog()->GetCurrentDialog(), 2);
  Click(8);
  EXPECT_EQ(w->Data()->m_GameMode, eGameNormal);
  EXPECT_EQ(w->GetRequestedLevel(), 0);
  std::vector<i32> seen;
  for (int i = 0; i < 600 && w->GetScreenState() != eScreenPlay; ++i) {
    if (seen.empty() || seen.back() != w->GetScreenState()) seen.push_back(w->GetScreenState());
    // The entry text is paged by the next button.
    if (w->GetScreenState() == eScreenLevelText && i % 20 == 0) ClickNav(eNavNext);
    else Frame();
  }
  ASSERT_EQ(w->GetScreenState(), eScreenPlay);
  EXPECT_EQ(w->GetCurrentLevel(), 0);
  EXPECT_EQ(w->GetRequestedLevel(), -1);
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), eScreenLevelLeave) != seen.end());
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), eScreenLevelEnter) != seen.end() ||
              std::find(seen.begin(), seen.end(), eScreenLevelText) != seen.end());
  EXPECT_EQ(w->Data()->m_Profiles[eGameNormal][0].m_bUsed, 1);
  EXPECT_TRUE(std::filesystem::exists(user.UserFile("profile_normal_full_0.sav")));
}

// Losing the focus in play opens the pause menu once; resume and quit are
// the pause dialog's items.
TEST_F(WorldStatesTest, PauseOnLostFocusResumeAndQuitToTheMenu) {
  Start();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  ASSERT_EQ(w->StartNewGame(eGameNormal), eOK);
  ASSERT_TRUE(PlayUntilPlay());
  for (int lost = 0; lost < 2; ++lost) {
    s->m_HasFocus = 0;
    Frame();
    Frame();
    EXPECT_EQ(w->GetScreenState(), eScreenPause);
    s->m_HasFocus = 1;
    ASSERT_TRUE(RunUntil(eScreenPause, 60));
    EXPECT_EQ(w->GetMenuDialog()->GetCurrentDialog(), 1);
    if (lost == 0) {
      Click(14);
      ASSERT_TRUE(RunUntil(eScreenPlay, 60)) << "resumed";
    }
  }
  Click(13);
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  EXPECT_EQ(w->GetMenuDialog()->GetCurrentDialog(), 0);
  EXPECT_EQ(w->GetCurrentMenu(), w->GetIntroMenu());
  EXPECT_FALSE(w->GetLevel(0)->IsLoaded()) << "the level's assets went with the menu";
}

// The end of the game: the record finished and saved, the outro menu, its
// close and the main menu again over the outro layered menu.
TEST_F(WorldStatesTest, CompletingTheGameGoesThroughTheOutroToTheMenu) {
  Start();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  ASSERT_EQ(w->StartNewGame(eGameNormal), eOK);
  ASSERT_TRUE(PlayUntilPlay());
  w->CompleteGame(false);
  EXPECT_EQ(w->Data()->m_Profiles[eGameNormal][0].m_bFinished, 1);
  ASSERT_TRUE(RunUntil(eScreenOutroMenu));
  EXPECT_EQ(w->GetCurrentMenu(), w->GetOutroMenu());
  Frame();  // the close button shows
  ClickNav(eNavClose);
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  EXPECT_EQ(w->GetMenuDialog()->GetCurrentDialog(), 2) << "the game menu of the slot";
  EXPECT_EQ(w->GetCurrentMenu(), w->GetOutroMenu()) << "a finished game keeps the outro menu";
  Stop();
  // The finished record was saved.
  Start();
  EXPECT_EQ(w->Data()->m_Profiles[eGameNormal][0].m_bFinished, 1);
}

// A scene level whose assets never load.
class CUnloadableLevel : public CCommonLevel {
 public:
  using CCommonLevel::CCommonLevel;
  Result LoadAssets() override { return eFailed; }
  static CLevelBase* Create(SharedInfos* shared, u16 index, CElementHost* host) {
    return new (std::nothrow) CUnloadableLevel(shared, index, host);
  }
};

// A level that does not exist, or whose assets do not load, never leaves
// the states waiting on it nor a level current.
TEST_F(WorldStatesTest, ALevelThatCannotBeEnteredReturnsToTheMenu) {
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "no such level" : "assets missing");
    Start(CUnloadableLevel::Create);
    ASSERT_TRUE(RunUntil(eScreenMainMenu));
    w->Data()->m_GameMode = eGameNormal;
    w->RequestLevel(missing ? 7 : 0);
    Frame();
    ASSERT_TRUE(RunUntil(eScreenMainMenu));
    EXPECT_EQ(w->GetRequestedLevel(), -1);
    EXPECT_EQ(w->GetCurrentLevel(), -1);
    EXPECT_EQ(w->Data()->m_Profiles[eGameNormal][0].m_bUsed, 0);
    Stop();
  }
}

}  // namespace
}  // namespace world_test
