// The abstract sound the audio engine hands out: one piece of sample data
// with its play controls. Created and deleted only by CAudioEngine; the
// sound and music managers drive it.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Packer.h"
#include "engine/core/Result.h"
#include "engine/core/SharedInfos.h"

// Creation flags: bit 0 is the list tag; this one makes a 3D sound.
inline constexpr u32 kSound3D = 0x4;
// Value word: the sound loops.
inline constexpr u32 kSoundLooping = 0x1;

class CSound : public CObjectBase {
 public:
  CSound(SharedInfos* shared, u32 flags, u32 value) : m_pSharedInfos(shared), m_CreationFlags(flags), m_Value(value) {}
  ~CSound() override;
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  virtual Result Init() { return eOK; }
  // Frees the name; the device kinds drop their audio first.
  virtual Result Release();

  virtual Result Play() = 0;
  virtual Result Stop() = 0;
  virtual Result Pause() = 0;
  virtual f32 GetSpeed() = 0;            // 1 = 44100 samples per second
  virtual Result SetSpeed(f32 speed) = 0;
  virtual f32 GetPan() = 0;              // -1 left .. 1 right
  virtual Result SetPan(f32 pan) = 0;
  virtual f32 GetVolume() = 0;           // 0 silence .. 1 full level
  virtual Result SetVolume(f32 volume) = 0;
  virtual bool IsLooping() = 0;
  virtual Result SetLooping(bool on) = 0;
  virtual bool IsPlaying() = 0;
  virtual Result SetPlayPosition(u32 bytes) = 0;
  virtual Result Rewind() = 0;
  virtual Result Set3DPosition(f32 x, f32 y, f32 z) = 0;
  virtual Result Set3DVelocity(f32 x, f32 y, f32 z) = 0;
  virtual Result MakeFromAddress(const void* data, u32 size, const char16_t* name) = 0;
  virtual Result LoadFromPacker(PackerEntry* entry) = 0;
  virtual Result LoadFromFile(const char16_t* path, bool relative) = 0;

  bool Is3D() const { return (m_CreationFlags & kSound3D) != 0; }
  const char16_t* GetName() const { return m_pName; }

  SharedInfos* m_pSharedInfos;
  u32 m_CreationFlags;          // first argument of CreateSound
  u32 m_Value;                  // second argument; kSoundLooping
  char16_t* m_pName = nullptr;  // owned; null when none

 protected:
  // Replaces the stored name with a copy of name (null clears it).
  void StoreName(const char16_t* name);
};
