// The sound device of the platform layer: the DirectSound 8 subset that the
// audio module calls, mixed by OpenAL Soft. Objects are reference counted
// the COM way (Release at zero frees them); releasing the device frees every
// buffer it made, so pointers to them end with it.
#pragma once

#include "platform/dsound/DSoundTypes.h"

class IDirectSound3DListener;
class IDirectSound3DBuffer;

// A primary buffer (device format and listener) or a secondary buffer: one
// static block of samples with its play cursor and controls.
class IDirectSoundBuffer {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // IID_IDirectSoundBuffer; IID_IDirectSound3DListener on a primary buffer
  // made with DSBCAPS_CTRL3D; IID_IDirectSound3DBuffer on a secondary buffer
  // made with DSBCAPS_CTRL3D. Adds a reference.
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;

  // Primary buffer only; needs DSSCL_PRIORITY or above.
  virtual HRESULT SetFormat(LPCWAVEFORMATEX format) = 0;

  // Secondary buffers only from here on.
  // One region, or two when the span wraps past the end of the buffer.
  virtual HRESULT Lock(DWORD offset, DWORD bytes, void** region1, DWORD* bytes1, void** region2, DWORD* bytes2,
                       DWORD flags) = 0;
  // The written samples reach the mixer here.
  virtual HRESULT Unlock(void* region1, DWORD bytes1, void* region2, DWORD bytes2) = 0;
  // Starts from the play cursor, or changes only the looping flag of a
  // buffer that is already playing. reserved1 and priority must be 0.
  virtual HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) = 0;
  // Keeps the play cursor where it stopped.
  virtual HRESULT Stop() = 0;
  virtual HRESULT GetStatus(DWORD* status) = 0;
  virtual HRESULT Restore() = 0;
  // Byte offsets; a one-shot buffer that played to its end is back at 0.
  virtual HRESULT SetCurrentPosition(DWORD position) = 0;
  virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
  // Samples per second; DSBFREQUENCY_ORIGINAL is the format's own rate.
  virtual HRESULT SetFrequency(DWORD frequency) = 0;
  virtual HRESULT GetFrequency(DWORD* frequency) = 0;
  // -10000 (right silent) .. 10000 (left silent), the other channel at full level.
  virtual HRESULT SetPan(LONG pan) = 0;
  virtual HRESULT GetPan(LONG* pan) = 0;
  // Attenuation in hundredths of a decibel, -10000 (silence) .. 0.
  virtual HRESULT SetVolume(LONG volume) = 0;
  virtual HRESULT GetVolume(LONG* volume) = 0;

 protected:
  ~IDirectSoundBuffer() = default;
};

// The device's one listener, an interface of the primary buffer.
class IDirectSound3DListener {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  // dwSize must be 64 on the way in as well.
  virtual HRESULT GetAllParameters(LPDS3DLISTENER parameters) = 0;
  virtual HRESULT SetAllParameters(LPCDS3DLISTENER parameters, DWORD apply) = 0;

 protected:
  ~IDirectSound3DListener() = default;
};

// The 3D controls of a mono secondary buffer made with DSBCAPS_CTRL3D.
class IDirectSound3DBuffer {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual HRESULT GetAllParameters(LPDS3DBUFFER parameters) = 0;
  virtual HRESULT SetAllParameters(LPCDS3DBUFFER parameters, DWORD apply) = 0;

 protected:
  ~IDirectSound3DBuffer() = default;
};

class IDirectSound8 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // The window is not used by the mixer; any handle is taken.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
  // dwSize of the description is kDSBufferDescSize; outer must be null.
  virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC description, IDirectSoundBuffer** buffer, void* outer) = 0;

 protected:
  ~IDirectSound8() = default;
};

using LPDIRECTSOUND8 = IDirectSound8*;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;
using LPDIRECTSOUND3DLISTENER = IDirectSound3DListener*;
using LPDIRECTSOUND3DBUFFER = IDirectSound3DBuffer*;

// Opens the default audio device (device null); DSERR_NODRIVER when there
// is none, and the program then runs silent.
HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* out, void* outer);
