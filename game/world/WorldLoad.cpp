// The game world's start-up sequence: numbered steps, each with its log
// line, from the display to the profiles. A step that fails writes its
// failure line and the load stops at once; what was made stays for Unload.
#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math3D.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/Timer.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/services/Brightness.h"
#include "engine/services/Languages.h"
#include "engine/services/MusicManager.h"
#include "engine/services/SoundsManager.h"
#include "engine/services/StringsManager.h"
#include "game/interface/Background.h"
#include "game/interface/Borders.h"
#include "game/interface/BubbleText.h"
#include "game/interface/Flashlight.h"
#include "game/interface/Hint.h"
#include "game/interface/InertiaPosition.h"
#include "game/interface/Particules.h"
#include "game/interface/PopupText.h"
#include "game/interface/Stars.h"
#include "game/interface/Toolbar.h"
#include "game/interface/TouchScreen.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/PlayTime.h"
#include "game/world/WorldLog.h"
#include "platform/win/Window.h"

namespace {

// Brings the world up in a fixed order: display and external files, text sizes, services and
// strings, settings, interface and effects, menus and popups, then the game's preparation and the
// profiles. Load chains the stages through one Result, and later stages use what earlier ones left
// in the world and its game data, such as the checked platform index, the text sizes and the time
// attack switch. Components are stored in the world's member pointers as soon as they are made and
// are then loaded in the same stage. The world counts as loaded only when FinishLoad reaches its
// end.
constexpr char16_t kTextsFolder[] = u"strings/";
constexpr ColorARGB kWhite = 0xFFFFFFFFu;
constexpr ColorARGB kOrange = 0xFFFF9600u;  // more-games text, links, quiz answers
constexpr u16 kPopupStyle = 12;
// Turns seconds of the parameter file into clock ticks: the default abuse window of 2 seconds
// becomes 60.
constexpr i32 kTicksPerSecond = 30;

// Default addresses of the maker's site, score service and social pages.
constexpr char16_t kDefaultSiteUrl[] = u"https://www.zyk-voyage.example/";
constexpr char16_t kDefaultScoreUrl[] = u"https://scores.zyk-voyage.example/";
constexpr char16_t kDefaultFacebookUrl[] = u"https://social.example/zyk-voyage";
constexpr char16_t kDefaultTwitterUrl[] = u"https://microblog.example/zyk-voyage";

const CParam& Main(const SharedInfos* s) { return MainParamOf(s); }

// A component made without throwing; null when memory is short.
template <class Component, typename... Args>
Component* Make(Args... args) {
  // Only the allocation is kept from throwing; the constructor runs as usual. Arguments are taken
  // by value, which suits the pointers and small numbers passed here, while a larger object would
  // be copied.
  return new (std::nothrow) Component(args...);
}

// Width and height each fall back to 30; the colour comes from the caller, not from the file.
TextStyle ReadTextStyle(const CParam& main, const char16_t* width, const char16_t* height, ColorARGB color) {
  return {main.ReadFloat(u"MAIN_FONT", width, 30.0f), main.ReadFloat(u"MAIN_FONT", height, 30.0f), color};
}

}  // namespace

Result CHiddenObjectsWorld::Load(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable,
                                 u8 vsync, u32 orientation, const char16_t* dataPath, u16, u16) {
  // Cleared first, so a load that fails after an earlier success does not leave the world marked
  // as loaded.
  m_bLoaded = false;
  // The later stages write to the game data without testing it, so the load cannot start without
  // it.
  if (!m_pData) return eOutOfMemory;
  // Every picture of the game has sides that are powers of two.
  m_pSharedInfos->m_PowerOfTwoTextures = 1;
  Result r = LoadDisplay(window, width, height, colorDepth, fullscreen, resizable, vsync, orientation, dataPath);
  if (Succeeded(r)) r = LoadExternalFiles();
  if (Succeeded(r)) {
    // Must run before LoadPopups, which passes the game text size on to each popup.
    ReadTextSizes();
    r = LoadServices();
  }
  if (Succeeded(r)) r = LoadStrings();
  if (Succeeded(r)) r = LoadBrightness();
  if (Succeeded(r)) r = ReadGameSettings();
  if (Succeeded(r)) {
    OpenMoreGamesParam();
    r = LoadInterface();
  }
  if (Succeeded(r)) r = LoadEffects();
  if (Succeeded(r)) r = LoadLayeredMenus();
  if (Succeeded(r)) r = LoadPopups();
  if (Succeeded(r)) {
    LogStep(u"OnPrepareGame", 29);
    if (Failed(OnPrepareGame())) r = StepFailed(u"OnPrepareGame");
  }
  if (Succeeded(r)) {
    // Runs over the level list, so it comes after the game's own preparation and not with the
    // other settings.
    ReadTimeAttackSettings();
    r = FinishLoad();
  }
  // Whatever code a stage returned, the caller sees eFailed; only missing game data is told apart,
  // as eOutOfMemory.
  return Succeeded(r) ? eOK : eFailed;
}

// The virtual screen is the main text's design size.
Result CHiddenObjectsWorld::LoadDisplay(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen,
                                        u8 resizable, u8 vsync, u32 orientation, const char16_t* dataPath) {
  LogStep(u"CManagedWorld::Load", 1);
  const CParam& main = Main(m_pSharedInfos);
  // Read before the base class loads because both sizes are passed to it, so the main parameters
  // must already be readable at this point.
  const auto virtualWidth = static_cast<u16>(main.ReadInt(u"CAMERA", u"DEFAULT_WIDTH", 1024));
  const auto virtualHeight = static_cast<u16>(main.ReadInt(u"CAMERA", u"DEFAULT_HEIGHT", 768));
  // The qualified name calls the base class version; an unqualified call with these arguments
  // would not express that this is the base step of the same load.
  if (Failed(CManagedWorld::Load(window, width, height, colorDepth, fullscreen, resizable, vsync, orientation,
                                 dataPath, virtualWidth, virtualHeight))) {
    WriteLog(m_pSharedInfos->m_LogPath, WorldLogSwitch(), u"# CWorld::Load failed! internal error\n");
    return eFailed;
  }
  m_pData->m_BackgroundObjectSize[0] = main.ReadFloat(u"CAMERA", u"BACKGROUND_OBJECT_WIDTH", 1024.0f);
  m_pData->m_BackgroundObjectSize[1] = main.ReadFloat(u"CAMERA", u"BACKGROUND_OBJECT_HEIGHT", 1024.0f);
  // This is the size GetReferenceSize reports and FinishLoad divides by for the menu scale. It is
  // kept apart from the background object size above.
  m_pData->m_ReferenceSize[0] = main.ReadFloat(u"CAMERA", u"BACKGROUND_TEXTURE_WIDTH", 1024.0f);
  m_pData->m_ReferenceSize[1] = main.ReadFloat(u"CAMERA", u"BACKGROUND_TEXTURE_HEIGHT", 768.0f);
  return eOK;
}

// A missing external archive or parameter file is no failure: the main
// archive is searched alone, and every external key takes its default.
Result CHiddenObjectsWorld::LoadExternalFiles() {
  LogStep(u"CManagedWorld::LoadExternalPacker", 1);
  // The index is checked here once for the whole load: OpenMoreGamesParam later uses it on the
  // platform table without a test of its own. An index equal to kPlatformCount is already out of
  // range, gives kind -1 and ends the load.
  const bool known = m_PlatformIndex >= 0 && m_PlatformIndex < kPlatformCount;
  const i32 kind = known ? kPlatforms[m_PlatformIndex].m_Embedded : -1;
  if (kind != 0 && kind != 1) {
    WriteLog(m_pSharedInfos->m_LogPath, WorldLogSwitch(),
             u"# CHiddenObjectsWorld::Load failed! invalid platform type (%d)\n", kind);
    return eFailed;
  }
  char16_t path[kMaxPath];
  // The format puts no separator after the folder, so the data folder must end with one. A path
  // that does not fit the buffer skips the external archive and the load goes on.
  if (Format(path, kMaxPath, u"%s%s_external_%s.pak", m_pDataFolder, m_AppName, kPlatforms[m_PlatformIndex].m_Name))
    LoadExternalPacker(path);
  // Kind 0 takes the desktop file and kind 1 the embedded one; no other value gets past the check
  // above.
  LoadExternalParam_FromPacker(kind == 0 ? u"HiddenObjects.External.Desktop.ini"
                                         : u"HiddenObjects.External.Embedded.ini");
  return eOK;
}

void CHiddenObjectsWorld::ReadTextSizes() {
  const CParam& main = Main(m_pSharedInfos);
  m_PopupTextBorder = static_cast<u16>(main.ReadInt(u"MAIN_FONT", u"POPUP_TEXT_SIZE_BORDER", 100));
  m_MenuTextStyle = ReadTextStyle(main, u"MENU_FONT_SIZE_WIDTH", u"MENU_FONT_SIZE_HEIGHT", kWhite);
  m_GameTextStyle = ReadTextStyle(main, u"GAME_FONT_SIZE_WIDTH", u"GAME_FONT_SIZE_HEIGHT", kWhite);
  // For the timer and the toolbar only the two scales are kept, so the white passed here has no
  // effect on them.
  const TextStyle timer = ReadTextStyle(main, u"TIMER_FONT_SIZE_WIDTH", u"TIMER_FONT_SIZE_HEIGHT", kWhite);
  const TextStyle toolbar = ReadTextStyle(main, u"TOOLBAR_FONT_SIZE_WIDTH", u"TOOLBAR_FONT_SIZE_HEIGHT", kWhite);
  m_pData->m_TimerTextSize[0] = timer.m_ScaleX;
  m_pData->m_TimerTextSize[1] = timer.m_ScaleY;
  m_pData->m_ToolbarTextSize[0] = toolbar.m_ScaleX;
  m_pData->m_ToolbarTextSize[1] = toolbar.m_ScaleY;
  m_pData->m_MoreGamesTextStyle =
      ReadTextStyle(main, u"MOREGAMES_FONT_SIZE_WIDTH", u"MOREGAMES_FONT_SIZE_HEIGHT", kOrange);
  m_pData->m_LegalsTextStyle = ReadTextStyle(main, u"LEGALS_FONT_SIZE_WIDTH", u"LEGALS_FONT_SIZE_HEIGHT", kWhite);
  m_pData->m_LinkColor = kOrange;
}

// The font, the screenshot, and with an audio engine the sounds and the
// music at the volumes of the options.
Result CHiddenObjectsWorld::LoadServices() {
  LogStep(u"CManagedWorld::LoadFont", 2);
  if (Failed(LoadFont(m_bCharsetFont))) return StepFailed(u"CManagedWorld::LoadFont");
  // A second pointer to the same font, so code that replaces the font must update both.
  m_pData->m_pMainFont = m_pFont;
  LogStep(u"CManagedWorld::LoadScreenshot", 3);
  if (Failed(LoadScreenshot())) return StepFailed(u"CManagedWorld::LoadScreenshot");
  LogStep(u"CManagedWorld::LoadSoundsManager", 4);
  // Without an audio engine the sounds and music managers are not loaded here and the step still
  // succeeds. This is why the world's sound methods test the manager before each use.
  if (m_pAudioEngine) {
    // A success code alone is not enough: the pointer is tested before the sound list is read
    // through it.
    if (Failed(LoadSoundsManager()) || !m_pSoundsManager || Failed(m_pSoundsManager->OnRawSounds(kTextsFolder)))
      return StepFailed(u"CManagedWorld::LoadSoundsManager");
    m_pSoundsManager->SetVolume(m_Options.m_SoundVolume);
  }
  LogStep(u"CManagedWorld::LoadMusicManager", 5);
  if (m_pAudioEngine) {
    if (Failed(LoadMusicManager()) || !m_pMusicManager) return StepFailed(u"CManagedWorld::LoadMusicManager");
    m_pMusicManager->SetVolume(m_Options.m_MusicVolume, true);
  }
  // Steps 6 to 9 only write their log lines at this point; the strings manager itself is loaded in
  // LoadStrings as step 11.
  LogStep(u"LoadConstructParam", 6);
  LogStep(u"CManagedWorld::LoadStringsManager", 7);
  LogStep(u"PARAM_NAME_FACEBOOK_PLATFORM", 8);
  LogStep(u"PARAM_NAME_ASK_RATING_PLATFORM", 9);
  LogStep(u"CMenus", 10);
  return CreateMenuDialog();
}

// The language of the options (else the system's), with the symbols, the
// wrap sets and the languages the data holds.
Result CHiddenObjectsWorld::LoadStrings() {
  LogStep(u"CManagedWorld::LoadStringsManager", 11);
  if (Failed(LoadStringsManager()) || !m_pStringsManager) return StepFailed(u"CManagedWorld::LoadStringsManager");
  CStringsManager* strings = m_pStringsManager;
  // The choice has to be in the manager before the texts are read below, since that call is told
  // to keep the language already set.
  if (m_Options.m_Language != kSystemLanguage) strings->m_Language = m_Options.m_Language;
  if (Failed(strings->OnRawSymbols(m_FontType, kTextsFolder)) || Failed(strings->SetWordWrapSets(m_FontType)))
    return StepFailed(u"CManagedWorld::LoadStringsManager");
  // Its outcome is not tested; the load depends only on the texts of the current language, read
  // next.
  strings->DetectLanguages(m_FontType, kTextsFolder);
  if (Failed(strings->OnRawLanguage(m_FontType, kTextsFolder, kKeepLanguage)))
    return StepFailed(u"CManagedWorld::LoadStringsManager");
  return eOK;
}

// A display that refuses the ramp is no failure: the level then shows
// through the frame's last pass.
Result CHiddenObjectsWorld::LoadBrightness() {
  LogStep(u"CManagedWorld::LoadBrightnessManager", 12);
  if (Failed(LoadBrightnessManager()) || !m_pBrightnessManager)
    return StepFailed(u"CManagedWorld::LoadBrightnessManager");
  // An option of -1 means no brightness has been chosen. The default is then limited to 0 to 255,
  // so 300 becomes 255 and a missing key gives 127. It is stored in the options, which from then
  // on hold a real level.
  if (m_Options.m_Brightness == -1)
    m_Options.m_Brightness =
        static_cast<i16>(std::clamp(ExternalParamOf(m_pSharedInfos).ReadInt(u"BRIGHTNESS", u"DEFAULT_BRIGHTNESS", 127),
                                    0, 255));
  m_pBrightnessManager->SetBrightness(static_cast<u16>(m_Options.m_Brightness));
  return eOK;
}

// The web scoring, then the settings of play: web and social addresses,
// camera, quiz, fades, stars, click abuse, mini-game charges, time attack.
Result CHiddenObjectsWorld::ReadGameSettings() {
  LogStep(u"CWebScoring", 13);
  GameData* d = m_pData;
  // Without a network engine, or with web scoring switched off, the step is passed over and is no
  // failure.
  if (m_pNetworkEngine && d->m_bWebScoring && Failed(CreateWebScoring())) return StepFailed(u"CWebScoring");
  const CParam& external = ExternalParamOf(m_pSharedInfos);
  d->m_NormalModeVersion = external.ReadInt(u"WEB_SCORING", u"NORMAL_MODE_VERSION", 0);
  d->m_TimedModeVersion = external.ReadInt(u"WEB_SCORING", u"TIMED_MODE_VERSION", 0);
  external.ReadString(u"WEB_SCORING", u"MAIN_WEB_SITE_URL", kDefaultSiteUrl, d->m_MainWebSiteUrl, kUrlUnits);
  external.ReadString(u"WEB_SCORING", u"WEB_SCORING_SERVER_URL", kDefaultScoreUrl, d->m_WebScoringServerUrl,
                      kUrlUnits);
  d->m_bFacebook = external.ReadBool(u"FACEBOOK", u"ENABLE_FACEBOOK", false);
  external.ReadString(u"FACEBOOK", u"FACEBOOK_URL", kDefaultFacebookUrl, d->m_FacebookUrl, kUrlUnits);
  d->m_bTwitter = external.ReadBool(u"TWITTER", u"ENABLE_TWITTER", false);
  external.ReadString(u"TWITTER", u"TWITTER_URL", kDefaultTwitterUrl, d->m_TwitterUrl, kUrlUnits);

  d->m_GameMode = eGameNone;
  for (ProfileEntry& entry : d->m_Profiles[eGameNormal]) {
    // Must come before the entry is cleared: afterwards the entry would no longer lead to its
    // level times and they could not be freed.
    FreeLevelTimes(&entry);
    entry = {};
  }
  // Reset before the later stages, so that what AddElementItems adds from then on is not wiped
  // out.
  d->m_ElementItemTotal = d->m_LevelParamTotal = 0;

  const CParam& main = Main(m_pSharedInfos);
  m_AutoCenterSpeed = main.ReadFloat(u"CAMERA", u"AUTO_CENTER_SPEED", 0.005f);
  d->m_bLegals = main.ReadBool(u"LEGALS", u"ENABLE_LEGALS", false);
  // A ratio below 1 is raised to 1, so the largest zoom cannot be smaller than the reference size.
  d->m_MaxZoom = std::max(main.ReadFloat(u"CAMERA", u"MAX_ZOOM_REF_RATIO", 1.0f), 1.0f);
  d->m_QuizQuestionBorder = static_cast<u16>(main.ReadFloat(u"QUIZZ", u"QUIZZ_QUESTION_TEXT_BORDER", 50.0f));
  d->m_QuizAnswersBorder = static_cast<u16>(main.ReadFloat(u"QUIZZ", u"QUIZZ_ANSWERS_TEXT_BORDER", 25.0f));
  d->m_ObjectsFadeOutSpeed = main.ReadFloat(u"TOOLBAR", u"OBJECTS_FADE_OUT_SPEED", 0.05f);
  d->m_StarsFadeInSpeed = main.ReadFloat(u"STARS", u"STARS_FADE_IN_SPEED", 0.01f);
  d->m_SecondsPerStar = main.ReadInt(u"STARS", u"ADD_SECONDS_PER_STAR_IN_TIMED_MODE", 5);
  // Whole seconds only: 2.9 in the file counts as 2. The same holds for the window below.
  d->m_AbuseSecondsShowed = std::trunc(main.ReadFloat(u"ABUSE", u"ABUSE_SECONDS_SHOWED", 2.0f));
  d->m_AbuseWindowSeconds = std::trunc(main.ReadFloat(u"ABUSE", u"IS_ABUSING_UNDER_SECONDS", 2.0f));
  // Values under 2 are raised to 2. OnSceneClick starts its count at 1 with the first wrong click,
  // so at 2 a second wrong click within the window opens the penalty screen.
  d->m_AbuseOverClick = static_cast<u8>(std::max(main.ReadInt(u"ABUSE", u"ABUSE_OVER_CLICK", 2), 2));
  // The clock starts at the full window, 60 ticks by default. OnSceneClick counts a wrong click
  // only while the clock is below the window, so the very first one starts a series and is not
  // taken as a repeat.
  m_AbuseClock = d->m_AbuseWindowSeconds * kTicksPerSecond;
  // Minutes are cut to whole numbers before the conversion, so 1.5 minutes charge as long as 1,
  // and 0.5 gives no charge time at all.
  d->m_SolveChargeTicks = std::trunc(main.ReadFloat(u"MINI_GAMES", u"SOLVE_CHARGE_MINUTES", 1.0f)) * kTicksPerMinute;
  d->m_SkipChargeTicks = std::trunc(main.ReadFloat(u"MINI_GAMES", u"SKIP_CHARGE_MINUTES", 3.0f)) * kTicksPerMinute;
  // The default of 0 lies outside the accepted 1 to 4, so the key is required: a parameter file
  // without it ends the load.
  const i32 particule = main.ReadInt(u"MINI_GAMES", u"ON_BUTTON_PARTICULE_INDEX", 0);
  if (particule < 1 || particule > 4) {
    WriteLog(m_pSharedInfos->m_LogPath, WorldLogSwitch(),
             u"# CHiddenObjectsWorld::Load error ON_BUTTON_PARTICULE_INDEX invalid index !!!\n");
    return eFailed;
  }
  // The file counts from 1 and the field from 0, so 4 is stored as 3.
  d->m_ButtonParticuleIndex = static_cast<u8>(particule - 1);

  d->m_bTimeAttack = external.ReadBool(u"TIME_ATTACK", u"ENABLE_TIME_ATTACK", false);
  // A key's place in this list is its index in the seconds table, so the order must match the
  // search modes.
  static const char16_t* const kSecondsKeys[kSearchModes] = {
      u"SECONDS_PER_EXTRA_OBJECT", u"SECONDS_PER_HIDDEN_OBJECT", u"SECONDS_PER_COLLECTION_OBJECT",
      u"SECONDS_PER_BONUS_OBJECT"};
  for (u32 i = 0; i < kSearchModes; ++i) d->m_SecondsPerObject[i] = external.ReadInt(u"TIME_ATTACK", kSecondsKeys[i], 5);
  return eOK;
}

// The more-games file is looked up in the external archive first; not
// finding it is no failure.
void CHiddenObjectsWorld::OpenMoreGamesParam() {
  LogStep(u"PARAM_NAME_MORE_GAMES_PLATFORM", 14);
  SharedInfos* s = m_pSharedInfos;
  char16_t name[kMaxPath];
  PackerEntry* packer = nullptr;
  if (Format(name, kMaxPath, u"HiddenObjects.MoreGames.%s.ini", kPlatforms[m_PlatformIndex].m_Name)) {
    // An archive that is not open is skipped before any lookup. The main archive is tried only
    // when the external one is closed or lacks the file, so an external file replaces the built-in
    // one.
    if (m_ExternalPacker.m_File && Succeeded(FindPackerEntry(name, &m_ExternalPacker))) packer = &m_ExternalPacker;
    else if (s->m_Packer.m_File && Succeeded(FindPackerEntry(name, &s->m_Packer))) packer = &s->m_Packer;
  }
  if (packer) {
    // Frees the parameters of an earlier load before the pointer is overwritten; on a first load
    // it is null and nothing happens.
    delete m_pData->m_pMoreGamesParam;
    m_pData->m_pMoreGamesParam = new (std::nothrow) CParamPacker(name, FindPackerEntry, packer);
  }
  const CParam* moreGames = m_pData->m_pMoreGamesParam;
  // Parameters that were not found, or could not be allocated, read as the feature being off.
  m_pData->m_bMoreGames = moreGames && moreGames->ReadBool(u"MORE_GAMES", u"ENABLE_MORE_GAMES", false);
  // Set whether or not the file was found, because the popups get their text style from here
  // through GetPopupTextStyle.
  m_pData->m_PopupTextStyle = kPopupStyle;
}

// The toolbar, the borders, and the hint and the stars with their files.
Result CHiddenObjectsWorld::LoadInterface() {
  SharedInfos* s = m_pSharedInfos;
  LogStep(u"CToolbar", 15);
  // The toolbar gets the world only as its host interface and calls back through that.
  m_pToolbar = Make<CToolbar>(s, static_cast<CToolbarHost*>(this));
  if (!m_pToolbar || Failed(m_pToolbar->Load())) return StepFailed(u"CToolbar");
  LogStep(u"CBorders", 16);
  m_pBorders = Make<CBorders>(s);
  if (!m_pBorders || Failed(m_pBorders->Load())) return StepFailed(u"CBorders");
  char16_t name[kMaxPath];
  LogStep(u"CHint", 17);
  m_pHint = Make<CHint>(s);
  if (!m_pHint || !FormatDataName(u"_menu_hint.raw", 0, name)) return StepFailed(u"CHint");
  // The hint's file is read into the object before its Load, so the order of reading and loading
  // must be kept. The stars below follow the same pattern.
  Result r = ReadConstructionFile(name, u"Load", [this](CDataStream* stream) { return m_pHint->ReadRaw(stream); });
  // A missing file ends the load without a StepFailed line from here, while a file that cannot be
  // read gets one.
  if (r == eMissingFile) return eFailed;
  if (Failed(r) || Failed(m_pHint->Load())) return StepFailed(u"CHint");
  LogStep(u"CStars", 18);
  m_pStars = Make<CStars>(s);
  if (!m_pStars || !FormatDataName(u"_menu_stars.raw", 0, name)) return StepFailed(u"CStars");
  r = ReadConstructionFile(name, u"Load", [this](CDataStream* stream) { return m_pStars->ReadRaw(stream); });
  if (r == eMissingFile) return eFailed;
  if (Failed(r) || Failed(m_pStars->Load())) return StepFailed(u"CStars");
  return eOK;
}

// The logos and the background, the particles with the world's text
// routine and their twenty quads, the flashlight, the bubble, the touch
// spot and the two drag inertias.
Result CHiddenObjectsWorld::LoadEffects() {
  SharedInfos* s = m_pSharedInfos;
  const CParam& main = Main(s);
  ReadLogoNames(&main, u"WIN32", &m_pData->m_LogoNames);
  LogStep(u"CBackground", 19);
  m_pBackground = Make<CBackground>(s);
  if (!m_pBackground) return StepFailed(u"CBackground");
  // The names must be set before the background's Load, and the first logo is asked for only after
  // it.
  m_pBackground->SetLogoNames(&m_pData->m_LogoNames);
  if (Failed(m_pBackground->Load())) return StepFailed(u"CBackground");
  const u32 firstLogo = m_pBackground->GetCurrentLogo();
  // The logo number is added to the first logo state, so the logo states must be consecutive: logo
  // 2 gives eScreenLogo1 + 2. A number at or above kLogoCount means there is no logo to show, and
  // the game goes straight on to the menu.
  m_ScreenState = firstLogo < kLogoCount ? static_cast<i32>(eScreenLogo1 + firstLogo) : eScreenToMenu;

  LogStep(u"CParticules", 20);
  m_pParticules = Make<CParticules>(s);
  if (!m_pParticules) return StepFailed(u"CParticules");
  m_pParticules->SetTextCallback(DrawParticuleText);
  // The text routine is static and finds the world only through this pointer. It is passed from
  // the world's own class, as the cast in DrawParticuleText requires.
  m_pParticules->SetTextCallbackData(this);
  m_pParticules->SetKindMask(14);
  // Sizes 15, 20, 25 and 100 whole, then each size in its four quarters.
  const f32 sizes[4] = {15, 20, 25, 100};
  ParticuleQuad quads[kParticuleQuads];
  for (u32 i = 0; i < 4; ++i) quads[i] = {sizes[i], 0};
  // The quarters follow the four whole quads, four to a size. Size index 2 with quarter 3 lands at
  // 4 + 8 + 2 = 14 as {25, 3}, and the last one at 4 + 12 + 3 = 19.
  for (u32 i = 0; i < 4; ++i)
    for (u32 quarter = 1; quarter <= 4; ++quarter) quads[4 + i * 4 + quarter - 1] = {sizes[i], quarter};
  if (Failed(m_pParticules->Load(quads))) return StepFailed(u"CParticules");

  LogStep(u"CFlashlight", 21);
  m_pFlashlight = Make<CFlashlight>(s);
  if (!m_pFlashlight || Failed(m_pFlashlight->Load())) return StepFailed(u"CFlashlight");
  LogStep(u"CBubbleText", 22);
  m_pBubbleText = Make<CBubbleText>(s);
  if (!m_pBubbleText || Failed(m_pBubbleText->Load())) return StepFailed(u"CBubbleText");

  LogStep(u"CTouchScreen", 23);
  // Each channel is cut to its low 8 bits so that it cannot spill into its neighbour when shifted:
  // 256 becomes 0.
  const auto channel = [&main](const char16_t* key, i32 def) {
    return static_cast<u32>(main.ReadInt(u"TOUCH_SCREEN", key, def)) & 0xFF;
  };
  // Packed as alpha, red, green, blue from the top byte down. The defaults 255, 255, 255 and 0
  // give 0xFFFFFF00, an opaque yellow.
  const ColorARGB touchColor = channel(u"TOUCH_COLOR_A", 255) << 24 | channel(u"TOUCH_COLOR_R", 255) << 16 |
                               channel(u"TOUCH_COLOR_G", 255) << 8 | channel(u"TOUCH_COLOR_B", 0);
  m_pTouchScreen = Make<CTouchScreen>(s);
  // Half the width is passed on, 16 for the default of 32.
  if (!m_pTouchScreen || Failed(m_pTouchScreen->Load(main.ReadFloat(u"TOUCH_SCREEN", u"TOUCH_WIDTH", 32.0f) / 2,
                                                      touchColor, u"TOUCH_SCREEN", u"TOUCH_TEXTURE_FILE_NAME")))
    return eFailed;

  LogStep(u"CInertiaPosition", 24);
  // This inertia follows drags on the scene, while the second one follows drags on the credits and
  // legals pages. Being separate, they do not carry movement from one screen to the other.
  m_pInertiaPosition = Make<CInertiaPosition>(s);
  if (!m_pInertiaPosition || Failed(m_pInertiaPosition->Load())) return StepFailed(u"CInertiaPosition");
  LogStep(u"CInertiaPosition", 25);
  m_pCreditsInertia = Make<CInertiaPosition>(s);
  if (!m_pCreditsInertia || Failed(m_pCreditsInertia->Load())) return StepFailed(u"CInertiaPosition credits");
  return eOK;
}

// The intro and outro layered menus with their files, then the menu dialog.
Result CHiddenObjectsWorld::LoadLayeredMenus() {
  static const char16_t* const kFailures[2] = {u"CScreenLayeredMenu intro", u"CScreenLayeredMenu outro"};
  // The addresses of the member pointers, so that one loop can fill both.
  CScreenLayeredMenu** menus[2] = {&m_pIntroMenu, &m_pOutroMenu};
  for (u32 number = 0; number < 2; ++number) {
    LogStep(u"CScreenLayeredMenu", 26 + number);
    // A reference to the member itself: the new menu is stored in the world before anything can
    // fail, and Unload can find it even when its file cannot be read.
    CScreenLayeredMenu*& menu = *menus[number];
    menu = Make<CScreenLayeredMenu>(m_pSharedInfos, static_cast<u16>(number), static_cast<CLayeredMenuHost*>(this));
    char16_t name[kMaxPath];
    // The menu is created before its file is read into it; the number 0 or 1 picks both the menu
    // and the file name.
    if (!menu || Failed(menu->Create()) || !FormatLayeredMenuName(GetDataPrefix(), number, u".raw", name, kMaxPath))
      return StepFailed(kFailures[number]);
    const Result r = ReadConstructionFile(name, u"Load", [menu](CDataStream* stream) { return menu->ReadRaw(stream); });
    if (r == eMissingFile) return eFailed;
    if (Failed(r)) return StepFailed(kFailures[number]);
  }
  if (Failed(LoadMenuDialog())) return StepFailed(u"CMenuDialog");
  return eOK;
}

Result CHiddenObjectsWorld::LoadPopups() {
  LogStep(u"CPopupText", 28);
  struct {
    CPopupText** popup;
    const char16_t* failure;
  } const popups[] = {{&m_pPopupWaiting, u"CPopupText waiting"},
                      {&m_pPopupLevel, u"CPopupText waiting"},
                      {&m_pPopupInGame, u"CPopupText ingame"},
                      {&m_pPopupTuto, u"CPopupText tuto"}};
  // Each popup is stored in its member before its Load is tested, so one that fails stays
  // reachable. All four use the game text size from ReadTextSizes.
  for (const auto& p : popups) {
    *p.popup = Make<CPopupText>(m_pSharedInfos, static_cast<CPopupTextHost*>(this));
    if (!*p.popup || Failed((*p.popup)->Load(m_GameTextStyle.m_ScaleX, m_GameTextStyle.m_ScaleY)))
      return StepFailed(p.failure);
  }
  return eOK;
}

void CHiddenObjectsWorld::ReadTimeAttackSettings() {
  LogStep(u"OnPrepareGame", 30);
  // The switch was read from the external parameters in ReadGameSettings; when it is off the
  // levels are left as they were prepared.
  if (!m_pData->m_bTimeAttack) return;
  for (u32 level = 0; level < m_Levels.size(); ++level) ApplyTimeAttack(level);
}

// The menu dialog's first dialog, the profiles, the menu scale, and a frame
// clock that does not count the loading time.
Result CHiddenObjectsWorld::FinishLoad() {
  LogStep(u"OnPrepareGame", 31);
  LogStep(u"OnPrepareGame", 32);
  LogStep(u"OnPrepareGame", 33);
  // Needs the menu dialog that LoadLayeredMenus loaded.
  OpenMenuDialog(0);
  LogStep(u"OnLoadProfile", 34);
  // Comes after the hint and the toolbar exist, since the world refuses to save or load their
  // profile blocks without them.
  if (Failed(m_Profiles.PrepareProfiles())) return StepFailed(u"OnLoadProfile");
  // Windows keeps a counter here and not a switch: the call adds one, and the cursor shows only
  // while the counter is zero or more.
  ShowCursor(TRUE);
  const SharedInfos* s = m_pSharedInfos;
  const f32 refW = m_pData->m_ReferenceSize[0], refH = m_pData->m_ReferenceSize[1];
  // The larger ratio wins, so the menu covers the screen on both axes and may run over on one. A
  // virtual screen of 1280 by 768 over 1024 by 768 gives 1.25 and 1, hence 1.25. A reference side
  // of zero counts as ratio 1 and avoids the division.
  const f32 scale = std::max(refW > 0 ? s->m_VirtualWidth / refW : 1.0f, refH > 0 ? s->m_VirtualHeight / refH : 1.0f);
  CMatrix& menu = m_pData->m_matMenu;
  // Cleared first, so that only the diagonal is set: the same scale on three axes, and 1 in the
  // last place to leave positions otherwise unchanged.
  menu = {};
  menu.m[0] = menu.m[5] = menu.m[10] = scale;
  menu.m[15] = 1.0f;
  if (m_pTimerFactor) m_pTimerFactor->Tick();
  LogStep(u"eOK", 35);
  // Set only after the last step that can fail.
  m_bLoaded = true;
  return eOK;
}
