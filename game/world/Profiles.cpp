// The profile operations on files and records: names, start-up reading,
// saving, erasing, the virgin profile and the play clock.
#include "game/world/Profiles.h"

#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/RawHeader.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "game/world/PlayTime.h"
#include "game/world/SaveFileStream.h"
#include "game/world/WorldLog.h"

// Mode 1 with slot 2 gives "profile_timed_full_2.sav".
Result FormatProfileFileName(i32 mode, i32 slot, char16_t* out) {
  static const char16_t* const kModeWords[kSavedGameModes] = {u"normal", u"timed"};
  if (mode < 0 || mode >= static_cast<i32>(kSavedGameModes) || slot < 0 || slot >= static_cast<i32>(kProfileSlots))
    return eFailed;
  return Format(out, kMaxPath, u"profile_%s_%s_%d.sav", kModeWords[mode], u"full", slot) ? eOK : eFailed;
}

// The three pointers are borrowed and must outlive this object; the folder is copied.
CProfiles::CProfiles(SharedInfos* shared, GameData* data, CProfileHost* host, const UserFolder& folder)
    : m_pSharedInfos(shared), m_pData(data), m_pHost(host), m_Folder(folder) {}

Result CProfiles::PrepareProfiles() {
  const u32 levels = m_pHost->GetLevelCount();
  for (u32 slot = 0; slot < kProfileSlots; ++slot) {
    for (u32 mode = 0; mode < kGameModes; ++mode) {
      ProfileEntry& entry = m_pData->m_Profiles[mode][slot];
      // The table must exist before the file is read, because LoadProfile drops level times that
      // have nowhere to go.
      if (Failed(AllocLevelTimes(&entry, levels))) return eOutOfMemory;
      entry.m_CurrentTime = entry.m_BestTime = kNeverPlayed;
    }
    // The result is ignored on purpose: with a missing or refused file the record simply stays
    // never played.
    for (u32 mode = 0; mode < kSavedGameModes; ++mode) LoadProfileFile(static_cast<i32>(mode), slot, false);
  }
  return eOK;
}

Result CProfiles::LoadProfileFile(i32 mode, i32 slot, bool full) {
  ProfileEntry* entry = ProfileEntryOf(m_pData, mode, slot);
  char16_t name[kMaxPath], path[kMaxPath];
  if (!entry || Failed(FormatProfileFileName(mode, slot, name)) ||
      Failed(GetUserFilePath(m_Folder, name, false, path))) {
    return eFailed;
  }
  CFileStream stream(eStreamRead, path);
  if (Failed(stream.Open())) return eFailed;
  const Result r = LoadProfile(&stream, entry, full, false);
  stream.Close();
  return r;
}

Result CProfiles::SaveProfileFile(i32 mode, i32 slot) {
  if (mode == eGameBonus) return eOK;  // bonus play is never saved
  const ProfileEntry* entry = ProfileEntryOf(m_pData, mode, slot);
  char16_t name[kMaxPath], path[kMaxPath];
  if (!entry || Failed(FormatProfileFileName(mode, slot, name)) ||
      Failed(GetUserFilePath(m_Folder, name, true, path))) {
    return eFailed;
  }
  CSaveFileStream stream(path);
  if (Failed(stream.Open())) return eCannotWrite;
  // Returning without Commit is what leaves the old file in place.
  if (Failed(SaveProfile(&stream, entry))) return eFailed;
  return stream.Commit();
}

Result CProfiles::SaveProfileSlot(i32 slot, i32 mode) {
  // Tests the mode being played, not the mode argument. Note that slot comes first here, unlike in
  // SaveProfileFile.
  if (m_pData->m_GameMode == eGameBonus) return eOK;
  return SaveProfileFile(mode, slot);
}

// The record is reset even when the file cannot be emptied; the result then reports the file's
// failure.
Result CProfiles::EraseProfileSlot(i32 mode, i32 slot, bool clearName) {
  ProfileEntry* entry = ProfileEntryOf(m_pData, mode, slot);
  if (!entry) return eFailed;
  Result r = eOK;
  char16_t name[kMaxPath], path[kMaxPath];
  // The bonus mode has no file name, so only its record is cleared and the result stays eOK.
  if (Succeeded(FormatProfileFileName(mode, slot, name))) {
    r = GetUserFilePath(m_Folder, name, true, path);
    if (Succeeded(r)) {
      CSaveFileStream stream(path);
      r = stream.Open();
      // Committing with nothing written puts an empty file in place, which LoadProfile refuses at
      // the version.
      if (Succeeded(r)) r = stream.Commit();
    }
  }
  if (clearName) {
    // The name belongs to the slot, so clearing it affects the other modes of that slot too.
    for (char16_t& unit : m_pData->m_ProfileNames[slot]) unit = 0;
  }
  ResetProfileEntry(entry, m_pHost->GetLevelCount());
  // ResetProfileEntry leaves these flags alone.
  for (u8& seen : entry->m_TutorialSeen) seen = 0;
  return r;
}

Result CProfiles::OnLoadVirginProfile(i32 mode, i32 slot) {
  SharedInfos* s = m_pSharedInfos;
  CManagedWorld* world = dynamic_cast<CManagedWorld*>(s->m_pWorld);
  if (!Format(s->m_NameBuffer, u"%s_profile.full.raw", m_pData->m_DataPrefix) || !world) return eFailed;
  CDataStream* stream = world->OpenRawFile(s->m_NameBuffer, kRawFileVersion, world->m_AppName, 0);
  if (!stream) {
    WriteLog(s->m_LogPath, WorldLogSwitch(), u"# CHiddenObjectsWorld::OnLoadVirginProfile failed! \"%s\" is missing !!!\n",
             s->m_NameBuffer);
    return eFailed;
  }
  const Result r = LoadVirginProfile(stream, mode, slot);
  // The opened stream belongs to this function and is released whether or not the load succeeded.
  stream->Close();
  delete stream;
  return r;
}

// The scratch record keeps the virgin file's used flag, best time and stamp out of the player's
// record, while the world state and blocks still load into the live world.
Result CProfiles::LoadVirginProfile(CDataStream* stream, i32 mode, i32 slot) {
  ProfileEntry* entry = ProfileEntryOf(m_pData, mode, slot);
  if (!entry) return eFailed;
  const u32 levels = m_pHost->GetLevelCount();
  ProfileEntry scratch = {};
  if (Failed(AllocLevelTimes(&scratch, levels))) return eOutOfMemory;
  const Result r = LoadProfile(stream, &scratch, true, true);
  if (Succeeded(r)) {
    // CopyProfileTimes overwrites this flag, so it is put aside and restored.
    const u8 stampValid = entry->m_bStampValid;
    CopyProfileTimes(entry, &scratch, levels);
    entry->m_bStampValid = stampValid;
  }
  FreeLevelTimes(&scratch);
  return r;
}

// With no current level (-1) only the record's total grows.
void CProfiles::AddPlayTime(i32 mode, i32 slot) {
  AddProfilePlayTime(ProfileEntryOf(m_pData, mode, slot), static_cast<f32>(m_pSharedInfos->m_FrameFactor),
                     m_pHost->GetCurrentLevel(), m_pHost->GetLevelCount());
}
