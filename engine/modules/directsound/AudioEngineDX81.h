// The audio engine on the sound device layer (module "DX81", "DirectX
// Audio 8.1", audio id 2). It owns the device, the primary format and the
// listener; its sounds are CSoundDX81. Created and destroyed through the
// module registry; the world loads and releases it.
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/modules/directsound/DSoundLocal.h"

// The device block, published as m_pAudioDeviceInfos of SharedInfos.
struct AudioDeviceInfosDX81 {
  IDirectSound8* m_pDirectSound;
  u32 m_ApplyMode;                           // of every SetAllParameters: DS3D_IMMEDIATE
  IDirectSound3DListener* m_pListener;
  DS3DLISTENER m_ListenerParameters;
};

class CAudioEngineDX81 : public CAudioEngine {
 public:
  explicit CAudioEngineDX81(SharedInfos* shared);
  ~CAudioEngineDX81() override;

  // Opens the default device in priority mode, sets the primary format to
  // 16-bit stereo 44100 Hz and turns off rolloff and Doppler; eFailed when
  // any step fails (the world then goes on without audio).
  Result Load(HWND window) override;
  // Every sound, then the listener and the device.
  Result Release() override;

  AudioDeviceInfosDX81 m_Device;

 protected:
  CSound* NewSound(u32 flags, u32 value) override;
};

// The registry's create callback; DirectSoundModule.h registers it.
CPlatformModule* CreateAudioEngineDX81(SharedInfos* shared);
