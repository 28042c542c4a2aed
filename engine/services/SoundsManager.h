// The game's numbered sound effects: a list of sound files read once at
// start-up, one sound object per entry, loaded the first time a screen or
// level registers the sound and unloaded by the sweep after a later change
// that no longer registers it. Created and owned by the managed world, and
// only when an audio module runs; the sound objects belong to the audio
// engine. Without an audio engine every operation is harmless.
#pragma once

#include <memory>

#include "engine/core/ComponentBase.h"
#include "engine/services/ServiceAccess.h"

class CSound;

inline constexpr u16 kNoSound = 0xFFFF;  // PlaySound: none

enum ESoundSlotState : u32 {
  eSoundNotLoaded = 0,
  eSoundRegistered = 1,  // registered since the last sweep
  eSoundLoaded = 2,      // loaded, not registered since the last sweep
  eSoundKept = 3,        // set by a level on a loaded sound it plays once on leaving, so the sweep keeps it
};

struct SoundSlot {
  CSound* m_pSound = nullptr;  // made by the audio engine (flags 0, value 0); the engine owns it
  u32 m_State = eSoundNotLoaded;
};

class CSoundsManager : public CComponentBase {
 public:
  explicit CSoundsManager(SharedInfos* shared);
  ~CSoundsManager() override;

  // Stops every sound and frees the slots and the list. 0.
  Result Unload() override;

  // Reads dir + "_sounds.ascii.ucs2.raw" and makes one sound object per
  // entry. eFailed for a missing or malformed list (more than 65,535
  // entries included) or when a sound object cannot be made.
  Result OnRawSounds(const char16_t* dir);
  // Registers sound index for use, loading it when needed. eFailed without
  // an audio engine, for an index past the list, or when the file does
  // not load (the slot stays unloaded).
  Result AddSound(u16 index, bool loop);
  // After the registrations of a change: unloads what nobody registered.
  void ReleaseUnused();
  // Plays sound index; kNoSound, an empty list or a volume of 0 play
  // nothing; an index past the list plays sound 0.
  void PlaySound(u16 index);
  // Stores the volume (-1.0 keeps it) and applies it to the loaded sounds.
  void SetVolume(f32 volume);
  // Applies a volume to the loaded sounds without storing it.
  void ApplyVolume(f32 volume);

  // How the list is found; set by the creator.
  ResourceAccess m_Files;

  std::unique_ptr<SoundSlot[]> m_pSlots;  // m_Count slots
  std::unique_ptr<char16_t[]> m_pNames;   // the list's text: file names under the data folder
  std::unique_ptr<u16[]> m_pOffsets;      // entry offsets into m_pNames
  u16 m_Count = 0;
  f32 m_Volume = 1.0f;                    // 0 to 1

 private:
  // Every slot in state 2 gets this volume.
  void SetLoadedVolume(f32 volume);
};
