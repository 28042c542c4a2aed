// The records every level kind shares: the level and search modes, the
// text record, the ambient sounds, the stars, the fixed table of object
// kinds and the common part of a level's per-param record. The scene and
// each mini-game derive their own param record from LevelParam.
#pragma once

#include "engine/core/Types.h"

class CAction;

// Element kinds of the levels of a construction.
enum : u32 {
  eLevelScene = 0x4001,
  eLevelJigsaw = 0x4002,
  eLevelShoot = 0x4003,
  eLevelSliding = 0x4004,
  eLevelMatch3 = 0x4005,
};

// A level's mode; the value is the object kind searched in that mode.
enum LevelMode : i32 {
  eModeExtra = 0,
  eModeHidden = 1,
  eModeCollection = 2,
  eModeBonus = 3,       // the four search modes of the scene
  eModeArrows = 6,      // navigation by the arrow objects; a mini-game: finished
  eModeQuizz = 7,
  eModeStart = 14,      // start (or restart) the current param
};

inline constexpr u32 kObjectKindArrow = 6;
inline constexpr u32 kObjectKindGhost = 8;

// A text of the level: shown once unless repeat is set.
struct TextRef {
  i32 m_Id;      // string id, -1 none
  u8 m_bRepeat;
  i32 m_Spare;   // read and saved with the rest
  u8 m_bShown;
};
inline constexpr u32 kTextRefBytes = 10;

struct AmbientSound {
  f32 m_MinDelay, m_MaxDelay;  // ticks of 1/30 s
  i16 m_Sound;                 // sound-list index, -1 none
  u8 m_bLoop;
  u8 m_bPlayed;                // run time
};

// Star flags (StarRecord::m_Flags).
enum : u32 {
  eStarVisible = 0x1,
  eStarActive = 0x2,
  eStarTaken = 0x4,
  eStarFadingIn = 0x8,
  eStarFadingOut = 0x10,
};

// A collectable star of a level (20 bytes in profiles).
struct StarRecord {
  f32 m_Position[3];  // scene units
  u32 m_Flags;        // eStar* bits
  f32 m_Alpha;        // 0 to 1
};
inline constexpr u16 kNoStar = 0xFFFF;

struct ObjectKindRecord {
  char m_Code[4];       // two letters: "XO", "HO" ...
  i32 m_Kind;
  char m_ListName[32];  // kept in the table, read by nothing
  char m_OnName[32];
};
inline constexpr u32 kObjectKindCount = 14;
extern const ObjectKindRecord ObjectKindTable[kObjectKindCount];

// The entry actions of a param, in file order.
enum : u32 {
  eEntryShowItems, eEntryHideItems, eEntryDisableItems, eEntryEnableItems, eEntryDisableTooltips,
  eEntryEnableTooltips, kEntryActions
};
// The leave actions of a param, in file order.
enum : u32 {
  eLeaveDisableTooltips, eLeaveEnableTooltips, eLeaveSetParam, eLeaveShowItems, eLeaveHideItems,
  eLeaveDisableItems, eLeaveEnableItems, kLeaveActions
};

// The common part of every param record, in file order.
struct LevelParam {
  u8 m_bClickPenaltyOff;   // wrong clicks are not counted
  i32 m_ZoomMode;          // 0 free, 1 fixed at the filling zoom, 2 fixed at the maximum
  u8 m_bCameraFixed;       // no panning by drag
  u8 m_bCameraReversed;    // dragging moves the camera the other way, no elastic edge
  u8 m_bMenubarHidden;     // also pauses the hint recharge and disables the hint
  u8 m_bToolbarHidden;
  f32 m_ExtraZoom;         // time attack: LEVEL_%d_PARAM_%d_EXTRA_ZOOM
  f32 m_ToolbarSpeed;      // GetParamScalar
  u8 m_bCameraAtBottom;
  i16 m_EntrySound;        // sound-list index, -1 none
  TextRef m_EntryText;     // text of the level-loading popup
  char m_LoadingPicture[260];  // terminated within its 260 bytes
  TextRef m_StartText;
  TextRef m_ObjectiveMessage;  // not in the level file
  CAction* m_pEntryActions[kEntryActions];  // owned
  TextRef m_TimeOutText;
  i16 m_TimeOutSound;
  TextRef m_LeaveText;
  TextRef m_LeaveMessage;      // not in the level file
  CAction* m_pLeaveActions[kLeaveActions];  // owned
  AmbientSound m_Ambient[2];
  i16* m_pArrowSounds;     // one per arrow of the level, or null without arrows; owned
  u8 m_bGhostsInArrows;    // ghosts can be clicked in mode 6
};
