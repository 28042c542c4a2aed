/*
 * Opens the default DirectSound device, fixes its mixing format and prepares the 3D listener. Load
 * works in stages, each needing the one before: device, cooperative level, primary format,
 * listener. What a failed Load has opened stays in m_Device until Release. That block is published
 * through SharedInfos and handed to each new sound, so the engine must outlive its sounds.
 */
#include "engine/modules/directsound/AudioEngineDX81.h"
#include "engine/modules/directsound/DirectSoundModule.h"

#include <new>

#include "engine/frame/ModuleRegistry.h"
#include "engine/modules/directsound/SoundDX81.h"

namespace {

// The format every buffer is mixed into.
constexpr WORD kPrimaryChannels = 2;
constexpr DWORD kPrimaryRate = 44100;
constexpr WORD kPrimaryBits = 16;

// Creates the primary buffer with these capabilities.
HRESULT PrimaryBuffer(IDirectSound8* device, DWORD flags, IDirectSoundBuffer** out) {
  DSBUFFERDESC desc{};
  desc.dwSize = kDSBufferDescSize;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | flags;
  return device->CreateSoundBuffer(&desc, out, nullptr);
}

}  // namespace

// Zeroing the block also sets the apply mode, as DS3D_IMMEDIATE is 0.
CAudioEngineDX81::CAudioEngineDX81(SharedInfos* shared) : CAudioEngine(shared), m_Device{} {
  if (shared) shared->m_pAudioDeviceInfos = &m_Device;
}

CAudioEngineDX81::~CAudioEngineDX81() {
  Release();
  // The shared pointer is cleared only while it still points here, so another engine's block stays
  // published.
  if (m_pSharedInfos && m_pSharedInfos->m_pAudioDeviceInfos == &m_Device) m_pSharedInfos->m_pAudioDeviceInfos = nullptr;
}

Result CAudioEngineDX81::Load(HWND window) {
  CAudioEngine::Load(window);
  if (FAILED(DirectSoundCreate8(nullptr, &m_Device.m_pDirectSound, nullptr))) {
    m_Device.m_pDirectSound = nullptr;
    return eFailed;
  }
  IDirectSound8* device = m_Device.m_pDirectSound;
  // Priority level is what allows the primary format to be changed below.
  if (FAILED(device->SetCooperativeLevel(window, DSSCL_PRIORITY))) return eFailed;

  IDirectSoundBuffer* primary = nullptr;
  if (FAILED(PrimaryBuffer(device, 0, &primary))) return eFailed;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = kPrimaryChannels;
  format.nSamplesPerSec = kPrimaryRate;
  format.wBitsPerSample = kPrimaryBits;
  // 2 channels of 16 bits make 4 bytes a frame, hence 176400 bytes a second at 44100 Hz.
  format.nBlockAlign = static_cast<WORD>(kPrimaryChannels * kPrimaryBits / 8);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  const HRESULT formatted = primary->SetFormat(&format);
  // Released before the result is checked, so a refused format leaks no buffer.
  primary->Release();
  if (FAILED(formatted)) return eFailed;

  primary = nullptr;
  // The primary buffer is asked for again with 3D control, without which it has no listener
  // interface.
  if (FAILED(PrimaryBuffer(device, DSBCAPS_CTRL3D, &primary))) return eFailed;
  const HRESULT queried =
      primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&m_Device.m_pListener));
  // The listener holds its own reference, so this one can go.
  primary->Release();
  if (FAILED(queried)) {
    m_Device.m_pListener = nullptr;
    return eFailed;
  }

  DS3DLISTENER& parameters = m_Device.m_ListenerParameters;
  parameters = {};
  // DirectSound reads the size field to recognise the structure, so it is set before the call.
  parameters.dwSize = sizeof(DS3DLISTENER);
  if (FAILED(m_Device.m_pListener->GetAllParameters(&parameters))) return eFailed;
  // Only these two change; the other parameters go back as the device reported them.
  parameters.flRolloffFactor = 0;
  parameters.flDopplerFactor = 0;
  if (FAILED(m_Device.m_pListener->SetAllParameters(&parameters, m_Device.m_ApplyMode))) return eFailed;
  return eOK;
}

Result CAudioEngineDX81::Release() {
  CAudioEngine::Release();
  // The listener lives in the device's primary buffer: it goes first.
  if (m_Device.m_pListener) {
    m_Device.m_pListener->Release();
    m_Device.m_pListener = nullptr;
  }
  if (m_Device.m_pDirectSound) {
    m_Device.m_pDirectSound->Release();
    m_Device.m_pDirectSound = nullptr;
  }
  return eOK;
}

// Returns null when memory runs out.
CSound* CAudioEngineDX81::NewSound(u32 flags, u32 value) {
  return new (std::nothrow) CSoundDX81(m_pSharedInfos, flags, value, &m_Device);
}

CPlatformModule* CreateAudioEngineDX81(SharedInfos* shared) { return new (std::nothrow) CAudioEngineDX81(shared); }

Result RegisterAudioEngineDX81(CWorld* world) {
  return RegisterModule(world, eRowAudio, kAudioDX81, CreateAudioEngineDX81);
}
