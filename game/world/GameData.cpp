/*
 * Creates, initialises and frees the game's data block and finds profile records in it, with a
 * single bounds check behind the three lookups.
 */
#include "game/world/GameData.h"

#include <new>

#include "game/world/PlayTime.h"

GameData* NewGameData() {
  GameData* data = new (std::nothrow) GameData{};
  if (data) InitGameData(data);
  return data;
}

void DeleteGameData(GameData* data) {
  if (!data) return;
  // The block holds these tables by raw pointer, so they must be freed while it still exists.
  for (auto& mode : data->m_Profiles) {
    for (ProfileEntry& entry : mode) FreeLevelTimes(&entry);
  }
  delete data;
}

void InitGameData(GameData* data) {
  data->m_ProfileSlot = 0;
  for (i32& text : data->m_TutorialTexts) text = 0;
  data->m_HelpPage = kFirstHelpPage;
  data->m_ConstructFlags[0] = data->m_ConstructFlags[1] = 1;
  data->m_MaxZoom = 1.0f;
}

const ProfileEntry* ProfileEntryOf(const GameData* data, i32 mode, i32 slot) {
  // Slot 3, used for no slot, equals kProfileSlots and so gives null.
  if (!data || mode < 0 || mode >= static_cast<i32>(kGameModes) || slot < 0 ||
      slot >= static_cast<i32>(kProfileSlots)) {
    return nullptr;
  }
  return &data->m_Profiles[mode][slot];
}

ProfileEntry* ProfileEntryOf(GameData* data, i32 mode, i32 slot) {
  // The cast to const picks the other overload; without it this function would call itself
  // endlessly.
  return const_cast<ProfileEntry*>(ProfileEntryOf(static_cast<const GameData*>(data), mode, slot));
}

ProfileEntry* CurrentProfileEntry(GameData* data) {
  return data ? ProfileEntryOf(data, data->m_GameMode, data->m_ProfileSlot) : nullptr;
}
