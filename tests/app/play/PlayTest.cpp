// The game as a player meets it: the real program on the sample game in a
// window of an X server of the test's own, driven only by pointer and key
// events of the server's test extension, with pictures of the screen taken
// on the way. Where to click comes from the same game run beside it in the
// test process on the same data, which takes every step first: the menu
// items, the page buttons and a point on each thing of the first scene
// that finds it alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/interface/MenuDialog.h"
#include "game/world/HiddenObjectsScene.h"
#include "tests/app/play/ProgramRun.h"
#include "tests/app/playthrough/SceneTargets.h"
#include "tests/fixtures/XTestDriver.h"
#include "tests/fixtures/Xvfb.h"
#include "tests/game/world/WorldFlowFixture.h"

namespace {

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The run's folder, its pictures kept there after the test: one per test
// process, so runs from two build folders never meet.
std::string RunFolder() {
  return (std::filesystem::temp_directory_path() / ("tracer-play-" + std::to_string(getpid()))).string();
}

// One step of the road: a click at a point of the 1024 x 768 screen, or a
// key, and how long the program is given to answer it.
struct Step {
  f32 x, y;
  const char* key;
  int waitMs;
};

// The test build draws a few frames a second: every wait of the road is
// stretched by this factor.
constexpr int kSlow = 3;

struct Play : world_test::WorldFlowFixture {
  std::vector<Step> road;

  void Take(f32 x, f32 y, int waitMs) {
    road.push_back({x, y, nullptr, waitMs});
    ClickAt(x, y);
  }
  void TakeItem(u32 id, int waitMs) {
    CVector3 p;
    Item(id)->GetPosition(&p);
    Take(p.x, p.y, waitMs);
  }
  void TakeNav(i32 id, int waitMs) {
    CVector3 p;
    w->GetMenuDialog()->GetNavButton(id)->GetPosition(&p);
    Take(p.x, p.y, waitMs);
  }
  // Frames until play on a level, each page turned and the help closed as
  // a player does, the clicks kept for the program.
  bool PageIntoPlay() {
    for (int i = 0; i < 900; ++i) {
      const i32 state = w->GetScreenState();
      if (w->GetPendingScreenState() == 0 && i % 30 == 29) {
        if (state == eScreenPlay) return true;
        if (state == eScreenLevelText || state == eScreenMessage || state == eScreenObjective ||
            state == eScreenOutroText) {
          TakeNav(eNavNext, 1500);
          continue;
        }
        if (state == eScreenHelp) {
          TakeNav(eNavClose, 1500);
          continue;
        }
      }
      Frame();
    }
    return false;
  }
  CHiddenObjectsScene* Scene() { return dynamic_cast<CHiddenObjectsScene*>(w->GetLevel(w->GetCurrentLevel())); }
};

TEST_F(Play, MenuToTheFirstSceneAndTheOutroByPointerAndKeys) {
  // The road, taken first by the game in the test process.
  Start();
  ASSERT_TRUE(RunUntil(eScreenMainMenu));
  TakeItem(0, 1500);  // Play
  TakeItem(8, 4000);  // New game
  ASSERT_TRUE(PageIntoPlay());
  ASSERT_EQ(w->GetCurrentLevel(), 0);
  const size_t scene = road.size();
  int found = 0;
  while (w->GetCurrentLevel() == 0 && found < 40) {
    u32 object = 0;
    f32 x = 0, y = 0;
    if (w->GetScreenState() == eScreenPlay && w->GetPendingScreenState() == 0 &&
        scene_targets::FindTarget(w, Scene(), &object, &x, &y)) {
      Take(x, y, 1200);
      ++found;
      for (int i = 0; i < 40; ++i) Frame();
    } else if (!PageIntoPlay()) {
      break;
    }
  }
  ASSERT_EQ(w->GetCurrentLevel(), 1) << "the first scene won";
  ASSERT_TRUE(PageIntoPlay());
  const size_t secondScene = road.size();
  // The developer key that ends the game, then the end text paged to the
  // outro menu.
  w->Data()->m_bDeveloperMode = 1;
  road.push_back({0, 0, "apostrophe", 3000});
  const u8 quote = KeyIndexFromVirtualKey(0xDE);
  s->m_KeyDown[quote] = s->m_KeyPressed[quote] = 1;
  WorldMessage key{nullptr, WM_KEYDOWN, 0xDE, 0};
  w->OnMessage(&key);
  s->m_KeyDown[quote] = 0;
  for (int i = 0; i < 600 && w->GetScreenState() != eScreenOutroMenu; ++i) {
    if (w->GetScreenState() == eScreenOutroText && w->GetPendingScreenState() == 0 && i % 30 == 29)
      TakeNav(eNavNext, 1500);
    else
      Frame();
  }
  ASSERT_EQ(w->GetScreenState(), eScreenOutroMenu);
  EXPECT_EQ(w->Data()->m_Profiles[eGameNormal][0].m_bFinished, 1);
  Stop();

  // The same road through the real program.
  ASSERT_TRUE(StartXvfb());
  CProgramRun run(RunFolder());
  ASSERT_TRUE(run.Prepare(true));
  // Shift held while the program starts opens it in a window of the
  // screen's size, where the pointer's points are the game's own.
  CXTestDriver x;
  ASSERT_TRUE(x.Open());
  x.KeyDown("Shift_L");
  ASSERT_TRUE(run.Start());
  const bool shown = x.FindWindow("", 60000);
  Wait(1000);
  x.KeyUp("Shift_L");
  ASSERT_TRUE(shown);
  ASSERT_EQ(x.Width(), 1024);
  ASSERT_EQ(x.Height(), 768);
  Wait(2500 * kSlow);
  for (int i = 0; i < 4; ++i) {
    x.Click(20, 20);
    Wait(1500 * kSlow);
  }
  Wait(3000 * kSlow);
  x.Key("F6");  // the developer line off
  Wait(500);
  EXPECT_TRUE(x.SavePng(RunFolder() + "/01-menu.png"));
  for (size_t i = 0; i < road.size(); ++i) {
    const Step& step = road[i];
    if (i == scene + 1) {
      EXPECT_TRUE(x.SavePng(RunFolder() + "/02-scene.png"));
    }
    if (step.key) x.Key(step.key);
    else x.Click(static_cast<int>(step.x), static_cast<int>(step.y));
    Wait(step.waitMs * kSlow);
    if (i == scene + 1) {
      EXPECT_TRUE(x.SavePng(RunFolder() + "/03-found.png"));
    }
    if (i + 1 == secondScene) {
      Wait(1500 * kSlow);
      EXPECT_TRUE(x.SavePng(RunFolder() + "/04-second-scene.png"));
    }
    ASSERT_TRUE(run.IsRunning()) << "step " << i;
  }
  Wait(3000 * kSlow);
  EXPECT_TRUE(x.SavePng(RunFolder() + "/05-outro.png"));
  EXPECT_TRUE(run.Close(60000));
  EXPECT_EQ(run.ExitStatus(), 0);
  EXPECT_TRUE(std::filesystem::exists(run.UserFolder() + "/Zyk Voyage/Tracer/Tracer.v2.profile_normal_full_0.sav"));
}

}  // namespace
