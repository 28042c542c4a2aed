/*
 * Loads and unloads numbered sounds as screens register them. OnRawSounds reads the list and makes
 * a sound object for each entry without loading a file; AddSound loads the file on demand and
 * marks the slot registered. ReleaseUnused then ages the slots, so it belongs after the AddSound
 * calls of a change. PlaySound and the volume methods work on the same slots.
 */
#include "engine/services/SoundsManager.h"

#include <new>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Sound.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/services/RawTextFile.h"

namespace {

constexpr i32 kWhereAnywhere = 0;
// With at most 65,535 entries the highest index is 65,534, so no real sound collides with
// kNoSound.
constexpr u32 kMaxSounds = 0xFFFF;  // numbers are 16-bit and 0xFFFF means none

}  // namespace

CSoundsManager::CSoundsManager(SharedInfos* shared) : CComponentBase(shared) {}

CSoundsManager::~CSoundsManager() = default;

// Sounds are only stopped here; the objects remain the audio engine's.
Result CSoundsManager::Unload() {
  for (u32 i = 0; i < m_Count && m_pSlots; ++i)
    if (m_pSlots[i].m_pSound) m_pSlots[i].m_pSound->Stop();
  m_pSlots.reset();
  m_pNames.reset();
  m_pOffsets.reset();
  m_Count = 0;
  return eOK;
}

Result CSoundsManager::OnRawSounds(const char16_t* dir) {
  // The old list goes first, so a failure further down leaves the manager empty.
  Unload();
  char16_t name[kMaxPath];
  if (!FormResourceName(m_pSharedInfos, m_Files, dir, u"_sounds.ascii.ucs2.raw", name, kMaxPath)) return eFailed;
  RawTextTable list;
  if (Failed(ReadRawTextResource(m_pSharedInfos, m_Files, name, kWhereAnywhere, u"CSoundsManager::OnRawSounds", &list)) ||
      list.m_EntryCount > kMaxSounds)
    return eFailed;

  const u16 count = static_cast<u16>(list.m_EntryCount);
  std::unique_ptr<SoundSlot[]> slots;
  if (count) {
    slots.reset(new (std::nothrow) SoundSlot[count]);
    if (!slots) return eOutOfMemory;
  }
  // Sounds made before a failure stay with the audio engine, which frees them with itself.
  CAudioEngine* audio = GetAudioEngine(m_pSharedInfos);
  for (u32 i = 0; i < count; ++i) {
    slots[i].m_pSound = audio ? audio->CreateSound(0, 0) : nullptr;
    if (!slots[i].m_pSound) return eFailed;
  }
  // The members are set only when every sound exists, so an index below m_Count has a slot with a
  // sound, a name and an offset.
  m_pSlots = std::move(slots);
  m_pNames = std::move(list.m_pText);
  m_pOffsets = std::move(list.m_pOffsets);
  m_Count = count;
  return eOK;
}

Result CSoundsManager::AddSound(u16 index, bool loop) {
  const SharedInfos* s = m_pSharedInfos;
  if (!GetAudioEngine(s)) return eFailed;
  if (index >= m_Count) {
    WriteLog(s->m_LogPath, 1, u"# CSoundsManager::AddSound failed! invalid index !!!\n");
    return eFailed;
  }
  SoundSlot& slot = m_pSlots[index];
  CSound* sound = slot.m_pSound;
  if (slot.m_State == eSoundLoaded && sound->IsLooping() != loop) sound->SetLooping(loop);
  if (slot.m_State == eSoundNotLoaded) {
    char16_t path[kMaxPath];
    const bool fits = Format(path, u"%s%s", s->m_DataPath, m_pNames.get() + m_pOffsets[index]);
    sound->SetLooping(loop);
    // A path that was cut is not tried; it takes the same failure branch as a file that does not
    // load.
    if (!fits || Failed(sound->LoadFromFile(path, false))) {
      WriteLog(s->m_LogPath, 1, u"# CSoundsManager::AddSound failed! \"%s\" is missing !!!\n", path);
      sound->Stop();
      sound->Release();
      slot.m_State = eSoundNotLoaded;
      return eFailed;
    }
  }
  // SetLoadedVolume passes over registered slots, so each registration hands over the stored
  // volume itself.
  sound->SetVolume(m_Volume);
  slot.m_State = eSoundRegistered;
  return eOK;
}

// An unregistered sound goes in two steps: the first sweep turns registered or kept into loaded,
// the next one unloads it. An AddSound in between makes it registered again without reading the
// file.
void CSoundsManager::ReleaseUnused() {
  if (!GetAudioEngine(m_pSharedInfos)) return;
  for (u32 i = 0; i < m_Count; ++i) {
    SoundSlot& slot = m_pSlots[i];
    if (slot.m_State == eSoundLoaded) {
      slot.m_pSound->Stop();
      slot.m_pSound->Release();
      slot.m_State = eSoundNotLoaded;
    } else if (slot.m_State == eSoundRegistered || slot.m_State == eSoundKept) {
      slot.m_State = eSoundLoaded;
    }
  }
}

void CSoundsManager::PlaySound(u16 index) {
  if (!GetAudioEngine(m_pSharedInfos) || index == kNoSound || m_Count == 0) return;
  CSound* sound = m_pSlots[index < m_Count ? index : 0].m_pSound;
  // Tests the stored volume, so a volume given through ApplyVolume does not silence this.
  if (m_Volume != 0.0f) sound->Play();
}

void CSoundsManager::SetVolume(f32 volume) {
  if (volume != -1.0f) m_Volume = volume;
  SetLoadedVolume(m_Volume);
}

void CSoundsManager::ApplyVolume(f32 volume) { SetLoadedVolume(volume); }

void CSoundsManager::SetLoadedVolume(f32 volume) {
  if (!GetAudioEngine(m_pSharedInfos)) return;
  for (u32 i = 0; i < m_Count; ++i)
    if (m_pSlots[i].m_State == eSoundLoaded) m_pSlots[i].m_pSound->SetVolume(volume);
}
