/*
 * Checks which sounds a scene registers and holds, what leaving it queues, and how the mode of
 * play sets the hint, camera and pointer handling. The fixture's world records the calls it
 * receives, and Calls() hands over that record and empties it. A test therefore calls it once to
 * drop the set-up's entries before the step it is about.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/world/SceneFixture.h"

namespace world_test {
namespace {

using SceneSounds = SceneFixture;

// Two hidden objects and the sounds of every kind of a scene param.
SceneContent SoundScene() {
  SceneContent c;
  c.objects = Objects(2);
  c.level.param.startText = -1;
  c.level.param.ambient[0] = {10, 10, -1, 0, 0};
  c.level.param.ambient[1] = {10, 10, -1, 0, 0};
  SceneParamContent p;
  p.answers[0].rightBranch.sound = 20;
  p.answers[0].wrongBranch.sound = 21;
  // Answer 1 and the kinds 1 and 2 have no sounds, so the expected list also shows that such gaps
  // register nothing.
  p.answers[2].wrongBranch.sound = 22;
  p.found[0] = 30;
  p.complete[0] = 31;
  p.found[3] = 33;
  p.ghostSound = 40;
  c.params = {p};
  return c;
}

TEST_F(SceneSounds, RegisteredAndHeldInTheirOrder) {
  CHiddenObjectsScene* scene = MakeScene(SoundScene());
  Calls();
  scene->LoadSounds();
  // The param's time-out sound first, then the answers', the kinds', the ghost's.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"add sound 5", "add sound 20", "add sound 21", "add sound 22",
                                               "add sound 30", "add sound 31", "add sound 33", "add sound 40"}));
  // Only the found and complete sounds are held on leaving; the answers' and the ghost's are
  // registered but not held.
  scene->LeaveParam();
  // After the level's leave actions and tooltip check.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"check tooltips", "hold 30", "hold 31", "hold 33"}));
  // Without audio the tooltip check still runs, but no sound is held.
  sceneWorld.audio = false;
  scene->LeaveParam();
  EXPECT_EQ(Calls(), std::vector<std::string>{"check tooltips"});
}

TEST_F(SceneSounds, LeavingQueuesTheLeaveTextOutsideTheQuiz) {
  CHiddenObjectsScene* scene = MakeScene(SoundScene());
  ASSERT_EQ(scene->SetMode(eModeStart), eOK);
  Calls();
  scene->OnLeave();
  EXPECT_EQ(scene->PeekText(), 103);  // the param's leave text
  EXPECT_EQ(Calls(), std::vector<std::string>{"message 0"});
  // The text must be popped first, so that the -1 of an empty queue shows the second leave added
  // nothing.
  scene->PopText();
  scene->OnLeave();  // shown once
  EXPECT_EQ(scene->PeekText(), -1);
}

TEST_F(SceneSounds, TheModeDecidesHintCameraAndPanning) {
  struct Case {
    const char* what;
    i32 startMode;
    u8 flashlight, sweep;
    bool hintPaused, hintDisabled, yKept, pannable;
  } const cases[] = {
      {"a search mode with keys", eModeHidden, 0, 0, false, false, false, false},
      {"the flashlight", eModeHidden, 1, 0, false, false, true, true},
      {"the arrows mode", eModeArrows, 0, 0, true, true, true, false},
      {"the intro sweep", eModeHidden, 0, 1, false, false, true, false},
  };
  for (const Case& k : cases) {
    SceneContent c = SoundScene();
    c.params[0].startMode = k.startMode;
    // Block 1 is the one the hidden mode plays, so its flashlight flag takes effect there. The
    // sweep below belongs to the whole scene instead.
    c.params[0].blocks[1].flashlight = k.flashlight;
    c.sweep = k.sweep;
    CHiddenObjectsScene* scene = MakeScene(c);
    ASSERT_EQ(scene->SetMode(eModeStart), eOK) << k.what;
    sceneWorld.toolbar->Update();  // counts the items in play
    EXPECT_EQ(scene->IsHintRechargePaused(), k.hintPaused) << k.what;
    EXPECT_EQ(scene->IsHintDisabled(), k.hintDisabled) << k.what;
    EXPECT_EQ(scene->IsCameraYKept(), k.yKept) << k.what;
    EXPECT_EQ(scene->IsPannable(), k.pannable) << k.what;
    // The flashlight takes the pointer; otherwise it goes on to the world.
    Calls();
    // eOK means the scene used the pointer itself, eFailed that it did not.
    EXPECT_EQ(scene->OnPointerDown(5, 6), k.flashlight ? eOK : eFailed) << k.what;
    EXPECT_EQ(Calls(), k.flashlight ? std::vector<std::string>{"light 5 6"} : std::vector<std::string>{}) << k.what;
    // Released before the world's level list is emptied, so the next case starts without this
    // scene.
    scene->Release();
    sceneWorld.levels.clear();
  }
}

}  // namespace
}  // namespace world_test
