// CProfileHost: what a profile reads and writes of the game world beside
// the record: the construction's counts, the world state (level, requests,
// click abuse, camera, objective, the two popups' strings), the popups,
// and the objects whose blocks follow (hint, toolbar, timer, tooltips,
// levels). The game world implements it and hands it to its CProfiles.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CDataStream;
class CClickableElement;
class CLevelBase;

// The world state of a profile file (41 bytes).
struct ProfileWorldState {
  i32 m_CurrentLevel;     // -1 none
  i32 m_RequestedLevel;   // -1 none
  i32 m_RequestedParam;   // -1 none
  f32 m_AbuseClock;
  u8 m_AbuseCount;
  f32 m_Zoom;
  f32 m_CameraPos[2];
  i32 m_ObjectiveMessage;  // -1 none
  i32 m_LevelPopupText;    // string shown by the level-entry popup, -1 none
  i32 m_InGamePopupText;   // string shown by the in-game popup, -1 none
};
inline constexpr u32 kProfileWorldStateBytes = 41;

class CProfileHost {
 public:
  virtual ~CProfileHost() = default;

  virtual u32 GetLevelCount() = 0;
  virtual CLevelBase* GetLevel(u32 index) = 0;
  virtual i32 GetCurrentLevel() = 0;  // -1 none
  virtual u32 GetTooltipCount() = 0;
  virtual CClickableElement* GetTooltip(u32 index) = 0;
  virtual CClickableElement* GetTimerElement() = 0;

  virtual void GetWorldState(ProfileWorldState* state) = 0;
  // Every field but the two popup strings, which go through the popups.
  virtual void SetWorldState(const ProfileWorldState& state) = 0;
  // The four popups emptied and no objective message (-1).
  virtual void ClearMessages() = 0;
  // The string of the strings manager ("MISSING STRING !!!" beyond its
  // table) into the level-entry or the in-game popup.
  virtual void SetLevelPopupString(i32 index) = 0;
  virtual void SetInGamePopupString(i32 index) = 0;

  // The hint's and the toolbar's saved blocks.
  virtual Result SaveHintState(CDataStream* stream) = 0;
  virtual Result LoadHintState(CDataStream* stream, u32 version) = 0;
  virtual Result SaveToolbarState(CDataStream* stream) = 0;
  virtual Result LoadToolbarState(CDataStream* stream, u32 version) = 0;
};
