// A game world for the tests of game/world: a shared block with a null
// renderer and a GameData block, and a world object that answers the game
// host, the element host and the profile host from plain members, so the
// levels, actions, timer, labels and profiles run without the game world
// class.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/ElementHost.h"
#include "engine/3d/NullEngine.h"
#include "engine/core/DataStream.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/GameTimer.h"
#include "game/world/LevelBase.h"
#include "game/world/LevelTypes.h"
#include "game/world/ProfileHost.h"
#include "tests/game/world/Bytes.h"

namespace world_test {

inline constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// The level class of the tests: the common param record only, any kind.
class CTestLevel : public CLevelWithParams<LevelParam> {
 public:
  CTestLevel(SharedInfos* shared, u16 index, CElementHost* host, u32 kind = eLevelScene)
      : CLevelWithParams<LevelParam>(shared, index, host) {
    m_Kind = kind;
  }
  bool AreStarsDisabled() override { return m_bStarsOff; }
  bool IsStarHintOnly() override { return m_bStarHintOnly; }
  i32 FirstHelpPage() override { return m_FirstPage; }
  i32 LastHelpPage() override { return m_LastPage; }
  bool IsHelpPageSkipped(i32 page) override {
    for (i32 p : m_Skipped)
      if (p == page) return true;
    return false;
  }
  void SetModeValue(i32 mode) { m_Mode = mode; }
  void SetArrows(std::vector<LevelArrow> arrows) { m_Arrows = std::move(arrows); }
  void SetItems(u32 n, u32 kind = 1, u32 flags = eItemVisible | eItemActive) {
    m_Items.assign(n, ElementItem{});
    for (ElementItem& it : m_Items) {
      it.m_ObjectKind = kind;
      it.m_Flags = flags;
    }
  }
  // n params with zeroed records and their actions.
  void SetParams(u32 n);

  bool m_bStarsOff = false;
  bool m_bStarHintOnly = false;
  i32 m_FirstPage = 0, m_LastPage = 0;
  std::vector<i32> m_Skipped;
};

// A tooltip for the actions: a plain clickable element of kind 0x2001.
class CTestTooltip : public CClickableElement {
 public:
  CTestTooltip(SharedInfos* shared, u16 index, CElementHost* host) : CClickableElement(shared, index, host) {
    m_Kind = 0x2001;
  }
  void SetItems(u32 n, u32 flags = 0) {
    m_Items.assign(n, ElementItem{});
    for (ElementItem& it : m_Items) it.m_Flags = flags;
  }
  Result SaveState(CDataStream* stream) override {
    return m_bFailSaveState ? eFailed : CClickableElement::SaveState(stream);
  }
  bool m_bFailSaveState = false;
};

// The world of the tests: every host the world objects look for.
class CTestGameWorld : public CWorldModules, public CNeutralGameHost, public CElementHost, public CProfileHost {
 public:
  // CElementHost
  C3DEngine* GetEngine() override { return m_pEngine; }
  void GetReferenceSize(f32* w, f32* h) override {
    *w = 1024;
    *h = 768;
  }
  void AddElementItems(u32 count) override;
  void GetParallax(f32* x, f32* y) override { *x = *y = 0; }
  const CMatrix* GetSceneMatrix() override { return &kIdentity; }
  const CMatrix* GetOverlayMatrix() override { return &kIdentity; }
  const char16_t* GetLanguageCode() override { return u"en"; }

  // CGameHost and CProfileHost
  u32 GetLevelCount() override { return m_LevelCount ? m_LevelCount : static_cast<u32>(levels.size()); }
  CLevelBase* GetLevel(u32 i) override { return i < levels.size() ? levels[i].get() : nullptr; }
  i32 GetCurrentLevel() override { return state.m_CurrentLevel; }
  u32 GetTooltipCount() override { return static_cast<u32>(tooltips.size()); }
  CClickableElement* GetTooltip(u32 i) override { return i < tooltips.size() ? tooltips[i].get() : nullptr; }
  CGameTimer* GetGameTimer() override { return timer.get(); }
  i32 NotifyTooltip(u32 tooltip, i32 level, u32 object, bool) override {
    calls.push_back("notify " + std::to_string(tooltip) + " " + std::to_string(level) + " " + std::to_string(object));
    return -1;
  }
  void EnableTooltip(u32 t) override { calls.push_back("enable tooltip " + std::to_string(t)); }
  void DisableTooltip(u32 t) override { calls.push_back("disable tooltip " + std::to_string(t)); }
  void CheckTooltipsComplete() override { calls.push_back("check tooltips"); }
  void SetMessage(const TextRef& t) override { calls.push_back("message " + std::to_string(t.m_Id)); }
  void RequestLevel(i32 level) override { calls.push_back("request " + std::to_string(level)); }
  void CompleteGame() override { calls.push_back("complete"); }
  u32 GetHintCount() override { return hints; }
  bool IsHintCountFull() override { return hints >= maxHints; }
  void AddHints(u32 n) override { hints += n; }
  void SetHintEnabled(bool e) override { hintEnabled = e; }
  void ClearParticles() override { calls.push_back("clear particles"); }
  bool HasAudio() override { return audio; }
  f32 GetSoundsVolume() override { return 1.0f; }
  u32 GetSoundCount() override { return 10; }
  void AddSound(u32 s, bool loop) override { calls.push_back("add sound " + std::to_string(s) + (loop ? " loop" : "")); }
  bool IsSoundPlaying(u32) override { return false; }
  void PlaySound(u32 s) override { calls.push_back("play " + std::to_string(s)); }
  void HoldSound(u32 s) override { calls.push_back("hold " + std::to_string(s)); }
  f32 GetFillZoom() override { return 1.0f; }
  f32 GetCameraZoom() override { return 1.0f; }
  f32 GetMenubarWidth() override { return 0.0f; }
  f32 GetToolbarHeight() override { return 0.0f; }
  void GetStarMetrics(f32* margin, f32* radius) override {
    *margin = 20;
    *radius = 16;
  }
  void PlayStarSound() override { calls.push_back("star sound"); }
  void DrawStar(const CMatrix&, ColorARGB, bool) override {}
  void DrawHelpPopup() override {}
  void DrawHelpPageText(f32, f32) override {}
  void RemapText(char16_t*) override {}

  CClickableElement* GetTimerElement() override { return timer.get(); }
  void GetWorldState(ProfileWorldState* out) override { *out = state; }
  void SetWorldState(const ProfileWorldState& s) override {
    const i32 levelText = state.m_LevelPopupText, inGameText = state.m_InGamePopupText;
    state = s;
    state.m_LevelPopupText = levelText;
    state.m_InGamePopupText = inGameText;
  }
  void ClearMessages() override {
    state.m_LevelPopupText = state.m_InGamePopupText = -1;
    state.m_ObjectiveMessage = -1;
  }
  void SetLevelPopupString(i32 index) override { state.m_LevelPopupText = index; }
  void SetInGamePopupString(i32 index) override { state.m_InGamePopupText = index; }
  Result SaveHintState(CDataStream* s) override;
  Result LoadHintState(CDataStream* s, u32) override;
  Result SaveToolbarState(CDataStream* s) override;
  Result LoadToolbarState(CDataStream* s, u32) override;

  C3DEngine* m_pEngine = nullptr;
  GameData* m_pData = nullptr;
  u32 m_LevelCount = 0;  // 0: the size of levels
  std::vector<std::unique_ptr<CLevelBase>> levels;
  std::vector<std::unique_ptr<CTestTooltip>> tooltips;
  std::unique_ptr<CGameTimer> timer;
  ProfileWorldState state = {-1, -1, -1, 0.0f, 1, -1.0f, {0, 0}, -1, -1, -1};
  std::vector<std::string> calls;
  u32 hints = 0, maxHints = 3;
  bool hintEnabled = false;
  bool audio = true;
  u32 hintBlock = 0x11111111u;    // the hint's saved block: one word
  u32 toolbarBlock = 0x22222222u; // the toolbar's
  // Called by SaveHintState after its word, for the interrupted-save test.
  void (*onHintSaved)() = nullptr;
};

// The shared block, the null renderer, the game data and the world.
struct WorldFixture : ::testing::Test {
  WorldFixture();
  ~WorldFixture() override;

  // A level of the world with n items of kind, in the world's list.
  CTestLevel* AddLevel(u32 items = 0, u32 kind = 1, u32 levelKind = eLevelScene);
  CTestTooltip* AddTooltip(u32 items, u32 flags = 0);
  void AddTimer();
  CTestLevel* Level(u32 i) { return static_cast<CTestLevel*>(world.levels[i].get()); }

  C3DMath math;
  std::unique_ptr<SharedInfos> shared;
  std::unique_ptr<C3DEngineNull> engine;
  GameData* data = nullptr;
  CTestGameWorld world;
};

}  // namespace world_test
