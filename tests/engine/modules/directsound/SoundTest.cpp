/*
 * Tests the DirectSound engine by what its sounds put into the mix. Wave files are built in
 * memory, written to a temporary folder and loaded; Play starts them, and Render pulls frames from
 * the loopback device into a float buffer that is compared by peak, zero crossings or single
 * samples. Playback is measured in rendered frames, not in waiting time. The device choice and the
 * buffer-loss setting belong to the platform hooks, so they are set before the load they concern
 * and put back afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/modules/directsound/AudioEngineDX81.h"
#include "engine/modules/directsound/SoundDX81.h"
#include "platform/dsound/DSoundTestHooks.h"
#include "tests/engine/modules/directsound/WaveBytes.h"
#include "tests/fixtures/TempFolder.h"

using namespace wave;

namespace {

constexpr u32 kRate = 44100;
// The mixer fades every change of level over 2048 frames; levels are read after it.
constexpr size_t kSettled = 2100;
// Peaks below this count as silence; it is 0.4 percent of the test tone's 0.5.
constexpr float kQuiet = 0.002f;

// A stretch of stereo output. Positions are given in frames and doubled to index the interleaved
// samples; channel 0 is left and 1 is right.
struct Mix {
  std::vector<float> samples;  // left, right, left, ...
  float Peak(int channel, size_t from = 0, size_t to = SIZE_MAX) const {
    float peak = 0;
    // With the default to, SIZE_MAX * 2 wraps round to SIZE_MAX - 1, still above any real size, so
    // the whole mix is searched.
    const size_t end = std::min(to * 2, samples.size());
    for (size_t i = from * 2 + channel; i < end; i += 2) peak = std::fmax(peak, std::fabs(samples[i]));
    return peak;
  }
  int ZeroCrossings(int channel, size_t from = 0) const {
    int n = 0;
    // Starts one frame late because each sample is compared with the one two places back, its
    // predecessor in the same channel. A tone crosses zero twice a period, so 441 Hz gives about
    // 882 a second.
    for (size_t i = (from + 1) * 2 + channel; i < samples.size(); i += 2)
      if ((samples[i - 2] < 0) != (samples[i] < 0)) ++n;
    return n;
  }
};

// Gives each test a loaded engine on the loopback device. The engine owns the sounds it creates,
// so tests need not release them unless a sound would disturb a later measurement.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    // The choice must precede Load, which opens the device.
    DsChooseDevice(DsDeviceChoice::eLoopback);
    ASSERT_EQ(engine.Load(nullptr), eOK);
  }
  void TearDown() override {
    engine.Release();
    DsChooseDevice(DsDeviceChoice::eSystem);
    // Ends any simulated buffer loss, also when a failed assertion left a test before its own
    // reset.
    DsLoseNewBuffers(false, 0, DS_OK);
  }
  // A sound loaded from a file holding these bytes.
  CSoundDX81* Load(const std::string& bytes, u32 flags = 0, u32 value = 0, Result expect = eOK) {
    // The counter gives each load of a test its own file.
    const std::string name = "s" + std::to_string(++files) + ".wav";
    folder.Write(name, bytes);
    auto* sound = static_cast<CSoundDX81*>(engine.CreateSound(flags, value));
    EXPECT_NE(sound, nullptr);
    // An ASSERT cannot be used in a function that returns a value, hence the check and the early
    // return.
    if (!sound) return nullptr;
    // The sound is returned even when a failure was expected, so that the caller can look at what
    // the failed load left.
    EXPECT_EQ(sound->LoadFromFile(folder.WideFile(name).c_str(), false), expect);
    return sound;
  }
  // One second of a 441 Hz tone at half scale.
  CSoundDX81* Tone(u16 channels = 1, u32 rate = kRate, u32 frames = kRate, u32 value = 0) {
    // At the default rate and length the data holds 441 whole periods, so a looping tone joins up
    // without a click.
    return Load(File(channels, 16, rate, Tone16(channels, frames, 441, 0.5, rate)), 0, value);
  }
  // Each call continues where the last one ended; the buffer holds two floats a frame.
  Mix Render(u32 frames) {
    Mix mix;
    mix.samples.assign(frames * 2, 0.0f);
    EXPECT_TRUE(DsRenderLoopback(engine.m_Device.m_pDirectSound, mix.samples.data(), frames));
    return mix;
  }
  LONG Attenuation(CSoundDX81* s) {
    // Starts at 1, a value no attenuation can have since the loudest is 0, so a call that writes
    // nothing is noticed.
    LONG v = 1;
    EXPECT_EQ(s->Buffer()->GetVolume(&v), DS_OK);
    return v;
  }

  // Declared before the engine, which is built with its address and must be destroyed first.
  SharedInfos shared{};
  CAudioEngineDX81 engine{&shared};
  TempFolder folder;
  int files = 0;
};

}  // namespace

TEST_F(Sound, VolumeCurveAndItsSilentMinimum) {
  // Levels are in hundredths of a decibel and follow 2000 * (volume - 1): 0.5 gives -1000, or -10
  // dB, a gain of 10^(-10/20) = 0.3162. Volume 0 leaves the line and goes to the device's minimum,
  // -10000. Values outside 0 to 1 are clamped, as 1.7 and -3 show.
  const struct {
    f32 volume;
    LONG attenuation;
    f32 readBack, gain;
  } cases[] = {
      {1.0f, 0, 1.0f, 1.0f},      {1.7f, 0, 1.0f, 1.0f},         {0.5f, -1000, 0.5f, 0.3162f},
      {0.25f, -1500, 0.25f, 0.1778f}, {0.0f, -10000, 0.0f, 0.0f}, {-3.0f, -10000, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    CSoundDX81* s = Tone(1, kRate, kRate, kSoundLooping);
    ASSERT_TRUE(s && s->Buffer());
    EXPECT_EQ(s->SetVolume(c.volume), eOK);
    EXPECT_EQ(Attenuation(s), c.attenuation);
    EXPECT_FLOAT_EQ(s->GetVolume(), c.readBack);
    ASSERT_EQ(s->Play(), eOK);
    EXPECT_EQ(Attenuation(s), c.attenuation);  // Play sets the level again as it stands
    const Mix mix = Render(4410);
    EXPECT_NEAR(mix.Peak(0, kSettled), 0.5f * c.gain, 0.003f);
    EXPECT_NEAR(mix.Peak(1, kSettled), 0.5f * c.gain, 0.003f);
    // Released at the end of the round, or this looping tone would sound in the next one's mix.
    engine.ReleaseSound(s);
  }
}

TEST_F(Sound, RepeatedPlaysKeepTheLevel) {
  CSoundDX81* s = Tone();
  ASSERT_TRUE(s && s->Buffer());
  // -994 is one of the levels a round trip through GetVolume and SetVolume
  // would move by one unit on every Play.
  ASSERT_EQ(s->Buffer()->SetVolume(-994), DS_OK);
  for (int i = 0; i < 200; ++i) s->Play();
  EXPECT_EQ(Attenuation(s), -994);
}

TEST_F(Sound, PanAndThePanOfA3DPosition) {
  // The pan is scaled by 10000 and cut to a whole number, so 0.33333 becomes 3333 and reads back
  // as 0.3333. It attenuates the opposite side: 33.33 dB off the left is a gain of 0.0215. A pan
  // of -4 is clamped to -10000.
  const struct {
    f32 pan;
    LONG device;
    f32 left, right;
  } cases[] = {{0.0f, 0, 1, 1}, {0.33333f, 3333, 0.0215f, 1}, {-4.0f, -10000, 1, 0}, {1.0f, 10000, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pan);
    CSoundDX81* s = Tone(1, kRate, kRate, kSoundLooping);
    ASSERT_TRUE(s && s->Buffer());
    EXPECT_EQ(s->SetPan(c.pan), eOK);
    LONG pan = 1;
    EXPECT_EQ(s->Buffer()->GetPan(&pan), DS_OK);
    EXPECT_EQ(pan, c.device);
    EXPECT_FLOAT_EQ(s->GetPan(), c.device * 0.0001f);
    ASSERT_EQ(s->Play(), eOK);
    const Mix mix = Render(4410);
    EXPECT_NEAR(mix.Peak(0, kSettled), 0.5f * c.left, 0.003f);
    EXPECT_NEAR(mix.Peak(1, kSettled), 0.5f * c.right, 0.003f);
    // A sound that is not 3D takes x of a 3D position as its pan.
    EXPECT_EQ(s->Set3DPosition(-c.pan, 5, 6), eOK);
    EXPECT_EQ(s->Buffer()->GetPan(&pan), DS_OK);
    // The same scaling and clamping with the sign turned: for pan -4, x is 4, and 40000 is held at
    // 10000.
    EXPECT_EQ(pan, std::max<LONG>(-10000, std::min<LONG>(10000, static_cast<LONG>(-c.pan * 10000.0f))));
    engine.ReleaseSound(s);
  }
}

TEST_F(Sound, SpeedIsRelativeTo44100Hz) {
  CSoundDX81* s = Tone(1, kRate, kRate, kSoundLooping);
  ASSERT_TRUE(s && s->Buffer());
  EXPECT_NEAR(s->GetSpeed(), 1.0f, 1e-5f);
  ASSERT_EQ(s->SetSpeed(0.5f), eOK);
  DWORD hertz = 0;
  EXPECT_EQ(s->Buffer()->GetFrequency(&hertz), DS_OK);
  // Speed 0.5 is half of 44100, or 22050 Hz.
  EXPECT_EQ(hertz, kRate / 2);
  EXPECT_NEAR(s->GetSpeed(), 0.5f, 1e-5f);
  ASSERT_EQ(s->Play(), eOK);
  // At half speed the 441 Hz tone sounds at 220.5 Hz, which crosses zero 441 times in the second
  // rendered.
  EXPECT_NEAR(Render(kRate).ZeroCrossings(0), 441, 4);  // half the pitch
  // Speeds that give no frequency are refused, and the sound keeps its
  // speed instead of going back to the file's own rate.
  for (const f32 bad : {-1.0f, 0.0f, std::nanf(""), 1e-6f, -std::numeric_limits<f32>::infinity()}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(s->SetSpeed(bad), eFailed);
    EXPECT_NEAR(s->GetSpeed(), 0.5f, 1e-5f);
  }
  EXPECT_EQ(s->SetSpeed(1e12f), eFailed);  // the device refuses it

  // A file recorded at half the rate plays twice as fast at speed 1.
  CSoundDX81* half = Tone(1, kRate / 2, kRate / 2, kSoundLooping);
  ASSERT_TRUE(half && half->Buffer());
  // The first tone must be silent, or its crossings would mix with those counted below.
  s->Stop();
  ASSERT_EQ(half->SetSpeed(1.0f), eOK);
  ASSERT_EQ(half->Play(), eOK);
  // Data made at 22050 Hz and played at 44100 turns 441 Hz into 882 Hz, hence 1764 crossings a
  // second.
  EXPECT_NEAR(Render(kRate).ZeroCrossings(0), 1764, 8);
}

TEST_F(Sound, LoopingSwitchedOnWhilePlayingGoesOnWithoutRestarting) {
  // A 0.1 s one-shot: without looping it is over after 0.2 s.
  CSoundDX81* once = Tone(1, kRate, 4410);
  ASSERT_TRUE(once && once->Buffer());
  EXPECT_FALSE(once->IsLooping());
  ASSERT_EQ(once->Play(), eOK);
  Render(8820);
  EXPECT_FALSE(once->IsPlaying());

  CSoundDX81* s = Tone(1, kRate, 4410);
  ASSERT_EQ(s->Play(), eOK);
  // Half of the 4410 frames, so the switch to looping comes in the middle of a pass.
  Render(2205);
  DWORD before = 0, after = 0;
  ASSERT_EQ(s->Buffer()->GetCurrentPosition(&before, nullptr), DS_OK);
  ASSERT_EQ(s->SetLooping(true), eOK);
  ASSERT_EQ(s->Buffer()->GetCurrentPosition(&after, nullptr), DS_OK);
  EXPECT_EQ(after, before);  // not restarted
  EXPECT_TRUE(s->IsLooping());
  const Mix mix = Render(8820);
  EXPECT_TRUE(s->IsPlaying());
  // Without looping the remaining 2205 frames would be over long before frame 6000, so sound found
  // from there on comes from the loop.
  EXPECT_GT(mix.Peak(0, 6000), 0.45f);
  // Switching looping off lets the present pass run out; at most 4410 frames remain, and 8820 are
  // rendered.
  ASSERT_EQ(s->SetLooping(false), eOK);
  Render(8820);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Sound, PauseResumesStopStartsOver) {
  CSoundDX81* s = Tone(1, kRate, kRate, kSoundLooping);
  ASSERT_TRUE(s && s->Buffer());
  ASSERT_EQ(s->Play(), eOK);
  Render(4410);
  ASSERT_EQ(s->Pause(), eOK);
  // The position is in bytes: 4410 frames of 16-bit mono are 8820.
  const i32 paused = s->m_PausePosition;
  EXPECT_GE(paused, 4410 * 2 - 4096);  // about where the mix is, give or take one mixer block
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_LT(Render(4410).Peak(0, kSettled), kQuiet);
  Render(4410);
  ASSERT_EQ(s->Pause(), eOK);  // a second Pause keeps the first position
  EXPECT_EQ(s->m_PausePosition, paused);

  ASSERT_EQ(s->Play(), eOK);
  DWORD at = 0;
  ASSERT_EQ(s->Buffer()->GetCurrentPosition(&at, nullptr), DS_OK);
  // A tolerance of four bytes is two frames.
  EXPECT_NEAR(static_cast<double>(at), paused, 4);
  // The value -1 means that no pause is pending; Play has used up the position.
  EXPECT_EQ(s->m_PausePosition, -1);
  EXPECT_GT(Render(4410).Peak(0, kSettled), 0.45f);

  ASSERT_EQ(s->Pause(), eOK);
  // Stop after Pause must discard the kept position, so that the next Play begins at byte 0
  // instead of resuming.
  ASSERT_EQ(s->Stop(), eOK);
  ASSERT_EQ(s->Play(), eOK);
  ASSERT_EQ(s->Buffer()->GetCurrentPosition(&at, nullptr), DS_OK);
  EXPECT_EQ(at, 0u);
  ASSERT_EQ(s->Stop(), eOK);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_LT(Render(4410).Peak(0, kSettled), kQuiet);
  ASSERT_EQ(s->Play(), eOK);  // restart after a stop
  EXPECT_GT(Render(4410).Peak(0, kSettled), 0.45f);
}

TEST_F(Sound, SeveralSoundsMixTogether) {
  // Constant levels add exactly: 0.25 + 0.125, and one of them only on the left.
  CSoundDX81* a = Load(File(1, 16, kRate, Constant16(1, kRate, 8192)), 0, kSoundLooping);
  CSoundDX81* b = Load(File(1, 16, kRate, Constant16(1, kRate, 4096)), 0, kSoundLooping);
  CSoundDX81* c = Load(File(2, 16, kRate, Constant16(2, kRate, 2048)), 0, kSoundLooping);
  ASSERT_TRUE(a && b && c && a->Buffer() && b->Buffer() && c->Buffer());
  ASSERT_EQ(c->SetPan(-1.0f), eOK);
  for (CSoundDX81* s : {a, b, c}) ASSERT_EQ(s->Play(), eOK);
  const Mix mix = Render(4410);
  // Full scale is 32768, so the levels are 0.25, 0.125 and 0.0625. The left side has all three,
  // 0.4375; the right lacks the panned one, 0.375. Frame 4000 lies past the fade.
  EXPECT_NEAR(mix.samples[2 * 4000], 0.4375f, 0.002f);
  EXPECT_NEAR(mix.samples[2 * 4000 + 1], 0.375f, 0.002f);
  b->Stop();
  const Mix after = Render(4410);
  // With the 0.125 sound stopped, the right side keeps 0.25 alone.
  EXPECT_NEAR(after.samples[2 * 4000 + 1], 0.25f, 0.002f);
}

TEST_F(Sound, TruncatedDataGivesTheSamplesThatAreThere) {
  // The chunk claims 3,000 bytes, the file holds 1,000: the buffer is sized by the file.
  for (u16 bits : {8, 16}) {
    SCOPED_TRACE(bits);
    const std::string held(1000, '\x11');
    // The RIFF size agrees with the false claim: 4 for the form name, 24 for the format chunk, and
    // 8 + 3000 for the data chunk.
    CSoundDX81* s = Load(Riff(Chunk("fmt ", Pcm(1, bits, kRate)) + Chunk("data", held, 3000), "WAVE", 4 + 24 + 3008));
    ASSERT_TRUE(s && s->Buffer());
    EXPECT_EQ(s->m_DataSize, 1000u);
    void* region = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(s->Buffer()->Lock(0, 1000, &region, &bytes, nullptr, nullptr, 0), DS_OK);
    const auto* p = static_cast<const u8*>(region);
    EXPECT_EQ(p[0], 0x11);
    // The last byte is checked too, so a copy that stopped short would show.
    EXPECT_EQ(p[999], 0x11);
    s->Buffer()->Unlock(region, bytes, nullptr, 0);
  }
}

TEST_F(Sound, LoadsThatFailLeaveNoBuffer) {
  const std::string mono = File(1, 16, kRate, Tone16(1, 441, 441, 0.5, kRate));
  const std::string stereo = File(2, 16, kRate, Tone16(2, 441, 441, 0.5, kRate));
  const struct {
    const char* what;
    std::string bytes;
    u32 flags;
    Result result;
  } cases[] = {
      {"mono 3D sound", mono, kSound3D, eOK},
      {"stereo 3D sound", stereo, kSound3D, eFailed},
      {"non-PCM 3D sound", Riff(Chunk("fmt ", Pcm(1, 16, kRate, 3) + Le16(0)) + Chunk("data", "abcd")), kSound3D,
       eFailed},
      {"non-PCM sound", Riff(Chunk("fmt ", Pcm(2, 16, kRate, 3) + Le16(0)) + Chunk("data", "abcd")), 0, eFailed},
      {"24-bit samples", File(1, 24, kRate, std::string(300, '\0')), 0, eFailed},
      {"not a WAV file", "hello", 0, eFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSoundDX81* s = Load(c.bytes, c.flags, 0, c.result);
    ASSERT_TRUE(s);
    // A buffer exists exactly when the load succeeded, and the 3D interface below needs the 3D
    // flag as well.
    EXPECT_EQ(s->Buffer() != nullptr, c.result == eOK);
    EXPECT_EQ(s->m_p3DBuffer != nullptr, c.result == eOK && (c.flags & kSound3D));
    if (c.result == eOK) continue;
    // Play without a buffer succeeds and does nothing, so callers need not check a sound whose
    // load failed.
    EXPECT_EQ(s->Play(), eOK);  // nothing to play
    EXPECT_FALSE(s->IsPlaying());
  }
  CSoundDX81* s = Load(mono);
  ASSERT_TRUE(s && s->Buffer());
  EXPECT_EQ(s->LoadFromFile(u"/nonexistent/x.wav", false), eFailed);  // the old buffer goes first
  EXPECT_EQ(s->Buffer(), nullptr);
}

TEST_F(Sound, ThreeDSoundsArePositionedNotPanned) {
  CSoundDX81* s = Load(File(1, 16, kRate, Tone16(1, kRate, 441, 0.5, kRate)), kSound3D);
  ASSERT_TRUE(s && s->m_p3DBuffer);
  EXPECT_EQ(s->m_3DParameters.dwMode, DWORD{DS3DMODE_HEADRELATIVE});
  // On a 3D sound SetPan is accepted but has no effect, and GetPan stays 0.
  EXPECT_EQ(s->SetPan(0.5f), eOK);
  EXPECT_EQ(s->GetPan(), 0.0f);
  ASSERT_EQ(s->Set3DPosition(1, 2, 3), eOK);
  ASSERT_EQ(s->Set3DVelocity(4, 5, 6), eOK);
  DS3DBUFFER p{};
  // DirectSound checks dwSize, so it must be filled in before the parameters are asked for.
  p.dwSize = sizeof p;
  ASSERT_EQ(s->m_p3DBuffer->GetAllParameters(&p), DS_OK);
  EXPECT_EQ(p.vPosition.z, 3.0f);
  EXPECT_EQ(p.vVelocity.x, 4.0f);
  EXPECT_EQ(p.dwMode, DWORD{DS3DMODE_HEADRELATIVE});
  DS3DLISTENER l{};
  l.dwSize = sizeof l;
  ASSERT_EQ(engine.m_Device.m_pListener->GetAllParameters(&l), DS_OK);
  // With no rolloff, distance does not lower the volume, and with no Doppler factor, velocity does
  // not change the pitch.
  EXPECT_EQ(l.flRolloffFactor, 0.0f);
  EXPECT_EQ(l.flDopplerFactor, 0.0f);
}

TEST_F(Sound, ALostBufferIsRestoredForAWhileThenTheLoadFails) {
  const std::string bytes = File(1, 16, kRate, Constant16(1, 1000, 8192));
  // The second column is how many restores fail, the third the error they give. A buffer still
  // lost is tried again for a limited time; another error ends the load at once.
  const struct {
    const char* what;
    uint32_t failing;
    HRESULT error;
    Result result;
  } cases[] = {
      {"restored after three tries", 3, DSERR_BUFFERLOST, eOK},
      {"never restored", 1000000, DSERR_BUFFERLOST, eFailed},
      {"restore fails otherwise", 1, DSERR_GENERIC, eFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Acts on buffers made from now on, so it comes before the load.
    DsLoseNewBuffers(true, c.failing, c.error);
    const auto start = std::chrono::steady_clock::now();
    CSoundDX81* s = Load(bytes, 0, 0, c.result);
    DsLoseNewBuffers(false, 0, DS_OK);
    // Shows that the retries for the buffer that never returns come to an end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->Buffer() != nullptr, c.result == eOK);
    if (c.result != eOK) continue;
    ASSERT_EQ(s->Play(), eOK);
    EXPECT_NEAR(Render(800).samples[2 * 400], 0.25f, 0.002f);  // the samples arrived
  }
}

TEST_F(Sound, SoundsWithoutSamplesKeepOnlyTheirName) {
  PackerEntry entry;
  // Sixteen characters and the terminator.
  std::char_traits<char16_t>::copy(entry.m_EntryName, u"sounds/click.wav", 17);
  CSoundDX81* s = Tone();
  ASSERT_TRUE(s && s->Buffer());
  // The earlier tone's buffer is dropped, and the entry's name is kept with its folder; the load
  // from memory below keeps what follows the last backslash.
  ASSERT_EQ(s->LoadFromPacker(&entry), eOK);
  EXPECT_EQ(std::u16string(s->GetName()), u"sounds/click.wav");
  EXPECT_EQ(s->Buffer(), nullptr);
  ASSERT_EQ(s->MakeFromAddress("RIFF", 4, u"Data\\sounds\\ping.wav"), eOK);
  EXPECT_EQ(std::u16string(s->GetName()), u"ping.wav");
  EXPECT_EQ(s->Play(), eOK);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Pause(), eOK);
  EXPECT_EQ(s->m_PausePosition, -1);
  EXPECT_EQ(s->SetVolume(0.5f), eOK);
  // Setting a position needs a buffer and fails, while the calls above simply succeed.
  EXPECT_EQ(s->SetPlayPosition(0), eFailed);
}

TEST_F(Sound, StoredNameFollowsTheSkipSetting) {
  const std::string bytes = File(1, 8, kRate, std::string(100, '\x80'));
  folder.Write("n.wav", bytes);
  const std::u16string path = folder.WideFile("n.wav");
  // A skip of -1 keeps the bare file name and 0 the full path. Other values drop that many
  // characters: the path's length less 5 leaves n.wav, and a skip past the end leaves an empty
  // name.
  const struct {
    i32 skip;
    std::u16string name;
  } cases[] = {{-1, u"n.wav"}, {0, path}, {static_cast<i32>(path.size()) - 5, u"n.wav"}, {100000, u""}};
  for (const auto& c : cases) {
    // Set before the load, because the name is stored then.
    shared.m_FileNameSkip = c.skip;
    CSound* s = engine.CreateSound(0, 0);
    ASSERT_EQ(s->LoadFromFile(path.c_str(), false), eOK);
    EXPECT_EQ(std::u16string(s->GetName()), c.name) << c.skip;
  }
}

TEST_F(Sound, TheEngineOwnsItsSounds) {
  CSound* a = engine.CreateSound(1, 0);
  CSound* b = engine.CreateSound(0, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(shared.m_pAudioDeviceInfos, &engine.m_Device);
  EXPECT_EQ(engine.m_listSounds.First(), reinterpret_cast<uintptr_t>(a));
  // The tag in the list is the first argument of CreateSound, 1 for this sound.
  EXPECT_EQ(engine.m_listSounds.GetTag(), 1);
  EXPECT_EQ(engine.ReleaseSound(nullptr), eFailed);

  SharedInfos otherShared{};
  CAudioEngineDX81 other(&otherShared);
  CSound* foreign = other.CreateSound(0, 0);
  EXPECT_EQ(engine.ReleaseSound(foreign), eOK);  // not ours: nothing happens
  EXPECT_EQ(other.m_listSounds.First(), reinterpret_cast<uintptr_t>(foreign));

  EXPECT_EQ(engine.ReleaseSound(a), eOK);
  EXPECT_EQ(engine.m_listSounds.First(), reinterpret_cast<uintptr_t>(b));
  // TearDown calls Release once more, so an engine already released must accept a second call.
  EXPECT_EQ(engine.Release(), eOK);  // b goes with the engine
  EXPECT_EQ(engine.m_listSounds.First(), 0u);
  EXPECT_EQ(engine.m_Device.m_pDirectSound, nullptr);
}

// Stands outside the fixture, whose SetUp demands a successful Load.
TEST(AudioEngine, LoadFailsWithoutADevice) {
  DsChooseDevice(DsDeviceChoice::eAbsent);
  SharedInfos shared{};
  CAudioEngineDX81 engine(&shared);
  EXPECT_EQ(engine.Load(nullptr), eFailed);
  EXPECT_EQ(engine.m_Device.m_pDirectSound, nullptr);
  CSound* s = engine.CreateSound(0, 0);  // a sound of a silent engine loads nothing
  ASSERT_TRUE(s);
  EXPECT_EQ(s->LoadFromFile(u"x.wav", false), eFailed);
  EXPECT_EQ(engine.Release(), eOK);
  // Puts the shared device choice back, as no TearDown does it here.
  DsChooseDevice(DsDeviceChoice::eSystem);
}
