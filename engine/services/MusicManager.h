// The game's one looping music track, started and stopped with the music
// volume. Created and owned by the managed world, and only when an audio
// module runs; the sound object belongs to the audio engine until Unload
// gives it back.
#pragma once

#include "engine/core/ComponentBase.h"

class CSound;

class CMusicManager : public CComponentBase {
 public:
  explicit CMusicManager(SharedInfos* shared);
  ~CMusicManager() override;

  // Makes the looping sound and loads [MUSIC] MUSIC_FILE_NAME under the
  // data folder; it stays silent. eFailed without an audio engine or when
  // the file does not load.
  Result Load() override;
  // Gives the sound back to the audio engine. 0.
  Result Unload() override;
  // Stores the volume (-1.0 keeps it) and applies it: a volume above 0
  // starts the music when it is stopped; 0 stops it when stopWhenSilent.
  void SetVolume(f32 volume, bool stopWhenSilent);

  CSound* m_pMusic = nullptr;
  f32 m_Volume = 1.0f;  // 0 to 1
};
