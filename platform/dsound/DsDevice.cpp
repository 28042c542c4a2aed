/*
 * Opens an OpenAL device and context, either the system's default or a loopback one rendered on
 * request, and presents it as the sound device. It creates the buffers, keeps them in a linked
 * list without holding references, and owns the single listener record that 3D buffers read their
 * rolloff from. OpenAL calls act on the current context, so Bind comes before them. HoldUpdates
 * and ReleaseUpdates bracket groups of changes that should be heard together. Destroying the
 * device destroys the buffers still listed.
 */
#include "platform/dsound/DsDevice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <cmath>
#include <new>

#include "platform/dsound/DSoundTestHooks.h"
#include "platform/dsound/DsBuffer.h"
#include "platform/dsound/DsFormat.h"

namespace {

// Consulted when a device is created; a device already open keeps its kind.
DsDeviceChoice g_choice = DsDeviceChoice::eSystem;

// Plenty for every sound a world loads; each buffer takes one or two.
constexpr ALCint kSources = 4096;
constexpr float kSpeedOfSound = 343.3f;  // meters per second

template <typename F>
F Extension(const char* name) {
  // The pointer is null when the OpenAL library lacks the function, so callers test it before use.
  return reinterpret_cast<F>(alGetProcAddress(name));
}

bool Finite(const D3DVECTOR& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool NonZero(const D3DVECTOR& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

}  // namespace

void DsChooseDevice(DsDeviceChoice choice) { g_choice = choice; }

// Only the default device can be asked for: a non-null identifier gets DSERR_NODRIVER, as does the
// choice of an absent device.
HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* out, void* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  if (device || g_choice == DsDeviceChoice::eAbsent) return DSERR_NODRIVER;
  DsDevice* opened = nullptr;
  const HRESULT hr = DsDevice::Open(g_choice == DsDeviceChoice::eLoopback, &opened);
  *out = opened;
  return hr;
}

// The unchecked cast requires a device that came from DirectSoundCreate8. A null device or output
// gives false.
bool DsRenderLoopback(IDirectSound8* device, float* out, uint32_t frames) {
  return device && out && static_cast<DsDevice*>(device)->Render(out, frames);
}

HRESULT DsDevice::Open(bool loopback, DsDevice** out) {
  *out = nullptr;
  ALCdevice* device = nullptr;
  if (loopback) {
    // Asked with a null device because none is open yet; the extension is what makes opening a
    // loopback device possible.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return DSERR_NODRIVER;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    device = open ? open(nullptr) : nullptr;
  } else {
    device = alcOpenDevice(nullptr);
  }
  if (!device) return DSERR_NODRIVER;

  // The loopback mix is what tests compare with exact levels: plain stereo
  // panning, no head-related filters, no limiter.
  const ALCint systemAttributes[] = {ALC_MONO_SOURCES, kSources, ALC_STEREO_SOURCES, 0, 0};
  const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                       ALC_FREQUENCY, static_cast<ALCint>(kDsLoopbackRate), ALC_HRTF_SOFT, ALC_FALSE,
                                       ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_MONO_SOURCES, kSources,
                                       ALC_STEREO_SOURCES, 0, 0};
  // In both lists the last zero ends the list, and the zero before it is the value for stereo
  // sources.
  ALCcontext* context = alcCreateContext(device, loopback ? loopbackAttributes : systemAttributes);
  if (!context) {
    alcCloseDevice(device);
    return DSERR_NODRIVER;
  }
  auto* self = new (std::nothrow) DsDevice;
  // Until a DsDevice exists nothing owns the two handles, so each failure closes what was opened,
  // the context before its device.
  if (!self) {
    alcDestroyContext(context);
    alcCloseDevice(device);
    return DSERR_OUTOFMEMORY;
  }
  self->m_device = device;
  self->m_context = context;
  self->m_loopback = loopback;
  self->m_listener = {sizeof(DS3DLISTENER), {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0},
                      DS3D_DEFAULTDISTANCEFACTOR, DS3D_DEFAULTROLLOFFFACTOR, DS3D_DEFAULTDOPPLERFACTOR};
  // The distance model and listener calls that follow need this context to be current.
  self->Bind();
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // Sends the defaults to OpenAL. The record is compared with itself, so the rolloff counts as
  // unchanged and no buffer is visited.
  self->SetListener(self->m_listener);
  *out = self;
  return DS_OK;
}

DsDevice::~DsDevice() {
  // The device takes its buffers with it, whatever references remain.
  while (m_buffers) {
    // Buffers go first because their destructors bind this context to delete sources. Forget
    // advances the list head, which is what ends the loop. Pointers to buffers that a program
    // still holds are dead after this.
    DsBuffer* buffer = m_buffers;
    Forget(buffer);
    delete buffer;
  }
  // A context must not be current when it is destroyed.
  if (alcGetCurrentContext() == m_context) alcMakeContextCurrent(nullptr);
  alcDestroyContext(m_context);
  alcCloseDevice(m_device);
}

ULONG DsDevice::AddRef() { return ++m_refs; }

ULONG DsDevice::Release() {
  const ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

// The window is ignored. The level is only stored; the primary buffer's SetFormat requires at
// least DSSCL_PRIORITY.
HRESULT DsDevice::SetCooperativeLevel(HWND, DWORD level) {
  if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
  m_level = level;
  return DS_OK;
}

HRESULT DsDevice::CreateSoundBuffer(LPCDSBUFFERDESC description, IDirectSoundBuffer** buffer, void* outer) {
  if (!description || !buffer) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  // Two sizes are accepted: 36 from the 32-bit layout, and this build's own, which is 40 where
  // pointers take 8 bytes.
  if (description->dwSize != kDSBufferDescSize && description->dwSize != sizeof(DSBUFFERDESC))
    return DSERR_INVALIDPARAM;
  const DWORD flags = description->dwFlags;
  constexpr DWORD kKnown = DSBCAPS_PRIMARYBUFFER | DSBCAPS_STATIC | DSBCAPS_LOCHARDWARE | DSBCAPS_LOCSOFTWARE |
                           DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                           DSBCAPS_STICKYFOCUS | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
  if ((flags & ~kKnown) != 0) return DSERR_INVALIDPARAM;
  // A buffer can be asked for in hardware or in software, but not in both; giving neither is fine.
  if ((flags & DSBCAPS_LOCHARDWARE) && (flags & DSBCAPS_LOCSOFTWARE)) return DSERR_INVALIDPARAM;

  if (flags & DSBCAPS_PRIMARYBUFFER) {
    if (description->dwBufferBytes != 0 || description->lpwfxFormat) return DSERR_INVALIDPARAM;
    // There is one primary buffer; asking again hands out the same one.
    if (m_primary) {
      // New flags are added to the old ones, so a primary buffer first made without DSBCAPS_CTRL3D
      // can still give out the listener once someone asks for it with that flag.
      m_primary->AddFlags(flags);
      m_primary->AddRef();
    } else {
      // The new buffer starts with one reference, which is the caller's. m_primary holds none, and
      // Forget clears it when the last reference goes. Create is not called, so the primary owns
      // no sources.
      m_primary = new (std::nothrow) DsBuffer(*this, flags);
      if (!m_primary) return DSERR_OUTOFMEMORY;
    }
    *buffer = m_primary;
    return DS_OK;
  }

  if (!description->lpwfxFormat) return DSERR_INVALIDPARAM;
  if (!DsIsPlayableFormat(*description->lpwfxFormat)) return DSERR_BADFORMAT;
  if (description->dwBufferBytes < DSBSIZE_MIN || description->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
  if (flags & DSBCAPS_CTRL3D) {
    // OpenAL positions only mono data, so 3D buffers must have one channel. Pan is refused because
    // the position decides the side.
    if ((flags & DSBCAPS_CTRLPAN) || description->lpwfxFormat->nChannels != 1) return DSERR_INVALIDPARAM;
  }
  auto* made = new (std::nothrow) DsBuffer(*this, flags);
  if (!made) return DSERR_OUTOFMEMORY;
  const HRESULT hr = made->Create(*description->lpwfxFormat, description->dwBufferBytes);
  if (FAILED(hr)) {
    // Drops the only reference, which unlinks the half-built buffer and frees whatever Create had
    // obtained.
    made->Release();
    return hr;
  }
  *buffer = made;
  return DS_OK;
}

void DsDevice::Bind() const {
  // Switching contexts is skipped when this one is already current, as Bind runs before almost
  // every operation.
  if (alcGetCurrentContext() != m_context) alcMakeContextCurrent(m_context);
  alGetError();  // what the next check sees is this call's own
}

// The function is looked up once and kept. Without the extension this does nothing, and changes
// reach the mixer one at a time.
void DsDevice::HoldUpdates() const {
  static const auto defer = Extension<LPALDEFERUPDATESSOFT>("alDeferUpdatesSOFT");
  if (defer) defer();
}

void DsDevice::ReleaseUpdates() const {
  static const auto process = Extension<LPALPROCESSUPDATESSOFT>("alProcessUpdatesSOFT");
  if (process) process();
}

// Works only on a loopback device. The output needs room for two floats per frame, since the
// context was made with stereo float samples.
bool DsDevice::Render(float* out, uint32_t frames) {
  if (!m_loopback || frames == 0) return false;
  static const auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m_device, "alcRenderSamplesSOFT"));
  if (!render) return false;
  Bind();
  render(m_device, out, static_cast<ALCsizei>(frames));
  return true;
}

// Checks the whole record before storing it, so a refused one changes nothing.
HRESULT DsDevice::SetListener(const DS3DLISTENER& p) {
  if (p.dwSize != sizeof(DS3DLISTENER)) return DSERR_INVALIDPARAM;
  if (!Finite(p.vPosition) || !Finite(p.vVelocity) || !Finite(p.vOrientFront) || !Finite(p.vOrientTop) ||
      !NonZero(p.vOrientFront) || !NonZero(p.vOrientTop))
    return DSERR_INVALIDPARAM;
  // Conditions are written as negated comparisons so that NaN, for which each comparison is false,
  // is refused. Only the distance factor needs a separate finite test, as it has no upper limit.
  if (!(p.flDistanceFactor > 0.0f) || !std::isfinite(p.flDistanceFactor) || !(p.flRolloffFactor >= 0.0f) ||
      !(p.flRolloffFactor <= DS3D_MAXROLLOFFFACTOR) || !(p.flDopplerFactor >= 0.0f) ||
      !(p.flDopplerFactor <= DS3D_MAXDOPPLERFACTOR))
    return DSERR_INVALIDPARAM;
  // Compared before the old record is overwritten. The new one must be stored before the loop
  // below, because ApplyRolloff reads the factor from it.
  const bool rolloffChanged = p.flRolloffFactor != m_listener.flRolloffFactor;
  m_listener = p;

  // OpenAL is right-handed: ahead is -z where the device's records have +z.
  Bind();
  HoldUpdates();
  // A position of (1, 2, 3) is passed on as (1, 2, -3); velocity and both orientation vectors are
  // mirrored in the same way.
  alListener3f(AL_POSITION, p.vPosition.x, p.vPosition.y, -p.vPosition.z);
  alListener3f(AL_VELOCITY, p.vVelocity.x, p.vVelocity.y, -p.vVelocity.z);
  const ALfloat orientation[6] = {p.vOrientFront.x, p.vOrientFront.y, -p.vOrientFront.z,
                                  p.vOrientTop.x,   p.vOrientTop.y,   -p.vOrientTop.z};
  alListenerfv(AL_ORIENTATION, orientation);
  alDopplerFactor(p.flDopplerFactor);
  // OpenAL expects the speed in the program's units: with 0.5 meters per unit it is 686.6 units
  // per second.
  alSpeedOfSound(kSpeedOfSound / p.flDistanceFactor);
  if (rolloffChanged) {
    // Runs inside the held updates, so every 3D source changes its rolloff together with the
    // listener.
    for (DsBuffer* b = m_buffers; b; b = b->m_next) b->ApplyRolloff();
  }
  ReleaseUpdates();
  return alGetError() == AL_NO_ERROR ? DS_OK : DSERR_INVALIDPARAM;
}

// Takes the buffer out of the list without deleting or releasing it; that is left to the caller. A
// missing neighbor on either side is allowed, and removing the head moves m_buffers on.
void DsDevice::Forget(DsBuffer* buffer) {
  if (buffer->m_prev) buffer->m_prev->m_next = buffer->m_next;
  if (buffer->m_next) buffer->m_next->m_prev = buffer->m_prev;
  if (m_buffers == buffer) m_buffers = buffer->m_next;
  buffer->m_prev = buffer->m_next = nullptr;
  if (m_primary == buffer) m_primary = nullptr;
}
