/*
 * Checks what a scene does when a mode starts, ends or cannot start: which keys reach the toolbar,
 * which mode it settles in, and what happens to texts, sweep and timer. The tests vary the scene
 * from ModeScene, read it through MakeScene, and enter a mode by SetMode or OnModeDone. Results
 * are read from the scene, the toolbar, the timer and the recorded calls. Settings of data, the
 * random seed and the timer have to be in place before the mode starts, since the start is what
 * uses them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "tests/game/world/SceneFixture.h"

namespace world_test {
namespace {

using SceneMode = SceneFixture;

// Objects 0 to 4 of kind 1 (keys 10, 11, 10, 13, 14), object 5 of kind 0.
SceneContent ModeScene() {
  SceneContent c;
  c.objects = Objects(6);
  // Same key as object 0, so the two share one toolbar entry with a count of 2.
  c.objects[2].key = 10;
  c.objects[5].kind = eModeExtra;
  // Without a start text, the intro text 30 is the first one PeekText returns.
  c.level.param.startText = -1;
  SceneParamContent p;
  p.blocks[1].intro = 30;
  p.blocks[1].leave = 31;
  p.blocks[1].nextMode = eModeExtra;
  p.blocks[1].disableTooltips = {0};
  p.clickable = {0x0004};  // item 4 of level 0
  c.params = {p};
  c.sizes = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  return c;
}

TEST_F(SceneMode, StartingListsTheModesKeysByFirstObject) {
  AddTooltip(1);
  // AddTooltip fills the plain fixture's world, but the scene asks sceneWorld, so the tooltip
  // moves there to be tooltip 0 of the block's disable list.
  sceneWorld.tooltips.push_back(std::move(world.tooltips.back()));
  world.tooltips.pop_back();
  CHiddenObjectsScene* scene = MakeScene(ModeScene());
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  EXPECT_EQ(scene->GetMode(), eModeHidden);
  // Object 4 became clickable by the param's actions: not listed.
  EXPECT_EQ(ToolbarKeys(), (std::vector<std::string>{"10 x 2", "11 x 1", "13 x 1"}));
  EXPECT_NE(scene->GetItem(4)->m_Flags & eItemClickable, 0u);
  EXPECT_EQ(sceneWorld.toolbar->GetMode(), 0u);  // an empty block list keeps the simple texts
  EXPECT_EQ(sceneWorld.toolbar->m_VisibleLimit, 8);
  EXPECT_EQ(sceneWorld.toolbar->m_bCentred, 0);
  EXPECT_EQ(sceneWorld.toolbar->m_bShown, 1);
  EXPECT_EQ(scene->PeekText(), 30);
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(calls.front(), "recenter");  // the toolbar changed mode
  EXPECT_NE(std::find(calls.begin(), calls.end(), "message 0"), calls.end());

  // Leaving the mode queues its leave text and runs its tooltip actions.
  scene->PopText();
  ASSERT_EQ(scene->SetMode(eModeExtra), eOK);
  EXPECT_EQ(scene->PeekText(), 31);
  EXPECT_EQ(ToolbarKeys(), std::vector<std::string>{"15 x 1"});
  EXPECT_EQ(sceneWorld.toolbar->m_bCentred, 1);  // a single key
  const std::vector<std::string> later = Calls();
  EXPECT_NE(std::find(later.begin(), later.end(), "disable tooltip 0"), later.end());
}

TEST_F(SceneMode, ABlockListKeepsItsOrderInPictures) {
  SceneContent c = ModeScene();
  // The keys follow this order: 13, 11, 10, 14. Object 2 is not in the list, so key 10 counts 1
  // although two objects carry it.
  c.params[0].blocks[1].objects = {3, 1, 0, 4};
  // Object 4 must not become clickable here, since clickable objects are left off the toolbar.
  c.params[0].clickable = {};
  CHiddenObjectsScene* scene = MakeScene(c);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  EXPECT_EQ(ToolbarKeys(), (std::vector<std::string>{"13 x 1", "11 x 1", "10 x 1", "14 x 1"}));
  EXPECT_EQ(sceneWorld.toolbar->GetMode(), 1u);
  const ToolbarItem* items[4];
  sceneWorld.toolbar->ListItems(items, 4);
  EXPECT_EQ(items[0]->m_PictureWidth, 4);  // object 3's picture size
}

TEST_F(SceneMode, ARandomSubsetListsSomeKeysShuffled) {
  struct Case {
    const char* what;
    u32 subset;
    bool developer;
    size_t keys;
  } const cases[] = {
      {"smaller subset", 2, false, 2},
      {"subset as large as the keys", 4, false, 4},
      {"subset above the keys", 9, false, 4},
      {"a subset size no table can hold", 0xFFFFFFFFu, false, 4},
      {"developer mode lists every key", 1, true, 4},
  };
  for (const Case& k : cases) {
    SceneContent c = ModeScene();
    c.params[0].blocks[1].randomSubset = 1;
    // With object 4 listed too, the five objects of kind 1 give four keys, the upper bound in the
    // cases above.
    c.params[0].clickable = {};
    c.params[0].subsetSize = k.subset;
    CHiddenObjectsScene* scene = MakeScene(c);
    data->m_bDeveloperMode = k.developer;
    // A single shuffle may well leave key 10 in front, so it is enough that one of the eight seeds
    // puts another key there.
    bool shuffled = false;
    for (u32 seed = 1; seed <= 8; ++seed) {
      RandomSeed(shared.get(), seed);
      ASSERT_EQ(scene->SetMode(eModeStart), eOK) << k.what;
      std::vector<std::string> keys = ToolbarKeys();
      EXPECT_EQ(keys.size(), k.keys) << k.what;
      shuffled = shuffled || keys[0] != "10 x 2";
      for (const std::string& key : keys) {
        EXPECT_TRUE(key == "10 x 2" || key == "11 x 1" || key == "13 x 1" || key == "14 x 1") << k.what << ": " << key;
      }
      // Sorting brings equal keys together, so unique returns the end just when no key was listed
      // twice.
      std::sort(keys.begin(), keys.end());
      EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end()) << k.what;
      scene->LeaveParam();
    }
    EXPECT_TRUE(shuffled) << k.what;
  }
}

// In the first case mode 2 has no objects, its block leads to mode 1, and the objects of kind 1
// let that mode start. In the last case mode 2 leads to 3 and 3 back to 2, so the walk has to
// notice the loop and fall back to arrows.
TEST_F(SceneMode, AModeThatCannotStartPassesOnAlongTheChain) {
  struct Case {
    const char* what;
    i32 startMode;
    i32 nextOfHidden, nextOfCollection;
    i32 question;
    i32 ends;
  } const cases[] = {
      {"nothing of the start mode: its next mode", eModeCollection, eModeExtra, eModeHidden, -1, eModeHidden},
      {"a quiz without question: arrows", eModeQuizz, eModeExtra, eModeExtra, -1, eModeArrows},
      {"a quiz with its question", eModeQuizz, eModeExtra, eModeExtra, 5, eModeQuizz},
      // Modes 2 and 3 lead to each other and neither has objects.
      {"a chain back to itself ends in the arrows mode", eModeCollection, eModeExtra, eModeBonus, -1, eModeArrows},
  };
  for (const Case& k : cases) {
    SceneContent c = ModeScene();
    c.params[0].startMode = k.startMode;
    c.params[0].blocks[1].nextMode = k.nextOfHidden;
    c.params[0].blocks[2].nextMode = k.nextOfCollection;
    // The same in each case; it closes the loop once block 2 names eModeBonus.
    c.params[0].blocks[3].nextMode = eModeCollection;
    c.params[0].question = k.question;
    CHiddenObjectsScene* scene = MakeScene(c);
    // Drops what was recorded so far, so a quiz camera found below comes from this case.
    Calls();
    EXPECT_EQ(scene->OnModeDone(1, nullptr), eOK) << k.what;
    EXPECT_EQ(scene->GetMode(), k.ends) << k.what;
    const std::vector<std::string> calls = Calls();
    const bool quizCamera = std::find(calls.begin(), calls.end(), "quiz camera") != calls.end();
    // Checks both directions: the camera moves for a quiz that starts, and stays put when the quiz
    // is passed over.
    EXPECT_EQ(quizCamera, k.ends == eModeQuizz) << k.what;
  }
}

TEST_F(SceneMode, TheIntroSweepRunsAtTheFirstStartOnly) {
  SceneContent c = ModeScene();
  c.sweep = 1;
  CHiddenObjectsScene* scene = MakeScene(c);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  EXPECT_EQ(scene->GetSweepClock(), 1.0f);
  EXPECT_EQ(scene->IsSweepPlayed(), 1);
  EXPECT_TRUE(scene->IsCameraYKept());
  // The centre of object 0, a point that would otherwise hit it.
  EXPECT_EQ(Click(scene, 50, 50), eOK);  // taken while it runs, nothing found
  EXPECT_EQ(scene->GetItem(0)->m_Flags & eItemPending, 0u);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  EXPECT_EQ(scene->GetSweepClock(), 0.0f);
}

TEST_F(SceneMode, TheTimedGameCountsTheModesObjects) {
  AddTimer();
  data->m_GameMode = eGameTimed;
  data->m_SecondsPerObject[1] = 10;
  // A different rate for kind 0 exposes a wrong index: it would give 5 + 5 * 7 = 40 seconds
  // instead of 55.
  data->m_SecondsPerObject[0] = 7;
  SceneContent c = ModeScene();
  c.params[0].blocks[1].extraSeconds = 5;
  c.params[0].clickable = {};
  CHiddenObjectsScene* scene = MakeScene(c);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  // Five objects at 10 seconds plus 5 extra make 55 seconds, kept as 1650 at 30 units per second.
  // Object 5 is of another kind and adds nothing.
  EXPECT_EQ(sceneWorld.timer->GetRemaining(), (5 + 5 * 10) * 30.0f);
  EXPECT_EQ(sceneWorld.timer->GetState(), eTimerFadingIn);
  // A mode with nothing left leaves the countdown stopped.
  for (u32 i = 0; i < 5; ++i) scene->GetItem(i)->m_Flags |= eItemPending;
  scene->StartTimer(3);
  EXPECT_EQ(sceneWorld.timer->GetState(), eTimerFadingOut);
}

}  // namespace
}  // namespace world_test
