/*
 * Plays generated sine tones through DirectSound buffers on a loopback device and checks the mixed
 * samples, cursors, status flags and error codes that come back. The DSound fixture opens the
 * device, Tone fills a buffer through Lock and Unlock, and Render pulls a number of frames out of
 * the mixer into a Mix, whose peaks and zero crossings stand for level and pitch. The device moves
 * on by the frames rendered, so positions can be compared with exact byte offsets. The device
 * choice and the lost-buffer switch outlive a test, so TearDown puts both back. The DSoundDevice
 * tests open their devices without the fixture, to cover absent, system and null-driver devices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/dsound/DSoundTestHooks.h"

namespace {

// Buffers made at this rate use up one frame per rendered frame, which lets the cursor tests
// expect exact values.
constexpr DWORD kRate = kDsLoopbackRate;
constexpr DWORD kPlain = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
// Pan is left out because a buffer with both 3D and pan control is refused.
constexpr DWORD k3D = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;

// The block align is the size of one frame in bytes: 2 channels of 16 bits give 4. The byte rate
// follows from it, so a header built here agrees with itself; cases that need a wrong one spell
// the fields out.
WAVEFORMATEX Pcm(WORD channels, WORD bits, DWORD rate) {
  const WORD align = static_cast<WORD>(channels * bits / 8);
  return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// A mixed stereo block: left, right, left, ...
struct Mix {
  std::vector<float> samples;
  // from counts frames, not samples: channel 1 from frame 2100 starts at index 4201 and steps by 2
  // to stay on its side. A range past the end gives 0.
  float Peak(int channel, size_t from = 0) const {
    float peak = 0;
    for (size_t i = from * 2 + channel; i < samples.size(); i += 2) peak = std::fmax(peak, std::fabs(samples[i]));
    return peak;
  }
  // Counts sign changes between neighbouring samples of one channel. A sine changes sign twice per
  // period, so a second of 441 Hz gives about 882. Zero counts as positive, so silence gives none.
  int ZeroCrossings(int channel) const {
    int n = 0;
    for (size_t i = 2 + channel; i < samples.size(); i += 2)
      if ((samples[i - 2] < 0) != (samples[i] < 0)) ++n;
    return n;
  }
};

class DSound : public ::testing::Test {
 protected:
  // The choice of device has to come before creation, which acts on it. Priority level is what
  // lets the primary buffer accept a format later.
  void SetUp() override {
    DsChooseDevice(DsDeviceChoice::eLoopback);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
    ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  }
  void TearDown() override {
    if (device) device->Release();  // takes every buffer still held with it
    DsChooseDevice(DsDeviceChoice::eSystem);
    // Lost-buffer mode is switched on by one of the tests and would otherwise reach the buffers of
    // the next, even when that test ended early on a failed assertion.
    DsLoseNewBuffers(false, 0, DS_OK);
  }
  // A buffer holding a sine of the given frequency and amplitude (0..1) on
  // the chosen channels.
  IDirectSoundBuffer* Tone(DWORD flags, WAVEFORMATEX format, DWORD frames, double hertz, double amplitude,
                           bool left = true, bool right = true) {
    DSBUFFERDESC desc{kDSBufferDescSize, flags, frames * format.nBlockAlign, 0, &format, GUID_NULL};
    IDirectSoundBuffer* buffer = nullptr;
    // A fatal assertion cannot be used in a function that returns a value, so a failure is
    // recorded here and callers stop on the null pointer.
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    if (!buffer) return nullptr;
    void* region = nullptr;
    DWORD bytes = 0;
    // After a failed lock the buffer is still returned, unwritten; the recorded failure is what
    // fails the test.
    if (buffer->Lock(0, desc.dwBufferBytes, &region, &bytes, nullptr, nullptr, 0) != DS_OK) {
      ADD_FAILURE() << "Lock";
      return buffer;
    }
    for (DWORD f = 0; f < frames; ++f) {
      // The sine starts at phase 0. With as many frames as the format's rate, the buffer holds 441
      // whole periods of a 441 Hz tone, so looping adds no jump at the seam.
      const double v = amplitude * std::sin(2 * M_PI * hertz * f / format.nSamplesPerSec);
      for (int c = 0; c < format.nChannels; ++c) {
        // A mono buffer ignores the left and right switches; they pick channels in stereo only.
        const bool on = format.nChannels == 1 || (c == 0 ? left : right);
        // 8-bit PCM is unsigned with silence at 128, while 16-bit is signed around 0. Amplitude
        // 0.5 peaks at 128 + 63.5, stored as 191, or at 16383 in 16 bits.
        if (format.wBitsPerSample == 8)
          static_cast<uint8_t*>(region)[f * format.nChannels + c] = static_cast<uint8_t>(128 + (on ? v * 127 : 0));
        else
          static_cast<int16_t*>(region)[f * format.nChannels + c] = static_cast<int16_t>(on ? v * 32767 : 0);
      }
    }
    EXPECT_EQ(buffer->Unlock(region, bytes, nullptr, 0), DS_OK);
    return buffer;
  }
  // Each call goes on where the last one ended, so a sequence of calls is one continuous stretch
  // of sound.
  Mix Render(uint32_t frames) {
    Mix mix;
    // Two floats per frame. Zeroed first, so a render that writes nothing reads as silence.
    mix.samples.assign(frames * 2, 0.0f);
    EXPECT_TRUE(DsRenderLoopback(device, mix.samples.data(), frames));
    return mix;
  }
  // Holds the one reference the fixture owns. It stays null when creation fails, which TearDown
  // allows for.
  IDirectSound8* device = nullptr;
};

// The mixer fades every change of level over one block of 2048 frames;
// levels are read after it.
constexpr size_t kSettled = 2100;
// Peaks below this count as silence; the tones used are at least 25 times louder.
constexpr float kLevel = 0.01f;

// The gain is 10^(volume / 2000): -1000 gives 0.3162 and -2000 gives 0.1. The lowest setting,
// -10000, is expected to be silent.
TEST_F(DSound, VolumeIsHundredthsOfADecibel) {
  const struct {
    LONG volume;
    float gain;
  } cases[] = {{0, 1.0f}, {-1000, 0.3162f}, {-2000, 0.1f}, {-6000, 0.001f}, {-10000, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    IDirectSoundBuffer* b = Tone(kPlain, Pcm(1, 16, kRate), kRate, 441, 0.5);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(b->SetVolume(c.volume), DS_OK);  // while playing
    // Starts at a value SetVolume refuses, so a getter that wrote nothing would be noticed.
    LONG volume = 1;
    EXPECT_EQ(b->GetVolume(&volume), DS_OK);
    EXPECT_EQ(volume, c.volume);
    // Leaves 2310 frames after the fade, long enough for the tone to reach its peak many times.
    const Mix mix = Render(4410);
    EXPECT_NEAR(mix.Peak(0, kSettled), 0.5f * c.gain, 0.002f);
    EXPECT_NEAR(mix.Peak(1, kSettled), 0.5f * c.gain, 0.002f);
    b->Release();
  }
}

// Pan uses the same hundredths of a decibel as volume, with the sign choosing the side that is
// turned down: -2000 leaves the left at 1 and takes the right to 0.1, 3333 takes the left to
// 10^(-1.6665), about 0.0215.
TEST_F(DSound, PanAttenuatesOnlyTheFarChannel) {
  const struct {
    LONG pan;
    float left, right;
  } cases[] = {{0, 1, 1},          {DSBPAN_LEFT, 1, 0}, {DSBPAN_RIGHT, 0, 1},
               {-2000, 1, 0.1f}, {1000, 0.3162f, 1},  {3333, 0.0215f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pan);
    IDirectSoundBuffer* b = Tone(kPlain, Pcm(1, 16, kRate), kRate, 441, 0.5);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->SetPan(c.pan), DS_OK);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const Mix mix = Render(4410);
    EXPECT_NEAR(mix.Peak(0, kSettled), 0.5f * c.left, 0.002f);
    EXPECT_NEAR(mix.Peak(1, kSettled), 0.5f * c.right, 0.002f);
    b->Release();
  }
}

TEST_F(DSound, EveryFormatPlaysAtItsOwnPitchAndFullLevel) {
  const struct {
    WORD channels, bits;
    DWORD rate;
  } cases[] = {{1, 8, 44100}, {1, 16, 44100}, {2, 8, 44100}, {2, 16, 44100}, {1, 16, 22050}, {2, 16, 11025}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << "x" << c.bits << " at " << c.rate);
    // The rate is passed as the frame count too, so each buffer lasts one second whatever its
    // format.
    IDirectSoundBuffer* b = Tone(kPlain, Pcm(c.channels, c.bits, c.rate), c.rate, 441, 0.5);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const Mix mix = Render(kRate);
    for (int channel = 0; channel < 2; ++channel) {
      // Wider than the 0.002 used for 16-bit tones at the device's rate: one 8-bit step is already
      // about 0.008, and the lower rates are resampled.
      EXPECT_NEAR(mix.Peak(channel, kSettled), 0.5f, 0.01f);
      // One second at 441 Hz crosses zero 882 times in every format. A rate that was ignored would
      // show up here: 22050 Hz data played at 44100 would give twice as many.
      EXPECT_NEAR(mix.ZeroCrossings(channel), 882, 4);
    }
    b->Release();
  }
}

TEST_F(DSound, StereoChannelsKeepTheirSide) {
  IDirectSoundBuffer* b = Tone(kPlain, Pcm(2, 16, kRate), kRate, 441, 0.5, true, false);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Mix mix = Render(4410);
  EXPECT_NEAR(mix.Peak(0, kSettled), 0.5f, 0.002f);
  EXPECT_LT(mix.Peak(1, kSettled), kLevel);
  // Panned while it plays: the channels part to sources of their own and
  // go on from where they were.
  DWORD before = 0, after = 0;
  ASSERT_EQ(b->GetCurrentPosition(&before, nullptr), DS_OK);
  ASSERT_EQ(b->SetPan(DSBPAN_RIGHT), DS_OK);
  mix = Render(4410);
  ASSERT_EQ(b->GetCurrentPosition(&after, nullptr), DS_OK);
  // A frame is 4 bytes, so 4410 frames move the cursor by 17640; 16000 is asked for, which leaves
  // some slack for the switch. Comparing this way needs a cursor that has not wrapped.
  EXPECT_GE(after, before + 4000 * 4);
  // Pan turns a channel down but does not move its sound across. The tone is on the left, which is
  // now muted, and the right never held anything, so both sides are silent.
  EXPECT_LT(mix.Peak(0, kSettled), kLevel);
  EXPECT_LT(mix.Peak(1, kSettled), kLevel);
  // Now the empty right side is the one turned down, and the tone returns on the left at full
  // level.
  ASSERT_EQ(b->SetPan(-2000), DS_OK);
  mix = Render(4410);
  EXPECT_NEAR(mix.Peak(0, kSettled), 0.5f, 0.002f);
  EXPECT_LT(mix.Peak(1, kSettled), kLevel);
}

// A buffer that was never locked holds silence, and plays it for its length.
TEST_F(DSound, AnUnwrittenBufferPlaysSilence) {
  // Both sizes matter because their silence differs: a buffer filled with zero bytes is silent in
  // 16 bits but sits at the negative extreme in 8.
  for (WORD bits : {WORD{8}, WORD{16}}) {
    WAVEFORMATEX format = Pcm(2, bits, kRate);
    DSBUFFERDESC desc{kDSBufferDescSize, kPlain, kRate * format.nBlockAlign, 0, &format, GUID_NULL};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // Shorter than the one-second buffer, so a one-shot must still be playing afterwards.
    const Mix mix = Render(4096);
    DWORD status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_TRUE(status & DSBSTATUS_PLAYING) << bits;
    // Measured from the first frame, without waiting for the fade, so a click at the start would
    // fail too.
    EXPECT_LT(mix.Peak(0), 1e-6f) << bits;
    EXPECT_LT(mix.Peak(1), 1e-6f) << bits;
    buffer->Release();
  }
}

TEST_F(DSound, FrequencySetsTheRateOfPlayback) {
  IDirectSoundBuffer* b = Tone(kPlain, Pcm(1, 16, kRate), kRate, 441, 0.5);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->SetFrequency(kRate / 2), DS_OK);
  DWORD frequency = 0;
  EXPECT_EQ(b->GetFrequency(&frequency), DS_OK);
  EXPECT_EQ(frequency, kRate / 2);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // At half the rate the 441 Hz tone sounds at 220.5 Hz and crosses zero 441 times in a second.
  EXPECT_NEAR(Render(kRate).ZeroCrossings(0), 441, 4);
  // Goes back to the rate of the buffer's format, and the getter reports that rate rather than the
  // constant. The buffer keeps playing through the change.
  ASSERT_EQ(b->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  EXPECT_EQ(b->GetFrequency(&frequency), DS_OK);
  EXPECT_EQ(frequency, kRate);
  EXPECT_NEAR(Render(kRate).ZeroCrossings(1), 882, 4);
  EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_MIN - 1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_MAX + 1), DSERR_INVALIDPARAM);
}

TEST_F(DSound, OneShotStopsAtTheEndLoopingGoesOn) {
  IDirectSoundBuffer* b = Tone(kPlain, Pcm(1, 16, kRate), 1000, 441, 0.5);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // The position starts at 1 so that the 0 expected later must have been written by the call.
  DWORD status = 0, play = 1;
  EXPECT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DWORD{DSBSTATUS_PLAYING});
  Mix mix = Render(3000);
  // The tone ends at frame 1000; the 100 frames after that are left for its tail.
  EXPECT_LT(mix.Peak(0, 1100), kLevel);
  EXPECT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  // Reaching the end rewinds the cursor, unlike Stop, which leaves it in place.
  EXPECT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_EQ(play, 0u);

  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  mix = Render(3000);
  // Frame 2000 is two full passes through the 1000-frame buffer, so sound here means it has
  // wrapped.
  EXPECT_GT(mix.Peak(0, 2000), 0.45f);
  EXPECT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});
}

TEST_F(DSound, LoopingSwitchedOnWhilePlayingKeepsTheCursor) {
  IDirectSoundBuffer* b = Tone(kPlain, Pcm(1, 16, kRate), 4410, 441, 0.5);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  Render(1000);
  // Play on a buffer that is already playing changes the looping flag and does not restart it: the
  // cursor stays at 1000 frames of 2 bytes.
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  DWORD play = 0;
  EXPECT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_EQ(play, 2000u);
  Render(5000);
  DWORD status = 0;
  EXPECT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DWORD{DSBSTATUS_PLAYING | DSBSTATUS_LOOPING});
  EXPECT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  // 1000 + 5000 frames wrap once around 4410, leaving frame 1590, or byte 3180.
  EXPECT_EQ(play, (6000u % 4410u) * 2);
  // And off again: it plays to the end once more, then stops.
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // From frame 1590 there are 2820 frames to the end, so 4410 is more than enough to finish the
  // pass.
  Render(4410);
  EXPECT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
}

TEST_F(DSound, StopKeepsTheCursorAndPlayResumes) {
  IDirectSoundBuffer* b = Tone(kPlain, Pcm(1, 16, kRate), kRate, 441, 0.5);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  Render(1000);
  ASSERT_EQ(b->Stop(), DS_OK);
  DWORD play = 0, write = 0;
  EXPECT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
  EXPECT_EQ(play, 2000u);
  // While the buffer is stopped the write cursor coincides with the play cursor.
  EXPECT_EQ(write, 2000u);
  // Rendering while stopped must not move the cursor, which is why 500 more frames after Play give
  // 1500 frames, or 3000 bytes, and not 5000.
  EXPECT_LT(Render(1000).Peak(0), kLevel);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  Render(500);
  EXPECT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_EQ(play, 3000u);

  ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);  // while playing: starts over
  Render(100);
  EXPECT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_EQ(play, 200u);
  ASSERT_EQ(b->Stop(), DS_OK);
  ASSERT_EQ(b->SetCurrentPosition(2001), DS_OK);  // rounded down to a whole frame
  EXPECT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
  EXPECT_EQ(play, 2000u);
  // The offset equals the buffer's size in bytes, the first position past the end.
  EXPECT_EQ(b->SetCurrentPosition(kRate * 2), DSERR_INVALIDPARAM);
  // Either pointer may be null, as the calls above show, but not both.
  EXPECT_EQ(b->GetCurrentPosition(nullptr, nullptr), DSERR_INVALIDPARAM);
}

// Both tones have the same pitch and start in the same render, so they are in phase and their
// peaks add: 0.25 + 0.25 = 0.5. Starting them in separate renders would break this.
TEST_F(DSound, SoundsPlayingTogetherSum) {
  IDirectSoundBuffer* a = Tone(kPlain, Pcm(1, 16, kRate), kRate, 441, 0.25);
  IDirectSoundBuffer* b = Tone(kPlain, Pcm(2, 16, kRate), kRate, 441, 0.25);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_NEAR(Render(4410).Peak(1, kSettled), 0.5f, 0.005f);
  ASSERT_EQ(a->Stop(), DS_OK);
  EXPECT_NEAR(Render(4410).Peak(1, kSettled), 0.25f, 0.005f);
}

TEST_F(DSound, LostBuffersRefuseUntilRestored) {
  IDirectSoundBuffer* b = Tone(kPlain, Pcm(1, 16, kRate), kRate, 441, 0.5);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // The count is the number of Restore calls that fail with the given code; the third call below
  // succeeds.
  DsLoseBuffer(b, 2, DSERR_BUFFERLOST);
  DWORD status = 0;
  EXPECT_EQ(b->GetStatus(&status), DS_OK);
  // Losing the buffer also clears the playing and looping flags.
  EXPECT_EQ(status, DWORD{DSBSTATUS_BUFFERLOST});
  EXPECT_LT(Render(4410).Peak(0, kSettled), kLevel);
  void* region = nullptr;
  DWORD bytes = 0;
  EXPECT_EQ(b->Lock(0, 4, &region, &bytes, nullptr, nullptr, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(b->Restore(), DSERR_BUFFERLOST);
  EXPECT_EQ(b->Restore(), DSERR_BUFFERLOST);
  EXPECT_EQ(b->Restore(), DS_OK);
  EXPECT_EQ(b->GetStatus(&status), DS_OK);
  // Restore makes the buffer usable again but does not resume playback.
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(b->Play(0, 0, 0), DS_OK);

  // From here on new buffers are created successfully but already lost, each refusing one Restore
  // with this code.
  DsLoseNewBuffers(true, 1, DSERR_GENERIC);
  WAVEFORMATEX format = Pcm(1, 16, kRate);
  DSBUFFERDESC desc{kDSBufferDescSize, kPlain, 400, 0, &format, GUID_NULL};
  IDirectSoundBuffer* fresh = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &fresh, nullptr), DS_OK);
  EXPECT_EQ(fresh->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DWORD{DSBSTATUS_BUFFERLOST});
  EXPECT_EQ(fresh->Restore(), DSERR_GENERIC);
  EXPECT_EQ(fresh->Restore(), DS_OK);
}

TEST_F(DSound, LockHandsOutOneOrTwoRegions) {
  IDirectSoundBuffer* b = Tone(kPlain, Pcm(1, 16, kRate), 100, 441, 0.5);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  Render(50);
  void *r1 = nullptr, *r2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // The buffer is 200 bytes, so 8 bytes from offset 196 wrap: 4 at the end, then 4 at the start.
  // The first region therefore lies 196 bytes above the second.
  ASSERT_EQ(b->Lock(196, 8, &r1, &n1, &r2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  EXPECT_EQ(static_cast<char*>(r1) - static_cast<char*>(r2), 196);
  EXPECT_EQ(b->Unlock(r1, n1, r2, n2), DS_OK);
  DWORD play = 0, status = 0;
  EXPECT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);  // new samples do not move the cursor
  EXPECT_EQ(play, 100u);
  EXPECT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DWORD{DSBSTATUS_PLAYING});
  // The same wrapping range is refused when there is nowhere to return the second region.
  EXPECT_EQ(b->Lock(196, 8, &r1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  // The flag overrides the size of 0 and yields all 200 bytes. The second pointer still holds the
  // earlier region, so the lock has to clear it.
  ASSERT_EQ(b->Lock(0, 0, &r1, &n1, &r2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n1, 200u);
  EXPECT_EQ(r2, nullptr);
  // A pointer that Lock did not hand out is refused, and the lock stays open for the correct
  // Unlock that follows.
  EXPECT_EQ(b->Unlock(static_cast<char*>(r1) + 1, 200, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Unlock(r1, n1, nullptr, 0), DS_OK);
  // The offset must lie inside the buffer, and the length may not exceed its 200 bytes even though
  // ranges can wrap.
  EXPECT_EQ(b->Lock(200, 4, &r1, &n1, &r2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(0, 201, &r1, &n1, &r2, &n2, 0), DSERR_INVALIDPARAM);
}

TEST_F(DSound, ControlsNeedTheirCapabilityAndRange) {
  IDirectSoundBuffer* plain = Tone(kPlain, Pcm(1, 16, kRate), 100, 441, 0.5);
  // Created without any control flag, so its volume, pan and frequency can be neither set nor
  // read.
  IDirectSoundBuffer* bare = Tone(DSBCAPS_STATIC, Pcm(1, 16, kRate), 100, 441, 0.5);
  ASSERT_TRUE(plain && bare);
  LONG value = 0;
  DWORD frequency = 0;
  const HRESULT unavailable[] = {bare->SetPan(0),          bare->GetPan(&value),         bare->SetVolume(0),
                                 bare->GetVolume(&value),  bare->SetFrequency(22050),    bare->GetFrequency(&frequency)};
  for (HRESULT hr : unavailable) EXPECT_EQ(hr, DSERR_CONTROLUNAVAIL);
  // Each limit is passed by exactly one. The first two arguments of Play must be 0, and flags
  // other than looping are refused.
  const HRESULT outOfRange[] = {plain->SetVolume(1),           plain->SetVolume(DSBVOLUME_MIN - 1),
                                plain->SetPan(DSBPAN_RIGHT + 1), plain->SetPan(DSBPAN_LEFT - 1),
                                plain->Play(1, 0, 0),          plain->Play(0, 1, 0),
                                plain->Play(0, 0, 2),          plain->GetStatus(nullptr)};
  for (HRESULT hr : outOfRange) EXPECT_EQ(hr, DSERR_INVALIDPARAM);
  void* none = nullptr;
  EXPECT_EQ(plain->QueryInterface(IID_IDirectSound3DBuffer, &none), DSERR_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

TEST_F(DSound, CreateSoundBufferChecksTheDescription) {
  const struct {
    const char* name;
    // Two record sizes are accepted because the structure holds pointers, whose size depends on
    // the build.
    DWORD size, flags, bytes;
    WAVEFORMATEX format;
    // The format is stored by value and cannot be null itself, so this flag asks for a null
    // pointer in the description.
    bool noFormat;
    HRESULT expected;
  } cases[] = {
      {"the 32-bit record size", kDSBufferDescSize, kPlain, 400, Pcm(1, 16, kRate), false, DS_OK},
      {"this build's record size", sizeof(DSBUFFERDESC), kPlain, 400, Pcm(1, 16, kRate), false, DS_OK},
      {"3D mono", kDSBufferDescSize, k3D, 400, Pcm(1, 16, kRate), false, DS_OK},
      {"unknown record size", 20, kPlain, 400, Pcm(1, 16, kRate), false, DSERR_INVALIDPARAM},
      {"no format", kDSBufferDescSize, kPlain, 400, {}, true, DSERR_INVALIDPARAM},
      {"too small", kDSBufferDescSize, kPlain, DSBSIZE_MIN - 1, Pcm(1, 16, kRate), false, DSERR_INVALIDPARAM},
      {"too large", kDSBufferDescSize, kPlain, DSBSIZE_MAX + 1, Pcm(1, 16, kRate), false, DSERR_INVALIDPARAM},
      {"unknown flag", kDSBufferDescSize, kPlain | 0x100, 400, Pcm(1, 16, kRate), false, DSERR_INVALIDPARAM},
      {"3D stereo", kDSBufferDescSize, k3D, 400, Pcm(2, 16, kRate), false, DSERR_INVALIDPARAM},
      {"3D with pan", kDSBufferDescSize, k3D | DSBCAPS_CTRLPAN, 400, Pcm(1, 16, kRate), false, DSERR_INVALIDPARAM},
      {"24 bits", kDSBufferDescSize, kPlain, 400, Pcm(1, 24, kRate), false, DSERR_BADFORMAT},
      {"three channels", kDSBufferDescSize, kPlain, 400, Pcm(3, 16, kRate), false, DSERR_BADFORMAT},
      {"rate too low", kDSBufferDescSize, kPlain, 400, Pcm(1, 16, 50), false, DSERR_BADFORMAT},
      {"not PCM", kDSBufferDescSize, kPlain, 400, {2, 1, kRate, kRate * 2, 2, 16, 0}, false, DSERR_BADFORMAT},
      {"wrong block align", kDSBufferDescSize, kPlain, 400, {1, 2, kRate, kRate * 2, 2, 16, 0}, false,
       DSERR_BADFORMAT},
      {"primary with a size", kDSBufferDescSize, DSBCAPS_PRIMARYBUFFER, 400, {}, true, DSERR_INVALIDPARAM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WAVEFORMATEX format = c.format;
    DSBUFFERDESC desc{c.size, c.flags, c.bytes, 0, c.noFormat ? nullptr : &format, GUID_NULL};
    // Starts as a non-null dummy, so a refused creation has to write null over it to pass.
    IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(&desc);
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), c.expected);
    EXPECT_EQ(buffer != nullptr, c.expected == DS_OK);
    if (buffer) {
      // The creator holds the single reference, so one Release reaches 0.
      EXPECT_EQ(buffer->Release(), 0u);
    }
  }
  WAVEFORMATEX format = Pcm(1, 16, kRate);
  DSBUFFERDESC desc{kDSBufferDescSize, kPlain, 400, 0, &format, GUID_NULL};
  IDirectSoundBuffer* buffer = nullptr;
  int outer = 0;
  EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, &outer), DSERR_NOAGGREGATION);
}

TEST_F(DSound, PrimaryBufferSetsTheFormatAndGivesTheListener) {
  // A primary buffer is described with no size and no format; the format is set afterwards.
  DSBUFFERDESC desc{kDSBufferDescSize, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, GUID_NULL};
  IDirectSoundBuffer* primary = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
  const WAVEFORMATEX format = Pcm(2, 16, kRate);
  EXPECT_EQ(primary->SetFormat(&format), DS_OK);
  const WAVEFORMATEX odd = Pcm(2, 12, kRate);
  EXPECT_EQ(primary->SetFormat(&odd), DSERR_BADFORMAT);
  // Setting the format depends on the device's current level, so the call that succeeded above now
  // fails.
  ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
  EXPECT_EQ(primary->SetFormat(&format), DSERR_PRIOLEVELNEEDED);
  void* listener = nullptr;
  // The listener is offered only by a primary buffer created with 3D control, as the second one
  // below is.
  EXPECT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &listener), DSERR_NOINTERFACE);
  EXPECT_EQ(primary->Release(), 0u);

  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
  ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &listener), DS_OK);
  EXPECT_EQ(primary->Release(), 1u);  // the listener keeps it
  auto* l = static_cast<IDirectSound3DListener*>(listener);
  DS3DLISTENER p{};
  EXPECT_EQ(l->GetAllParameters(&p), DSERR_INVALIDPARAM);  // dwSize not set
  p.dwSize = sizeof p;
  ASSERT_EQ(l->GetAllParameters(&p), DS_OK);
  EXPECT_EQ(p.flDistanceFactor, 1.0f);
  EXPECT_EQ(p.flRolloffFactor, 1.0f);
  EXPECT_EQ(p.flDopplerFactor, 1.0f);
  EXPECT_EQ(p.vOrientFront.z, 1.0f);
  EXPECT_EQ(p.vOrientTop.y, 1.0f);
  p.flRolloffFactor = 0;
  p.flDopplerFactor = 0;
  EXPECT_EQ(l->SetAllParameters(&p, DS3D_IMMEDIATE), DS_OK);
  EXPECT_EQ(l->SetAllParameters(&p, 1), DSERR_INVALIDPARAM);  // deferred settings are not offered
  // Each bad copy differs from the accepted settings in one field, so the refusal can be put down
  // to that field. Rolloff may be at most 10, and the front vector must have a length.
  DS3DLISTENER bad = p;
  bad.flRolloffFactor = 11;
  EXPECT_EQ(l->SetAllParameters(&bad, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  bad = p;
  bad.vOrientFront = {0, 0, 0};
  EXPECT_EQ(l->SetAllParameters(&bad, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  // The refused calls must leave the settings alone: rolloff is still the 0 set before, not 11.
  ASSERT_EQ(l->GetAllParameters(&p), DS_OK);
  EXPECT_EQ(p.flRolloffFactor, 0.0f);
  // Never released here: the device takes the listener with it.
}

TEST_F(DSound, ThreeDBuffersFollowPositionAndDistance) {
  IDirectSoundBuffer* b = Tone(k3D, Pcm(1, 16, kRate), kRate, 441, 0.5);
  ASSERT_TRUE(b);
  void* out = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, &out), DS_OK);
  auto* b3 = static_cast<IDirectSound3DBuffer*>(out);
  DS3DBUFFER p{};
  p.dwSize = sizeof p;
  ASSERT_EQ(b3->GetAllParameters(&p), DS_OK);
  EXPECT_EQ(p.flMinDistance, DS3D_DEFAULTMINDISTANCE);
  EXPECT_EQ(p.flMaxDistance, DS3D_DEFAULTMAXDISTANCE);
  EXPECT_EQ(p.dwInsideConeAngle, DS3D_DEFAULTCONEANGLE);
  EXPECT_EQ(p.dwMode, DWORD{DS3DMODE_NORMAL});
  LONG pan = 0;
  EXPECT_EQ(b->GetPan(&pan), DSERR_CONTROLUNAVAIL);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

  // Moves the source, renders long enough for the fade to end, and returns the left and right
  // peaks. It writes into the shared p, so the other settings carry over from call to call.
  auto levelsAt = [&](D3DVECTOR at, DWORD mode) {
    p.vPosition = at;
    p.dwMode = mode;
    EXPECT_EQ(b3->SetAllParameters(&p, DS3D_IMMEDIATE), DS_OK);
    const Mix mix = Render(4410);
    return std::pair{mix.Peak(0, kSettled), mix.Peak(1, kSettled)};
  };
  const auto ahead = levelsAt({0, 0, 1}, DS3DMODE_HEADRELATIVE);
  EXPECT_GT(ahead.first, 0.1f);
  // A source straight ahead is equally loud on both sides.
  EXPECT_NEAR(ahead.first, ahead.second, 0.002f);
  const auto far = levelsAt({0, 0, 4}, DS3DMODE_HEADRELATIVE);  // inverse distance from 1
  // With a minimum distance of 1 and rolloff 1 the gain is 1 / distance, so four units away gives
  // a quarter of the level.
  EXPECT_NEAR(far.first, ahead.first / 4, 0.005f);
  const auto right = levelsAt({1, 0, 0}, DS3DMODE_HEADRELATIVE);
  EXPECT_GT(right.second, right.first + 0.1f);
  const auto left = levelsAt({-1, 0, 0}, DS3DMODE_NORMAL);  // listener at the origin, looking along +z
  EXPECT_GT(left.first, left.second + 0.1f);

  DS3DBUFFER bad = p;
  bad.dwSize = 60;
  EXPECT_EQ(b3->SetAllParameters(&bad, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  bad = p;
  bad.flMinDistance = 0;
  EXPECT_EQ(b3->SetAllParameters(&bad, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  bad = p;
  bad.dwMode = 3;
  EXPECT_EQ(b3->SetAllParameters(&bad, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  bad = p;
  // NaN compares false with any limit, so a plain range check can let it through; it has to be
  // refused explicitly.
  bad.vPosition.x = NAN;
  EXPECT_EQ(b3->SetAllParameters(&bad, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  EXPECT_EQ(b3->Release(), 1u);
}

TEST_F(DSound, ListenerRolloffReachesEveryThreeDBuffer) {
  IDirectSoundBuffer* b = Tone(k3D, Pcm(1, 16, kRate), kRate, 441, 0.5);
  ASSERT_TRUE(b);
  void* out = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, &out), DS_OK);
  auto* b3 = static_cast<IDirectSound3DBuffer*>(out);
  DS3DBUFFER p{};
  p.dwSize = sizeof p;
  ASSERT_EQ(b3->GetAllParameters(&p), DS_OK);
  p.vPosition = {0, 0, 1};
  ASSERT_EQ(b3->SetAllParameters(&p, DS3D_IMMEDIATE), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  const float near = Render(4410).Peak(0, kSettled);
  p.vPosition = {0, 0, 8};
  ASSERT_EQ(b3->SetAllParameters(&p, DS3D_IMMEDIATE), DS_OK);
  // Distance 8 against a minimum of 1 gives an eighth of the level.
  EXPECT_NEAR(Render(4410).Peak(0, kSettled), near / 8, 0.005f);

  DSBUFFERDESC desc{kDSBufferDescSize, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, GUID_NULL};
  IDirectSoundBuffer* primary = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
  ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &out), DS_OK);
  auto* listener = static_cast<IDirectSound3DListener*>(out);
  DS3DLISTENER l{};
  l.dwSize = sizeof l;
  ASSERT_EQ(listener->GetAllParameters(&l), DS_OK);
  // Rolloff 0 switches off the loss over distance. The buffer is not touched again, yet at
  // distance 8 it must return to the level it had at 1.
  l.flRolloffFactor = 0;
  ASSERT_EQ(listener->SetAllParameters(&l, DS3D_IMMEDIATE), DS_OK);
  EXPECT_NEAR(Render(4410).Peak(0, kSettled), near, 0.005f);
}

TEST(DSoundDevice, AbsentDeviceMeansNoDriver) {
  // Points at itself merely to be non-null, so that the failed creation is seen to clear it.
  IDirectSound8* device = reinterpret_cast<IDirectSound8*>(&device);
  DsChooseDevice(DsDeviceChoice::eAbsent);
  EXPECT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
  DsChooseDevice(DsDeviceChoice::eSystem);
  // An identifier that names no device is refused even with the system device chosen.
  const GUID other = {1, 2, 3, {4}};
  EXPECT_EQ(DirectSoundCreate8(&other, &device, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(DirectSoundCreate8(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
  EXPECT_FALSE(DsRenderLoopback(nullptr, nullptr, 1));
}

// OpenAL reads its driver list once per process: a fresh one is started
// with no driver it can use, and the system device must not open.
TEST(DSoundDevice, NoAudioDriverFailsCreation) {
  // This style runs the test binary again for the child instead of just forking, which gives it an
  // OpenAL that has not yet read its drivers.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The variable is set before the first OpenAL call in the child. The exit code carries the
  // result back: 0 when creation failed with the right code and left the pointer null.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "none-at-all", 1);
        IDirectSound8* device = nullptr;
        std::_Exit(DirectSoundCreate8(nullptr, &device, nullptr) == DSERR_NODRIVER && !device ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(DSoundDevice, NullDriverOpensTheSystemDevice) {
  IDirectSound8* device = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);  // the tests run with ALSOFT_DRIVERS=null
  EXPECT_FALSE(DsRenderLoopback(device, nullptr, 1));
  float out[2];
  // Repeated with a real output array, so the refusal comes from the device not being a loopback
  // one and not from the null pointer.
  EXPECT_FALSE(DsRenderLoopback(device, out, 1));
  // There is no fixture here to release the device, and nothing else holds a reference to it.
  EXPECT_EQ(device->Release(), 0u);
}

}  // namespace
