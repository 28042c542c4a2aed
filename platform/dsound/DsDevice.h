// The sound device behind IDirectSound8: one OpenAL device and context, the
// device's listener parameters and the list of buffers it made. Private to
// platform/dsound.
#pragma once

#include <AL/alc.h>

#include <cstdint>

#include "platform/dsound/DSound.h"

class DsBuffer;

class DsDevice final : public IDirectSound8 {
 public:
  static HRESULT Open(bool loopback, DsDevice** out);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC description, IDirectSoundBuffer** buffer, void* outer) override;

  // Makes this device's context the one OpenAL calls go to.
  void Bind() const;
  // Property changes between the two reach the mixer in one step, so the
  // two sources of a buffer never drift apart.
  void HoldUpdates() const;
  void ReleaseUpdates() const;
  bool Render(float* out, uint32_t frames);

  DWORD Level() const { return m_level; }
  const DS3DLISTENER& Listener() const { return m_listener; }
  HRESULT SetListener(const DS3DLISTENER& parameters);
  void Forget(DsBuffer* buffer);  // a buffer at its last Release

 private:
  DsDevice() = default;
  ~DsDevice();

  ALCdevice* m_device = nullptr;
  ALCcontext* m_context = nullptr;
  bool m_loopback = false;
  ULONG m_refs = 1;
  DWORD m_level = DSSCL_NORMAL;  // cooperative level
  DS3DLISTENER m_listener{};
  DsBuffer* m_primary = nullptr;   // the one primary buffer while it lives
  DsBuffer* m_buffers = nullptr;   // every live buffer, linked through DsBuffer
  friend class DsBuffer;
};
