// The game flow: starting, continuing and ending games, level requests and
// the entry into a level, the texts queued for the popups, the language
// switch, the pages and the web addresses.
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "engine/frame/OpenDocument.h"
#include "engine/services/Languages.h"
#include "engine/services/MusicManager.h"
#include "engine/services/SoundsManager.h"
#include "engine/services/StringsManager.h"
#include "game/interface/Flashlight.h"
#include "game/interface/Hint.h"
#include "game/interface/LayeredMenu.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MoreBonus.h"
#include "game/interface/MoreGames.h"
#include "game/interface/PopupText.h"
#include "game/interface/Toolbar.h"
#include "game/world/GameLabels.h"
#include "game/world/GameTimer.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"
#include "game/world/LevelTypes.h"
#include "game/world/PlayTime.h"
#include "game/world/TooltipBase.h"
#include "platform/os/Shell.h"
#include "platform/win/Messages.h"

namespace {

// Handed to the strings manager with the font type and the language number each time ApplyLanguage
// runs.
constexpr char16_t kTextsFolder[] = u"strings/";
constexpr u32 kModeEnter = 14;      // the mode a mini-game is entered with
constexpr i32 kCharsetFont = 2;
constexpr i32 kDialogConfirmUrl = 3;
constexpr u32 kNoSkippedItem = 0xFFFFFFFFu;

// A missing popup, a missing source and an empty string all count as no text. The callers use this
// both to keep a waiting text from being replaced and to see whether a string put into the popup
// gave any text.
bool HoldsText(const CPopupText* popup) { return popup && popup->GetSource() && popup->GetSource()[0]; }

}  // namespace

// --- Games -------------------------------------------------------------------------------------

// A profile that cannot be read leaves the game mode as it was, so no
// later save writes a record of a game that never started.
Result CHiddenObjectsWorld::StartProfile(i32 mode, bool saved) {
  GameData* d = m_pData;
  const GameMode before = d->m_GameMode;
  d->m_GameMode = static_cast<GameMode>(mode);
  // A saved game is read from the current slot's file; otherwise the slot starts from a virgin
  // profile.
  const Result r = saved ? m_Profiles.LoadProfileFile(mode, d->m_ProfileSlot, true)
                         : m_Profiles.OnLoadVirginProfile(mode, d->m_ProfileSlot);
  if (Failed(r)) d->m_GameMode = before;
  // Every failure code becomes eFailed, so callers learn only that the game did not start.
  return Failed(r) ? eFailed : eOK;
}

// The hint charge is reset only once the profile is in place, so a failed start leaves the running
// hint untouched. ContinueGame does not reset it.
Result CHiddenObjectsWorld::StartNewGame(i32 mode) {
  if (Failed(StartProfile(mode, false))) return eFailed;
  if (m_pHint) m_pHint->ResetCharge();
  RequestLevel(0);
  return eOK;
}

// The level is read after the profile has loaded. As it is the current one, GoToLevel can take its
// way back into the level in progress when the entry is marked as used.
Result CHiddenObjectsWorld::ContinueGame(i32 mode) {
  if (Failed(StartProfile(mode, true))) return eFailed;
  RequestLevel(m_CurrentLevel);
  return eOK;
}

// A bonus game always starts from a virgin profile. The level number is not checked here;
// GoToLevel turns away one that names no level.
Result CHiddenObjectsWorld::PlayBonusLevel(i32 level) {
  if (Failed(StartProfile(eGameBonus, false))) return eFailed;
  if (m_pHint) m_pHint->ResetCharge();
  RequestLevel(level);
  return eOK;
}

// Asking for the current level with a param set makes GoToLevel restart it with that param and
// keep the loaded assets. A param of -1 means none and gives an ordinary request.
void CHiddenObjectsWorld::RequestParam(i32 param) {
  m_RequestedParam = param;
  RequestLevel(m_CurrentLevel);
}

// With skipRecord only the screen changes. Otherwise the finished flag, the stamp and the best
// time are all set before the save, so the file holds them; SelectOutroMenu later reads the
// finished flag.
void CHiddenObjectsWorld::CompleteGame(bool skipRecord) {
  GameData* d = m_pData;
  if (!skipRecord && d->m_GameMode >= 0 && d->m_GameMode < static_cast<i32>(kGameModes)) {
    ProfileEntry& entry = d->m_Profiles[d->m_GameMode][d->m_ProfileSlot];
    entry.m_bFinished = 1;
    StampProfileEntry(&entry);
    UpdateBestTime(&entry);
    m_Profiles.SaveProfileSlot(d->m_ProfileSlot, d->m_GameMode);
  }
  SetScreen(eScreenCompleted, true);
}

// A normal or timed game is saved if its entry is in use. A bonus game is not saved: its level is
// released, and no level stays current, so nothing can resume it.
void CHiddenObjectsWorld::QuitToMenu() {
  GameData* d = m_pData;
  if (d->m_GameMode == eGameNormal || d->m_GameMode == eGameTimed) {
    if (d->m_Profiles[d->m_GameMode][d->m_ProfileSlot].m_bUsed)
      m_Profiles.SaveProfileSlot(d->m_ProfileSlot, d->m_GameMode);
  } else if (d->m_GameMode == eGameBonus) {
    if (CLevelBase* level = CurrentLevel()) level->UnloadAssets();
    m_CurrentLevel = -1;
  }
  if (m_pMenuDialog) m_pMenuDialog->Open(0);
  SetScreen(eScreenToMenu, true);
}

// --- Tooltips ----------------------------------------------------------------------------------

// The world's tooltips are all of the tooltip classes (CreateTooltips).
void CHiddenObjectsWorld::DisableTooltip(u32 index) {
  if (index >= m_Tooltips.size()) return;
  auto* tooltip = static_cast<CTooltipBase*>(m_Tooltips[index]);
  tooltip->Close();
  m_TooltipBusy = 3;
  tooltip->SetLocked(true);
}

// A tooltip that is already open only loses its lock; setting it to opening again would replay the
// slide.
void CHiddenObjectsWorld::EnableTooltip(u32 index) {
  if (index >= m_Tooltips.size()) return;
  auto* tooltip = static_cast<CTooltipBase*>(m_Tooltips[index]);
  m_TooltipBusy = 3;
  if (!tooltip->IsOpen()) tooltip->SetState(eTooltipOpening);
  tooltip->SetLocked(false);
}

// Returns -1 for an unknown tooltip or a negative level. The level is tested before the cast to
// unsigned, which would turn -1 into 4294967295.
i32 CHiddenObjectsWorld::NotifyTooltip(u32 index, i32 level, u32 object, bool animate) {
  if (index >= m_Tooltips.size() || level < 0) return -1;
  return static_cast<CTooltipBase*>(m_Tooltips[index])->OnObjectFound(static_cast<u32>(level), object, animate);
}

// Tooltips already done are passed over, so their completion is not run a second time.
void CHiddenObjectsWorld::CheckTooltipsComplete() {
  for (CClickableElement* element : m_Tooltips) {
    auto* tooltip = static_cast<CTooltipBase*>(element);
    if (!tooltip->IsDone()) tooltip->CheckComplete();
  }
}
// The tooltips that are not closed first, then the closed ones over them.
void CHiddenObjectsWorld::RenderTooltips() {
  for (const bool closed : {false, true})
    for (CClickableElement* element : m_Tooltips)
      if ((static_cast<CTooltipBase*>(element)->GetState() == eTooltipClosed) == closed) element->Render();
}

// --- Language ----------------------------------------------------------------------------------

void CHiddenObjectsWorld::RequestLanguage(i32 language) {
  // The language is stored before the screen changes, since SwitchLanguage takes it from
  // m_RequestedLanguage.
  m_RequestedLanguage = language;
  SetScreen(eScreenLanguage, true);
}

// The charset font's pages carry no language of their own in this build:
// every page stays loaded for every language.
Result CHiddenObjectsWorld::ReloadLanguageTextures() { return eOK; }

Result CHiddenObjectsWorld::ApplyLanguage(i32 language) {
  CStringsManager* strings = m_pStringsManager;
  // The strings are loaded before anything else, because the dialog, toolbar, menus and labels
  // below are rebuilt from them.
  if (!strings || Failed(strings->OnRawLanguage(m_FontType, kTextsFolder, language))) return eFailed;
  if (m_FontType == kCharsetFont && Failed(ReloadLanguageTextures())) return eFailed;
  if (strings->m_Language == kKeepLanguage) return eOK;
  // Reopening the current dialog renews its texts while the player stays on the same page.
  if (m_pMenuDialog) m_pMenuDialog->Open(m_pMenuDialog->GetCurrentDialog());
  if (m_pToolbar) m_pToolbar->MeasureItems();
  // Only a menu that is loaded is released and loaded again; one that is not will pick up the new
  // language at its next load.
  if (m_pCurrentMenu && m_pCurrentMenu->IsLoaded()) {
    m_pCurrentMenu->UnloadAssets();
    m_pCurrentMenu->LoadAssets();
  }
  if (m_pGameLabels && m_pGameLabels->IsLoaded()) {
    m_pGameLabels->UnloadAssets();
    m_pGameLabels->LoadAssets();
  }
  if (m_pData->m_bDeveloperMode) {
    for (CPopupText* popup : {m_pPopupWaiting, m_pPopupLevel, m_pPopupInGame, m_pPopupTuto})
      if (popup) popup->ReloadString(nullptr);
    if (m_pMoreGames) m_pMoreGames->ReloadText();
  }
  return eOK;
}

// A language that does not load is marked unavailable and the one in use
// is applied again; the other of the two is kept as the requested one.
void CHiddenObjectsWorld::SwitchLanguage() {
  CStringsManager* strings = m_pStringsManager;
  if (!strings) return;
  // Read before ApplyLanguage changes it. Going from language 2 to 5 leaves 5 in use and 2 as the
  // requested one, ready for the developer key that switches back.
  const i32 before = strings->m_Language;
  const i32 requested = m_RequestedLanguage;
  if (Succeeded(ApplyLanguage(requested))) {
    m_RequestedLanguage = before;
    return;
  }
  // The availability test makes the count drop once per language, however often the same one
  // fails, and the range test keeps a number outside the table from being used as an index.
  if (requested >= 0 && requested < kLanguageCount && strings->m_Available[requested]) {
    strings->m_Available[requested] = 0;
    if (strings->m_AvailableCount > 0) --strings->m_AvailableCount;
  }
  ApplyLanguage(kKeepLanguage);
  m_RequestedLanguage = requested;
}

// --- Layered menus -----------------------------------------------------------------------------

// The menu's assets loaded and its animation restarted, the level's
// released, the menu sounds registered and the music started.
CScreenLayeredMenu* CHiddenObjectsWorld::ShowLayeredMenu(CScreenLayeredMenu* menu, CScreenLayeredMenu* other) {
  // The other menu and the level are released before this menu loads, so their assets are not held
  // together. This happens even when menu is null, in which case null is returned.
  if (other && other->IsLoaded()) other->UnloadAssets();
  if (CLevelBase* level = CurrentLevel(); level && level->IsLoaded()) level->UnloadAssets();
  if (!menu) return nullptr;
  if (!menu->IsLoaded()) menu->LoadAssets();
  menu->ResetClock();
  if (m_pAudioEngine) {
    if (m_pMenuDialog) m_pMenuDialog->LoadSounds();
    // Comes after the dialog has registered its sounds, so they are already asked for when the
    // unused ones go. GoToLevel keeps the same order.
    if (m_pSoundsManager) m_pSoundsManager->ReleaseUnused();
    if (m_pMusicManager) m_pMusicManager->SetVolume(-1.0f, false);
  }
  return menu;
}

CScreenLayeredMenu* CHiddenObjectsWorld::SelectIntroMenu() {
  m_bTilt = 0;
  return ShowLayeredMenu(m_pIntroMenu, m_pOutroMenu);
}

CScreenLayeredMenu* CHiddenObjectsWorld::SelectOutroMenu() {
  m_bTilt = 0;
  // The intro goes first, before the level is left and its message prepared; ShowLayeredMenu then
  // finds it already unloaded.
  if (m_pIntroMenu && m_pIntroMenu->IsLoaded()) m_pIntroMenu->UnloadAssets();
  const GameData* d = m_pData;
  if (d->m_GameMode >= 0 && d->m_GameMode < static_cast<i32>(kGameModes) &&
      d->m_Profiles[d->m_GameMode][d->m_ProfileSlot].m_bFinished) {
    // Done before ShowLayeredMenu releases the level's assets. If no text is waiting,
    // ShowNextMessage fails without changing the screen, and the outro is simply shown.
    if (CLevelBase* level = CurrentLevel()) {
      level->OnLeave();
      level->LeaveParam();
      ShowNextMessage(eScreenMessage);
    }
  }
  return ShowLayeredMenu(m_pOutroMenu, m_pIntroMenu);
}

// --- Entering a level --------------------------------------------------------------------------

// A level that cannot be entered leaves no level current and brings the
// menus back, so no state waits on it or reaches a released level.
Result CHiddenObjectsWorld::GoToLevel(i32 level) {
  GameData* d = m_pData;
  CLevelBase* target = level >= 0 ? GetLevel(static_cast<u32>(level)) : nullptr;
  if (!target) {
    // A number that names no level only drops both requests; the current level stays as it was.
    m_RequestedLevel = m_RequestedParam = -1;
    return eFailed;
  }
  if (d->m_GameMode != eGameBonus && m_pIntroMenu && m_pIntroMenu->IsLoaded()) m_pIntroMenu->UnloadAssets();
  const bool savedMode = d->m_GameMode == eGameNormal || d->m_GameMode == eGameTimed;
  ProfileEntry* entry = d->m_GameMode >= 0 && d->m_GameMode < static_cast<i32>(kGameModes)
                            ? &d->m_Profiles[d->m_GameMode][d->m_ProfileSlot]
                            : nullptr;
  bool loaded = true;
  // A fresh game does not come this way on its first entry, because m_bUsed is set only further
  // down, after a level has been entered. This branch starts no mode and takes no snapshot, so the
  // level goes on as the player left it.
  if (savedMode && entry->m_bUsed && level == m_CurrentLevel && m_RequestedParam == -1) {
    // Back into the level in progress.
    m_RequestedLevel = -1;
    const LevelParam* param = target->CurrentParam();
    // ShowLevelEntryText plays this sound together with the entry text, so here it is played only
    // when the level popup holds no text.
    if (m_pAudioEngine && param && param->m_EntrySound != -1 && !HoldsText(m_pPopupLevel))
      PlaySound(static_cast<u32>(param->m_EntrySound));
    if (!target->IsLoaded()) loaded = Succeeded(target->LoadAssets());
    target->ResetAmbientSounds();
  } else {
    // Worked out before the current level and the requested param are overwritten below. With
    // level 4 current, a request for level 4 and param 2 keeps the assets; a request for level 5,
    // or for level 4 without a param, releases the current level first.
    const bool paramOnly = level == m_CurrentLevel && m_RequestedParam != -1;
    CLevelBase* current = CurrentLevel();
    if (current && !paramOnly && current->IsLoaded()) current->UnloadAssets();
    if (level != m_CurrentLevel) d->m_Parallax = {0, 0, 0};
    m_CurrentLevel = level;
    m_RequestedLevel = -1;
    if (m_RequestedParam != -1) {
      // Set before the assets load and the mode starts, so both work with the new param.
      target->SetCurrentParam(static_cast<u32>(m_RequestedParam));
      m_RequestedParam = -1;
    }
    if (!target->IsLoaded()) loaded = Succeeded(target->LoadAssets());
    if (loaded) {
      // A scene starts its current mode as a mode-done step with the start
      // flag; any other level is entered with its entry mode.
      if (auto* scene = dynamic_cast<CHiddenObjectsScene*>(target)) scene->OnModeDone(1, nullptr);
      else target->SetMode(kModeEnter);
      // Taken after the mode has started, so the snapshots hold the flags as that start left them.
      target->SnapshotItemFlags();
      for (CClickableElement* tooltip : m_Tooltips) tooltip->SnapshotItemFlags();
      const u32 index = target->GetTutorialIndex();
      // Cleared at each fresh entry, so a tutorial that is always shown counts as unseen again
      // even after it was closed or skipped.
      if (target->IsTutorialAlwaysShown() && entry && index < kTutorialFlags) entry->m_TutorialSeen[index] = 0;
    }
  }
  if (!loaded) {
    // Whatever part did load is released. The return below comes before the entry is marked as
    // used and saved, so a failed entry never reaches the profile through this method.
    target->UnloadAssets();
    m_CurrentLevel = -1;
    if (m_pMenuDialog) m_pMenuDialog->Open(0);
    SetScreen(eScreenToMenu, true);
    return eFailed;
  }
  if (entry) entry->m_bUsed = 1;
  // In developer mode entering a level does not write the profile.
  if (savedMode && !d->m_bDeveloperMode) m_Profiles.SaveProfileFile(d->m_GameMode, d->m_ProfileSlot);
  if (m_pAudioEngine) {
    // Level, tooltips, hint and dialog all register their sounds before ReleaseUnused runs; a new
    // owner of sounds belongs above that call too.
    target->LoadSounds();
    for (CClickableElement* tooltip : m_Tooltips) tooltip->LoadSounds();
    if (m_pHint) m_pHint->LoadSounds();
    if (m_pMenuDialog) m_pMenuDialog->LoadSounds();
    if (m_pSoundsManager) m_pSoundsManager->ReleaseUnused();
  }
  if (m_pHint) m_pHint->StopPointer();
  RecenterCamera();
  if (m_pToolbar) m_pToolbar->UpdateMenubarButtons();
  if (m_pFlashlight) m_pFlashlight->Reset();
  for (CClickableElement* tooltip : m_Tooltips) static_cast<CTooltipBase*>(tooltip)->ResetSlide();
  if (m_pAudioEngine && m_pMusicManager) m_pMusicManager->SetVolume(-1.0f, false);
  return eOK;
}

// --- Texts -------------------------------------------------------------------------------------

Result CHiddenObjectsWorld::ShowNextMessage(i32 nextState) {
  // Shows one text per call. A text already in the popup is shown as it is and nothing is taken
  // from the queues, so those texts wait for a later call.
  CPopupText* popup = m_pPopupInGame;
  if (!popup) return eFailed;
  if (!HoldsText(popup)) {
    // The level's queue first, then the first tooltip that has a text.
    CLevelBase* level = CurrentLevel();
    if (level && level->GetTextCount() > 0) {
      const i32 id = level->PeekText();
      level->PopText();
      PutPopupString(popup, id);
    } else {
      for (CClickableElement* element : m_Tooltips) {
        auto* tooltip = static_cast<CTooltipBase*>(element);
        if (tooltip->GetTextCount() == 0) continue;
        const i32 id = tooltip->PeekText();
        tooltip->PopText();
        PutPopupString(popup, id);
        break;
      }
    }
  }
  // Fails when no text was queued, or when the id taken gave an empty string; that id has then
  // left its queue all the same.
  if (!HoldsText(popup)) return eFailed;
  popup->LayoutPage(true);
  SetScreen(nextState, true);
  return eOK;
}

Result CHiddenObjectsWorld::ShowLevelEntryText() {
  CPopupText* popup = m_pPopupLevel;
  // Works on the requested level, not the current one, so it must run before GoToLevel clears the
  // request. It only lays out the page; changing the screen is left to the caller.
  CLevelBase* level = m_RequestedLevel >= 0 ? GetLevel(static_cast<u32>(m_RequestedLevel)) : nullptr;
  if (!popup) return eFailed;
  if (!HoldsText(popup) && level) {
    const i32 text = level->GetEntryText(m_RequestedParam);
    if (text != -1) {
      PutPopupString(popup, text);
      // Reset once it is in the popup, so the same text does not come up again at the next entry.
      level->ResetEntryText();
      const LevelParam* param = level->CurrentParam();
      if (m_pAudioEngine && GetSoundsVolume() > 0.0f && param && param->m_EntrySound >= 0) {
        // Added by hand just before it plays, because the level's own sounds are registered only
        // later, in GoToLevel.
        AddSound(static_cast<u32>(param->m_EntrySound), false);
        PlaySound(static_cast<u32>(param->m_EntrySound));
      }
    }
  }
  if (!HoldsText(popup)) return eFailed;
  popup->LayoutPage(false);
  return eOK;
}

// --- Pages and addresses -----------------------------------------------------------------------

namespace {

// The pointer is taken by reference so that the world's own member becomes null; closing a page
// twice is then harmless.
template <typename Page>
void ClosePageObject(Page*& page) {
  if (!page) return;
  page->Unload();
  delete page;
  page = nullptr;
}

// A page made and loaded in the language; none is left on failure.
template <typename Page>
Result OpenPageObject(Page*& page, SharedInfos* shared, CMenuHost* host, i32 language) {
  // A page still open is closed first, so opening again, for instance in another language, does
  // not lose the old object.
  ClosePageObject(page);
  page = new (std::nothrow) Page(shared, host);
  if (!page) return eOutOfMemory;
  if (Succeeded(page->Load(language))) return eOK;
  ClosePageObject(page);
  return eFailed;
}

}  // namespace

Result CHiddenObjectsWorld::OpenMoreGames(i32 language) {
  return OpenPageObject(m_pMoreGames, m_pSharedInfos, this, language);
}

void CHiddenObjectsWorld::CloseMoreGames() { ClosePageObject(m_pMoreGames); }

Result CHiddenObjectsWorld::OpenMoreBonus(i32 language) {
  return OpenPageObject(m_pMoreBonus, m_pSharedInfos, this, language);
}

void CHiddenObjectsWorld::CloseMoreBonus() {
  ClosePageObject(m_pMoreBonus);
  // In a bonus game, closing the page also ends the level, with the same release and reset as in
  // QuitToMenu.
  if (m_pData && m_pData->m_GameMode == eGameBonus) {
    if (CLevelBase* level = CurrentLevel()) level->UnloadAssets();
    m_CurrentLevel = -1;
  }
}

// An address is kept for the player to confirm (an empty one only clears
// the kept one, and one that is not http or https is never kept); null
// opens the kept address.
void CHiddenObjectsWorld::RequestOpenUrl(const char16_t* url) {
  char16_t* kept = m_pData->m_PendingUrl;
  if (url) {
    // The kept address is cleared before url is read, so url must not point into m_PendingUrl. An
    // address that is refused or does not fit leaves it empty, and the dialog is not opened.
    kept[0] = 0;
    if (!OsIsWebAddress(url) || !WStrCopy(kept, kLongTextUnits, url)) {
      kept[0] = 0;
      return;
    }
    if (m_pMenuDialog) m_pMenuDialog->Open(kDialogConfirmUrl);
    SetScreen(eScreenMainMenu, true);
    return;
  }
  if (kept[0]) OpenDocument(kept, false);
  kept[0] = 0;
}

void CHiddenObjectsWorld::OpenUrlAndQuit() {
  // The kept address is opened first; PostQuitMessage only posts the quit message, so the program
  // ends when its message loop reaches it.
  RequestOpenUrl(nullptr);
  PostQuitMessage(0);
}

// --- Time attack and volumes -------------------------------------------------------------------

void CHiddenObjectsWorld::OnTimeAttackOver() {
  CGameTimer* timer = m_pGameTimer;
  // Acts only while the timer is shown or fading in. The timer is stopped before the level is
  // looked at, so it stops even when the rest does not apply.
  if (!timer || (timer->GetState() != eTimerShown && timer->GetState() != eTimerFadingIn)) return;
  timer->Stop();
  CLevelBase* level = CurrentLevel();
  if (!level || level->GetKind() != eLevelScene || !m_pToolbar || m_pToolbar->GetItemCount() == 0) return;
  // The mode is read once, before OnTimeOut, so the tooltips and the level update their flags for
  // the same mode.
  const u32 mode = static_cast<u32>(level->GetMode());
  for (CClickableElement* tooltip : m_Tooltips) tooltip->UpdateItemFlags(mode, kNoSkippedItem);
  level->UpdateItemFlags(mode, kNoSkippedItem);
  level->OnTimeOut();
  // The param asked for is the one in use, so GoToLevel starts the scene's mode again without
  // releasing its assets.
  RequestParam(static_cast<i32>(level->GetCurrentParam()));
}

void CHiddenObjectsWorld::SetSoundVolume(f32 volume) {
  if (m_pAudioEngine && m_pSoundsManager) m_pSoundsManager->SetVolume(volume);
}

// Without an audio engine or a music manager the call does nothing, so callers need no test of
// their own.
void CHiddenObjectsWorld::SetMusicVolume(f32 volume, bool stopWhenSilent) {
  if (m_pAudioEngine && m_pMusicManager) m_pMusicManager->SetVolume(volume, stopWhenSilent);
}
