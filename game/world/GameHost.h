// CGameHost: what the levels, the scripted actions and the timer and
// labels elements ask of the game world that owns them: its level and
// tooltip lists, the game-flow requests, the hint, the particles, the
// sounds, the camera and the star sprite. The game world implements it
// beside CManagedWorld; the objects find it through SharedInfos::m_pWorld,
// and a world without one gets neutral answers (no levels, no tooltips, no
// audio, nothing drawn).
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"
#include "engine/frame/ManagedWorld.h"

struct SharedInfos;
struct TextRef;
class CBackground;
class CBorders;
class CClickableElement;
class CDialogBase;
class CFlashlight;
class CGameTimer;
class CHint;
class CLevelBase;
class CParticules;
class CPopupText;
class CToolbar;

class CGameHost {
 public:
  virtual ~CGameHost() = default;

  // The construction's levels and tooltips (null outside the lists).
  virtual u32 GetLevelCount() = 0;
  virtual CLevelBase* GetLevel(u32 index) = 0;
  virtual i32 GetCurrentLevel() = 0;  // -1 none
  virtual u32 GetTooltipCount() = 0;
  virtual CClickableElement* GetTooltip(u32 index) = 0;
  virtual CGameTimer* GetGameTimer() = 0;  // null before the construction is read

  // Tooltips: the found object of a level (the tooltip's item, or -1); the
  // world's unlock-and-open and close-and-lock; CheckComplete on every
  // tooltip that is not done.
  virtual i32 NotifyTooltip(u32 tooltip, i32 level, u32 object, bool animate) = 0;
  virtual void EnableTooltip(u32 tooltip) = 0;
  virtual void DisableTooltip(u32 tooltip) = 0;
  virtual void CheckTooltipsComplete() = 0;

  // Game flow: the objective message, a level request, the end of the game.
  virtual void SetMessage(const TextRef& text) = 0;
  virtual void RequestLevel(i32 level) = 0;
  virtual void CompleteGame() = 0;

  // The hint: its count, whether the count is at its maximum, new hints,
  // the button's enabled state.
  virtual u32 GetHintCount() = 0;
  virtual bool IsHintCountFull() = 0;
  virtual void AddHints(u32 count) = 0;
  virtual void SetHintEnabled(bool enabled) = 0;
  virtual void ClearParticles() = 0;

  // Sounds of the sound list (indexes below GetSoundCount).
  virtual bool HasAudio() = 0;
  virtual f32 GetSoundsVolume() = 0;
  virtual u32 GetSoundCount() = 0;
  virtual void AddSound(u32 sound, bool loop) = 0;  // registered for the level
  virtual bool IsSoundPlaying(u32 sound) = 0;
  virtual void PlaySound(u32 sound) = 0;
  // A loaded sound stops and stays loaded through the next sweep of unused sounds.
  virtual void HoldSound(u32 sound) = 0;

  // Camera: the filling zoom and the current zoom of the scene camera, the
  // menubar width and the toolbar height (both 0 while hidden by the level).
  virtual f32 GetFillZoom() = 0;
  virtual f32 GetCameraZoom() = 0;
  virtual f32 GetMenubarWidth() = 0;
  virtual f32 GetToolbarHeight() = 0;

  // Stars: the sprite's margin and radius, its sound, and the sprite drawn
  // with a matrix and colour (flat: the mini-games' plain sprite).
  virtual void GetStarMetrics(f32* margin, f32* radius) = 0;
  virtual void PlayStarSound() = 0;
  virtual void DrawStar(const CMatrix& matrix, ColorARGB color, bool flat) = 0;
  // The help popup, and its text split at the page break, the first part
  // centred at firstY, the rest at restY.
  virtual void DrawHelpPopup() = 0;
  virtual void DrawHelpPageText(f32 firstY, f32 restY) = 0;
  // A text shown with the charset font mapped to its symbols (in place).
  virtual void RemapText(char16_t* text) = 0;

  // The world's components that a scene drives (null when there is none).
  virtual CToolbar* GetToolbar() const = 0;
  virtual CParticules* GetParticules() const = 0;
  virtual CHint* GetHint() const = 0;
  virtual CFlashlight* GetFlashlight() const = 0;
  virtual CBorders* GetBorders() const = 0;
  virtual CBackground* GetBackground() const = 0;
  virtual CDialogBase* GetMenuDialog() const = 0;  // its navigation buttons confirm a quiz answer
  virtual CPopupText* GetHelpPopup() const = 0;    // the help pages' popup
  virtual TextStyle GetGameTextStyle() = 0;        // scale and colour of the game's texts

  // Game flow of a scene: another param of the current level; whether the
  // current level or a tooltip runs a transition (3) or not (0).
  virtual void RequestParam(i32 param) = 0;
  virtual i32 GetLevelBusy() = 0;
  virtual i32 GetTooltipBusy() = 0;

  // Camera moves of a scene: refit after the toolbar changed its height,
  // the quiz and arrows positions, a glide to a point (zoom -1: the
  // filling zoom).
  virtual void RecenterCamera() = 0;
  virtual void MoveCameraForQuiz() = 0;
  virtual void MoveCameraForArrows() = 0;
  virtual void StartCameraMove(const CVector3& position, f32 zoom) = 0;
};

// The answers of a world that is not a game world: no levels, no
// tooltips, no timer, no audio, no hint, nothing drawn. Stand-ins of the
// world derive from it and answer what they need.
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
  CToolbar* GetToolbar() const override { return nullptr; }
  CParticules* GetParticules() const override { return nullptr; }
  CHint* GetHint() const override { return nullptr; }
  CFlashlight* GetFlashlight() const override { return nullptr; }
  CBorders* GetBorders() const override { return nullptr; }
  CBackground* GetBackground() const override { return nullptr; }
  CDialogBase* GetMenuDialog() const override { return nullptr; }
  CPopupText* GetHelpPopup() const override { return nullptr; }
  TextStyle GetGameTextStyle() override { return {1.0f, 1.0f, 0xFFFFFFFFu}; }
  void RequestParam(i32) override {}
  i32 GetLevelBusy() override { return 0; }
  i32 GetTooltipBusy() override { return 0; }
  void RecenterCamera() override {}
  void MoveCameraForQuiz() override {}
  void MoveCameraForArrows() override {}
  void StartCameraMove(const CVector3&, f32) override {}
};

// The world's host, or a neutral one when the world has none.
CGameHost& GameHostOf(const SharedInfos* shared);
