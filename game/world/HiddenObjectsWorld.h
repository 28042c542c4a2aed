// CHiddenObjectsWorld: the game, the one world the program creates. Over
// the managed world it owns the game's settings-and-progress block
// (GameData), every interface component, the levels, tooltips, timer and
// labels of the construction, the four popup texts and the player's
// profiles; its numbered start-up sequence (Load) reads the construction
// and creates all of them, LoadOptions runs before the window opens and
// Unload saves the options and the game in progress at the end. It is the
// host every object it owns talks to (element, game, profile, popup,
// toolbar, layered-menu and interface hosts), each answered once where the
// hosts ask the same. The level classes come from a table the program
// fills (LevelKinds), so the world never names a level class.
#pragma once

#include <vector>

#include "engine/core/DataStream.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/LayeredMenu.h"
#include "game/interface/PopupTextHost.h"
#include "game/interface/ToolbarHost.h"
#include "game/interface/UiHostB.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/LevelKinds.h"
#include "game/world/Options.h"
#include "game/world/ProfileHost.h"
#include "game/world/Profiles.h"

class CBackground;
class CBorders;
class CBubbleText;
class CClickableElement;
class CFlashlight;
class CGameLabels;
class CGameTimer;
class CHint;
class CInertiaPosition;
class CLevelBase;
class CMenuDialog;
class CParticules;
class CPopupText;
class CScreenLayeredMenu;
class CStars;
class CToolbar;
class CTouchScreen;
class CWebScoring;

// The screens the world starts on: one of the intro logos, or the way to
// the menus.
enum ScreenState : i32 {
  eScreenLogo1 = 1,
  eScreenLogo2 = 2,
  eScreenLogo3 = 3,
  eScreenLogo4 = 4,
  eScreenToMenu = 5,
};

// Construction element kinds of the tooltips.
inline constexpr u32 kTooltipObjectList = 0x2001;
inline constexpr u32 kTooltipZone = 0x2002;

class CHiddenObjectsWorld : public CManagedWorld,
                            public CNeutralGameHost,
                            public CProfileHost,
                            public CPopupTextHost,
                            public CToolbarHost,
                            public CLayeredMenuHost,
                            public CUiHostB {
 public:
  // dataFolder: the folder of the game's data, with its separator
  // (beside the program: "Data_full_Win32\\"); kept, not copied.
  explicit CHiddenObjectsWorld(const char16_t* dataFolder);
  ~CHiddenObjectsWorld() override;

  // CManagedWorld
  Result Load(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable, u8 vsync,
              u32 orientation, const char16_t* dataPath, u16 virtualWidth, u16 virtualHeight) override;
  Result Unload() override;
  Result Move() override;
  void Render() override;
  Result OnStartup(i32) override { return eOK; }
  Result LoadOptions(const char16_t* appName) override;
  Result SaveOptions() override;
  void SetOrientation(u32) override {}
  void OnTilt(f32, f32, f32) override {}
  void OnTouchBegin(f32, f32, i32) override {}
  void OnTouchMove(f32, f32, i32) override {}
  void OnTouchCancel() override {}
  void OnTouchEnd(f32, f32, i32) override {}
  void OnPinch() override {}
  void OnZoom(f32) override {}

  // Reads the construction and creates the levels, tooltips, labels and
  // timer; called by Load only.
  Result OnPrepareGame();

  // The table of level classes; the program fills it before Load.
  CLevelKindTable& LevelKinds() { return m_LevelKinds; }
  CProfiles& Profiles() { return m_Profiles; }
  GameData* Data() const { return m_pData; }
  const OptionValues& Options() const { return m_Options; }
  // Whether the last Load ran to its end.
  bool IsLoaded() const { return m_bLoaded; }

  // Element host: the shared answers of every host that derives from it.
  C3DEngine* GetEngine() override { return m_p3DEngine; }
  void GetReferenceSize(f32* width, f32* height) override;
  void AddElementItems(u32 count) override;
  void GetParallax(f32* x, f32* y) override;
  const CMatrix* GetSceneMatrix() override;
  const CMatrix* GetOverlayMatrix() override;
  const char16_t* GetLanguageCode() override;
  // The host given to the elements the world makes.
  CElementHost* ElementHost() { return static_cast<CUiHostB*>(this); }

  // Game host and profile host.
  u32 GetLevelCount() override { return static_cast<u32>(m_Levels.size()); }
  CLevelBase* GetLevel(u32 index) override { return index < m_Levels.size() ? m_Levels[index] : nullptr; }
  i32 GetCurrentLevel() override { return m_CurrentLevel; }
  u32 GetTooltipCount() override { return static_cast<u32>(m_Tooltips.size()); }
  CClickableElement* GetTooltip(u32 index) override { return index < m_Tooltips.size() ? m_Tooltips[index] : nullptr; }
  CGameTimer* GetGameTimer() override { return m_pGameTimer; }
  void SetMessage(const TextRef& text) override;
  void RequestLevel(i32 level) override;
  u32 GetHintCount() override;
  bool IsHintCountFull() override;
  void AddHints(u32 count) override;
  void SetHintEnabled(bool enabled) override;
  void ClearParticles() override;
  bool HasAudio() override;
  f32 GetSoundsVolume() override;
  u32 GetSoundCount() override;
  void AddSound(u32 sound, bool loop) override;
  bool IsSoundPlaying(u32 sound) override;
  void PlaySound(u32 sound) override;
  void HoldSound(u32 sound) override;
  f32 GetMenubarWidth() override;
  f32 GetToolbarHeight() override;
  void GetStarMetrics(f32* margin, f32* radius) override;
  void PlayStarSound() override;
  void RemapText(char16_t* text) override;
  CClickableElement* GetTimerElement() override;
  void GetWorldState(ProfileWorldState* state) override;
  void SetWorldState(const ProfileWorldState& state) override;
  void ClearMessages() override;
  void SetLevelPopupString(i32 index) override;
  void SetInGamePopupString(i32 index) override;
  Result SaveHintState(CDataStream* stream) override;
  Result LoadHintState(CDataStream* stream, u32 version) override;
  Result SaveToolbarState(CDataStream* stream) override;
  Result LoadToolbarState(CDataStream* stream, u32 version) override;

  // Popup host.
  CVellFont* GetMainFont() override { return m_pFont; }
  i32 GetFontType() override { return m_FontType; }
  u16 GetPopupTextBorder() override { return m_PopupTextBorder; }
  u16 GetPopupTextStyle() override;
  TextDrawFunction GetTextDrawFunction() override { return DrawTextCallback; }
  void* GetTextUserData() override { return this; }
  bool AreLabelsLoaded() override;
  u32 GetLabelCount() override;
  bool GetLabel(u32 index, PopupLabel* out) override;
  void RenderLabel(i32 index, f32 progress) override;
  void GetNavigationButtons(f32* nextX, f32* previousX, f32* buttonWidth) override;
  void PlayClickSound() override;
  void LayoutBubble(f32 textWidth, f32 textHeight, bool arrowLeft) override;
  void SetBubblePosition(f32 x, f32 y) override;
  void RenderBubble(u32 alpha) override;
  bool HasBackgroundPicture() override;
  void RenderBackgroundPicture() override;
  void RenderBackgroundDarken(u32 alpha) override;

  // Toolbar host.
  u32 GetTextureSource() override { return m_AppFlags & 0xF; }
  void GetToolbarTextSize(f32* width, f32* height) override;
  bool IsDeveloperMode() override { return m_pData && m_pData->m_bDeveloperMode; }
  bool HasObjectiveMessage() override { return m_ObjectiveMessage != -1; }
  bool IsZoomFixed() override;
  void ShowObjective() override {}
  void Skip() override {}
  void RequestZoomToggle() override {}
  void OpenPauseMenu() override {}
  void DrawObjectPicture(u16, u16, const CMatrix*) override {}

  // Layered-menu host.
  const char16_t* GetDataPrefix() override { return m_pData ? m_pData->m_DataPrefix : u""; }

  // Interface host of the hints, stars and effects.
  f32 GetToolbarBandHeight() override { return GetToolbarHeight(); }
  void OnHintCharged() override;
  void DrawText(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                const char16_t* text) override;

  // The components, for the screens and the tests.
  CHint* GetHint() const { return m_pHint; }
  CToolbar* GetToolbar() const { return m_pToolbar; }
  CBackground* GetBackground() const { return m_pBackground; }
  CParticules* GetParticules() const { return m_pParticules; }
  CScreenLayeredMenu* GetIntroMenu() const { return m_pIntroMenu; }
  CGameLabels* GetGameLabels() const { return m_pGameLabels; }
  i32 GetScreenState() const { return m_ScreenState; }
  f32 GetAbuseClock() const { return m_AbuseClock; }

 private:
  // The text routines handed to the text containers and to the particles.
  static void DrawTextCallback(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                               const char16_t* text, void* world);
  static i32 DrawParticuleText(const CVector3* position, ColorARGB color, const f32* size, u16 fontFlags,
                               const char16_t* text, void* world);

  // The steps of Load, in order; each writes its log line first and, when
  // it fails, its failure line.
  Result LoadDisplay(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable, u8 vsync,
                     u32 orientation, const char16_t* dataPath);
  Result LoadExternalFiles();
  void ReadTextSizes();
  Result LoadServices();
  Result LoadStrings();
  Result LoadBrightness();
  Result ReadGameSettings();
  void OpenMoreGamesParam();
  Result LoadInterface();
  Result LoadEffects();
  Result LoadLayeredMenus();
  Result LoadPopups();
  void ReadTimeAttackSettings();
  Result FinishLoad();

  // The parts of OnPrepareGame.
  Result CreateLevels(const std::vector<u32>& kinds);
  Result CreateTooltips(const std::vector<u32>& kinds);
  Result CreateLabelsAndTimer();
  Result ReadTutorialTexts();
  // The extra seconds of every mode a scene's param reaches and its extra zoom.
  void ApplyTimeAttack(u32 level);

  // The construction file name into out ("%s" + name pattern with its
  // number); false when it does not fit.
  bool FormatDataName(const char16_t* pattern, i32 number, char16_t* out) const;
  // A construction file past its header, or null: a missing file stores
  // "Missing file: %s"; a refused header keeps the opener's text. The
  // "is missing" line names the operation (logName).
  CDataStream* OpenConstructionFile(const char16_t* name, const char16_t* logName);
  // Opens a construction file and hands it to read; the stream is closed on every path.
  // eMissingFile when it is not there or refused.
  template <typename Reader>
  Result ReadConstructionFile(const char16_t* name, const char16_t* logName, Reader read) {
    CDataStream* stream = OpenConstructionFile(name, logName);
    if (!stream) return eMissingFile;
    const Result r = read(stream);
    stream->Close();
    delete stream;
    return r;
  }

  void LogStep(const char16_t* word, u32 number) const;
  Result StepFailed(const char16_t* what) const;

  // The menu dialog and the web scoring: each does nothing and succeeds
  // until those components are part of the build (WorldMenus.cpp).
  Result CreateMenuDialog();
  Result LoadMenuDialog();
  void OpenMenuDialog(i32 dialog);
  void DeleteMenuDialog();
  Result CreateWebScoring();
  void DeleteWebScoring();

  // The first start screen after the start-up, and its frames.
  void StepStartScreen();
  void RenderStartScreen();
  bool HasLogo(i32 state) const;

  // Unload and the destructor: components, construction, popups.
  void ReleaseComponents();
  void ReleaseConstruction();
  Result ReleasePopups();

  // The current level, or null.
  CLevelBase* CurrentLevel() const;
  // The popup of the profile world state by its index (level entry, in game).
  void SetPopupString(CPopupText* popup, i32 index);

  const char16_t* m_pDataFolder;      // the data folder LoadOptions and the external archive use
  GameData* m_pData;                  // owned; also SharedInfos::m_pGameData
  CProfiles m_Profiles;
  CLevelKindTable m_LevelKinds;
  OptionValues m_Options;             // language, volumes and brightness read by LoadOptions
  bool m_bUserStorage = false;        // LoadOptions ran: SaveOptions has the player's folder
  bool m_bLoaded = false;             // the last Load ran to its end

  i32 m_ScreenState = eScreenToMenu;  // the start screen; the intro logos come first when there are any
  bool m_bMenuGrown = false;          // the intro menu finished growing in

  // Camera and input values a profile keeps.
  f32 m_Zoom = -1.0f;
  f32 m_TargetZoom = -1.0f;
  f32 m_CameraPos[2] = {0, 0};
  f32 m_AutoCenterSpeed = 0.0f;       // [CAMERA] AUTO_CENTER_SPEED
  f32 m_AbuseClock = 0.0f;            // ticks of the click-abuse window
  u8 m_AbuseCount = 1;

  CInertiaPosition* m_pInertiaPosition = nullptr;  // the scene camera's drag inertia
  CInertiaPosition* m_pCreditsInertia = nullptr;   // the credits and legal pages'
  CWebScoring* m_pWebScoring = nullptr;
  CHint* m_pHint = nullptr;
  CStars* m_pStars = nullptr;
  CToolbar* m_pToolbar = nullptr;
  CBorders* m_pBorders = nullptr;
  CBackground* m_pBackground = nullptr;
  CParticules* m_pParticules = nullptr;
  CFlashlight* m_pFlashlight = nullptr;
  CBubbleText* m_pBubbleText = nullptr;
  CTouchScreen* m_pTouchScreen = nullptr;
  CScreenLayeredMenu* m_pIntroMenu = nullptr;
  CScreenLayeredMenu* m_pOutroMenu = nullptr;
  CMenuDialog* m_pMenuDialog = nullptr;

  std::vector<CLevelBase*> m_Levels;          // owned, in construction order
  i32 m_CurrentLevel = -1;
  i32 m_RequestedLevel = -1;
  i32 m_RequestedParam = -1;
  std::vector<CClickableElement*> m_Tooltips; // owned, in construction order
  CGameLabels* m_pGameLabels = nullptr;
  CGameTimer* m_pGameTimer = nullptr;

  CPopupText* m_pPopupWaiting = nullptr;
  i32 m_ObjectiveMessage = -1;        // text id of the current objective, -1 none
  CPopupText* m_pPopupLevel = nullptr;
  CPopupText* m_pPopupInGame = nullptr;
  CPopupText* m_pPopupTuto = nullptr;
};
