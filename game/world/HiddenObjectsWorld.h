// CHiddenObjectsWorld: the game, the one world the program creates. Over
// the managed world it owns the game's settings-and-progress block
// (GameData), every interface component, the levels, tooltips, timer and
// labels of the construction, the four popup texts and the player's
// profiles; its numbered start-up sequence (Load) reads the construction
// and creates all of them, LoadOptions runs before the window opens and
// Unload saves the options and the game in progress at the end. Every
// frame shows one of its screen states (logos, menus and their pages, the
// end of the game, the change of level, popups, play, penalty, pause,
// help), and its game-flow operations start, continue and end games. It is
// the host every object it owns talks to (element, game, profile, popup,
// toolbar, layered-menu, menu and interface hosts), each answered once
// where the hosts ask the same. The level classes come from a table the
// program fills (LevelKinds), so the world never names a mini-game; the
// hidden-object scene's own operations are reached only on a real scene
// object.
#pragma once

#include <vector>

#include "engine/core/List.h"
#include "engine/core/MathTypes.h"

#include "engine/core/DataStream.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/LayeredMenu.h"
#include "game/interface/MenuHost.h"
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
class CHiddenObjectsScene;
class CHint;
class CInertiaPosition;
class CLevelBase;
class CMenuDialog;
class CMoreBonus;
class CMoreGames;
class CParticules;
class CPopupText;
class CScreenLayeredMenu;
class CStars;
class CToolbar;
class CTooltipBase;
class CTouchScreen;
class CWebScoring;

// Every screen the world shows: the intro logos, the menus and their
// pages, the end of the game, the change of level, the popups, play, the
// goal picture, the wrong-click penalty, the pause menu and the help pages.
enum ScreenState : i32 {
  eScreenNone = 0,
  eScreenLogo1 = 1,
  eScreenLogo2 = 2,
  eScreenLogo3 = 3,
  eScreenLogo4 = 4,
  eScreenToMenu = 5,
  eScreenMenuPrepare = 6,
  eScreenMenuDirect = 7,
  eScreenMenuIn = 8,
  eScreenMenuSettle = 9,
  eScreenMainMenu = 10,
  eScreenLanguage = 11,
  eScreenMoreGamesLoad = 12,
  eScreenMoreGames = 13,
  eScreenMoreBonusLoad = 14,
  eScreenMoreBonus = 15,
  eScreenCreditsLoad = 16,
  eScreenCredits = 17,
  eScreenLegalsLoad = 18,
  eScreenLegals = 19,
  eScreenCompleted = 20,
  eScreenOutroPrepare = 21,
  eScreenOutroText = 22,
  eScreenOutroIn = 23,
  eScreenOutroSettle = 24,
  eScreenOutroMenu = 25,
  eScreenLevelLeave = 26,
  eScreenLevelPicture = 27,
  eScreenLevelLoad = 28,
  eScreenLevelText = 29,
  eScreenLevelEnter = 30,
  eScreenMessage = 31,
  eScreenObjective = 32,
  eScreenPlay = 33,
  eScreenPreview = 34,
  eScreenAbuse = 35,
  eScreenPause = 36,
  eScreenHelp = 37,
};

// The host notifications around a loading step.
inline constexpr i32 kHostLoadingBegins = 14;
inline constexpr i32 kHostLoadingEnds = 15;

inline constexpr u32 kWideTextUnits = 4096;  // the credits text and a legal line, with the terminator

// One entry of the legal page, laid out.
struct LegalLine {
  u8 m_bLink;                       // the entry is a web address
  f32 m_Width, m_Height, m_LineHeight;
  char16_t m_Text[kWideTextUnits];  // laid out
  char16_t m_Url[kWideTextUnits];   // the entry's own text, for a link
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
                            public CUiHostB,
                            public CMenuHost {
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

  // --- Screen states ---
  // To state: at once without fade (or with the developer mode and Ctrl
  // held), else once the fade of the captured frame starts; the busy values
  // and the left button's flags are cleared either way.
  void SetScreen(i32 state, bool withFade);
  // previous := current, current := pending, pending := none.
  void ApplyPendingScreen();
  void ResumePlay() override;
  void OpenPauseMenu() override;
  void OpenMainMenu();
  void OpenBonusMenu();
  void ShowPreview();
  void ShowObjective() override;
  // The level's help page of the tutorial index; -1 without a level.
  i32 OpenHelpPage(i32 tutorial);
  void OpenHelp(i32 tutorial) override { OpenHelpPage(tutorial); }

  // --- Input, camera and zoom ---
  Result OnMessage(WorldMessage* message) override;
  void SetOrientation(u32 orientation) override;
  void OnTilt(f32 x, f32 y, f32 z) override;
  void OnTouchBegin(f32 x, f32 y, i32 finger) override;
  void OnTouchMove(f32 x, f32 y, i32 finger) override;
  void OnTouchCancel() override;
  void OnTouchEnd(f32 x, f32 y, i32 finger) override;
  void OnPinch() override {}
  i32 OnPinch(f32 x1, f32 y1, f32 x2, f32 y2);
  void OnZoom(f32 delta) override;
  void RequestZoomToggle() override;
  Result ClickTooltips(f32 x, f32 y);
  void StopCameraMove();
  void StartCameraMove(const CVector3& position, f32 zoom);
  void MoveCameraForQuiz();
  void MoveCameraForArrows();
  void ResetCamera();
  void RecenterCamera();
  f32 GetFillZoom(f32 width, f32 height, bool noToolbar, bool noMenubar);
  f32 GetFillZoomX(f32 width, f32 height, bool noMenubar);
  f32 GetFillZoomY(f32 width, f32 height, bool noToolbar);
  f32 GetFillZoom() override;
  f32 GetCameraZoom() override { return m_Zoom; }
  bool IsZoomFixed() override;
  void UpdateCamera(CVector3* position, f32* zoom, f32 zoomDelta, bool toggle, f32* dragPulse, bool dragging);
  void ApplyCamera();
  // The camera's part of every frame: drag inertia, the glide, the view,
  // the click-abuse clock and the zoom pulse.
  void MoveCamera();
  // The developer list of every level over play.
  void RenderDeveloperLevelList();
  void Skip() override;
  Result UseKeyOnZone(u32 object);

  // --- Game flow ---
  Result StartNewGame(i32 mode);
  Result ContinueGame(i32 mode);
  Result PlayBonusLevel(i32 level) override;
  void RequestParam(i32 param) override;
  void CompleteGame(bool skipRecord);
  void CompleteGame() override { CompleteGame(false); }
  void QuitToMenu() override;
  void DisableTooltip(u32 index) override;
  void EnableTooltip(u32 index) override;
  i32 NotifyTooltip(u32 tooltip, i32 level, u32 object, bool animate) override;
  void CheckTooltipsComplete() override;
  void RequestLanguage(i32 language) override;
  Result ApplyLanguage(i32 language);
  Result ReloadLanguageTextures();
  CScreenLayeredMenu* SelectIntroMenu();
  CScreenLayeredMenu* SelectOutroMenu();
  Result GoToLevel(i32 level);
  Result ShowNextMessage(i32 nextState);
  Result ShowLevelEntryText();
  Result LoadCredits(i32 language);
  // A text resource into buffer (kWideTextUnits), line breaks made line
  // feeds; entry: the archive to read it from (null: the main data).
  Result OnWhoisTextEx(const char16_t* name, char16_t* buffer, const PackerEntry* entry);
  Result Load_Legals(i32 language);
  void FreeCreditLines();
  void FreeCreditsText();
  Result OpenMoreGames(i32 language);
  void CloseMoreGames();
  Result OpenMoreBonus(i32 language);
  void CloseMoreBonus();
  // Null opens the kept address; any other text is kept for confirmation.
  void RequestOpenUrl(const char16_t* url) override;
  void OpenUrlAndQuit() override;
  void OnTimeAttackOver();
  void SetSoundVolume(f32 volume) override;
  void SetMusicVolume(f32 volume, bool stopWhenSilent) override;
  void RenderTooltips();

  // --- Menu host ---
  bool GetFlag(EMenuFlag flag) override;
  void SetFlag(EMenuFlag flag, bool value) override;
  const char16_t* GetText(EMenuText text) override;
  void SetText(EMenuText text, const char16_t* value) override;
  i32 GetProfileSlot() override;
  void SetProfileSlot(i32 slot) override;
  i32 GetGameMode() override;
  const char16_t* GetProfileName(i32 slot) override;
  void SetProfileName(i32 slot, const char16_t* name) override;
  bool GetRecord(i32 mode, i32 slot, MenuRecord* out) override;
  void PutRecord(i32 mode, i32 slot, const MenuRecord& record) override;
  bool GetLevelTime(i32 mode, i32 slot, u32 level, MenuPlayTime* out) override;
  u32 GetLevelKind(u32 level) override;
  i32 GetModeVersion(i32 mode) override;
  i32 GetBuildNumber() override;
  const CParam* GetMoreGamesParam() override;
  void GetMoreGamesTextSize(f32* width, f32* height) override;
  CMenuDialog* GetMenuDialog() override { return m_pMenuDialog; }
  CWebScoring* GetWebScoring() override { return m_pWebScoring; }
  CPopupTextHost* GetPopupTextHost() override { return this; }
  void EraseProfileSlot(i32 mode, i32 slot, bool clearName) override;
  using CManagedWorld::SwitchFullscreen;
  Result SwitchFullscreen() override;
  Result SaveProfileSlot(i32 slot, i32 mode) override;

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
  void DrawStar(const CMatrix& matrix, ColorARGB color, bool flat) override;
  void DrawHelpPopup() override;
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
  void DrawObjectPicture(u16, u16, const CMatrix*) override {}

  // Layered-menu host.
  const char16_t* GetDataPrefix() override { return m_pData ? m_pData->m_DataPrefix : u""; }

  // Interface host of the hints, stars and effects.
  f32 GetToolbarBandHeight() override { return GetToolbarHeight(); }
  void OnHintCharged() override;
  void DrawText(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                const char16_t* text) override;

  // The components, for the levels, the screens and the tests.
  CHint* GetHint() const override { return m_pHint; }
  CToolbar* GetToolbar() const override { return m_pToolbar; }
  CBackground* GetBackground() const override { return m_pBackground; }
  CParticules* GetParticules() const override { return m_pParticules; }
  CFlashlight* GetFlashlight() const override { return m_pFlashlight; }
  CBorders* GetBorders() const override { return m_pBorders; }
  CDialogBase* GetMenuDialog() const override;
  CPopupText* GetHelpPopup() const override { return m_pPopupTuto; }
  TextStyle GetGameTextStyle() override { return m_GameTextStyle; }
  i32 GetLevelBusy() override { return m_LevelBusy; }
  i32 GetTooltipBusy() override { return m_TooltipBusy; }
  CScreenLayeredMenu* GetIntroMenu() const { return m_pIntroMenu; }
  CGameLabels* GetGameLabels() const { return m_pGameLabels; }
  i32 GetScreenState() const { return m_ScreenState; }
  i32 GetPendingScreenState() const { return m_PendingScreenState; }
  i32 GetPrevScreenState() const { return m_PrevScreenState; }
  i32 GetRequestedLevel() const { return m_RequestedLevel; }
  i32 GetRequestedParam() const { return m_RequestedParam; }
  CScreenLayeredMenu* GetOutroMenu() const { return m_pOutroMenu; }
  CScreenLayeredMenu* GetCurrentMenu() const { return m_pCurrentMenu; }
  CPopupText* GetInGamePopup() const { return m_pPopupInGame; }
  CPopupText* GetLevelPopup() const { return m_pPopupLevel; }
  const char16_t* GetCreditsText() const { return m_pCreditsText; }
  f32 GetTextScroll() const { return m_TextScroll; }
  f32 GetTextHeight() const { return m_TextExtent[1]; }
  CList& CreditLines() { return m_listCreditLines; }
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

  // The menu dialog's and the web scoring's steps of the start-up and of
  // Unload (WorldMenus.cpp).
  Result CreateMenuDialog();
  Result LoadMenuDialog();
  void OpenMenuDialog(i32 dialog);
  void DeleteMenuDialog();
  Result CreateWebScoring();
  void DeleteWebScoring();

  // The screen states: each group's update and drawing (Move and Render
  // call them after their common parts).
  void MoveState();
  void RenderState();
  void MoveIntroState();
  void RenderIntroState();
  void MoveMenuState();
  void RenderMenuState();
  void MovePageState();
  void RenderPageState();
  void MoveOutroState();
  void RenderOutroState();
  void MoveLevelState();
  void RenderLevelState();
  void MovePlayState();
  void RenderPlayState();
  void MovePlay();
  void RenderPlay();
  void RenderDeveloperOverlay();
  void RenderMainMenu();
  // The more-games (or more-bonus) page in the player's language, else in
  // the fallbacks; false when none opens.
  bool OpenPage(bool bonus);
  // The language switch of the language state.
  void SwitchLanguage();
  // The game data's field of a menu flag or text (null for none).
  u8* FlagOf(EMenuFlag flag) const;
  char16_t* TextOf(EMenuText text, u32* units) const;
  // The game mode set and the slot's virgin (or saved) profile read.
  Result StartProfile(i32 mode, bool saved);
  // Shows a layered menu in place of the other (see SelectIntroMenu).
  CScreenLayeredMenu* ShowLayeredMenu(CScreenLayeredMenu* menu, CScreenLayeredMenu* other);
  // The web-scoring step at the end of the outro menu.
  void LeaveOutroMenu();
  // Leaving the current level for the requested one; false (and back to
  // play or the menus) when the requested level does not exist.
  bool LeaveForRequestedLevel();
  i32 m_PageNav = 0;                  // what the open page's update left
  // A logo of that state is shown (its name is set, or a splash screen).
  bool HasLogo(i32 state) const;
  // The fade of the last change has ended.
  bool IsFadeDone() const;
  // The loading time is not counted as a frame and the frame's pointer input is ignored.
  void PauseInput();
  void NotifyHost(i32 code);
  // Pointer parallax into GameData, and into the current menu's offset with toMenu.
  void PointerParallax(bool toMenu);
  // The sounds volume as the stored volume times the fade.
  void FollowFadeVolume();
  void RenderCaptured();
  // Only the given nav buttons of the menu dialog shown, and updated.
  void ShowNav(bool previous, bool next, bool close);
  // The popup's nav buttons by its page, its update with the clicked one;
  // true when it passed its last page.
  bool StepPopup(CPopupText* popup, bool close);
  void AddPlayTime();
  // The in-game popup drawn over everything with the nav buttons this frame.
  bool m_bPopupOnTop = false;

  // Credits and legal pages.
  void ScrollCredits();
  void RenderCreditsText();
  void ScrollLegals();
  void RenderLegals();
  // A string of the strings manager, or "MISSING STRING !!!".
  const char16_t* GameString(i32 id) const;
  // A popup given a game string (cleared first).
  void PutPopupString(CPopupText* popup, i32 id);

  // Unload and the destructor: components, construction, popups.
  void ReleaseComponents();
  void ReleaseConstruction();
  Result ReleasePopups();

  // The current level, or null.
  CLevelBase* CurrentLevel() const;
  // The popup of the profile world state by its index (level entry, in game).
  void SetPopupString(CPopupText* popup, i32 index);

  // Input and camera helpers.
  // The maximum zoom: the level's own when it gives one, else the game's.
  f32 MaxZoom();
  // The zoom after the level's zoom mode, its lock and a wheel, pinch or
  // toggle request, between the filling and the maximum zoom.
  f32 NextZoom(CLevelBase* level, f32 zoom, f32 fill, f32 zoomDelta, bool toggle);
  // A positive elastic-edge strength loses its share of this frame.
  void DecayPulse(f32* dragPulse) const;
  // Drag inertia, glide and limits of the camera in play.
  void MovePlayCamera(f32 frame);
  // The click-abuse window in ticks.
  f32 AbuseWindow() const;
  bool IsToolbarShown() const;
  void TouchFeedback(f32 x, f32 y, i32 finger);
  void PanCamera(CLevelBase* level, const CVector3& delta);
  bool RouteRelease(CLevelBase* level, f32 x, f32 y, bool click);
  bool OnSceneClick(CLevelBase* level, f32 x, f32 y);
  // The scene's zone tooltip for the carried object is open.
  bool IsZoneTooltipOpen(CLevelBase* level) const;
  // Zoom requests count outside the start, the menus and the penalty.
  bool AcceptsZoom() const;
  bool IsKeyHeld(u32 virtualKey) const;
  void OnDeveloperKey(u32 key);
  void OnDeveloperEscape();
  void OnDeveloperLanguage(u32 key);
  // Reads the profile again with the world state and enters its level anew.
  void ReloadProfile(bool save);
  void SkipPlay();
  void SkipScene(CHiddenObjectsScene* scene);
  void TakeOnlyArrow(CLevelBase* level);
  void FormatLevelLine(u32 level, char16_t* out, u32 capacity);

  const char16_t* m_pDataFolder;      // the data folder LoadOptions and the external archive use
  GameData* m_pData;                  // owned; also SharedInfos::m_pGameData
  CProfiles m_Profiles;
  CLevelKindTable m_LevelKinds;
  OptionValues m_Options;             // language, volumes and brightness read by LoadOptions
  bool m_bUserStorage = false;        // LoadOptions ran: SaveOptions has the player's folder
  bool m_bLoaded = false;             // the last Load ran to its end

  i32 m_ScreenState = eScreenToMenu;  // the start screen; the intro logos come first when there are any
  i32 m_PrevScreenState = 0;          // the state before the last immediate switch
  i32 m_PendingScreenState = 0;       // the state waiting for the fade; 0 none
  u8 m_bTextPageReset = 1;            // the credits or legal page must restart
  f32 m_TextScroll = 0.0f;
  f32 m_TextExtent[3] = {0, 0, 0};    // width, height and line size of that page
  bool m_bFocusLost = false;          // the frames without focus have begun
  i32 m_LogoShown = 0;                // the last logo state that paused the input

  // Input and camera.
  CVector3 m_DragLast = {0, 0, 0};
  CVector3 m_PressPoint = {0, 0, 0};
  f32 m_PinchDistance = 0.0f;
  f32 m_Zoom = -1.0f;
  f32 m_ZoomDelta = 0.0f;
  u8 m_bZoomToggle = 0;
  CVector3 m_CameraPos = {0, 0, 0};   // screen position of the scene picture's top-left corner
  u8 m_bDragging = 0;
  f32 m_DragPulse = 0.0f;
  u8 m_bCameraAnim = 0;
  f32 m_CameraAnimT = 0.0f;
  CVector3 m_CameraTarget = {0, 0, 0};
  f32 m_TargetZoom = -1.0f;
  f32 m_AutoCenterSpeed = 0.0f;       // [CAMERA] AUTO_CENTER_SPEED
  u8 m_bTilt = 0;
  f32 m_TiltRef[2] = {0, 0};
  f32 m_TiltLast[2] = {0, 0};
  f32 m_AbuseClock = 0.0f;            // ticks since the wrong-click series began
  f32 m_PenaltyClock = 0.0f;          // ticks of penalty left
  u8 m_AbuseCount = 1;                // wrong clicks of the current series

  i32 m_RequestedLanguage = 12;       // 12: none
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
  CScreenLayeredMenu* m_pCurrentMenu = nullptr;
  CMenuDialog* m_pMenuDialog = nullptr;
  CMoreGames* m_pMoreGames = nullptr;   // only while its page is open
  CMoreBonus* m_pMoreBonus = nullptr;

  std::vector<CLevelBase*> m_Levels;          // owned, in construction order
  i32 m_CurrentLevel = -1;
  i32 m_RequestedLevel = -1;
  i32 m_RequestedParam = -1;
  i32 m_LevelBusy = 0;                // the level's last completion step in play
  std::vector<CClickableElement*> m_Tooltips; // owned, in construction order
  i32 m_TooltipBusy = 0;              // 3 while a tooltip opens or closes
  CGameLabels* m_pGameLabels = nullptr;
  CGameTimer* m_pGameTimer = nullptr;

  CPopupText* m_pPopupWaiting = nullptr;
  i32 m_ObjectiveMessage = -1;        // text id of the current objective, -1 none
  CPopupText* m_pPopupLevel = nullptr;
  CPopupText* m_pPopupInGame = nullptr;
  CPopupText* m_pPopupTuto = nullptr;
  CList m_listCreditLines;            // LegalLine*, owned
  char16_t* m_pCreditsText = nullptr; // kWideTextUnits, laid out
};
