#include "engine/audio/AudioEngine.h"

#include "engine/audio/Sound.h"

Result CAudioEngine::Release() {
  uintptr_t value = m_listSounds.First();
  while (value) {
    auto* sound = reinterpret_cast<CSound*>(value);
    sound->Release();
    delete sound;
    value = m_listSounds.ReleaseCurrent(true);
  }
  return eOK;
}

CSound* CAudioEngine::CreateSound(u32 flags, u32 value) {
  CSound* sound = NewSound(flags, value);
  if (!sound) return nullptr;
  // A sound that never reached the list is dropped here, not through
  // ReleaseSound, which only lets go of listed sounds.
  if (Failed(sound->Init()) || Failed(m_listSounds.AddRefTail(reinterpret_cast<uintptr_t>(sound), flags & 1))) {
    sound->Release();
    delete sound;
    return nullptr;
  }
  return sound;
}

Result CAudioEngine::ReleaseSound(CSound* sound) {
  if (!sound) return eFailed;
  if (Failed(m_listSounds.Release(reinterpret_cast<uintptr_t>(sound), false))) return eOK;
  const Result r = sound->Release();
  delete sound;
  return r;
}
