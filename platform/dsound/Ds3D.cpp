/*
 * Carries the 3D side of the sound device: two small interface objects check their callers'
 * pointers and apply mode, then pass the work to the DsBuffer that owns them. Listener records go
 * on to the device, which holds the one listener, while 3D buffer records are validated, stored in
 * the buffer and then written to its OpenAL source. Reference counting and interface queries are
 * forwarded to the owner as well. Apply3D works from the stored record alone, so a record has to
 * be stored before it is applied.
 */
#include <AL/al.h>

#include <cmath>

#include "platform/dsound/DsBuffer.h"
#include "platform/dsound/DsDevice.h"
#include "platform/dsound/DsFormat.h"

namespace {

// False for NaN as well as for either infinity in any component.
bool Finite(const D3DVECTOR& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// NaN fails the comparison and infinity fails the second test, so zero, negative and non-finite
// distances are all refused.
bool Positive(float value) { return value > 0.0f && std::isfinite(value); }

// OpenAL is right-handed: ahead is -z where the device's records have +z.
void SetVector(unsigned source, ALenum what, const D3DVECTOR& v) { alSource3f(source, what, v.x, v.y, -v.z); }

}  // namespace

// The listener is a member of its buffer and has no count of its own. Releasing the last reference
// through it destroys the buffer, and this object with it.
ULONG DsListener::AddRef() { return m_owner.AddRef(); }
ULONG DsListener::Release() { return m_owner.Release(); }
HRESULT DsListener::QueryInterface(REFIID iid, void** out) { return m_owner.QueryInterface(iid, out); }

HRESULT DsListener::GetAllParameters(LPDS3DLISTENER parameters) {
  // The caller fills in dwSize before the call; it is checked before the whole record is
  // overwritten.
  if (!parameters || parameters->dwSize != sizeof(DS3DLISTENER)) return DSERR_INVALIDPARAM;
  *parameters = m_owner.Device().Listener();
  return DS_OK;
}

HRESULT DsListener::SetAllParameters(LPCDS3DLISTENER parameters, DWORD apply) {
  // Only immediate application is accepted; size and ranges are checked by SetListener on the
  // device.
  if (!parameters || apply != DS3D_IMMEDIATE) return DSERR_INVALIDPARAM;
  return m_owner.Device().SetListener(*parameters);
}

ULONG Ds3DBuffer::AddRef() { return m_owner.AddRef(); }
ULONG Ds3DBuffer::Release() { return m_owner.Release(); }
HRESULT Ds3DBuffer::QueryInterface(REFIID iid, void** out) { return m_owner.QueryInterface(iid, out); }

HRESULT Ds3DBuffer::GetAllParameters(LPDS3DBUFFER parameters) {
  if (!parameters) return DSERR_INVALIDPARAM;
  return m_owner.Get3D(*parameters);
}

HRESULT Ds3DBuffer::SetAllParameters(LPCDS3DBUFFER parameters, DWORD apply) {
  if (!parameters || apply != DS3D_IMMEDIATE) return DSERR_INVALIDPARAM;
  return m_owner.Set3D(*parameters);
}

HRESULT DsBuffer::Get3D(DS3DBUFFER& out) const {
  if (out.dwSize != sizeof(DS3DBUFFER)) return DSERR_INVALIDPARAM;
  out = m_3dParameters;
  return DS_OK;
}

HRESULT DsBuffer::Set3D(const DS3DBUFFER& p) {
  // dwMode is unsigned, so one upper bound covers the three modes 0 to 2.
  if (p.dwSize != sizeof(DS3DBUFFER) || p.dwMode > DS3DMODE_DISABLE) return DSERR_INVALIDPARAM;
  if (!Finite(p.vPosition) || !Finite(p.vVelocity) || !Finite(p.vConeOrientation)) return DSERR_INVALIDPARAM;
  if (p.dwInsideConeAngle > 360 || p.dwOutsideConeAngle > 360) return DSERR_INVALIDPARAM;
  if (p.lConeOutsideVolume < DSBVOLUME_MIN || p.lConeOutsideVolume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  if (!Positive(p.flMinDistance) || !Positive(p.flMaxDistance)) return DSERR_INVALIDPARAM;
  // All checks come before this line, so a refused record leaves the previous parameters in force.
  m_3dParameters = p;
  // Bind also clears any pending OpenAL error, so the result below speaks only for Apply3D.
  m_device.Bind();
  Apply3D();
  return alGetError() == AL_NO_ERROR ? DS_OK : DSERR_INVALIDPARAM;
}

// Needs the device's context current and the source already generated; both Create and Set3D see
// to that.
void DsBuffer::Apply3D() {
  const DS3DBUFFER& p = m_3dParameters;
  const unsigned s = m_sources[0];
  const bool disabled = p.dwMode == DS3DMODE_DISABLE;
  // Updates are held so that the mixer takes the new mode, position and cone together, not one by
  // one.
  m_device.HoldUpdates();
  // Without 3D processing the sound sits on the listener, unattenuated.
  alSourcei(s, AL_SOURCE_RELATIVE, p.dwMode == DS3DMODE_NORMAL ? AL_FALSE : AL_TRUE);
  SetVector(s, AL_POSITION, disabled ? D3DVECTOR{0, 0, 0} : p.vPosition);
  SetVector(s, AL_VELOCITY, disabled ? D3DVECTOR{0, 0, 0} : p.vVelocity);
  SetVector(s, AL_DIRECTION, p.vConeOrientation);
  alSourcef(s, AL_CONE_INNER_ANGLE, static_cast<float>(p.dwInsideConeAngle));
  alSourcef(s, AL_CONE_OUTER_ANGLE, static_cast<float>(p.dwOutsideConeAngle));
  alSourcef(s, AL_CONE_OUTER_GAIN, DsGainFromMillibels(p.lConeOutsideVolume));
  alSourcef(s, AL_REFERENCE_DISTANCE, p.flMinDistance);
  alSourcef(s, AL_MAX_DISTANCE, p.flMaxDistance);
  ApplyRolloff();
  m_device.ReleaseUpdates();
}

// Reached from Apply3D and from the device when the listener's factor changes. The device calls it
// on its whole buffer list, which includes 2D buffers and a primary buffer without sources, hence
// the early return.
void DsBuffer::ApplyRolloff() {
  if (!Is3D() || m_sourceCount == 0) return;
  const bool disabled = m_3dParameters.dwMode == DS3DMODE_DISABLE;
  // OpenAL keeps rolloff per source, so the listener's single factor is copied to each 3D source.
  // A factor of 0 switches distance attenuation off.
  alSourcef(m_sources[0], AL_ROLLOFF_FACTOR, disabled ? 0.0f : m_device.Listener().flRolloffFactor);
}
