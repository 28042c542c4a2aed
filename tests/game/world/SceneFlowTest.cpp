#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/Random.h"
#include "tests/game/world/SceneFixture.h"

namespace world_test {
namespace {

struct SceneFlow : SceneFixture {
  // A construction of two levels; this scene is level 0 with two params
  // and an arrow (item 3) to level 1 whose sound is 6.
  SceneFlow() { sceneWorld.m_LevelCount = 2; }

  SceneContent FlowScene() {
    SceneContent c;
    c.objects = Objects(4);
    c.objects[3].kind = kObjectKindArrow;
    c.level.params = 2;
    c.level.param.startText = -1;
    c.level.arrows = {{3, 1}};
    SceneParamContent p;
    p.blocks[1].nextMode = eModeExtra;
    c.params = {p};
    return c;
  }

  // Every object of the mode found by the scene, as clicks would.
  void FindAll(CHiddenObjectsScene* scene, u32 kind = 1) {
    for (u32 i = 0; i < scene->GetItemCount(); ++i) {
      if (scene->GetItem(i)->m_ObjectKind == kind) scene->OnObjectFound(i, 0, kNoSourceObject);
    }
  }

  // Steps until the follow-up has run or max steps; the steps taken.
  u32 StepUntilFollowUp(CHiddenObjectsScene* scene, u32 max) {
    u32 steps = 0;
    while (scene->GetFollowUpObject() != -1 && steps < max) {
      scene->StepCompletion();
      ++steps;
    }
    return steps;
  }
};

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST_F(SceneFlow, ADoneModeLeadsWhereItsBlockSays) {
  struct Case {
    const char* what;
    i32 nextLevel, otherParam;
    std::vector<std::string> expected;  // among the calls
    i32 mode;                           // the scene's mode afterwards
  } const cases[] = {
      {"next level: its arrow sound, then the request", 1, -1, {"hold 6", "play 6", "request 1"}, eModeHidden},
      {"the level count completes the game", 2, -1, {"complete"}, eModeHidden},
      {"another param", -1, 1, {"param 1"}, eModeHidden},
      {"the next mode", -1, -1, {"message 0"}, eModeExtra},
  };
  for (const Case& k : cases) {
    SceneContent c = FlowScene();
    c.objects[2].kind = eModeExtra;
    c.params[0].blocks[1].nextLevel = k.nextLevel;
    c.params[0].blocks[1].otherParam = k.otherParam;
    c.params[0].blocks[1].leave = 33;
    CHiddenObjectsScene* scene = MakeScene(c);
    ASSERT_EQ(scene->SetMode(eModeStart), eOK) << k.what;
    scene->CurrentSceneParam()->m_bToolbarHidden = 1;  // found keys leave the list at once
    FindAll(scene);
    // Held back while the world or a tooltip is busy.
    sceneWorld.levelBusy = 3;
    scene->StepCompletion();
    EXPECT_EQ(scene->GetMode(), eModeHidden) << k.what;
    sceneWorld.levelBusy = 0;
    Calls();
    EXPECT_EQ(scene->StepCompletion(), 0) << k.what;
    const std::vector<std::string> calls = Calls();
    for (const std::string& e : k.expected) EXPECT_TRUE(Has(calls, e)) << k.what << ": " << e;
    EXPECT_EQ(scene->GetMode(), k.mode) << k.what;
    EXPECT_EQ(scene->PeekText(), k.nextLevel != -1 || k.mode == eModeExtra ? 33 : -1) << k.what;
    scene->Release();
    sceneWorld.levels.clear();
  }
}

TEST_F(SceneFlow, TheTimeOutHoldsTheCompletion) {
  CHiddenObjectsScene* scene = MakeScene(FlowScene());
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  scene->CurrentSceneParam()->m_bToolbarHidden = 1;
  FindAll(scene);
  Calls();
  scene->OnTimeOut();
  EXPECT_EQ(scene->PeekText(), 102);  // the param's time-out text
  EXPECT_EQ(Calls(), (std::vector<std::string>{"hold 5", "play 5"}));
  EXPECT_TRUE(scene->IsHeld());
  scene->StepCompletion();
  EXPECT_EQ(scene->GetMode(), eModeHidden);
}

TEST_F(SceneFlow, AFollowUpObjectBlinksThenRunsTheFollowUp) {
  struct Case {
    const char* what;
    bool toolbarHidden;
    u32 minSteps, maxSteps;
  } const cases[] = {
      // Fades of 4 steps out and 4 in, each followed by a step that turns the blink.
      {"the toolbar shown: the blink runs both fades", false, 9, 11},
      {"the toolbar hidden: over on the first step", true, 1, 1},
  };
  for (const Case& k : cases) {
    SceneContent c = FlowScene();
    c.params[0].followUpParam = 1;
    c.params[0].followUpText = 55;
    c.params[0].clickable = {0x0002};  // item 2 of level 0
    CHiddenObjectsScene* scene = MakeScene(c);
    ASSERT_EQ(scene->SetMode(eModeStart), eOK);
    scene->CurrentSceneParam()->m_bToolbarHidden = k.toolbarHidden;
    LayOutToolbar();
    ASSERT_EQ(Click(scene, 250, 50), eOK) << k.what;
    ASSERT_EQ(scene->GetFollowUpObject(), 2) << k.what;
    EXPECT_EQ(sceneWorld.toolbar->GetItemTotal(), 2u) << k.what;  // the toolbar is not told
    Calls();
    const u32 steps = StepUntilFollowUp(scene, 30);
    EXPECT_GE(steps, k.minSteps) << k.what;
    EXPECT_LE(steps, k.maxSteps) << k.what;
    const ElementItem* it = scene->GetItem(2);
    EXPECT_EQ(it->m_Flags & (eItemActive | eItemPending), eItemActive) << k.what;
    EXPECT_EQ(Calls(), std::vector<std::string>{"param 1"}) << k.what;
    EXPECT_EQ(scene->PeekText(), 55) << k.what;
    EXPECT_TRUE(scene->IsFinished()) << k.what;
    scene->Release();
    sceneWorld.levels.clear();
  }
}

// A follow-up that restarts the mode restores the objects found before;
// their reveals then wait for them to be found again.
TEST_F(SceneFlow, RevealsActAfterARestore) {
  SceneContent c = FlowScene();
  c.params[0].reveals = {{}, {0}};  // object 1 reveals object 0
  CHiddenObjectsScene* scene = MakeScene(c);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  scene->SnapshotItemFlags();
  // Counters start at 0: finding object 1 toggles nothing.
  scene->OnObjectFound(1, 0, kNoSourceObject);
  EXPECT_EQ(scene->GetItem(0)->m_Flags & (eItemFadingIn | eItemFadingOut), 0u);
  scene->GetItem(1)->m_Flags &= ~(eItemFadingOut | eItemVisible);
  EXPECT_TRUE(scene->UpdateItemFlags(eModeHidden, 2));  // object 1 comes back
  EXPECT_EQ(scene->GetItem(1)->m_Flags & (eItemActive | eItemPending | eItemFadingIn), eItemActive | eItemFadingIn);
  EXPECT_NE(scene->GetItem(0)->m_Flags & eItemFadingOut, 0u);  // undone: object 0 goes
  EXPECT_EQ(scene->CurrentSceneParam()->m_RevealCounters[0], 1);
  scene->GetItem(0)->m_Flags &= ~(eItemFadingOut | eItemVisible);
  scene->OnObjectFound(1, 0, kNoSourceObject);  // found again: redone
  EXPECT_EQ(scene->CurrentSceneParam()->m_RevealCounters[0], 0);
  EXPECT_NE(scene->GetItem(0)->m_Flags & eItemFadingIn, 0u);
}

TEST_F(SceneFlow, TheHintPointsAtARandomListedObject) {
  SceneContent c = FlowScene();
  c.objects[2].centre[1] = 500;  // below the middle of the screen
  c.params[0].blocks[1].flashlight = 1;
  CHiddenObjectsScene* scene = MakeScene(c);
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  Calls();
  scene->OnHint();  // nothing laid out: no hint
  EXPECT_TRUE(Calls().empty());
  LayOutToolbar();
  scene->OnObjectFound(0, 0, kNoSourceObject);
  // Objects 1 and 2 are candidates; the draw picks one of them.
  for (u32 seed = 1; seed <= 4; ++seed) {
    RandomSeed(shared.get(), seed);
    std::mt19937 script(seed);
    const u32 pick = 1 + static_cast<u32>((static_cast<u64>(script()) * 2) >> 32);
    Calls();
    scene->OnHint();
    const f32 x = 100.0f * pick + 50, y = pick == 2 ? 500.0f : 50.0f;
    EXPECT_EQ(sceneWorld.hint->m_PointerPosition.x, x) << seed;
    EXPECT_EQ(sceneWorld.hint->m_PointerPosition.y, y) << seed;
    const std::string light = "light " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
    const std::string camera = std::string("camera ") + std::to_string(static_cast<int>(x)) +
                               (pick == 2 ? " 65535" : " -65535") + " 0 zoom -1";
    EXPECT_EQ(Calls(), (std::vector<std::string>{light, camera})) << seed;
  }
}

}  // namespace
}  // namespace world_test
