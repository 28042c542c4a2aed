#include "game/world/GameHost.h"

#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"

namespace {

// The answers of a world that is not a game world; it holds no state.
class CNeutralGameHost : public CGameHost {
 public:
  u32 GetLevelCount() override { return 0; }
  CLevelBase* GetLevel(u32) override { return nullptr; }
  i32 GetCurrentLevel() override { return -1; }
  u32 GetTooltipCount() override { return 0; }
  CClickableElement* GetTooltip(u32) override { return nullptr; }
  CGameTimer* GetGameTimer() override { return nullptr; }
  i32 NotifyTooltip(u32, i32, u32, bool) override { return -1; }
  void EnableTooltip(u32) override {}
  void DisableTooltip(u32) override {}
  void CheckTooltipsComplete() override {}
  void SetMessage(const TextRef&) override {}
  void RequestLevel(i32) override {}
  void CompleteGame() override {}
  u32 GetHintCount() override { return 0; }
  bool IsHintCountFull() override { return false; }
  void AddHints(u32) override {}
  void SetHintEnabled(bool) override {}
  void ClearParticles() override {}
  bool HasAudio() override { return false; }
  f32 GetSoundsVolume() override { return 0.0f; }
  u32 GetSoundCount() override { return 0; }
  void AddSound(u32, bool) override {}
  bool IsSoundPlaying(u32) override { return false; }
  void PlaySound(u32) override {}
  void HoldSound(u32) override {}
  f32 GetFillZoom() override { return 1.0f; }
  f32 GetCameraZoom() override { return 1.0f; }
  f32 GetMenubarWidth() override { return 0.0f; }
  f32 GetToolbarHeight() override { return 0.0f; }
  void GetStarMetrics(f32* margin, f32* radius) override { *margin = *radius = 0.0f; }
  void PlayStarSound() override {}
  void DrawStar(const CMatrix&, ColorARGB, bool) override {}
  void DrawHelpPopup() override {}
  void DrawHelpPageText(f32, f32) override {}
  void RemapText(char16_t*) override {}
};

CNeutralGameHost g_NeutralHost;

}  // namespace

CGameHost& GameHostOf(const SharedInfos* shared) {
  CGameHost* host = shared ? dynamic_cast<CGameHost*>(shared->m_pWorld) : nullptr;
  return host ? *host : g_NeutralHost;
}
