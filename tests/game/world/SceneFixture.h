// The hidden-object scene under test: a world that also answers the
// scene's components (a real toolbar and hint, particles and a flashlight
// that record the effects asked of them, an optional menu dialog), a scene
// read from a hand-made level file, and square collision subsets for its
// objects so clicks can hit them.
#pragma once

#include "game/interface/Flashlight.h"
#include "game/interface/Hint.h"
#include "game/interface/Particules.h"
#include "game/interface/Toolbar.h"
#include "game/interface/ToolbarHost.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/ObjectListTooltip.h"
#include "game/world/ZoneTooltip.h"
#include "tests/game/world/SceneFile.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {

class CTestToolbarHost : public CToolbarHost {
 public:
  CVellFont* GetMainFont() override { return nullptr; }
  i32 GetFontType() override { return 0; }
  u32 GetTextureSource() override { return 4; }
  void GetToolbarTextSize(f32* w, f32* h) override { *w = *h = 1; }
  bool IsDeveloperMode() override { return false; }
  bool HasObjectiveMessage() override { return false; }
  bool IsZoomFixed() override { return false; }
  void ShowObjective() override {}
  void Skip() override {}
  void RequestZoomToggle() override {}
  void OpenPauseMenu() override {}
  void DrawObjectPicture(u16, u16, const CMatrix*) override {}
};

// Records the effects in the world's call list.
class CTestParticules : public CParticules {
 public:
  CTestParticules(SharedInfos* shared, std::vector<std::string>* calls) : CParticules(shared), m_pCalls(calls) {}
  Result LaunchStar(const CVector3* start, const CVector3* end, u32, u32 quad, u32, f32, u32, const CMatrix*) override;
  Result ExplodeUp(const CVector3* at, u32, u32 quad, u32, f32, u32, const CMatrix*) override;
  CParticule* AddPulseEffect(const CVector3* at, u32, u32 quad, u32, f32, bool, const CMatrix*) override;

 private:
  std::vector<std::string>* m_pCalls;
  u8 m_Handles[64] = {};  // the sparkles handed out stand for these bytes
  u32 m_Next = 0;
};

class CTestFlashlight : public CFlashlight {
 public:
  CTestFlashlight(SharedInfos* shared, std::vector<std::string>* calls) : CFlashlight(shared), m_pCalls(calls) {}
  Result OnPointerDown(f32 x, f32 y) override;

 private:
  std::vector<std::string>* m_pCalls;
};

// A tooltip class whose items the test sets.
template <typename Tooltip>
class CTestSceneTooltip : public Tooltip {
 public:
  using Tooltip::Tooltip;
  void SetItems(u32 n) { this->m_Items.assign(n, ElementItem{}); }
};

class CSceneTestWorld : public CTestGameWorld {
 public:
  CToolbar* GetToolbar() const override { return toolbar.get(); }
  CParticules* GetParticules() const override { return particles.get(); }
  CHint* GetHint() const override { return hint.get(); }
  CFlashlight* GetFlashlight() const override { return flashlight.get(); }
  CDialogBase* GetMenuDialog() const override { return dialog; }
  TextStyle GetGameTextStyle() override { return {1.0f, 1.0f, 0xFFFFFFFFu}; }
  i32 NotifyTooltip(u32 tooltip, i32 level, u32 object, bool animate) override;
  void RequestParam(i32 param) override { calls.push_back("param " + std::to_string(param)); }
  i32 GetLevelBusy() override { return levelBusy; }
  i32 GetTooltipBusy() override { return tooltipBusy; }
  void RecenterCamera() override { calls.push_back("recenter"); }
  void MoveCameraForQuiz() override { calls.push_back("quiz camera"); }
  void MoveCameraForArrows() override { calls.push_back("arrows camera"); }
  void StartCameraMove(const CVector3& at, f32 zoom) override;
  void ClearParticles() override { calls.push_back("clear particles"); }

  CTestToolbarHost toolbarHost;
  std::unique_ptr<CToolbar> toolbar;
  std::unique_ptr<CTestParticules> particles;
  std::unique_ptr<CHint> hint;
  std::unique_ptr<CTestFlashlight> flashlight;
  CDialogBase* dialog = nullptr;
  // The tooltips of the scene tests, after those of the plain list.
  std::vector<std::unique_ptr<CClickableElement>> sceneTooltips;
  u32 GetTooltipCount() override { return static_cast<u32>(tooltips.size() + sceneTooltips.size()); }
  CClickableElement* GetTooltip(u32 i) override;
  i32 levelBusy = 0, tooltipBusy = 0;
  i32 tooltipItem = -1;  // NotifyTooltip's answer
};

struct SceneFixture : WorldFixture {
  SceneFixture();
  ~SceneFixture() override;

  // The scene read from content's file, with a square collision subset of
  // 100 x 100 units around each object's centre; null when the read fails.
  CHiddenObjectsScene* MakeScene(const SceneContent& content);
  Result ReadScene(const SceneContent& content);  // the read's result on a fresh scene
  void BuildCollision(CHiddenObjectsScene* scene);
  // A press and release at (x, y).
  Result Click(CHiddenObjectsScene* scene, f32 x, f32 y);
  // Every item of the toolbar counts as laid out on the strip, as a loaded
  // toolbar does with room for them.
  void LayOutToolbar();
  // The toolbar's keys in list order, with their counts ("key x count").
  std::vector<std::string> ToolbarKeys();
  // Calls recorded since the last call of Calls, then cleared.
  std::vector<std::string> Calls();
  void AddTimer();
  // A tooltip of kind 0x2001 or 0x2002 with n items, created, in the world's list.
  CTooltipBase* AddSceneTooltip(u32 kind, u32 items);

  CSceneTestWorld sceneWorld;
};

// n objects of kind with keys 10, 11, ... and their centres at the middle
// of their squares.
std::vector<SceneObject> Objects(u32 n, u32 kind = 1);

}  // namespace world_test
