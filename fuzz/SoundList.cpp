// libFuzzer harness of the sound-list reader: the input is the list, read
// by a sounds manager over an audio engine whose sounds play nothing; every
// number is then registered, swept and played.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Sound.h"
#include "engine/core/DataStream.h"
#include "engine/core/Packer.h"
#include "engine/core/WorldModules.h"
#include "engine/services/SoundsManager.h"

namespace {

// The current input, kept global so that OpenList can reach it. It must not change while a stream
// over it is in use.
std::string g_List;

// A sound that takes every name as loaded and plays nothing.
class CSilentSound : public CSound {
 public:
  using CSound::CSound;
  Result Play() override { return eOK; }
  Result Stop() override { return eOK; }
  Result Pause() override { return eOK; }
  f32 GetSpeed() override { return 1.0f; }
  Result SetSpeed(f32) override { return eOK; }
  f32 GetPan() override { return 0.0f; }
  Result SetPan(f32) override { return eOK; }
  // Volume and looping are remembered, so a getter returns what was last set, whereas speed and
  // pan stay at 1 and 0 whatever is set.
  f32 GetVolume() override { return m_Volume; }
  Result SetVolume(f32 volume) override {
    m_Volume = volume;
    return eOK;
  }
  bool IsLooping() override { return m_bLooping; }
  Result SetLooping(bool on) override {
    m_bLooping = on;
    return eOK;
  }
  bool IsPlaying() override { return false; }
  Result SetPlayPosition(u32) override { return eOK; }
  Result Rewind() override { return eOK; }
  Result Set3DPosition(f32, f32, f32) override { return eOK; }
  Result Set3DVelocity(f32, f32, f32) override { return eOK; }
  // Only loading by path succeeds; memory and archive sources are refused.
  Result MakeFromAddress(const void*, u32, const char16_t*) override { return eFailed; }
  Result LoadFromPacker(PackerEntry*) override { return eFailed; }
  Result LoadFromFile(const char16_t* path, bool) override {
    StoreName(path);
    return eOK;
  }

 private:
  f32 m_Volume = 1.0f;
  bool m_bLooping = false;
};

class CSilentAudio : public CAudioEngine {
 public:
  using CAudioEngine::CAudioEngine;

 protected:
  // Makes the audio engine hand out silent sounds; the result is null when memory runs out.
  CSound* NewSound(u32 flags, u32 value) override {
    return new (std::nothrow) CSilentSound(m_pSharedInfos, flags, value);
  }
};

// Every name asked for gets the same bytes, those of g_List. The stream comes back already open
// and allocated with new, or null if it could not be made or opened.
CDataStream* OpenList(void*, const char16_t*, i32) {
  auto* stream = new (std::nothrow) CMemoryStream(eStreamRead, g_List.data(), static_cast<u32>(g_List.size()));
  if (!stream || Failed(stream->Open())) {
    delete stream;
    return nullptr;
  }
  return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SharedInfos* shared = new SharedInfos();
  static CWorldModules* modules = new CWorldModules();
  g_List.assign(reinterpret_cast<const char*>(data), size);
  CSilentAudio audio(shared);
  // The modules outlive this run but audio does not, so the pointer is set anew for each input and
  // cleared at the end.
  modules->m_pAudioEngine = &audio;
  shared->m_pWorld = modules;
  {
    // The inner scope destroys the manager before audio is released, so its sounds never outlast
    // their engine.
    CSoundsManager sounds(shared);
    sounds.m_Files = {eResPacker, OpenList, nullptr};
    if (Succeeded(sounds.OnRawSounds(u"strings/"))) {
      // Bounded so a long list does not make each run slow.
      const u32 n = sounds.m_Count < 512 ? sounds.m_Count : 512;
      // Odd numbers are added with true and even ones with false, so both values of the flag are
      // covered. The limit of 512 also keeps i within 16 bits.
      for (u32 i = 0; i < n; ++i) sounds.AddSound(static_cast<u16>(i), (i & 1) != 0);
      sounds.ReleaseUnused();
      // Playing comes after the sweep, so numbers whose sounds were just released are asked for as
      // well.
      for (u32 i = 0; i < n; ++i) sounds.PlaySound(static_cast<u16>(i));
      sounds.PlaySound(kNoSound);
      sounds.SetVolume(0.5f);
      sounds.ReleaseUnused();
    }
    // Unload also runs when the list was refused, which covers cleaning up after a partial read.
    sounds.Unload();
  }
  audio.Release();
  modules->m_pAudioEngine = nullptr;
  return 0;
}
