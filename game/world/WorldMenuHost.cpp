// The game world as the menus' host: the game data's flags and texts, the
// slots and modes, the profile names and records, the level times and
// kinds, and the actions the menus start.
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "game/interface/MenuDialog.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/LevelBase.h"

namespace {

// Guards the indexing of m_Profiles[mode][slot]: both numbers arrive signed, so a negative one
// must be refused as well as one past the end.
bool IsRecord(i32 mode, i32 slot) {
  return mode >= 0 && mode < static_cast<i32>(kGameModes) && slot >= 0 && slot < static_cast<i32>(kProfileSlots);
}

// Both conversions fill the fields by position, so the order ticks, minutes, hours must match the
// declarations of the two structs.
MenuPlayTime ToMenu(const PlayTime& t) { return {t.m_Ticks, t.m_Minutes, t.m_Hours}; }
PlayTime FromMenu(const MenuPlayTime& t) { return {t.m_Ticks, t.m_Minutes, t.m_Hours}; }

}  // namespace

// The levels see the menu dialog as its dialog base (its nav buttons).
CDialogBase* CHiddenObjectsWorld::GetMenuDialog() const { return m_pMenuDialog; }

// GetFlag and SetFlag both go through this pointer into the game data, so a new flag needs its
// case here and no change in either. A flag without a case gives null: it reads as false and
// writes to it are dropped.
u8* CHiddenObjectsWorld::FlagOf(EMenuFlag flag) const {
  GameData* d = m_pData;
  switch (flag) {
    case eMenuDeveloperMode: return &d->m_bDeveloperMode;
    case eMenuDeveloperProfile: return &d->m_bDeveloperProfile;
    case eMenuDeveloperOverlay: return &d->m_bDeveloperOverlay;
    case eMenuWebScoring: return &d->m_bWebScoring;
    case eMenuExternalLinks: return &d->m_bExternalLinks;
    case eMenuMoreGames: return &d->m_bMoreGames;
    case eMenuTimeAttack: return &d->m_bTimeAttack;
    case eMenuLegals: return &d->m_bLegals;
    case eMenuFacebook: return &d->m_bFacebook;
    case eMenuTwitter: return &d->m_bTwitter;
    case eMenuWebRegistered: return &d->m_bWebRegistered;
    default: return nullptr;
  }
}

bool CHiddenObjectsWorld::GetFlag(EMenuFlag flag) {
  const u8* value = FlagOf(flag);
  return value && *value;
}

void CHiddenObjectsWorld::SetFlag(EMenuFlag flag, bool value) {
  if (u8* field = FlagOf(flag)) *field = value ? 1 : 0;
}

// The field of a text and its units with the terminator.
char16_t* CHiddenObjectsWorld::TextOf(EMenuText text, u32* units) const {
  GameData* d = m_pData;
  switch (text) {
    // The login, password and e-mail constants count characters without the terminator, hence the
    // + 1; the URL and path constants are used as the full size of their fields.
    case eMenuLogin: *units = kWebLoginUnits + 1; return d->m_WebLogin;
    case eMenuPassword: *units = kWebLoginUnits + 1; return d->m_WebPassword;
    case eMenuEmail: *units = kWebEmailUnits + 1; return d->m_WebEmail;
    case eMenuMainWebSiteUrl: *units = kUrlUnits; return d->m_MainWebSiteUrl;
    case eMenuServerUrl: *units = kUrlUnits; return d->m_WebScoringServerUrl;
    case eMenuFacebookUrl: *units = kUrlUnits; return d->m_FacebookUrl;
    case eMenuTwitterUrl: *units = kUrlUnits; return d->m_TwitterUrl;
    case eMenuDataPrefix: *units = kMaxPath; return d->m_DataPrefix;
    default: *units = 0; return nullptr;
  }
}

const char16_t* CHiddenObjectsWorld::GetText(EMenuText text) {
  u32 units = 0;
  const char16_t* field = TextOf(text, &units);
  // An unknown text reads as an empty string, so callers need no null test. Otherwise the result
  // is the field itself, not a copy, and a later SetText changes what it points to.
  return field ? field : u"";
}

void CHiddenObjectsWorld::SetText(EMenuText text, const char16_t* value) {
  u32 units = 0;
  char16_t* field = TextOf(text, &units);
  if (!field) return;
  WStrCopy(field, units, value ? value : u"");
}

i32 CHiddenObjectsWorld::GetProfileSlot() { return m_pData->m_ProfileSlot; }

void CHiddenObjectsWorld::SetProfileSlot(i32 slot) {
  // The range is checked before the cast to u8, which would turn slot 256 into slot 0.
  if (slot >= 0 && slot < static_cast<i32>(kProfileSlots)) m_pData->m_ProfileSlot = static_cast<u8>(slot);
}

i32 CHiddenObjectsWorld::GetGameMode() { return m_pData->m_GameMode; }

const char16_t* CHiddenObjectsWorld::GetProfileName(i32 slot) {
  if (slot < 0 || slot >= static_cast<i32>(kProfileSlots)) return u"";
  return m_pData->m_ProfileNames[slot];
}

void CHiddenObjectsWorld::SetProfileName(i32 slot, const char16_t* name) {
  if (slot < 0 || slot >= static_cast<i32>(kProfileSlots)) return;
  WStrCopy(m_pData->m_ProfileNames[slot], kProfileNameUnits, name ? name : u"");
}

bool CHiddenObjectsWorld::GetRecord(i32 mode, i32 slot, MenuRecord* out) {
  // On false *out is left as it was, so the caller must test the result before using the record.
  if (!IsRecord(mode, slot)) return false;
  const ProfileEntry& e = m_pData->m_Profiles[mode][slot];
  *out = {e.m_bUsed,       e.m_bFinished,   e.m_bScoreSent,  e.m_bStampValid,      e.m_StampYear,
          e.m_StampMonth,  e.m_StampDay,    e.m_StampHour,   e.m_StampMinute,      e.m_StampSecond,
          ToMenu(e.m_CurrentTime), ToMenu(e.m_BestTime)};
  return true;
}

void CHiddenObjectsWorld::PutRecord(i32 mode, i32 slot, const MenuRecord& r) {
  if (!IsRecord(mode, slot)) return;
  // Copies just the fields that MenuRecord carries; the entry's level times and tutorial marks are
  // not among them and keep their values.
  ProfileEntry& e = m_pData->m_Profiles[mode][slot];
  e.m_bUsed = r.m_bUsed;
  e.m_bFinished = r.m_bFinished;
  e.m_bScoreSent = r.m_bScoreSent;
  e.m_bStampValid = r.m_bStampValid;
  e.m_StampYear = r.m_StampYear;
  e.m_StampMonth = r.m_StampMonth;
  e.m_StampDay = r.m_StampDay;
  e.m_StampHour = r.m_StampHour;
  e.m_StampMinute = r.m_StampMinute;
  e.m_StampSecond = r.m_StampSecond;
  e.m_CurrentTime = FromMenu(r.m_CurrentTime);
  e.m_BestTime = FromMenu(r.m_BestTime);
}

bool CHiddenObjectsWorld::GetLevelTime(i32 mode, i32 slot, u32 level, MenuPlayTime* out) {
  // The level is checked against the level list, not against the table of times, so m_pLevelTimes
  // must hold at least one time per level.
  if (!IsRecord(mode, slot) || level >= m_Levels.size()) return false;
  const ProfileEntry& e = m_pData->m_Profiles[mode][slot];
  if (!e.m_pLevelTimes) return false;
  *out = ToMenu(e.m_pLevelTimes[level]);
  return true;
}

// Beyond the list the kind is 0. Inside it the entry must not be null, which holds once
// CreateLevels has filled the list.
u32 CHiddenObjectsWorld::GetLevelKind(u32 level) { return level < m_Levels.size() ? m_Levels[level]->GetKind() : 0; }

i32 CHiddenObjectsWorld::GetModeVersion(i32 mode) {
  return mode == eGameNormal ? m_pData->m_NormalModeVersion : mode == eGameTimed ? m_pData->m_TimedModeVersion : 0;
}

i32 CHiddenObjectsWorld::GetBuildNumber() { return m_pData->m_BuildNumber; }

const CParam* CHiddenObjectsWorld::GetMoreGamesParam() { return m_pData->m_pMoreGamesParam; }

void CHiddenObjectsWorld::GetMoreGamesTextSize(f32* width, f32* height) {
  *width = m_pData->m_MoreGamesTextStyle.m_ScaleX;
  *height = m_pData->m_MoreGamesTextStyle.m_ScaleY;
}

void CHiddenObjectsWorld::EraseProfileSlot(i32 mode, i32 slot, bool clearName) {
  m_Profiles.EraseProfileSlot(mode, slot, clearName);
}

// To the other display mode.
Result CHiddenObjectsWorld::SwitchFullscreen() {
  // Calls the overload with three parameters; the last is the wanted mode, 0 when fullscreen is on
  // now and 1 when it is off.
  return SwitchFullscreen(m_CollectionName, m_AppName, m_pSharedInfos->m_Fullscreen ? 0 : 1);
}

// The slot comes first here, but the mode comes first in EraseProfileSlot; both are i32, so a
// swapped pair compiles without complaint.
Result CHiddenObjectsWorld::SaveProfileSlot(i32 slot, i32 mode) { return m_Profiles.SaveProfileSlot(slot, mode); }
