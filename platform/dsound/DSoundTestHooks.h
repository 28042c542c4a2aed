// Hooks that let tests drive the sound device without speakers: a loopback
// device whose mix is rendered on request, a device that is absent, and
// buffers that are lost. Only tests call these.
#pragma once

#include <cstdint>

#include "platform/dsound/DSound.h"

enum class DsDeviceChoice {
  eSystem,    // the default output device (the game's choice)
  eLoopback,  // mixed only by DsRenderLoopback: stereo float at kDsLoopbackRate
  eAbsent,    // DirectSoundCreate8 answers DSERR_NODRIVER
};
inline constexpr uint32_t kDsLoopbackRate = 44100;

// For the devices DirectSoundCreate8 opens from now on.
void DsChooseDevice(DsDeviceChoice choice);

// Mixes the next frames of a loopback device into out (left, right, left,
// ...; 2 x frames floats). False for any other device.
bool DsRenderLoopback(IDirectSound8* device, float* out, uint32_t frames);

// Marks a secondary buffer lost: it stops, and Restore answers restoreError
// failingRestores times before it succeeds.
void DsLoseBuffer(IDirectSoundBuffer* buffer, uint32_t failingRestores, HRESULT restoreError);
// The same for every secondary buffer created while on is set.
void DsLoseNewBuffers(bool on, uint32_t failingRestores, HRESULT restoreError);
