// The game world started on the sample game with a small level of its own
// in place of the scene, set in play: the level answers the camera and
// input questions from plain members and counts the pointer calls it gets,
// so the world's input, camera and zoom run without the scene class.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/world/HiddenObjectsScene.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"
#include "tests/game/world/Bytes.h"
#include "tools/sample/SampleGame.h"

namespace world_test {

class CPlayTestLevel : public CLevelWithParams<LevelParam> {
 public:
  CPlayTestLevel(SharedInfos* shared, u16 index, CElementHost* host) : CLevelWithParams<LevelParam>(shared, index, host) {
    m_Kind = eLevelScene;
  }
  static CLevelBase* Create(SharedInfos* shared, u16 index, CElementHost* host);

  u32 GetZoomMode() override { return zoomMode; }
  f32 GetMaxZoom() override { return maxZoom; }
  bool IsZoomLocked() override { return false; }
  bool IsClickPenaltyDisabled() override { return false; }
  bool IsCameraFixed() override { return cameraFixed; }
  bool IsCameraIntroSkipped() override { return false; }
  bool IsMenubarHidden() override { return menubarHidden; }
  bool IsToolbarHidden() override { return toolbarHidden; }
  bool IsHintDisabled() override { return true; }
  bool IsCameraAtBottom() override { return atBottom; }
  u32 GetTutorialIndex() override { return 2; }  // a help flag of the profile record
  Result OnClick(f32, f32) override {
    ++clicks;
    return clickTaken ? eOK : eFailed;
  }
  Result OnPointerUp(f32, f32) override {
    ++pointerUps;
    return eOK;
  }

  void SetSize(f32 width, f32 height) {
    m_ReferenceWidth = width;
    m_ReferenceHeight = height;
  }
  void SetModeValue(i32 mode) { m_Mode = mode; }

  u32 zoomMode = 0;
  f32 maxZoom = 0.0f;  // 0: the game's maximum
  bool cameraFixed = false;
  bool menubarHidden = true;
  bool toolbarHidden = true;
  bool atBottom = false;
  bool clickTaken = false;
  int clicks = 0;
  int pointerUps = 0;
};

// A hidden-object scene of the common level part only, whose objects,
// mode and arrows the test sets: for the developer skip.
class CSkipTestScene : public CHiddenObjectsScene {
 public:
  using CHiddenObjectsScene::CHiddenObjectsScene;
  static CLevelBase* Create(SharedInfos* shared, u16 index, CElementHost* host);

  Result ReadRaw(CDataStream* stream) override { return CLevelBase::ReadRaw(stream); }
  void SetObjects(std::vector<ElementItem> items) { m_Items = std::move(items); }
  void SetModeValue(i32 mode) { m_Mode = mode; }
  void SetArrows(std::vector<LevelArrow> arrows) { m_Arrows = std::move(arrows); }
};

// The picture is twice the virtual screen each way (1024 x 768 here), so
// the filling zoom is 0.5 and the game's maximum zoom is 1.3.
struct PlayFixture : ::testing::Test {
  static constexpr f32 kFill = 0.5f;
  static constexpr f32 kMax = 1.3f;

  // The scene kind is made by create.
  explicit PlayFixture(LevelCreator create = CPlayTestLevel::Create);
  ~PlayFixture() override;

  // Level 0 current, the camera at (x, y) with zoom, play at once.
  void Play(f32 x = 0.0f, f32 y = 0.0f, f32 zoom = -1.0f);
  // One frame of the camera at frame factor 1 (frames x factor).
  void Frames(int frames, f64 factor = 1.0);
  void Press(f32 x, f32 y);
  void Drag(f32 x, f32 y);
  void Release(f32 x, f32 y);
  void Click(f32 x, f32 y) {
    Press(x, y);
    Release(x, y);
  }
  // The state the world is in, or goes to once its fade starts.
  i32 Screen() const;
  // The camera as the scene matrix has it.
  f32 CameraX() const { return world->Data()->m_matScene.m[12]; }
  f32 CameraY() const { return world->Data()->m_matScene.m[13]; }
  f32 Zoom() const { return world->Data()->m_matScene.m[0]; }

  UserFolderScope user;
  CSampleGame game;
  CHiddenObjectsWorld* world = nullptr;
  CPlayTestLevel* level = nullptr;  // when the level is one
  CLevelBase* current = nullptr;
  SharedInfos* shared = nullptr;
};

}  // namespace world_test
