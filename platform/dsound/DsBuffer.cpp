/*
 * Implements a sound buffer on top of OpenAL sources. The program writes samples into memory
 * between Lock and Unlock, Upload passes the whole block to OpenAL, and Play, Stop and the
 * position calls steer the sources. While the buffer plays, the cursor is read from OpenAL;
 * otherwise it is kept in m_restFrame, and Refresh moves a sound that has ended from the first
 * state to the second, so it runs before m_playing is relied on. Volume, pan and frequency are
 * stored first and then applied to the sources. A simulated loss stops the buffer and makes Lock
 * and Play fail until Restore succeeds.
 */
#include "platform/dsound/DsBuffer.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <cmath>
#include <cstring>
#include <new>

#include "platform/dsound/DSoundTestHooks.h"
#include "platform/dsound/DsDevice.h"
#include "platform/dsound/DsFormat.h"

namespace {

// How a simulated loss behaves: the number of Restore calls that fail, and the code they return,
// before one succeeds.
struct LossPlan {
  bool on = false;
  uint32_t failingRestores = 0;
  HRESULT restoreError = DS_OK;
};
// Read at the end of each Create, so it affects buffers made while it is on and not those already
// living.
LossPlan g_loseNew;

// alGetError also clears the error it returns. After a Bind, the result therefore covers the
// OpenAL calls made since then.
HRESULT AlResult() { return alGetError() == AL_NO_ERROR ? DS_OK : DSERR_GENERIC; }

// Interleaved stereo frames of samples of type T into one block per channel.
// The blocks never overlap the frames, which lets the loop run on vectors.
template <typename T>
void SplitStereo(const uint8_t* __restrict frames, size_t count, uint8_t* __restrict left,
                 uint8_t* __restrict right) {
  // Frames L0 R0 L1 R1 become L0 L1 in left and R0 R1 in right. Copying through memcpy puts no
  // alignment demand on the byte pointers.
  for (size_t f = 0; f < count; ++f) {
    T l, r;
    std::memcpy(&l, frames + (2 * f) * sizeof(T), sizeof(T));
    std::memcpy(&r, frames + (2 * f + 1) * sizeof(T), sizeof(T));
    std::memcpy(left + f * sizeof(T), &l, sizeof(T));
    std::memcpy(right + f * sizeof(T), &r, sizeof(T));
  }
}

}  // namespace

void DsLoseBuffer(IDirectSoundBuffer* buffer, uint32_t failingRestores, HRESULT restoreError) {
  auto* b = static_cast<DsBuffer*>(buffer);
  // A null pointer and the primary buffer are ignored; the primary has no samples to lose.
  if (b && !b->IsPrimary()) b->Lose(failingRestores, restoreError);
}

void DsLoseNewBuffers(bool on, uint32_t failingRestores, HRESULT restoreError) {
  g_loseNew = {on, failingRestores, restoreError};
}

// Puts the buffer at the head of the device's list, so its m_prev stays null. The destructor does
// not unlink it: Forget has to be called before the buffer is deleted.
DsBuffer::DsBuffer(DsDevice& device, DWORD flags) : m_device(device), m_flags(flags) {
  m_next = device.m_buffers;
  if (m_next) m_next->m_prev = this;
  device.m_buffers = this;
  // The default cone is 360 degrees inside and outside, which makes the sound equally loud in
  // every direction, whatever the cone orientation.
  m_3dParameters = {sizeof(DS3DBUFFER),     {0, 0, 0}, {0, 0, 0},     DS3D_DEFAULTCONEANGLE, DS3D_DEFAULTCONEANGLE,
                    {0, 0, 1},              0,         DS3D_DEFAULTMINDISTANCE, DS3D_DEFAULTMAXDISTANCE,
                    DS3DMODE_NORMAL};
}

DsBuffer::~DsBuffer() {
  // The primary buffer never goes through Create and ends here without touching OpenAL.
  if (m_sourceCount == 0 && m_bufferCount == 0) return;
  m_device.Bind();
  if (m_sourceCount) {
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // holds.
    alSourceStopv(m_sourceCount, m_sources);
    alDeleteSources(m_sourceCount, m_sources);
  }
  if (m_bufferCount) alDeleteBuffers(m_bufferCount, m_alBuffers);
}

// Called once, right after construction. The counts are set only after each generation succeeds,
// so when a step fails the destructor frees exactly what exists.
HRESULT DsBuffer::Create(const WAVEFORMATEX& format, DWORD bytes) {
  m_format = format;
  m_format.cbSize = 0;
  m_frequency = format.nSamplesPerSec;
  m_data.reset(new (std::nothrow) uint8_t[bytes]);
  if (!m_data) return DSERR_OUTOFMEMORY;
  m_bytes = bytes;
  // Silence is the midpoint 0x80 for unsigned 8-bit samples and zero for signed 16-bit ones.
  std::memset(m_data.get(), format.wBitsPerSample == 8 ? 0x80 : 0, bytes);

  m_device.Bind();
  alGenBuffers(format.nChannels, m_alBuffers);
  if (alGetError() != AL_NO_ERROR) return DSERR_OUTOFMEMORY;
  m_bufferCount = format.nChannels;
  const int sources = Is3D() ? 1 : 2;
  alGenSources(sources, m_sources);
  if (alGetError() != AL_NO_ERROR) return DSERR_OUTOFMEMORY;
  // Has to be set before Apply3D, since ApplyRolloff skips a buffer whose source count is zero.
  m_sourceCount = sources;

  if (Is3D()) {
    Apply3D();
  } else {
    for (int i = 0; i < 2; ++i) {
      // Positions relative to the listener, with no rolloff, keep the two sides fixed and at full
      // level wherever the listener moves.
      alSourcei(m_sources[i], AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(m_sources[i], AL_POSITION, i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
      alSourcef(m_sources[i], AL_ROLLOFF_FACTOR, 0.0f);
    }
    // The two channels of a joined stereo buffer stand where the two
    // sources of a split one do: hard left and hard right.
    const float sides[2] = {static_cast<float>(M_PI / 2), static_cast<float>(-M_PI / 2)};
    alSourcefv(m_sources[0], AL_STEREO_ANGLES, sides);
    m_joined = format.nChannels == 2;
  }
  // The samples reach OpenAL at the first Unlock, or as silence at the
  // first Play of a buffer that was never written.
  ApplyGains();
  ApplyPitch();
  if (g_loseNew.on) Lose(g_loseNew.failingRestores, g_loseNew.restoreError);
  return AlResult();
}

ULONG DsBuffer::AddRef() { return ++m_refs; }

ULONG DsBuffer::Release() {
  // The device must drop its list entry and its primary pointer before the memory goes, or it
  // would later walk into a deleted buffer.
  const ULONG left = --m_refs;
  if (left == 0) {
    m_device.Forget(this);
    delete this;
  }
  return left;
}

// The listener is offered only by a 3D primary buffer and the 3D parameters only by a 3D secondary
// one. All the interfaces share this object's count, so a single AddRef serves each of them.
HRESULT DsBuffer::QueryInterface(REFIID iid, void** out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (iid == IID_IDirectSoundBuffer)
    *out = static_cast<IDirectSoundBuffer*>(this);
  else if (iid == IID_IDirectSound3DListener && IsPrimary() && Is3D())
    *out = static_cast<IDirectSound3DListener*>(&m_listener);
  else if (iid == IID_IDirectSound3DBuffer && !IsPrimary() && Is3D())
    *out = static_cast<IDirectSound3DBuffer*>(&m_3d);
  else
    return DSERR_NOINTERFACE;
  AddRef();
  return DS_OK;
}

HRESULT DsBuffer::SetFormat(LPCWAVEFORMATEX format) {
  if (!IsPrimary()) return DSERR_INVALIDCALL;
  if (!format) return DSERR_INVALIDPARAM;
  if (m_device.Level() < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
  // The mixer keeps the rate it was opened with and converts every buffer
  // to it, so a valid format has nothing further to change.
  return DsIsPlayableFormat(*format) ? DS_OK : DSERR_BADFORMAT;
}

HRESULT DsBuffer::Lock(DWORD offset, DWORD bytes, void** region1, DWORD* bytes1, void** region2, DWORD* bytes2,
                       DWORD flags) {
  if (IsPrimary()) return DSERR_INVALIDCALL;
  // The second region's pointers may be null as long as the request does not wrap past the end.
  if (!region1 || !bytes1) return DSERR_INVALIDPARAM;
  *region1 = nullptr;
  *bytes1 = 0;
  // Outputs are cleared before the remaining checks, so those failures leave null regions and zero
  // sizes.
  if (region2) *region2 = nullptr;
  if (bytes2) *bytes2 = 0;
  if (flags & ~static_cast<DWORD>(DSBLOCK_FROMWRITECURSOR | DSBLOCK_ENTIREBUFFER)) return DSERR_INVALIDPARAM;
  if (m_lost) return DSERR_BUFFERLOST;
  // The given offset is replaced by the cursor, turned from frames into bytes. Refresh comes first
  // so that a sound that has just ended counts from frame 0.
  if (flags & DSBLOCK_FROMWRITECURSOR) {
    m_device.Bind();
    Refresh();
    offset = (m_playing ? PlayingFrame() : m_restFrame) * m_format.nBlockAlign;
  }
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = m_bytes;
  if (offset >= m_bytes || bytes == 0 || bytes > m_bytes) return DSERR_INVALIDPARAM;
  // The first region runs to the end of the buffer at most, and the rest continues at its start.
  // With m_bytes 1000, offset 900 and bytes 300, the first region has 100 bytes at 900 and the
  // second 200 bytes at 0.
  const DWORD first = bytes < m_bytes - offset ? bytes : m_bytes - offset;
  if (first < bytes && (!region2 || !bytes2)) return DSERR_INVALIDPARAM;
  *region1 = m_data.get() + offset;
  *bytes1 = first;
  if (first < bytes) {
    *region2 = m_data.get();
    *bytes2 = bytes - first;
  }
  return DS_OK;
}

HRESULT DsBuffer::Unlock(void* region1, DWORD bytes1, void* region2, DWORD bytes2) {
  if (IsPrimary()) return DSERR_INVALIDCALL;
  auto inside = [this](const void* p, DWORD n) {
    const auto* at = static_cast<const uint8_t*>(p);
    // n is compared with m_bytes first, so m_bytes - n cannot wrap below zero.
    return at >= m_data.get() && n <= m_bytes && at - m_data.get() <= static_cast<ptrdiff_t>(m_bytes - n);
  };
  if (!region1 || !inside(region1, bytes1) || (region2 && !inside(region2, bytes2))) return DSERR_INVALIDPARAM;
  // The whole buffer is sent again, not just the locked regions.
  return Upload();
}

// Playing a buffer that already plays changes only its looping; the cursor runs on. A stopped
// buffer resumes at m_restFrame.
HRESULT DsBuffer::Play(DWORD reserved1, DWORD priority, DWORD flags) {
  if (IsPrimary()) return DSERR_INVALIDCALL;
  if (reserved1 != 0 || priority != 0 || (flags & ~static_cast<DWORD>(DSBPLAY_LOOPING))) return DSERR_INVALIDPARAM;
  if (m_lost) return DSERR_BUFFERLOST;
  if (!m_uploaded) {
    const HRESULT hr = Upload();
    if (FAILED(hr)) return hr;
  }
  m_device.Bind();
  Refresh();
  m_looping = (flags & DSBPLAY_LOOPING) != 0;
  m_device.HoldUpdates();
  for (int i = 0; i < m_sourceCount; ++i) alSourcei(m_sources[i], AL_LOOPING, m_looping ? AL_TRUE : AL_FALSE);
  m_device.ReleaseUpdates();
  if (!m_playing) {
    StartAt(m_restFrame);
    m_playing = true;
  }
  return AlResult();
}

HRESULT DsBuffer::Stop() {
  if (IsPrimary()) return DS_OK;
  m_device.Bind();
  Refresh();
  if (m_playing) {
    // Read before the stop, because OpenAL reports offset 0 for a stopped source and the place to
    // resume from would be gone.
    m_restFrame = PlayingFrame();
    alSourceStopv(Playing(), m_sources);
    m_playing = false;
  }
  return AlResult();
}

HRESULT DsBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = 0;
  if (IsPrimary()) return DS_OK;
  m_device.Bind();
  Refresh();
  if (m_playing) *status |= DSBSTATUS_PLAYING | (m_looping ? DWORD{DSBSTATUS_LOOPING} : DWORD{0});
  if (m_lost) *status |= DSBSTATUS_BUFFERLOST;
  return DS_OK;
}

HRESULT DsBuffer::Restore() {
  if (IsPrimary() || !m_lost) return DS_OK;
  // With m_failingRestores at 2, two calls return m_restoreError and the third clears the loss.
  // The sample memory is left as it was.
  if (m_failingRestores > 0) {
    --m_failingRestores;
    return m_restoreError;
  }
  m_lost = false;
  return DS_OK;
}

HRESULT DsBuffer::SetCurrentPosition(DWORD position) {
  if (IsPrimary()) return DSERR_INVALIDCALL;
  if (position >= m_bytes) return DSERR_INVALIDPARAM;
  // Rounds down to a whole frame: position 10 with 4-byte frames gives frame 2, which
  // GetCurrentPosition reports as 8.
  const uint32_t frame = position / m_format.nBlockAlign;
  m_device.Bind();
  Refresh();
  if (m_playing)
    StartAt(frame);
  else
    m_restFrame = frame;
  return AlResult();
}

HRESULT DsBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
  if (IsPrimary()) return DSERR_INVALIDCALL;
  if (!play && !write) return DSERR_INVALIDPARAM;
  m_device.Bind();
  Refresh();
  // Nothing is mixed ahead of the cursor that the program could overwrite,
  // so the write cursor is the play cursor.
  const DWORD at = (m_playing ? PlayingFrame() : m_restFrame) * m_format.nBlockAlign;
  if (play) *play = at;
  if (write) *write = at;
  return DS_OK;
}

HRESULT DsBuffer::SetFrequency(DWORD frequency) {
  if (IsPrimary() || !(m_flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // DSBFREQUENCY_ORIGINAL is 0, below the allowed minimum, so it is replaced by the format's own
  // rate before the range check.
  if (frequency == DSBFREQUENCY_ORIGINAL) frequency = m_format.nSamplesPerSec;
  if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  m_frequency = frequency;
  m_device.Bind();
  ApplyPitch();
  return AlResult();
}

HRESULT DsBuffer::GetFrequency(DWORD* frequency) {
  if (!frequency) return DSERR_INVALIDPARAM;
  if (IsPrimary() || !(m_flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  *frequency = m_frequency;
  return DS_OK;
}

HRESULT DsBuffer::SetPan(LONG pan) {
  if (IsPrimary() || !(m_flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  m_pan = pan;
  m_device.Bind();
  if (pan != 0 && m_joined) {
    // A gain on one channel alone needs the channels on sources of their
    // own: the buffer is split once, where it plays.
    m_joined = false;
    // If samples are already in OpenAL, they are uploaded again as two mono blocks, and Upload
    // resumes a playing sound at its frame. Otherwise the cleared flag is enough, as the first
    // upload will split them.
    if (m_uploaded) {
      const HRESULT hr = Upload();
      if (FAILED(hr)) return hr;
    }
  }
  ApplyGains();
  return AlResult();
}

HRESULT DsBuffer::GetPan(LONG* pan) {
  if (!pan) return DSERR_INVALIDPARAM;
  if (IsPrimary() || !(m_flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  *pan = m_pan;
  return DS_OK;
}

HRESULT DsBuffer::SetVolume(LONG volume) {
  if (IsPrimary() || !(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  m_volume = volume;
  m_device.Bind();
  ApplyGains();
  return AlResult();
}

HRESULT DsBuffer::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  if (IsPrimary() || !(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  *volume = m_volume;
  return DS_OK;
}

void DsBuffer::Lose(uint32_t failingRestores, HRESULT restoreError) {
  // A loss needs the context too, since it may have to stop the sources. The cursor returns to 0.
  m_device.Bind();
  if (m_playing) alSourceStopv(m_sourceCount, m_sources);
  m_playing = false;
  m_restFrame = 0;
  m_lost = true;
  m_failingRestores = failingRestores;
  m_restoreError = restoreError;
}

// Requires a bound context. One source is enough to ask, as both start together with blocks of
// equal length. The state starts as AL_STOPPED, so a failed query counts as ended.
void DsBuffer::Refresh() {
  if (!m_playing) return;
  ALint state = AL_STOPPED;
  alGetSourcei(m_sources[0], AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) {
    m_playing = false;
    m_restFrame = 0;
  }
}

// AL_SAMPLE_OFFSET counts frames for mono and stereo data alike, so joined and split buffers give
// the same cursor. An offset outside the buffer is reported as 0.
uint32_t DsBuffer::PlayingFrame() const {
  ALint frame = 0;
  alGetSourcei(m_sources[0], AL_SAMPLE_OFFSET, &frame);
  if (frame < 0 || static_cast<uint32_t>(frame) >= Frames()) return 0;
  return static_cast<uint32_t>(frame);
}

// Both sources restart from the same frame in one mixer step.
void DsBuffer::StartAt(uint32_t frame) {
  // Rewinding returns the sources to their initial state, where an offset takes effect at the next
  // play. Starting them with one call keeps left and right in step.
  alSourceRewindv(Playing(), m_sources);
  for (int i = 0; i < Playing(); ++i) alSourcei(m_sources[i], AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
  alSourcePlayv(Playing(), m_sources);
}

// Sends all samples to OpenAL in the layout m_joined asks for, keeping a playing sound going from
// its current frame. Used by Unlock, by the first Play and by the pan change that splits a stereo
// buffer.
HRESULT DsBuffer::Upload() {
  m_device.Bind();
  Refresh();
  // Must be read before the sources are stopped and emptied below, which resets their offset.
  const uint32_t frame = m_playing ? PlayingFrame() : 0;
  // OpenAL takes new data only into a buffer no source holds.
  alSourceStopv(m_sourceCount, m_sources);
  for (int i = 0; i < m_sourceCount; ++i) alSourcei(m_sources[i], AL_BUFFER, 0);

  const uint32_t frames = Frames();
  const uint32_t sampleBytes = m_format.wBitsPerSample / 8;
  const ALenum format = sampleBytes == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  const auto rate = static_cast<ALsizei>(m_format.nSamplesPerSec);
  // Size of one channel's block: 4000 bytes of 16-bit stereo are 1000 frames, so 2000 bytes per
  // channel.
  const auto channelBytes = static_cast<ALsizei>(frames * sampleBytes);
  HRESULT hr = DS_OK;
  if (m_joined) {
    // Both channels in one piece, as the frames lie.
    alBufferData(m_alBuffers[0], sampleBytes == 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16, m_data.get(),
                 static_cast<ALsizei>(m_bytes), rate);
  } else if (m_bufferCount == 1) {
    alBufferData(m_alBuffers[0], format, m_data.get(), channelBytes, rate);
  } else {
    // One pass over the frames splits them into the two channels, which
    // then go to OpenAL one after the other.
    std::unique_ptr<uint8_t[]> channels(new (std::nothrow) uint8_t[2 * static_cast<size_t>(channelBytes)]);
    if (channels) {
      uint8_t* left = channels.get();
      uint8_t* right = left + channelBytes;
      if (sampleBytes == 1)
        SplitStereo<uint8_t>(m_data.get(), frames, left, right);
      else
        SplitStereo<uint16_t>(m_data.get(), frames, left, right);
      alBufferData(m_alBuffers[0], format, left, channelBytes, rate);
      alBufferData(m_alBuffers[1], format, right, channelBytes, rate);
    } else {
      hr = DSERR_OUTOFMEMORY;
    }
  }
  if (alGetError() != AL_NO_ERROR && SUCCEEDED(hr)) hr = DSERR_OUTOFMEMORY;
  if (SUCCEEDED(hr)) m_uploaded = true;

  // Mono data goes to both sources from the one buffer, split stereo gives each source its own,
  // and joined stereo uses the first source alone.
  for (int i = 0; i < Playing(); ++i)
    alSourcei(m_sources[i], AL_BUFFER, static_cast<ALint>(m_alBuffers[m_bufferCount == 2 && !m_joined ? i : 0]));
  if (m_playing) StartAt(frame);
  return FAILED(hr) ? hr : AlResult();
}

void DsBuffer::ApplyGains() {
  // While the buffer is joined its pan is 0, so left equals gain and the first source carries both
  // channels at the right level.
  const float gain = DsGainFromMillibels(m_volume);
  if (Is3D()) {
    alSourcef(m_sources[0], AL_GAIN, gain);
    return;
  }
  // Pan attenuates only the far channel, the way the device's pan works.
  const float left = m_pan > 0 ? gain * DsGainFromMillibels(-m_pan) : gain;
  const float right = m_pan < 0 ? gain * DsGainFromMillibels(m_pan) : gain;
  m_device.HoldUpdates();
  // With a pan of 600 the left source is lowered by 6 dB and the right one keeps the volume's
  // gain.
  alSourcef(m_sources[0], AL_GAIN, left);
  alSourcef(m_sources[1], AL_GAIN, right);
  m_device.ReleaseUpdates();
}

void DsBuffer::ApplyPitch() {
  // A pitch of 1 is the recorded rate; 44100 for samples recorded at 22050 gives 2, twice the
  // speed and an octave up.
  const float pitch = static_cast<float>(m_frequency) / static_cast<float>(m_format.nSamplesPerSec);
  m_device.HoldUpdates();
  for (int i = 0; i < m_sourceCount; ++i) alSourcef(m_sources[i], AL_PITCH, pitch);
  m_device.ReleaseUpdates();
}
