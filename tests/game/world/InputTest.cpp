// The world's pointer input in play: where a release stops being a click
// and starts ending a drag, the series of wrong clicks that starts the
// penalty, and the developer keys that read the profile again.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/interface/Toolbar.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "tests/game/world/PlayFixture.h"

namespace world_test {
namespace {

using InputTest = PlayFixture;

// A release below 3 units from its press is a click; at 3 or more it ends
// the drag: the camera's inertia carries it on (pannable scene) or the
// level gets the pointer's release (fixed camera, where every release is
// also a click).
TEST_F(InputTest, ReleaseDistanceMakesAClickOrEndsTheDrag) {
  struct Case {
    const char* name;
    bool cameraFixed;
    f32 distance;
    int clicks;
    bool dragEnded;
  } const cases[] = {
      {"pannable, 2.9", false, 2.9f, 1, false},
      {"pannable, 3", false, 3.0f, 0, true},
      {"pannable, 10", false, 10.0f, 0, true},
      {"fixed camera, 2.9", true, 2.9f, 1, false},
      {"fixed camera, 3", true, 3.0f, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->cameraFixed = c.cameraFixed;
    level->clicks = level->pointerUps = 0;
    level->clickTaken = true;  // a wrong click in a series would end the release
    Play(-100.0f, -50.0f, 1.0f);
    Frames(1);
    // A quick drag away and up, then the release near the press.
    Press(500.0f, 400.0f);
    for (int step = 1; step <= 3; ++step) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Drag(500.0f - 40.0f * step, 400.0f - 30.0f * step);
    }
    Release(500.0f + c.distance, 400.0f);
    Frames(1);
    const f32 x = CameraX(), y = CameraY();
    Frames(1);
    EXPECT_EQ(level->clicks, c.clicks);
    if (c.cameraFixed) {
      EXPECT_EQ(level->pointerUps, c.dragEnded ? 1 : 0);
    } else {
      EXPECT_EQ(CameraX() != x && CameraY() != y, c.dragEnded) << "the camera glides on after a drag";
    }
  }
}

// A click on the menubar strip stays there, with the bars shown; with
// them hidden the same point is the scene's.
TEST_F(InputTest, ClicksOnTheMenubarNeverReachTheScene) {
  struct Case {
    bool barsHidden;
    int clicks;
  } const cases[] = {{false, 0}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.barsHidden);
    level->menubarHidden = level->toolbarHidden = c.barsHidden;
    level->clicks = 0;
    Play();
    ASSERT_GT(world->GetToolbar()->GetMenubarWidth(), 30.0f);
    Click(30.0f, 300.0f);
    EXPECT_EQ(level->clicks, c.clicks);
  }
}

// With three wrong clicks within one second: w a wrong click, g a good
// one, + a little more than a second.
TEST_F(InputTest, WrongClicksInASeriesStartThePenalty) {
  ASSERT_EQ(world->Data()->m_AbuseOverClick, 3);
  ASSERT_EQ(world->Data()->m_AbuseWindowSeconds, 1.0f);
  struct Case {
    const char* clicks;
    i32 mode;
    bool penalty;
  } const cases[] = {
      {"www", eModeHidden, true},
      {"ww", eModeHidden, false},
      {"wwgww", eModeHidden, false},
      {"wwgwww", eModeHidden, true},
      {"ww+w", eModeHidden, false},
      {"w+www", eModeHidden, true},
      {"wwwwww", eModeArrows, false},
      {"wwwwww", eModeQuizz, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clicks) + " in mode " + std::to_string(c.mode));
    level->SetModeValue(c.mode);
    Play();
    Frames(2, 31.0);  // any series before has run out
    for (const char* k = c.clicks; *k; ++k) {
      if (*k == '+') {
        Frames(1, 31.0);
        continue;
      }
      level->clickTaken = *k == 'g';
      Click(200.0f, 200.0f);
      Frames(1);
    }
    EXPECT_EQ(Screen() == eScreenAbuse, c.penalty);
  }
}

// Reading the profile again re-enters the current level by a request:
// the world stays in a state it has and the request is there for play.
TEST_F(InputTest, ProfileReloadKeysRequestTheLevelAgain) {
  GameData* d = world->Data();
  d->m_bDeveloperMode = 1;
  d->m_GameMode = eGameNormal;
  d->m_ProfileSlot = 0;
  for (u32 key : {u32{VK_F9}, u32{VK_F11}}) {
    SCOPED_TRACE(key);
    Play();
    WorldMessage down = {nullptr, WM_KEYDOWN, key, 1};
    EXPECT_EQ(world->OnMessage(&down), eOK);
    EXPECT_EQ(world->GetScreenState(), eScreenPlay);
    EXPECT_EQ(world->GetRequestedLevel(), 0);
  }
}

// The developer skip of a popup: it goes and play resumes at once (Shift
// keeps the level and message popups); over the help page the level's help
// counts as shown.
TEST_F(InputTest, SkipLeavesThePopupStatesForPlay) {
  GameData* d = world->Data();
  d->m_GameMode = eGameNormal;
  d->m_ProfileSlot = 0;
  const u32 tutorial = level->GetTutorialIndex();
  struct Case {
    i32 state;
    bool shift;
    i32 after;
  } const cases[] = {
      {eScreenLevelText, false, eScreenPlay}, {eScreenLevelText, true, eScreenLevelText},
      {eScreenMessage, false, eScreenPlay},   {eScreenMessage, true, eScreenMessage},
      {eScreenObjective, true, eScreenPlay},  {eScreenHelp, false, eScreenPlay},
  };
  const u8 shiftKey = KeyIndexFromVirtualKey(VK_SHIFT);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + (c.shift ? " with Shift" : ""));
    Play();
    d->m_Profiles[eGameNormal][0].m_TutorialSeen[tutorial] = 0;
    world->SetScreen(c.state, false);
    shared->m_KeyDown[shiftKey] = c.shift ? 1 : 0;
    world->Skip();
    EXPECT_EQ(Screen(), c.after);
    EXPECT_EQ(d->m_Profiles[eGameNormal][0].m_TutorialSeen[tutorial], c.state == eScreenHelp ? 1 : 0);
  }
  shared->m_KeyDown[shiftKey] = 0;
}

// The developer keys act only in the developer mode.
TEST_F(InputTest, DeveloperKeysNeedTheDeveloperMode) {
  GameData* d = world->Data();
  struct Case {
    u32 key;
    u8 GameData::*flag;
  } const cases[] = {
      {VK_F2, &GameData::m_bCollisionDisplay},
      {VK_F3, &GameData::m_bDeveloperLevelList},
      {VK_F6, &GameData::m_bDeveloperOverlay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    for (u8 mode : {u8{0}, u8{1}}) {
      d->m_bDeveloperMode = mode;
      d->*c.flag = 0;
      WorldMessage down = {nullptr, WM_KEYDOWN, c.key, 1};
      EXPECT_EQ(world->OnMessage(&down), eOK);
      EXPECT_EQ(d->*c.flag, mode);
    }
  }
  // The game speed: back to 1, faster, slower but never below 0, stopped.
  d->m_bDeveloperMode = 1;
  struct Speed {
    u32 key;
    f32 after;
  } const speeds[] = {{VK_MULTIPLY, 1.0f}, {VK_ADD, 1.2f},     {VK_SUBTRACT, 1.0f},
                      {VK_DIVIDE, 0.0f},   {VK_SUBTRACT, 0.0f}, {VK_MULTIPLY, 1.0f}};
  for (const Speed& s : speeds) {
    WorldMessage down = {nullptr, WM_KEYDOWN, s.key, 1};
    world->OnMessage(&down);
    EXPECT_FLOAT_EQ(world->m_SpeedFactor, s.after) << s.key;
  }
}

struct SkipSceneTest : PlayFixture {
  SkipSceneTest() : PlayFixture(CSkipTestScene::Create) {}
  CSkipTestScene* Scene() { return static_cast<CSkipTestScene*>(current); }
};

ElementItem Object(u32 kind, u32 flags) {
  ElementItem item = {};
  item.m_ObjectKind = kind;
  item.m_Flags = flags;
  return item;
}

// In the arrows mode the developer skip finds every active ghost still to
// find at once, its visibility turned, when the param lets ghosts be found.
TEST_F(SkipSceneTest, GhostsAreFoundAtOnceInTheArrowsMode) {
  constexpr u32 kShown = eItemVisible | eItemActive;
  struct Case {
    u8 ghosts;
    std::vector<u32> after;
  } const cases[] = {
      {1, {eItemActive | eItemPending, kShown | eItemPending, eItemVisible, kShown}},
      {0, {kShown, kShown | eItemPending, eItemVisible, kShown}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.ghosts});
    Play();
    // A ghost to find, one found, one inactive, and an object of another kind.
    Scene()->SetObjects({Object(kObjectKindGhost, kShown), Object(kObjectKindGhost, kShown | eItemPending),
                         Object(kObjectKindGhost, eItemVisible), Object(1, kShown)});
    Scene()->SetModeValue(eModeArrows);
    ASSERT_NE(Scene()->CurrentParam(), nullptr);
    Scene()->CurrentParam()->m_bGhostsInArrows = c.ghosts;
    world->Skip();
    for (u32 i = 0; i < c.after.size(); ++i) EXPECT_EQ(Scene()->GetItem(i)->m_Flags, c.after[i]) << "object " << i;
  }
}

// With Ctrl held, the only active arrow is taken; with two there is no choice.
TEST_F(SkipSceneTest, CtrlTakesTheOnlyActiveArrow) {
  struct Case {
    std::vector<u32> arrowFlags;
    i32 requested;
  } const cases[] = {
      {{eItemActive, 0}, 0},
      {{eItemActive, eItemActive}, -1},
      {{0, 0}, -1},
  };
  const u8 ctrl = KeyIndexFromVirtualKey(VK_CONTROL);
  for (const Case& c : cases) {
    Play();
    std::vector<ElementItem> items;
    std::vector<LevelArrow> arrows;
    for (u32 flags : c.arrowFlags) {
      arrows.push_back({static_cast<u32>(items.size()), 0});
      items.push_back(Object(kObjectKindArrow, flags));
    }
    Scene()->SetObjects(items);
    Scene()->SetArrows(arrows);
    Scene()->SetModeValue(eModeArrows);
    for (bool held : {false, true}) {
      shared->m_KeyDown[ctrl] = held ? 1 : 0;
      world->Skip();
      EXPECT_EQ(world->GetRequestedLevel(), held ? c.requested : -1);
    }
  }
  shared->m_KeyDown[ctrl] = 0;
}

}  // namespace
}  // namespace world_test
