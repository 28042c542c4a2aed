// The abstract audio engine: makes sound objects and keeps them in a list
// until they are released. The world loads it with the main window and
// releases it at the end; the sound and music managers create, play and
// release the sounds through it.
#pragma once

#include "engine/core/List.h"
#include "engine/core/PlatformModule.h"
#include "engine/core/SharedInfos.h"

class CSound;

class CAudioEngine : public CPlatformModule {
 public:
  explicit CAudioEngine(SharedInfos* shared) : m_pSharedInfos(shared) {}

  Result Load(HWND) override { return eOK; }
  // Releases and deletes every sound still in the list.
  Result Release() override;
  // A sound holding the two words, registered with the tag flags bit 0;
  // it stays silent until one of its loads succeeds. Null when out of memory.
  virtual CSound* CreateSound(u32 flags, u32 value);
  // 0 when the sound was not in the list (nothing happens then) or is
  // still referenced; otherwise the sound's Release result. Null: eFailed.
  virtual Result ReleaseSound(CSound* sound);

  SharedInfos* m_pSharedInfos;
  CRefList m_listSounds;  // CSound*; tag = bit 0 of the creation flags

 protected:
  // The engine's own kind of sound, not yet initialised; null when out of memory.
  virtual CSound* NewSound(u32 flags, u32 value) = 0;
};
