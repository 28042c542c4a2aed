// The developer mode's keys: the way through the screens, the toolbar
// mode, the orientation, the language, the game speed, the wireframe and
// collision displays, the level list, the help and pause screens, the
// music, the profile read again and the end of the game; and the developer
// skip, which finds what the player is looking for, clears a popup or
// solves a mini-game.
#include "engine/core/Format.h"
#include "engine/services/MusicManager.h"
#include "engine/services/StringsManager.h"
#include "engine/3d/Font.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/PopupText.h"
#include "game/interface/Toolbar.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"
#include "game/world/ZoneTooltip.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"

namespace {

// OnMessage hands a key to OnDeveloperKey only when its code lies from this one to
// kLastDeveloperKey, both included. A new key whose code falls outside the range needs a wider
// bound as well as its own case, or it never reaches the switch.
constexpr u32 kFirstDeveloperKey = VK_ESCAPE;
constexpr u32 kLastDeveloperKey = VK_OEM_7;  // the quote key
// The value of m_RequestedLanguage that stands for no language to go back to; numpad 0 does
// nothing while it is set.
constexpr i32 kNoLanguage = 12;
constexpr f32 kSpeedStep = 0.2f;
constexpr i32 kHelpWithoutFlag = 8;
constexpr u32 kLevelListColumns = 3;
constexpr f32 kLevelListColumnX[kLevelListColumns] = {0.08f, 0.38f, 0.68f};
constexpr f32 kLevelListScale = 0.77f;
constexpr u32 kLineUnits = 96;

// The time given by the quote key before the end of the game.
constexpr PlayTime kDeveloperPlayTime = {1680.0f, 34, 12};

const char16_t* KindWord(u32 kind) {
  switch (kind) {
    case eLevelJigsaw: return u" - JIGSAW";
    case eLevelShoot: return u" - SHOOT";
    case eLevelSliding: return u" - SLIDING";
    case eLevelMatch3: return u" - MATCH3";
    default: return u" - Zyk";
  }
}

// The bit named pending is the one that marks an item as found; FindAtOnce sets this same bit.
bool IsFound(const ElementItem& item) { return (item.m_Flags & eItemPending) != 0; }
bool IsActive(const ElementItem& item) { return (item.m_Flags & eItemActive) != 0; }

// Found at once, without a fade: the found flag and its visibility toggled.
void FindAtOnce(ElementItem* item) {
  // Setting the found bit twice changes nothing, but the visibility bit is flipped: a shown item
  // disappears, a hidden one appears, and a second call would flip it back. The ghost loop in
  // SkipScene therefore passes over items already found.
  item->m_Flags |= eItemPending;
  item->m_Flags ^= eItemVisible;
}

}  // namespace

// The base class sees each message first, and its failure ends the handling before any developer
// key is tried. A handled key still returns eOK.
Result CHiddenObjectsWorld::OnMessage(WorldMessage* message) {
  if (Failed(CManagedWorld::OnMessage(message))) return eFailed;
  if (message->m_Message == WM_KEYDOWN && IsDeveloperMode()) {
    const u32 key = static_cast<u32>(message->m_wParam);
    if (key >= kFirstDeveloperKey && key <= kLastDeveloperKey) OnDeveloperKey(key);
  }
  return eOK;
}

// Index 0 means that the virtual key has no slot in the key table, so such a key always reads as
// not held.
bool CHiddenObjectsWorld::IsKeyHeld(u32 virtualKey) const {
  const u8 index = KeyIndexFromVirtualKey(virtualKey);
  return index != 0 && m_pSharedInfos->m_KeyDown[index] != 0;
}

// Each case of the switch returns, so only keys without a case reach the numpad test at the end,
// where a digit counts only with Ctrl held.
void CHiddenObjectsWorld::OnDeveloperKey(u32 key) {
  GameData* d = m_pData;
  const bool gameRunning = d->m_GameMode != eGameNone;
  switch (key) {
    case VK_ESCAPE: OnDeveloperEscape(); return;
    case VK_PRIOR: if (m_pToolbar) m_pToolbar->SetMode(1); return;
    case VK_NEXT: if (m_pToolbar) m_pToolbar->SetMode(0); return;
    case VK_LEFT: SetOrientation(4); return;
    case VK_UP: SetOrientation(1); return;
    case VK_RIGHT: SetOrientation(3); return;
    case VK_DOWN: SetOrientation(2); return;
    // The sweep restarts only once its clock has run down to zero, so pressing the key during a
    // sweep does not cut it short.
    case 'P': {
      auto* scene = dynamic_cast<CHiddenObjectsScene*>(CurrentLevel());
      if (scene && scene->HasSweep() && scene->GetSweepClock() <= 0.0f) scene->RestartSweep();
      return;
    }
    case VK_MULTIPLY: m_SpeedFactor = 1.0f; return;
    case VK_ADD: m_SpeedFactor += kSpeedStep; return;
    // Time never runs backwards.
    case VK_SUBTRACT: m_SpeedFactor = m_SpeedFactor > kSpeedStep ? m_SpeedFactor - kSpeedStep : 0.0f; return;
    // A factor of 0 is left again by VK_MULTIPLY, which restores 1, or by VK_ADD, which goes on
    // from 0 to 0.2.
    case VK_DIVIDE: m_SpeedFactor = 0.0f; return;
    case VK_F1: m_pSharedInfos->m_bWireframe ^= 1; return;
    case VK_F2: d->m_bCollisionDisplay ^= 1; return;
    case VK_F3: d->m_bDeveloperLevelList ^= 1; return;
    case VK_F4: Skip(); return;
    case VK_F5: OpenHelpPage(kHelpWithoutFlag); return;
    case VK_F6: d->m_bDeveloperOverlay ^= 1; return;
    case VK_F7: OpenPauseMenu(); return;
    case VK_F8:
      if (HasAudio() && m_pMusicManager) SetMusicVolume(m_pMusicManager->m_Volume == 0.0f ? 1.0f : 0.0f, false);
      return;
    // F9 saves before it reloads, so progress up to now is kept. With Ctrl held it does the same
    // as F11: the reload alone, which drops whatever was not yet saved.
    case VK_F9: if (gameRunning) ReloadProfile(!IsKeyHeld(VK_CONTROL)); return;
    case VK_F11: if (gameRunning) ReloadProfile(false); return;
    case VK_OEM_7:
      if (!gameRunning) return;
      // The time is put in the entry before CompleteGame, which stamps the entry, updates the best
      // time from it and saves it. Set afterwards, it would miss that save.
      if (ProfileEntry* entry = CurrentProfileEntry(d)) entry->m_CurrentTime = kDeveloperPlayTime;
      CompleteGame(false);
      return;
    default: break;
  }
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9 && IsKeyHeld(VK_CONTROL)) OnDeveloperLanguage(key);
}

// The next logo, the menu dialog closed, or the way back to the menus at once.
void CHiddenObjectsWorld::OnDeveloperEscape() {
  const i32 state = m_ScreenState;
  // Each press moves one logo on, and from the fourth it goes to the state numbered right after
  // it. The logo states and their successor must therefore keep consecutive values.
  if (state >= eScreenLogo1 && state <= eScreenLogo4) {
    SetScreen(state + 1, true);
  } else if (state == eScreenMainMenu) {
    if (m_pMenuDialog) m_pMenuDialog->OnNavClose();
  } else if (state != eScreenMessage && state != eScreenObjective) {
    QuitToMenu();
    // A change already made at once leaves nothing pending to apply.
    if (m_PendingScreenState != eScreenNone) ApplyPendingScreen();
  }
}

void CHiddenObjectsWorld::OnDeveloperLanguage(u32 key) {
  if (key == VK_NUMPAD0) {
    // After a successful switch SwitchLanguage leaves the previous language in
    // m_RequestedLanguage, so this key goes back and forth between two languages.
    if (m_RequestedLanguage != kNoLanguage) RequestLanguage(m_RequestedLanguage);
    return;
  }
  // Numpad 1 is language 0 and numpad 9 is language 8. Numpad 0 has returned above, so the
  // unsigned subtraction cannot wrap; digits past the last language, or for an unavailable one,
  // are ignored.
  const u32 language = key - VK_NUMPAD1;
  if (m_pStringsManager && language < kLanguageCount && m_pStringsManager->m_Available[language])
    RequestLanguage(static_cast<i32>(language));
}

// The level is entered again by a request, the way every level is entered,
// so the world goes on from whatever state it shows.
void CHiddenObjectsWorld::ReloadProfile(bool save) {
  // Mode and slot are read once, so the save and the load name the same profile. The save has to
  // come first, or the load would replace the progress it is meant to write.
  const i32 mode = m_pData->m_GameMode, slot = m_pData->m_ProfileSlot;
  if (save) m_Profiles.SaveProfileFile(mode, slot);
  m_Profiles.LoadProfileFile(mode, slot, true);
  RequestLevel(m_CurrentLevel);
}

// --- The developer skip ------------------------------------------------------------------------

void CHiddenObjectsWorld::Skip() {
  switch (m_ScreenState) {
    case eScreenLevelText:
    case eScreenMessage: {
      // With Shift held the text stays on screen and the key does nothing.
      if (IsKeyHeld(VK_SHIFT)) return;
      CPopupText* popup = m_ScreenState == eScreenLevelText ? m_pPopupLevel : m_pPopupInGame;
      if (popup) popup->Clear();
      SetScreen(eScreenPlay, false);
      return;
    }
    case eScreenObjective: SetScreen(eScreenPlay, false); return;
    case eScreenHelp: {
      CLevelBase* level = CurrentLevel();
      ProfileEntry* entry = CurrentProfileEntry(m_pData);
      // Without a level the index becomes kTutorialFlags, one past the last flag, so the test
      // below fails and no flag is written.
      const u32 tutorial = level ? level->GetTutorialIndex() : kTutorialFlags;
      // Marked as seen by hand, because the help is left here without the player closing it.
      if (entry && tutorial < kTutorialFlags) entry->m_TutorialSeen[tutorial] = 1;
      SetScreen(eScreenPlay, false);
      if (m_pPopupTuto) m_pPopupTuto->Clear();
      return;
    }
    case eScreenPlay: SkipPlay(); return;
    default: return;
  }
}

// A scene is skipped by its search mode; any other kind of level solves itself. A level that
// reports the scene kind without being a CHiddenObjectsScene is left alone.
void CHiddenObjectsWorld::SkipPlay() {
  CLevelBase* level = CurrentLevel();
  if (!level) return;
  if (auto* scene = dynamic_cast<CHiddenObjectsScene*>(level)) SkipScene(scene);
  else if (level->GetKind() != eLevelScene) level->DeveloperSolve();
}

// Every object of the search found at once; in the arrows mode the ghosts
// and the carried object, and with Ctrl the only way out.
void CHiddenObjectsWorld::SkipScene(CHiddenObjectsScene* scene) {
  // From eModeExtra to eModeBonus the mode number is also the object kind searched for and the
  // index of its block in the scene param, so these three numberings must stay in step.
  const i32 mode = scene->GetMode();
  if (mode >= eModeExtra && mode <= eModeBonus) {
    for (u32 i = 0; i < scene->GetItemCount(); ++i) {
      const ElementItem* item = scene->GetItem(i);
      if (IsActive(*item) && !IsFound(*item) && item->m_ObjectKind == static_cast<u32>(mode))
        scene->OnObjectFound(i, 0, kNoSourceObject);
    }
    // The mode is ended only after the loop, when every active object of its kind has been
    // reported as found.
    if (SceneParam* param = scene->CurrentSceneParam()) scene->OnModeDone(0, &param->m_Blocks[mode]);
    return;
  }
  if (mode != eModeArrows) return;
  const LevelParam* param = scene->CurrentParam();
  if (param && param->m_bGhostsInArrows) {
    for (u32 i = 0; i < scene->GetItemCount(); ++i) {
      ElementItem* item = scene->GetItem(i);
      if (item->m_ObjectKind == kObjectKindGhost && IsActive(*item) && !IsFound(*item)) FindAtOnce(item);
    }
  }
  if (CZoneTooltip* zone = scene->GetOpenZone()) {
    const i32 key = zone->GetCarriedKey();
    if (key >= 0) {
      // The low 16 bits of a carried key are the object, the high 16 the level: key 131077 is
      // object 5 of level 2.
      const u32 object = static_cast<u32>(key) & 0xFFFF;
      if (ElementItem* item = scene->GetItem(object)) FindAtOnce(item);
      UseKeyOnZone(object);
    }
    // The key is dropped and the zone released even when UseKeyOnZone finds no entry for the
    // object, so the skip never leaves an object in hand.
    zone->SetCarriedKey(kTooltipNoKey);
    scene->ClearOpenZone();
  }
  if (IsKeyHeld(VK_CONTROL)) TakeOnlyArrow(scene);
}

// Does nothing unless exactly one arrow has an active item; with two or more, the choice stays
// with the player. The pointer kept in the loop is read only after that count is checked.
void CHiddenObjectsWorld::TakeOnlyArrow(CLevelBase* level) {
  const LevelArrow* only = nullptr;
  u32 active = 0;
  for (const LevelArrow& arrow : level->GetArrows()) {
    const ElementItem* item = level->GetItem(arrow.m_Item);
    if (item && IsActive(*item)) {
      only = &arrow;
      ++active;
    }
  }
  if (active != 1) return;
  // A target at or past the level count is the end of the game: with 20 levels, numbered 0 to 19,
  // target 20 completes it.
  if (only->m_TargetLevel >= GetLevelCount()) CompleteGame(false);
  else RequestLevel(static_cast<i32>(only->m_TargetLevel));
}

// The zone the object's link names takes it, at its first entry that lists it.
Result CHiddenObjectsWorld::UseKeyOnZone(u32 object) {
  CLevelBase* level = CurrentLevel();
  if (!dynamic_cast<CHiddenObjectsScene*>(level)) return eFailed;
  const ElementItem* item = level->GetItem(object);
  if (!item || item->m_Link == 0) return eFailed;
  // Links count from 1, with 0 for no link, so link 3 names tooltip 2. The cast also turns away a
  // tooltip that is not a zone.
  auto* zone = dynamic_cast<CZoneTooltip*>(GetTooltip(item->m_Link - 1u));
  if (!zone || zone->IsLocked()) return eFailed;
  const u32 levelIndex = static_cast<u32>(m_CurrentLevel);
  // Built the way the entries list their keys, level above object: level 2 and object 5 give (2 <<
  // 16) | 5 = 131077. An object number must fit in 16 bits, or it would spill into the level.
  const u32 key = (levelIndex << 16) | object;
  for (u32 z = 0; z < zone->GetItemCount(); ++z) {
    const ElementItem* zoneItem = zone->GetItem(z);
    // Only zone items that are visible now can take the object, so a hidden zone is passed over
    // even if its entry lists the key.
    if (zoneItem->m_ObjectKind != kTooltipItemZone || !(zoneItem->m_Flags & eItemVisible)) continue;
    for (u32 e = 0; e < zone->GetEntryCount(); ++e) {
      const ZoneEntry* entry = zone->Zone(e);
      if (!entry || entry->m_Item != z) continue;
      for (u32 listed : entry->m_Keys) {
        if (listed != key) continue;
        zone->UseKey(z, e, levelIndex, object, static_cast<i32>(key));
        return eOK;
      }
    }
  }
  return eFailed;
}

// --- The developer level list ------------------------------------------------------------------

void CHiddenObjectsWorld::FormatLevelLine(u32 level, char16_t* out, u32 capacity) {
  // The level must exist, as the pointer is used without a test; the list calls this only for
  // numbers below the level count. Level and param are printed counting from 1, and the star marks
  // the current level.
  CLevelBase* l = GetLevel(level);
  const bool current = static_cast<i32>(level) == m_CurrentLevel;
  const char16_t* pattern = current ? u"* lvl %d - param %d/%d%s" : u"lvl %d - param %d/%d%s";
  Format(out, capacity, pattern, static_cast<i32>(level) + 1, static_cast<i32>(l->GetCurrentParam()) + 1,
         static_cast<i32>(l->GetParamCount()), KindWord(l->GetKind()));
}

void CHiddenObjectsWorld::RenderDeveloperLevelList() {
  if (!m_pFont) return;
  const u32 count = GetLevelCount();
  const f32 scale[2] = {m_GameTextStyle.m_ScaleX * kLevelListScale, m_GameTextStyle.m_ScaleY * kLevelListScale};
  const f32 lineHeight = m_pFont->MeasureText(u"lvl", scale[0], scale[1]).y;
  // Rounded up so that three columns always suffice: 10 levels give (10 + 2) / 3 = 4 rows, filled
  // 4, 4 and 2. With no levels this is 0, but the loop that divides by it then never runs.
  const u32 perColumn = (count + kLevelListColumns - 1) / kLevelListColumns;
  char16_t line[kLineUnits];
  for (u32 level = 0; level < count; ++level) {
    const u32 column = level / perColumn, row = level % perColumn;
    FormatLevelLine(level, line, kLineUnits);
    // The column positions are fractions of the virtual width, and the first row starts one line
    // height down from the top.
    const f32 at[3] = {kLevelListColumnX[column] * m_pSharedInfos->m_VirtualWidth, lineHeight * (row + 1), 0.0f};
    DrawText(at, m_GameTextStyle.m_Color, scale, 0, line);
  }
}
