// Conversions shared by the sound buffers: which sample formats the mixer
// plays, and hundredths of a decibel as a linear gain.
#pragma once

#include "platform/dsound/WaveFormat.h"
#include "platform/os/WinTypes.h"

// PCM, mono or stereo, 8 or 16 bits, 100 .. 200000 samples per second and a
// block align that matches.
bool DsIsPlayableFormat(const WAVEFORMATEX& format);

// 10^(millibels / 2000); -10000 and below is silence (0).
float DsGainFromMillibels(LONG millibels);
