// What the menu dialog, the web scoring and the more-games and more-bonus
// pages read of and ask from the game world that owns them: the world's
// text routine, the settings and progress of the game data (flags, texts,
// the current slot and mode, profile names and records, level times), the
// objects beside them, and the actions the menus start (leaving or resuming
// play, help, web pages, language, profile erasing, volumes, full screen,
// profile saving, bonus levels). The game world implements it; the menus
// never own it. Records and times travel by value, so the menus never see
// how the world stores them.
#pragma once

#include "engine/3d/TextContainer.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CParam;
class CPopupTextHost;
class CMenuDialog;
class CWebScoring;

// A play time in ticks of 1/30 s carried into minutes and hours.
struct MenuPlayTime {
  f32 m_Ticks;   // FLT_MAX with 255 minutes and hours: never played
  u8 m_Minutes;
  u8 m_Hours;
};

// How far one slot got in one game mode, as the menus show and change it.
struct MenuRecord {
  u8 m_bUsed;        // the slot holds a game of this mode
  u8 m_bFinished;
  u8 m_bScoreSent;   // the score went to the web scoring
  u8 m_bStampValid;  // the completion stamp has been set
  u16 m_StampYear;
  u8 m_StampMonth, m_StampDay, m_StampHour, m_StampMinute, m_StampSecond;
  MenuPlayTime m_CurrentTime;  // of the game in progress
  MenuPlayTime m_BestTime;     // lowest completion time
};

// The yes-or-no settings of the game data.
enum EMenuFlag : u32 {
  eMenuDeveloperMode = 0,
  eMenuDeveloperProfile,   // no score is submitted at the end of a game
  eMenuDeveloperOverlay,
  eMenuWebScoring,         // web scoring allowed
  eMenuExternalLinks,      // external links allowed
  eMenuMoreGames,          // the main menu offers the more-games page
  eMenuTimeAttack,         // the time-attack mode exists
  eMenuLegals,             // the options offer the legal texts
  eMenuFacebook,
  eMenuTwitter,
  eMenuWebRegistered,      // the web-scoring account is registered
  eMenuFlagCount,
};

// The texts of the game data.
enum EMenuText : u32 {
  eMenuLogin = 0,          // 12 characters
  eMenuPassword,           // 12 characters
  eMenuEmail,              // 32 characters
  eMenuMainWebSiteUrl,
  eMenuServerUrl,          // the web-scoring server, 259 characters
  eMenuFacebookUrl,
  eMenuTwitterUrl,
  eMenuDataPrefix,         // the prefix of every construction file name
  eMenuTextCount,
};

inline constexpr u32 kMenuLoginUnits = 12;
inline constexpr u32 kMenuEmailUnits = 32;
inline constexpr u32 kMenuProfileNameUnits = 32;  // with the terminator
inline constexpr i32 kMenuModes = 3;              // modes with records: story, time attack, bonus
inline constexpr i32 kMenuSlots = 3;
inline constexpr i32 kMenuNoMode = 3;             // the game mode while no game runs

class CMenuHost {
 public:
  virtual ~CMenuHost() = default;

  // The world's text routine, given to every text container of the menus.
  virtual TextDrawFunction GetTextDrawFunction() = 0;
  virtual void* GetTextUserData() = 0;

  // --- The game data ---
  virtual bool GetFlag(EMenuFlag flag) = 0;
  virtual void SetFlag(EMenuFlag flag, bool value) = 0;
  // Never null; a value is cut to its field and always terminated.
  virtual const char16_t* GetText(EMenuText text) = 0;
  virtual void SetText(EMenuText text, const char16_t* value) = 0;
  virtual i32 GetProfileSlot() = 0;       // 0 to 2
  virtual void SetProfileSlot(i32 slot) = 0;
  virtual i32 GetGameMode() = 0;          // 0 story, 1 time attack, 2 bonus, 3 none
  virtual const char16_t* GetProfileName(i32 slot) = 0;  // never null; empty when none
  virtual void SetProfileName(i32 slot, const char16_t* name) = 0;
  // False (out untouched) for a mode or slot without a record.
  virtual bool GetRecord(i32 mode, i32 slot, MenuRecord* out) = 0;
  virtual void PutRecord(i32 mode, i32 slot, const MenuRecord& record) = 0;
  virtual u32 GetLevelCount() = 0;        // levels of the construction
  virtual bool GetLevelTime(i32 mode, i32 slot, u32 level, MenuPlayTime* out) = 0;
  virtual u32 GetLevelKind(u32 level) = 0;  // 0x4000 to 0x4005; 0 past the count
  virtual i32 GetModeVersion(i32 mode) = 0;  // sent with the scores of a mode
  virtual i32 GetBuildNumber() = 0;       // of the construction file
  virtual const CParam* GetMoreGamesParam() = 0;  // null when the file is missing
  // The text size of the more-games page's descriptions.
  virtual void GetMoreGamesTextSize(f32* width, f32* height) = 0;

  // --- The objects beside the menus ---
  virtual CMenuDialog* GetMenuDialog() = 0;
  virtual CWebScoring* GetWebScoring() = 0;  // null when it was not created
  virtual CPopupTextHost* GetPopupTextHost() = 0;
  virtual void RenderBackgroundDarken(u32 alpha) = 0;

  // --- Actions ---
  virtual void QuitToMenu() = 0;
  virtual void ResumePlay() = 0;
  virtual void OpenHelp(i32 tutorial) = 0;
  // An address to confirm and open (the menus hand on http and https
  // addresses only); an empty text forgets the kept one. The menus never
  // pass null, which the world keeps for "open the kept address".
  virtual void RequestOpenUrl(const char16_t* url) = 0;
  virtual void OpenUrlAndQuit() = 0;
  virtual void RequestLanguage(i32 language) = 0;
  virtual void EraseProfileSlot(i32 mode, i32 slot, bool clearName) = 0;
  virtual void SetMusicVolume(f32 volume, bool stopWhenSilent) = 0;
  virtual void SetSoundVolume(f32 volume) = 0;
  // To the other display mode; a failure is the caller's to handle.
  virtual Result SwitchFullscreen() = 0;
  virtual Result SaveProfileSlot(i32 slot, i32 mode) = 0;
  virtual Result PlayBonusLevel(i32 level) = 0;
};
