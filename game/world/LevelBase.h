// CLevelBase: the protocol every level of the construction implements (the
// hidden-object scene and the four mini-games), and what they share: the
// per-param records, the current param and mode, the navigation arrows, the
// queue of texts for the world, two ambient sounds, the collectable stars,
// the help-page walk and the level's saved blocks. The game world owns the
// levels and talks to them only through these operations; a level reaches
// the world through its game host (GameHost.h).
//
// Each level class keeps its own table of param records, whose type starts
// with LevelParam: it provides AllocParams (0 frees the table) and GetParam.
#pragma once

#include <vector>

#include "engine/3d/ClickableElement.h"
#include "engine/core/Allocate.h"
#include "game/world/LevelTypes.h"

class CGameHost;
struct GameData;

struct LevelArrow {
  u32 m_Item;         // item index of the arrow object
  u32 m_TargetLevel;  // level it leads to; the level count ends the game
};

struct AmbientClock {
  f32 m_Timer, m_Delay;  // ticks
};

class CLevelBase : public CClickableElement {
 public:
  CLevelBase(SharedInfos* shared, u16 index, CElementHost* host);
  ~CLevelBase() override;

  // The operations of CWorldElement and CClickableElement that the level
  // protocol gives a body of its own, in slot order.
  Result Create() override;
  Result Release() override;
  Result LoadAssets() override;
  Result UnloadAssets() override;
  Result SaveProgress(CDataStream* stream) override;
  Result SaveState(CDataStream* stream) override;
  Result LoadProgress(CDataStream* stream, u32 version) override;
  Result LoadState(CDataStream* stream, u32 version) override;
  Result ReadRaw(CDataStream* stream) override;
  u32 GetZoomMode() override;
  f32 GetMaxZoom() override { return 0.0f; }  // 0: the game's maximum zoom
  f32 GetParamScalar() override;
  bool IsClickPenaltyDisabled() override;
  bool IsCameraFixed() override;
  bool IsCameraIntroSkipped() override;
  bool IsMenubarHidden() override;
  bool IsToolbarHidden() override;
  bool IsHintRechargePaused() override;
  bool IsHintDisabled() override;
  void LoadSounds() override;
  Result SetMode(u32 mode) override;
  void LeaveParam() override;
  bool IsCameraAtBottom() override;

  // The operations the level protocol adds, in slot order.
  virtual u32 GetTutorialIndex() { return 8; }  // 8: no help flag of the profile record
  virtual bool IsTutorialAlwaysShown() { return false; }
  virtual bool AreStarsDisabled() { return true; }
  virtual bool IsStarHintOnly() { return true; }
  virtual bool IsHintEnabled() { return true; }
  virtual Result AllocParams(u32) { return eFailed; }  // zeroed records; 0 frees them
  virtual LevelParam* GetParam(u32) { return nullptr; }
  virtual void StartTimer(i32 seconds);
  virtual bool OnTimeOut();
  virtual void OnGameCompleted();
  virtual i32 StepCompletion() { return 0; }  // non-zero while a transition runs
  virtual void RenderArrows();
  virtual void OnLeave() {}
  virtual Result OnHintCharged() { return eOK; }
  virtual void OnHint();
  virtual i32 FirstHelpPage() { return 0; }
  virtual i32 LastHelpPage() { return 0; }
  virtual bool IsHelpPageSkipped(i32) { return false; }
  virtual void OpenHelp(const u8* tutorialFlags, i32 index);
  virtual bool HasPrevHelpPage();
  virtual Result PrevHelpPage();  // eFailed when there is none: the help closes
  virtual bool HasNextHelpPage();
  virtual Result NextHelpPage();
  virtual void ShowHelpPage() {}
  virtual void DrawHelpPage() {}
  virtual void RenderPreview() {}
  virtual bool IsPannable();
  // The developer skip of a mini-game: its board is solved at once.
  virtual void DeveloperSolve() {}

  // Called directly by the world, the scene and the mini-games.
  i32 PeekText() const;  // -1 when none
  void PopText();
  u32 PushText(i32 text);  // the new count
  i32 GetEntryText(i32 param);  // -1: the current param
  void ResetEntryText() { m_EntryText = -1; }  // the chosen entry text was shown
  void UpdateAmbientSounds();
  void ResetAmbientSounds();
  void ScatterStars();
  void UpdateStars();
  void NextStar();
  void RenderStar();
  void RenderStarFlat();
  Result OnStarClick(f32 x, f32 y);
  Result OnArrowClick(f32 x, f32 y);
  void DrawStarSprite(f32 y);
  void DrawStarHelpPage();
  void DrawHelpText();

  // The current param, when the level has that many (scripted actions,
  // profiles); eFailed and no change otherwise.
  Result SetCurrentParam(u32 param);
  u32 GetParamCount() const { return m_ParamCount; }
  u32 GetCurrentParam() const { return m_CurrentParam; }
  LevelParam* CurrentParam() { return GetParam(m_CurrentParam); }
  i32 GetMode() const { return m_Mode; }
  u8 IsFinished() const { return m_bFinished; }
  u8 IsHeld() const { return m_bHeld; }
  const std::vector<LevelArrow>& GetArrows() const { return m_Arrows; }
  const std::vector<StarRecord>& GetStars() const { return m_Stars; }
  u16 GetCurrentStar() const { return m_CurrentStar; }
  u32 GetTextCount() const { return static_cast<u32>(m_TextQueue.size()); }

 protected:
  CGameHost& Host() const;
  GameData* Data() const;
  // The common part of every param record, then the derived class's own
  // part of each (ReadRaw of the classes calls the base first).
  Result ReadCommonParams(CDataStream* stream, u32 paramCount);
  // The actions and arrow sounds of every param deleted, the table freed.
  void FreeParamRecords();
  void RestartAmbientClocks();
  // The screen position of a star: the scene's translation plus the camera zoom times its position.
  void StarScreenPosition(const StarRecord& star, f32* x, f32* y) const;
  void RunEntryActions(LevelParam* param);
  void RunLeaveActions(LevelParam* param);
  // The next (step 1) or previous (step -1) help page that is not skipped.
  bool FindHelpPage(i32 step, i32* page);
  Result MoveHelpPage(i32 step);

  u32 m_ParamCount = 0;          // records of the class's table
  u32 m_CurrentParam = 0;        // param being played
  i32 m_Mode = eModeStart;       // LevelMode
  std::vector<LevelArrow> m_Arrows;
  i32 m_EntryText = -1;          // entry text last chosen by GetEntryText
  std::vector<i32> m_TextQueue;  // texts waiting to be shown by the world
  u8 m_bFinished = 0;            // the param is over: no completion flow, no leave actions
  u8 m_bHeld = 0;                // the time-attack countdown ran out
  AmbientClock m_Ambient[2] = {};
  std::vector<StarRecord> m_Stars;
  u16 m_CurrentStar = kNoStar;   // star shown now
  f32 m_StarSpin = 0.0f;         // rotation of the shown star, radians
  u16 m_StarCount = 0;           // [STARS] STARS_COUNT_PER_LEVEL
};

// True for the values LevelMode names.
bool IsLevelMode(i32 mode);

// The param table of a level class whose records are of type Param (a
// struct that starts with LevelParam): zeroed records, freed with the level.
template <typename Param>
class CLevelWithParams : public CLevelBase {
 public:
  using CLevelBase::CLevelBase;
  ~CLevelWithParams() override { FreeParamRecords(); }

  Result AllocParams(u32 count) override {
    std::vector<Param>().swap(m_Params);  // records may own what cannot be copied
    return VectorResize(m_Params, count);
  }
  LevelParam* GetParam(u32 i) override { return i < m_Params.size() ? &m_Params[i] : nullptr; }
  Param* GetRecord(u32 i) { return i < m_Params.size() ? &m_Params[i] : nullptr; }

 protected:
  std::vector<Param> m_Params;
};
