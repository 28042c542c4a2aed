// GameData: the game's settings-and-progress block, one per world. The game
// world allocates it zero-filled, sets the few start values of
// InitGameData and publishes it through SharedInfos::m_pGameData; every
// game object reads and writes its fields there. Fields follow the order of
// the block: developer flags, construction totals, text styles, camera
// matrices, zoom and reference sizes, help pages, click abuse, charges and
// fades, quiz texts, profiles, game mode, web, social and logo settings.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"
#include "engine/frame/ManagedWorld.h"

class CParam;
class CVellFont;

// What game is running (m_GameMode).
enum GameMode : i32 {
  eGameNormal = 0,  // the story
  eGameTimed = 1,   // time attack
  eGameBonus = 2,   // a mini-game from the bonus page; never saved
  eGameNone = 3,    // no game running
};

inline constexpr u32 kGameModes = 3;        // modes that own profile records
inline constexpr u32 kSavedGameModes = 2;   // modes that own profile files (normal, timed)
inline constexpr u32 kProfileSlots = 3;
inline constexpr u8 kNoProfileSlot = 3;     // m_ProfileSlot when no slot is chosen
inline constexpr u32 kTutorialTexts = 50;   // help-page text ids of "%s_menu_tuto.raw"
inline constexpr u32 kTutorialFlags = 8;    // help-already-shown flags of a profile record
inline constexpr i32 kFirstHelpPage = 47;   // m_HelpPage set by the world's constructor
inline constexpr u32 kProfileNameUnits = 32;
inline constexpr u32 kWebLoginUnits = 12;     // stored units of the login and of the password
inline constexpr u32 kWebEmailUnits = 32;
inline constexpr u32 kUrlUnits = 260;
inline constexpr u32 kLongTextUnits = 4096;   // quiz texts, pending address
inline constexpr u32 kLogoNames = 4;
inline constexpr u32 kLogoNameUnits = 32;
inline constexpr u32 kSearchModes = 4;        // extra, hidden, collection, bonus

// A play time in ticks of 1/30 s carried into minutes and hours.
struct PlayTime {
  f32 m_Ticks;   // below 1800 after carrying
  u8 m_Minutes;  // 0 to 60: the carry happens on the 61st minute
  u8 m_Hours;
};

// How far one slot got in one game mode (m_Profiles[mode][slot]).
struct ProfileEntry {
  u8 m_bUsed;          // the slot holds a game of this mode
  u8 m_bFinished;      // the game was completed
  u8 m_bScoreSent;     // the score went to the web scoring
  u8 m_StampHour, m_StampMinute, m_StampSecond;  // local time of the completion stamp
  u16 m_StampYear;     // four digits
  u8 m_StampMonth;     // 1 to 12
  u8 m_StampDay;       // day of the month
  u8 m_bStampValid;    // the stamp has been set
  PlayTime m_CurrentTime;  // play time of the current game
  PlayTime m_BestTime;     // lowest completion time
  PlayTime* m_pLevelTimes; // one per level of the construction; owned (AllocLevelTimes)
  u8 m_TutorialSeen[kTutorialFlags];  // help pages shown, by tutorial index
};

struct GameData {
  u8 m_bDeveloperMode;        // prefetch.params or the developer access word
  u8 m_bDeveloperProfile;     // set by the access word: no score is submitted
  u8 m_bDeveloperLevelList;   // developer overlay lists every level (F3)
  u8 m_bCollisionDisplay;     // renderers also draw the collision meshes (F2)
  u8 m_bDeveloperOverlay;     // the developer line or level list in play (F6)
  u8 m_bWebScoring;           // web scoring allowed (prefetch.params, 1 by default)
  u8 m_bExternalLinks;        // external links allowed (prefetch.params, 1 by default)
  u8 m_bMoreGames;            // [MORE_GAMES] ENABLE_MORE_GAMES of the more-games file
  char16_t m_DataPrefix[kMaxPath];  // "_raw.full.Win32/": prefix of every construction file
  CParam* m_pMoreGamesParam;  // the more-games parameter file, or null
  u32 m_ElementItemTotal;     // items of every element of the construction
  u32 m_LevelParamTotal;      // params of every level
  i32 m_BuildNumber;          // first field of the construction file
  CVellFont* m_pMainFont;     // the world's main font after LoadFont
  f32 m_TimerTextSize[2];     // [MAIN_FONT] TIMER_FONT_SIZE_WIDTH / _HEIGHT
  f32 m_ToolbarTextSize[2];   // TOOLBAR_FONT_SIZE_WIDTH / _HEIGHT
  TextStyle m_MoreGamesTextStyle;  // MOREGAMES_FONT_SIZE_*, 0xFFFF9600 (also the quiz's answer colour)
  TextStyle m_LegalsTextStyle;     // LEGALS_FONT_SIZE_*, 0xFFFFFFFF
  ColorARGB m_LinkColor;      // 0xFFFF9600
  u16 m_PopupTextStyle;       // 12: text style of every popup's text container
  CMatrix m_matScene;         // the scene matrix of the current camera
  CMatrix m_matTimer;         // the scene at its filling zoom beside the menubar
  CMatrix m_matMenu;          // identity scaled by the menu scale
  CMatrix m_matOverlay;       // the filling-zoom matrix with the menubar offset
  CVector3 m_Parallax;        // tilt and drag parallax, cleared when another level is entered
  f32 m_MaxZoom;              // [CAMERA] MAX_ZOOM_REF_RATIO, at least 1.0
  f32 m_BackgroundObjectSize[2];  // [CAMERA] BACKGROUND_OBJECT_WIDTH / _HEIGHT
  f32 m_ReferenceSize[2];     // [CAMERA] BACKGROUND_TEXTURE_WIDTH / _HEIGHT: design size of a scene picture
  i32 m_HelpPage;             // current help page
  u8 m_ConstructFlags[2];     // the two flags that end the construction file
  i32 m_TutorialTexts[kTutorialTexts];  // text ids of the help pages
  f32 m_AbuseSecondsShowed;   // [ABUSE] ABUSE_SECONDS_SHOWED, whole seconds
  f32 m_AbuseWindowSeconds;   // [ABUSE] IS_ABUSING_UNDER_SECONDS, whole seconds
  u8 m_AbuseOverClick;        // [ABUSE] ABUSE_OVER_CLICK, at least 2
  f32 m_SolveChargeTicks;     // SOLVE_CHARGE_MINUTES x 1800
  f32 m_SolveCharge;          // running solve countdown
  f32 m_SkipChargeTicks;      // SKIP_CHARGE_MINUTES x 1800
  f32 m_SkipCharge;           // running skip countdown
  u8 m_ButtonParticuleIndex;  // ON_BUTTON_PARTICULE_INDEX - 1 (0..3)
  f32 m_ObjectsFadeOutSpeed;  // [TOOLBAR] OBJECTS_FADE_OUT_SPEED
  f32 m_StarsFadeInSpeed;     // [STARS] STARS_FADE_IN_SPEED
  i32 m_SecondsPerStar;       // [STARS] ADD_SECONDS_PER_STAR_IN_TIMED_MODE
  u16 m_QuizQuestionBorder;   // [QUIZZ] QUIZZ_QUESTION_TEXT_BORDER
  u16 m_QuizAnswersBorder;    // [QUIZZ] QUIZZ_ANSWERS_TEXT_BORDER
  char16_t m_QuizQuestionText[kLongTextUnits];     // the quiz question, word-wrapped
  char16_t m_QuizAnswerTexts[4][kLongTextUnits];   // the four answers, by answer index
  ProfileEntry m_Profiles[kGameModes][kProfileSlots];       // by game mode, then slot
  char16_t m_ProfileNames[kProfileSlots][kProfileNameUnits];  // terminated within 32 units
  u8 m_ProfileSlot;           // current slot 0..2, 3 = none
  GameMode m_GameMode;
  u8 m_bLegals;               // [LEGALS] ENABLE_LEGALS
  u8 m_bTimeAttack;           // [TIME_ATTACK] ENABLE_TIME_ATTACK
  i32 m_SecondsPerObject[kSearchModes];  // [TIME_ATTACK] SECONDS_PER_EXTRA_/HIDDEN_/COLLECTION_/BONUS_OBJECT
  char16_t m_MainWebSiteUrl[kUrlUnits];       // [WEB_SCORING] MAIN_WEB_SITE_URL
  char16_t m_WebScoringServerUrl[kUrlUnits];  // [WEB_SCORING] WEB_SCORING_SERVER_URL
  u8 m_bFacebook;                             // [FACEBOOK] ENABLE_FACEBOOK
  char16_t m_FacebookUrl[kUrlUnits];
  u8 m_bTwitter;                              // [TWITTER] ENABLE_TWITTER
  char16_t m_TwitterUrl[kUrlUnits];
  u8 m_bWebRegistered;                        // the web-scoring account is registered
  char16_t m_WebLogin[kWebLoginUnits + 1];    // 12 units as stored and a terminator
  char16_t m_WebPassword[kWebLoginUnits + 1]; // kept in the password file, never in options.sav
  char16_t m_WebEmail[kWebEmailUnits + 1];
  i32 m_NormalModeVersion;    // [WEB_SCORING] NORMAL_MODE_VERSION, sent with scores
  i32 m_TimedModeVersion;     // [WEB_SCORING] TIMED_MODE_VERSION
  char16_t m_PendingUrl[kLongTextUnits];      // address waiting for the player's confirmation
  char16_t m_LogoNames[kLogoNames][kLogoNameUnits];  // [LOGOS_INTRO] LOGO_TEXTURE_00n_<platform>
};

// Allocates the block zero-filled and sets the start values of
// InitGameData; null when memory is short.
GameData* NewGameData();
// Frees the level-time tables of the nine records, then the block.
void DeleteGameData(GameData* data);
// The start values the world's constructor gives the zero-filled block:
// profile slot 0, tutorial texts 0, help page 47, both construction flags
// 1, maximum zoom 1.0.
void InitGameData(GameData* data);

// The record of a mode and slot; null for a mode or slot without records
// (a slot of 3 means "no slot", and no game runs in mode 3).
ProfileEntry* ProfileEntryOf(GameData* data, i32 mode, i32 slot);
const ProfileEntry* ProfileEntryOf(const GameData* data, i32 mode, i32 slot);
// The record of the current mode and slot, or null.
ProfileEntry* CurrentProfileEntry(GameData* data);
