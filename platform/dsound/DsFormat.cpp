/*
 * Vets a wave format and converts hundredths of a decibel to linear gain, using only the
 * arguments.
 */
#include "platform/dsound/DsFormat.h"

#include <cmath>

#include "platform/dsound/DSoundTypes.h"

bool DsIsPlayableFormat(const WAVEFORMATEX& f) {
  if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f.nChannels != 1 && f.nChannels != 2) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  if (f.nSamplesPerSec < DSBFREQUENCY_MIN || f.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
  // 16-bit stereo needs 2 * 16 / 8 = 4.
  return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

float DsGainFromMillibels(LONG millibels) {
  if (millibels <= DSBVOLUME_MIN) return 0.0f;
  // -2000 gives 10^-1 = 0.1.
  return static_cast<float>(std::pow(10.0, millibels / 2000.0));
}
