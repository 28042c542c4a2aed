// A sound buffer behind IDirectSoundBuffer, with the listener and 3D
// interfaces that share its reference count. Private to platform/dsound.
//
// A secondary buffer keeps its samples in memory and hands them to OpenAL
// in one piece at Unlock (a buffer never written: at its first Play). A 3D buffer plays through one positioned source. Any other
// buffer plays through two sources held hard left and hard right, so pan
// is an exact gain on each channel (the other one at full level) and a
// centred sound keeps its full level on both; a stereo buffer feeds each
// source one channel. Until its pan first leaves the centre a stereo buffer
// stays joined: its frames go to OpenAL as they lie, played by the left
// source with its two channels placed hard left and hard right.
#pragma once

#include <memory>

#include "platform/dsound/DSound.h"

class DsDevice;
class DsBuffer;

class DsListener final : public IDirectSound3DListener {
 public:
  explicit DsListener(DsBuffer& owner) : m_owner(owner) {}
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetAllParameters(LPDS3DLISTENER parameters) override;
  HRESULT SetAllParameters(LPCDS3DLISTENER parameters, DWORD apply) override;

 private:
  DsBuffer& m_owner;
};

class Ds3DBuffer final : public IDirectSound3DBuffer {
 public:
  explicit Ds3DBuffer(DsBuffer& owner) : m_owner(owner) {}
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT GetAllParameters(LPDS3DBUFFER parameters) override;
  HRESULT SetAllParameters(LPCDS3DBUFFER parameters, DWORD apply) override;

 private:
  DsBuffer& m_owner;
};

class DsBuffer final : public IDirectSoundBuffer {
 public:
  DsBuffer(DsDevice& device, DWORD flags);
  ~DsBuffer();
  // Secondary buffers: memory, OpenAL buffers and sources.
  HRESULT Create(const WAVEFORMATEX& format, DWORD bytes);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT QueryInterface(REFIID iid, void** out) override;
  HRESULT SetFormat(LPCWAVEFORMATEX format) override;
  HRESULT Lock(DWORD offset, DWORD bytes, void** region1, DWORD* bytes1, void** region2, DWORD* bytes2,
               DWORD flags) override;
  HRESULT Unlock(void* region1, DWORD bytes1, void* region2, DWORD bytes2) override;
  HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) override;
  HRESULT Stop() override;
  HRESULT GetStatus(DWORD* status) override;
  HRESULT Restore() override;
  HRESULT SetCurrentPosition(DWORD position) override;
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
  HRESULT SetFrequency(DWORD frequency) override;
  HRESULT GetFrequency(DWORD* frequency) override;
  HRESULT SetPan(LONG pan) override;
  HRESULT GetPan(LONG* pan) override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT GetVolume(LONG* volume) override;

  bool IsPrimary() const { return (m_flags & DSBCAPS_PRIMARYBUFFER) != 0; }
  bool Is3D() const { return (m_flags & DSBCAPS_CTRL3D) != 0; }
  void AddFlags(DWORD flags) { m_flags |= flags; }
  void Lose(uint32_t failingRestores, HRESULT restoreError);
  HRESULT Get3D(DS3DBUFFER& out) const;
  HRESULT Set3D(const DS3DBUFFER& parameters);
  void ApplyRolloff();  // the listener's rolloff factor changed
  DsDevice& Device() const { return m_device; }

  DsBuffer* m_next = nullptr;  // the device's list of live buffers
  DsBuffer* m_prev = nullptr;

 private:
  // A one-shot buffer that played to its end is stopped at 0.
  void Refresh();
  uint32_t PlayingFrame() const;
  void StartAt(uint32_t frame);
  HRESULT Upload();
  void ApplyGains();
  void ApplyPitch();
  void Apply3D();
  uint32_t Frames() const { return m_bytes / m_format.nBlockAlign; }
  int Playing() const { return m_joined ? 1 : m_sourceCount; }  // sources that play the samples

  DsDevice& m_device;
  ULONG m_refs = 1;
  DWORD m_flags;
  WAVEFORMATEX m_format{};
  std::unique_ptr<uint8_t[]> m_data;  // the samples, m_bytes long
  DWORD m_bytes = 0;
  unsigned m_alBuffers[2] = {};  // one per channel of the data
  unsigned m_sources[2] = {};    // left and right; one for a 3D buffer
  int m_bufferCount = 0;
  int m_sourceCount = 0;
  LONG m_volume = 0;      // hundredths of a decibel
  LONG m_pan = 0;
  DWORD m_frequency = 0;  // current playback rate
  bool m_playing = false;  // started and neither stopped nor ended
  bool m_looping = false;
  bool m_uploaded = false;  // OpenAL holds the samples as they stand
  bool m_joined = false;    // stereo, one source plays both channels
  uint32_t m_restFrame = 0;  // play cursor, in frames, while not playing
  bool m_lost = false;
  uint32_t m_failingRestores = 0;
  HRESULT m_restoreError = DS_OK;
  DS3DBUFFER m_3dParameters{};
  DsListener m_listener{*this};
  Ds3DBuffer m_3d{*this};
};
