// A sound of the sound device layer: one static buffer filled whole from a
// WAV file when the sound is loaded, and played from there. Made by
// CAudioEngineDX81, which owns the device the buffer comes from.
#pragma once

#include "engine/audio/Sound.h"
#include "engine/modules/directsound/DSoundLocal.h"

struct AudioDeviceInfosDX81;
class CWaveReader;

// Volume 0 is silence; above it the level falls linearly from 0 to this
// many hundredths of a decibel (-20 dB just above 0).
inline constexpr LONG kSoundVolumeRange = -2000;
// How long a lost buffer is restored before the load gives up.
inline constexpr int kRestoreAttempts = 50;
inline constexpr int kRestorePauseMs = 10;

class CSoundDX81 : public CSound {
 public:
  CSoundDX81(SharedInfos* shared, u32 flags, u32 value, AudioDeviceInfosDX81* device);
  ~CSoundDX81() override;

  // Drops the buffer (and the 3D buffer), then the name.
  Result Release() override;

  // Starts at the paused position, or at 0.
  Result Play() override;
  // The next Play starts at the beginning.
  Result Stop() override;
  // The next Play resumes here; a second Pause keeps the first position.
  Result Pause() override;
  f32 GetSpeed() override;
  Result SetSpeed(f32 speed) override;
  f32 GetPan() override;                      // 0 for a 3D sound
  Result SetPan(f32 pan) override;            // nothing for a 3D sound
  f32 GetVolume() override;
  Result SetVolume(f32 volume) override;
  bool IsLooping() override;
  // A playing sound goes on from where it is with the new flag.
  Result SetLooping(bool on) override;
  bool IsPlaying() override;
  Result SetPlayPosition(u32 bytes) override;
  Result Rewind() override;
  // A sound that is not 3D is panned by x.
  Result Set3DPosition(f32 x, f32 y, f32 z) override;
  Result Set3DVelocity(f32 x, f32 y, f32 z) override;
  // These two keep only the name: the sound stays silent.
  Result MakeFromAddress(const void* data, u32 size, const char16_t* name) override;
  Result LoadFromPacker(PackerEntry* entry) override;
  // Reads the whole "data" chunk into one buffer; a 3D sound needs a mono
  // PCM file. eFailed leaves the sound without a buffer.
  Result LoadFromFile(const char16_t* path, bool relative) override;

  IDirectSoundBuffer* Buffer() const { return m_pBuffers ? m_pBuffers[0] : nullptr; }

  AudioDeviceInfosDX81* m_pDevice;            // the engine's device block
  IDirectSoundBuffer** m_pBuffers = nullptr;  // one entry once a file is loaded; owned
  u32 m_DataSize = 0;                         // bytes of the buffer
  IDirectSound3DBuffer* m_p3DBuffer = nullptr;
  DS3DBUFFER m_3DParameters;
  u32 m_ApplyMode = DS3D_IMMEDIATE;
  i32 m_PausePosition = -1;                   // byte offset; -1 = not paused

 private:
  // Copies the reader's data into the buffer, silence after what the file
  // holds. eFailed when the buffer cannot be restored, locked or filled.
  Result FillBuffer(IDirectSoundBuffer* buffer, CWaveReader* reader);
  Result DropBuffer();
};
