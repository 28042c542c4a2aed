/*
 * Plays one wave file through a DirectSound buffer, either plain with pan or placed in 3D.
 * LoadFromFile reads the format, creates the buffer, has FillBuffer copy the samples and sets the
 * starting state; the playing methods then work on that buffer. Speed, pan and volume are
 * converted between the engine's scales and the device's units. A paused sound is remembered by
 * its byte position in m_PausePosition, where -1 means not paused.
 */
#include "engine/modules/directsound/SoundDX81.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/StoredName.h"
#include "engine/modules/directsound/AudioEngineDX81.h"
#include "engine/modules/directsound/WaveReader.h"
#include "platform/os/Time.h"

namespace {

constexpr f32 kBaseRate = 44100.0f;            // speed 1, whatever the file's own rate
constexpr f32 kSecondsPerSample = 2.2675737e-05f;  // 1 / 44100
// DirectSound does not combine 3D control with pan control, so the pan methods leave 3D sounds
// alone.
constexpr DWORD kFlags3D = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;
constexpr DWORD kFlagsPlain = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

Result FromDevice(HRESULT hr) { return SUCCEEDED(hr) ? eOK : eFailed; }

// A frequency for the device without the undefined conversion of a negative
// or huge float: 0 for a speed that gives none, and huge values still reach
// the device, which refuses them.
DWORD FrequencyOf(f32 speed) {
  // Speed 0.5 gives 22050 Hz. The fraction is cut off, so 0.00001 (0.441 Hz) gives 0.
  const double hertz = std::trunc(static_cast<double>(speed) * kBaseRate);
  // Written as a negation so that NaN is caught too.
  if (!(hertz > 0)) return 0;
  return hertz < 4294967295.0 ? static_cast<DWORD>(hertz) : 0xFFFFFFFFu;
}

}  // namespace

CSoundDX81::CSoundDX81(SharedInfos* shared, u32 flags, u32 value, AudioDeviceInfosDX81* device)
    : CSound(shared, flags, value), m_pDevice(device), m_3DParameters{} {
  m_3DParameters.dwSize = sizeof(DS3DBUFFER);
}

CSoundDX81::~CSoundDX81() { DropBuffer(); }

// Returns to the state before a load. It may run on a half-built sound or twice, as each pointer
// is tested and then cleared.
Result CSoundDX81::DropBuffer() {
  if (m_p3DBuffer) {
    m_p3DBuffer->Release();
    m_p3DBuffer = nullptr;
  }
  if (m_pBuffers) {
    if (m_pBuffers[0]) m_pBuffers[0]->Release();
    delete[] m_pBuffers;
    m_pBuffers = nullptr;
  }
  m_DataSize = 0;
  m_PausePosition = -1;
  return eOK;
}

Result CSoundDX81::Release() {
  DropBuffer();
  return Failed(CSound::Release()) ? eFailed : eOK;
}

// Continues from the paused byte if there is one, otherwise starts from the beginning, even when
// the sound is already playing.
Result CSoundDX81::Play() {
  IDirectSoundBuffer* buffer = Buffer();
  if (!buffer) return eOK;
  buffer->SetCurrentPosition(m_PausePosition >= 0 ? static_cast<DWORD>(m_PausePosition) : 0);
  // The attenuation is set again as it stands, in the device's own units,
  // so that playing a sound many times never shifts its level.
  LONG attenuation = 0;
  if (SUCCEEDED(buffer->GetVolume(&attenuation))) buffer->SetVolume(attenuation);
  const HRESULT hr = buffer->Play(0, 0, IsLooping() ? DWORD{DSBPLAY_LOOPING} : DWORD{0});
  m_PausePosition = -1;
  return FromDevice(hr);
}

Result CSoundDX81::Stop() {
  IDirectSoundBuffer* buffer = Buffer();
  if (!buffer) return eOK;
  const HRESULT hr = buffer->Stop();
  // Forgetting the pause position makes the next Play start from the beginning.
  m_PausePosition = -1;
  return FromDevice(hr);
}

Result CSoundDX81::Pause() {
  IDirectSoundBuffer* buffer = Buffer();
  // A second Pause must not overwrite the stored position.
  if (!buffer || m_PausePosition != -1) return eOK;
  DWORD play = 0;
  if (FAILED(buffer->GetCurrentPosition(&play, nullptr))) return eFailed;
  // Read before the buffer is stopped, so that Play can resume at this byte.
  m_PausePosition = static_cast<i32>(play);
  return FromDevice(buffer->Stop());
}

f32 CSoundDX81::GetSpeed() {
  IDirectSoundBuffer* buffer = Buffer();
  DWORD frequency = 0;
  if (!buffer || FAILED(buffer->GetFrequency(&frequency))) return 0;
  return static_cast<f32>(frequency) * kSecondsPerSample;
}

// A frequency of 0 would tell the device to play at the file's own rate:
// a speed that gives no frequency (negative, zero, NaN or too small) is
// refused instead.
Result CSoundDX81::SetSpeed(f32 speed) {
  IDirectSoundBuffer* buffer = Buffer();
  const DWORD hertz = FrequencyOf(speed);
  if (!buffer || hertz == 0) return eFailed;
  return FromDevice(buffer->SetFrequency(hertz));
}

f32 CSoundDX81::GetPan() {
  IDirectSoundBuffer* buffer = Buffer();
  LONG pan = 0;
  if (Is3D() || !buffer || FAILED(buffer->GetPan(&pan))) return 0;
  return static_cast<f32>(pan) * 0.0001f;
}

Result CSoundDX81::SetPan(f32 pan) {
  IDirectSoundBuffer* buffer = Buffer();
  // Tested before the buffer, so a 3D sound reports success even when nothing is loaded.
  if (Is3D()) return eOK;
  if (!buffer) return eFailed;
  // NaN fails the comparison as well and goes to the centre; values below -1 are held at full
  // left.
  if (!(pan >= -1.0f)) pan = std::isnan(pan) ? 0.0f : -1.0f;
  if (pan > 1.0f) pan = 1.0f;
  // The device counts from -10000 to 10000: a pan of 0.25 becomes 2500.
  return FromDevice(buffer->SetPan(static_cast<LONG>(pan * 10000.0f)));
}

f32 CSoundDX81::GetVolume() {
  IDirectSoundBuffer* buffer = Buffer();
  LONG attenuation = 0;
  if (!buffer || FAILED(buffer->GetVolume(&attenuation))) return 0;
  // An attenuation of 0 gives 1, -1000 gives 0.5 and -2000 gives 0. The silence SetVolume uses,
  // -10000, would give -4 and is reported as 0.
  const f32 volume = 1.0f - static_cast<f32>(attenuation) * -0.0005f;
  return volume > 0 ? volume : 0;  // silence lies below the linear range
}

Result CSoundDX81::SetVolume(f32 volume) {
  IDirectSoundBuffer* buffer = Buffer();
  if (!buffer) return eOK;
  if (volume > 1.0f) volume = 1.0f;
  // The lowest volume must be silent, not merely -20 dB.
  const LONG attenuation =
      volume > 0 ? static_cast<LONG>((1.0f - volume) * static_cast<f32>(kSoundVolumeRange)) : DSBVOLUME_MIN;
  return FromDevice(buffer->SetVolume(attenuation));
}

bool CSoundDX81::IsLooping() { return (m_Value & kSoundLooping) != 0; }

Result CSoundDX81::SetLooping(bool on) {
  if (on)
    m_Value |= kSoundLooping;
  else
    m_Value &= ~kSoundLooping;
  if (!IsPlaying()) return eOK;
  // Playing a buffer that already plays does not restart it; it only takes over the new looping
  // flag.
  return FromDevice(Buffer()->Play(0, 0, on ? DWORD{DSBPLAY_LOOPING} : DWORD{0}));
}

bool CSoundDX81::IsPlaying() {
  IDirectSoundBuffer* buffer = Buffer();
  DWORD status = 0;
  return buffer && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

Result CSoundDX81::SetPlayPosition(u32 bytes) {
  IDirectSoundBuffer* buffer = Buffer();
  if (!buffer) return eFailed;
  return FromDevice(buffer->SetCurrentPosition(bytes));
}

Result CSoundDX81::Rewind() { return SetPlayPosition(0); }

Result CSoundDX81::Set3DPosition(f32 x, f32 y, f32 z) {
  // A plain sound uses x as its pan, where SetPan holds it to -1 .. 1: an x of 3 is full right.
  if (!Is3D()) return SetPan(x);
  if (!m_p3DBuffer) return eFailed;
  m_3DParameters.vPosition = {x, y, z};
  // The whole parameter block is sent each time, so position and velocity have to stay together in
  // m_3DParameters.
  return FromDevice(m_p3DBuffer->SetAllParameters(&m_3DParameters, m_ApplyMode));
}

Result CSoundDX81::Set3DVelocity(f32 x, f32 y, f32 z) {
  if (!Is3D()) return eOK;
  if (!m_p3DBuffer) return eFailed;
  m_3DParameters.vVelocity = {x, y, z};
  return FromDevice(m_p3DBuffer->SetAllParameters(&m_3DParameters, m_ApplyMode));
}

Result CSoundDX81::MakeFromAddress(const void*, u32, const char16_t* name) {
  if (Failed(Release())) return eFailed;
  StoreName(name ? FileNamePart(name) : nullptr);
  return eOK;
}

Result CSoundDX81::LoadFromPacker(PackerEntry* entry) {
  if (Failed(Release())) return eFailed;
  if (!entry) return eFailed;
  StoreName(entry->m_EntryName);
  return eOK;
}

Result CSoundDX81::LoadFromFile(const char16_t* path, bool) {
  if (Failed(Release()) || !path) return eFailed;
  // A relative path keeps the same rule: m_FileNameSkip characters off, or
  // the file-name part when that is -1.
  StoreName(StoredNameOf(m_pSharedInfos, path));

  IDirectSound8* device = m_pDevice ? m_pDevice->m_pDirectSound : nullptr;
  if (!device) return eFailed;
  std::unique_ptr<CWaveReader> reader(new (std::nothrow) CWaveReader(m_pSharedInfos));
  if (!reader || Failed(reader->Open(path)) || !reader->m_pFormat) return eFailed;
  WAVEFORMATEX* format = reader->m_pFormat;
  // DirectSound places only mono PCM in 3D; a stereo file is refused before a buffer is made.
  if (Is3D() && (format->nChannels != 1 || format->wFormatTag != WAVE_FORMAT_PCM)) return eFailed;

  DSBUFFERDESC desc{};
  desc.dwSize = kDSBufferDescSize;
  desc.dwFlags = Is3D() ? kFlags3D : kFlagsPlain;
  desc.dwBufferBytes = reader->GetDataSize();
  desc.lpwfxFormat = format;
  desc.guid3DAlgorithm = Is3D() ? DS3DALG_HRTF_FULL : GUID_NULL;
  // The braces set the single entry to null, which lets DropBuffer run after a failed creation.
  m_pBuffers = new (std::nothrow) IDirectSoundBuffer*[1]{};
  if (!m_pBuffers) return eFailed;
  if (FAILED(device->CreateSoundBuffer(&desc, &m_pBuffers[0], nullptr))) {
    DropBuffer();
    return eFailed;
  }
  // FillBuffer locks this many bytes, so the size must be stored before it is called.
  m_DataSize = desc.dwBufferBytes;
  IDirectSoundBuffer* buffer = m_pBuffers[0];

  // A sound whose samples never reached its buffer is not loaded.
  if (Failed(FillBuffer(buffer, reader.get()))) {
    DropBuffer();
    return eFailed;
  }
  buffer->SetCurrentPosition(0);

  if (Is3D()) {
    if (FAILED(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&m_p3DBuffer)))) {
      m_p3DBuffer = nullptr;
      DropBuffer();
      return eFailed;
    }
    m_3DParameters = {};
    // The size has to be filled in again after the clearing, or DirectSound would not accept the
    // structure.
    m_3DParameters.dwSize = sizeof(DS3DBUFFER);
    m_p3DBuffer->GetAllParameters(&m_3DParameters);
    // Positions are measured from the listener, not from the origin of the world.
    m_3DParameters.dwMode = DS3DMODE_HEADRELATIVE;
    m_p3DBuffer->SetAllParameters(&m_3DParameters, m_ApplyMode);
  }
  reader.reset();
  SetPan(0);
  SetVolume(1.0f);
  SetLooping(IsLooping());
  return eOK;
}

// Copies the wave data into the buffer and fills the rest with silence. It succeeds only if both
// the read and the unlock did.
Result CSoundDX81::FillBuffer(IDirectSoundBuffer* buffer, CWaveReader* reader) {
  DWORD status = 0;
  if (FAILED(buffer->GetStatus(&status))) return eFailed;
  if (status & DSBSTATUS_BUFFERLOST) {
    // A lost buffer is retried for a while; any other answer ends the load.
    for (int attempt = 1;; ++attempt) {
      const HRESULT hr = buffer->Restore();
      if (SUCCEEDED(hr)) break;
      // Only a buffer that is still lost is worth waiting for, and the last attempt fails without
      // another pause.
      if (hr != DSERR_BUFFERLOST || attempt >= kRestoreAttempts) return eFailed;
      OsSleep(kRestorePauseMs);
    }
  }

  void* region = nullptr;
  DWORD bytes = 0;
  // Locking the whole buffer from offset 0 never wraps round, so no second region is asked for.
  if (FAILED(buffer->Lock(0, m_DataSize, &region, &bytes, nullptr, nullptr, 0))) return eFailed;
  auto* dst = static_cast<u8*>(region);
  u32 n = 0;
  const bool read = Succeeded(reader->ResetToData()) && Succeeded(reader->Read(dst, bytes, &n));
  // After a failed read no byte counts as valid, and the whole region becomes silence.
  if (!read) n = 0;
  // 8-bit samples are unsigned with their middle at 0x80, wider ones rest at 0. With 1000 bytes
  // locked and 600 read, the last 400 are filled.
  if (n < bytes) std::memset(dst + n, reader->m_pFormat->wBitsPerSample == 8 ? 0x80 : 0, bytes - n);
  // The buffer is unlocked even after a failed read; the failure is reported afterwards.
  const HRESULT unlocked = buffer->Unlock(region, bytes, nullptr, 0);
  return read && SUCCEEDED(unlocked) ? eOK : eFailed;
}
