/*
 * Runs the sound and music managers on the DirectSound module with a loopback device, so what
 * would be heard comes back as samples. The list of sound names is kept in memory, while the wave
 * files lie in a temporary folder. A sound is listed by OnRawSounds and registered by AddSound
 * before PlaySound can start it, and ReleaseUnused sweeps out what was not registered again.
 * Render pulls mixed frames and Peak measures them once the level has settled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Param.h"
#include "engine/core/WideString.h"
#include "engine/core/WorldModules.h"
#include "engine/modules/directsound/AudioEngineDX81.h"
#include "engine/modules/directsound/SoundDX81.h"
#include "engine/services/MusicManager.h"
#include "engine/services/SoundsManager.h"
#include "platform/dsound/DSoundTestHooks.h"
#include "tests/engine/modules/directsound/WaveBytes.h"
#include "tests/engine/services/ServicesFixture.h"
#include "tests/fixtures/TempFolder.h"
#include "tools/RawTextWriter.h"

using services_test::MemoryFiles;

namespace {

constexpr u32 kRate = 44100;
constexpr size_t kSettled = 2100;  // the mixer fades a change of level over 2048 frames
constexpr const char16_t* kList = u"strings/_sounds.ascii.ucs2.raw";

// Frames are interleaved stereo, so from, counted in frames, is doubled to index the samples. A
// from past the end gives 0.
f32 Peak(const std::vector<float>& mix, size_t from) {
  f32 peak = 0;
  for (size_t i = from * 2; i < mix.size(); ++i) peak = std::max(peak, std::fabs(mix[i]));
  return peak;
}

// Sounds and music on the real audio module, mixed by the loopback device.
// The list names three half-scale tones (sound 2's file is missing) and the
// music is a 0.1 s tone.
struct AudioFixture : ::testing::Test {
  void SetUp() override {
    DsChooseDevice(DsDeviceChoice::eLoopback);
    ASSERT_EQ(audio.Load(nullptr), eOK);
    modules.m_pAudioEngine = &audio;
    shared.m_pWorld = &modules;
    WStrCopy(shared.m_DataPath, folder.WideFile("").c_str());
    // One second at 441 Hz: 100 frames a period, so a peak over some thousand frames meets the
    // crest.
    const std::string tone = wave::File(1, 16, kRate, wave::Tone16(1, kRate, 441, 0.5, kRate));
    std::filesystem::create_directories(folder.File("sounds"));
    folder.Write("sounds/a.wav", tone);
    folder.Write("sounds/b.wav", tone);
    folder.Write("sounds/music.wav", wave::File(1, 16, kRate, wave::Tone16(1, kRate / 10, 441, 0.5, kRate)));
    std::string list;
    ASSERT_TRUE(BuildRawTextFile({u"sounds/a.wav", u"sounds/b.wav", u"sounds/gone.wav"}, &list));
    files.Put(kList, list);
    // paramText is a member declared before param, so the bytes handed over outlive it.
    paramText = "[MUSIC]\r\nMUSIC_FILE_NAME = sounds/music.wav\r\n";
    param = std::make_unique<CParamStatic>(paramText.data(), static_cast<u32>(paramText.size()));
    shared.m_pMainParam = param.get();
    sounds.m_Files = files.Access();
  }
  void TearDown() override {
    // The managers go first: their sounds were made by the audio engine, which is released after
    // them.
    sounds.Unload();
    music.Unload();
    audio.Release();
    DsChooseDevice(DsDeviceChoice::eSystem);
  }
  std::vector<float> Render(u32 frames) {
    std::vector<float> mix(frames * 2, 0.0f);
    EXPECT_TRUE(DsRenderLoopback(audio.m_Device.m_pDirectSound, mix.data(), frames));
    return mix;
  }
  CSoundDX81* Sound(u16 index) const { return static_cast<CSoundDX81*>(sounds.m_pSlots[index].m_pSound); }
  std::vector<u32> States() const {
    std::vector<u32> states;
    for (u32 i = 0; i < sounds.m_Count; ++i) states.push_back(sounds.m_pSlots[i].m_State);
    return states;
  }

  SharedInfos shared{};
  CWorldModules modules;
  CAudioEngineDX81 audio{&shared};
  TempFolder folder;
  MemoryFiles files;
  std::string paramText;
  std::unique_ptr<CParamStatic> param;
  CSoundsManager sounds{&shared};
  CMusicManager music{&shared};
};

}  // namespace

TEST_F(AudioFixture, ASoundPlaysAtItsSlotsVolume) {
  ASSERT_EQ(sounds.OnRawSounds(u"strings/"), eOK);
  EXPECT_EQ(files.m_Opened.back().second, 0);
  ASSERT_EQ(sounds.m_Count, 3);
  ASSERT_EQ(sounds.AddSound(0, false), eOK);
  sounds.ReleaseUnused();
  // The gains fit 10^(volume - 1), that is 10 dB for every 0.5 of volume: 0.5 gives 10^-0.5 =
  // 0.3162, and the 0.25 further down gives 10^-0.75 = 0.1778. The tone's own peak is 0.5.
  const struct {
    f32 volume;
    f32 gain;
  } cases[] = {{1.0f, 1.0f}, {0.5f, 0.3162f}, {-1.0f, 0.3162f}};  // -1 keeps the stored volume
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    sounds.SetVolume(c.volume);
    sounds.PlaySound(0);
    EXPECT_NEAR(Peak(Render(4410), kSettled), 0.5f * c.gain, 0.003f);
  }
  // A fade of the world lowers the level without storing it.
  sounds.ApplyVolume(0.25f);
  EXPECT_NEAR(Peak(Render(4410), kSettled), 0.5f * 0.1778f, 0.003f);
  EXPECT_FLOAT_EQ(sounds.m_Volume, 0.5f);
}

TEST_F(AudioFixture, NothingPlaysForNoSoundOrASilentVolume) {
  ASSERT_EQ(sounds.OnRawSounds(u"strings/"), eOK);
  ASSERT_EQ(sounds.AddSound(0, false), eOK);
  sounds.ReleaseUnused();
  sounds.PlaySound(kNoSound);
  EXPECT_FALSE(Sound(0)->IsPlaying());
  sounds.SetVolume(0.0f);
  sounds.PlaySound(0);
  EXPECT_FALSE(Sound(0)->IsPlaying());
  // Past the list: sound 0.
  sounds.SetVolume(1.0f);
  sounds.PlaySound(7);
  EXPECT_TRUE(Sound(0)->IsPlaying());
  EXPECT_GT(Peak(Render(4410), kSettled), 0.45f);
}

// A slot's state is 0 when unloaded, 1 when registered since the last sweep and 2 once swept. A
// sweep turns 1 into 2 and 2 into 0, so sound 0, registered before the first sweep only, goes 1,
// 2, 0, while registering sound 1 again takes it back to 1 before the second sweep.
TEST_F(AudioFixture, TheSweepFreesWhatNoLevelRegistered) {
  ASSERT_EQ(sounds.OnRawSounds(u"strings/"), eOK);
  // Level A registers sounds 0 and 1, level B only sound 1.
  EXPECT_EQ(sounds.AddSound(0, false), eOK);
  EXPECT_EQ(sounds.AddSound(1, false), eOK);
  EXPECT_EQ(States(), (std::vector<u32>{1, 1, 0}));
  sounds.ReleaseUnused();
  EXPECT_EQ(States(), (std::vector<u32>{2, 2, 0}));
  EXPECT_EQ(sounds.AddSound(1, false), eOK);
  sounds.ReleaseUnused();
  EXPECT_EQ(States(), (std::vector<u32>{0, 2, 0}));
  // The sound object stays in its slot; only its buffer is freed.
  EXPECT_EQ(Sound(0)->Buffer(), nullptr);
  EXPECT_NE(Sound(1)->Buffer(), nullptr);
  // A sound kept by a level survives one sweep.
  sounds.m_pSlots[1].m_State = eSoundKept;
  sounds.ReleaseUnused();
  EXPECT_EQ(States(), (std::vector<u32>{0, 2, 0}));
  sounds.ReleaseUnused();
  EXPECT_EQ(States(), (std::vector<u32>{0, 0, 0}));
}

TEST_F(AudioFixture, RegisteringTwiceLoadsOnceAndKeepsTheLooping) {
  ASSERT_EQ(sounds.OnRawSounds(u"strings/"), eOK);
  ASSERT_EQ(sounds.AddSound(0, false), eOK);
  const IDirectSoundBuffer* first = Sound(0)->Buffer();
  // Before a sweep, a further registration returns eOK but changes nothing, so the looping asked
  // for first stands.
  ASSERT_EQ(sounds.AddSound(0, true), eOK);
  EXPECT_EQ(Sound(0)->Buffer(), first);
  EXPECT_FALSE(sounds.m_pSlots[0].m_pSound->IsLooping());
  // Once loaded and swept, a registration changes the looping.
  sounds.ReleaseUnused();
  ASSERT_EQ(sounds.AddSound(0, true), eOK);
  EXPECT_EQ(Sound(0)->Buffer(), first);
  EXPECT_TRUE(sounds.m_pSlots[0].m_pSound->IsLooping());
}

TEST_F(AudioFixture, BadIndicesAndMissingFilesFailOnlyThatRegistration) {
  ASSERT_EQ(sounds.OnRawSounds(u"strings/"), eOK);
  // Index 3 is the first past the three sounds; index 2 is in the list but its file is missing.
  // Both leave the slots at 0, and the registration after them still works.
  EXPECT_EQ(sounds.AddSound(3, false), eFailed);
  EXPECT_EQ(sounds.AddSound(2, false), eFailed);
  EXPECT_EQ(States(), (std::vector<u32>{0, 0, 0}));
  EXPECT_EQ(sounds.AddSound(1, false), eOK);
}

TEST_F(AudioFixture, SoundListsThatCannotBeUsed) {
  // Empty bytes stand for no file at all. 65536 sounds is one more than a u16 count can hold.
  const struct {
    const char* what;
    std::string bytes;
    Result expect;
    u16 count;
  } cases[] = {
      {"empty list", RawTextFileBytes(2, 0, 2, 0, u"", {}), eOK, 0},
      {"more sounds than numbers", RawTextFileBytes(2, 1, 2, 65536, std::u16string(1, 0), std::vector<u16>(65536, 0)),
       eFailed, 0},
      {"offset size 4", RawTextFileBytes(2, 2, 4, 1, std::u16string(u"a\0", 2), {0}), eFailed, 0},
      {"missing", "", eFailed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bytes.empty()) files.Remove(kList);
    else files.Put(kList, c.bytes);
    EXPECT_EQ(sounds.OnRawSounds(u"strings/"), c.expect);
    EXPECT_EQ(sounds.m_Count, c.count);
    // An empty or refused list plays nothing and registers nothing.
    sounds.PlaySound(0);
    sounds.PlaySound(5);
    EXPECT_EQ(sounds.AddSound(0, false), eFailed);
    sounds.ReleaseUnused();
  }
}

TEST_F(AudioFixture, TheMusicLoopsAndStopsOnlyWhenAsked) {
  ASSERT_EQ(music.Load(), eOK);
  ASSERT_NE(music.m_pMusic, nullptr);
  EXPECT_TRUE(music.m_pMusic->IsLooping());
  EXPECT_FALSE(music.m_pMusic->IsPlaying());  // Load does not start it
  music.SetVolume(1.0f, true);
  // The track is 0.1 s long: after half a second it still sounds.
  const std::vector<float> mix = Render(kRate / 2);
  EXPECT_TRUE(music.m_pMusic->IsPlaying());
  // Half a second is 22050 frames, five times round the 4410-frame track. Only the last 2205 are
  // measured, so a loop that stopped early would show as silence.
  EXPECT_GT(Peak(mix, kRate / 2 - 2205), 0.45f);

  // The second argument decides whether playback follows the level: with false a level of 0 only
  // mutes, with true it stops the music.
  music.SetVolume(0.0f, false);
  EXPECT_TRUE(music.m_pMusic->IsPlaying());
  EXPECT_LT(Peak(Render(4410), kSettled), 0.002f);
  music.SetVolume(0.0f, true);
  EXPECT_FALSE(music.m_pMusic->IsPlaying());
  // -1 keeps the stored level; stored 0 does not start it, above 0 does.
  music.SetVolume(-1.0f, true);
  EXPECT_FALSE(music.m_pMusic->IsPlaying());
  // Written straight to the field, so the stored level changes without starting anything; the -1
  // below then picks it up.
  music.m_Volume = 0.5f;
  music.SetVolume(-1.0f, true);
  EXPECT_TRUE(music.m_pMusic->IsPlaying());
  EXPECT_NEAR(Peak(Render(4410), kSettled), 0.5f * 0.3162f, 0.003f);

  EXPECT_EQ(music.Unload(), eOK);
  EXPECT_EQ(music.m_pMusic, nullptr);
  music.SetVolume(1.0f, true);
}

TEST_F(AudioFixture, AMissingMusicFileFailsTheLoad) {
  paramText = "[MUSIC]\r\nMUSIC_FILE_NAME = sounds/none.wav\r\n";
  // A new CParamStatic is made because the text and its length changed. shared has to be pointed
  // at it, since the assignment destroys the old object.
  param = std::make_unique<CParamStatic>(paramText.data(), static_cast<u32>(paramText.size()));
  shared.m_pMainParam = param.get();
  EXPECT_EQ(music.Load(), eFailed);
  music.SetVolume(1.0f, true);
}

TEST(NoAudio, EveryCallIsHarmless) {
  SharedInfos shared{};
  CWorldModules modules;  // no audio engine
  shared.m_pWorld = &modules;
  MemoryFiles files;
  std::string list;
  ASSERT_TRUE(BuildRawTextFile({u"sounds/a.wav"}, &list));
  // The list is there, so the failures below come from the absent audio engine and not from a
  // missing list.
  files.Put(kList, list);
  CSoundsManager sounds(&shared);
  sounds.m_Files = files.Access();
  EXPECT_EQ(sounds.OnRawSounds(u"strings/"), eFailed);
  EXPECT_EQ(sounds.AddSound(0, true), eFailed);
  sounds.ReleaseUnused();
  sounds.PlaySound(0);
  sounds.SetVolume(0.5f);
  sounds.ApplyVolume(0.1f);
  EXPECT_EQ(sounds.Unload(), eOK);

  CMusicManager music(&shared);
  EXPECT_EQ(music.Load(), eFailed);
  music.SetVolume(1.0f, true);
  // The volume is stored even with no music to apply it to.
  EXPECT_FLOAT_EQ(music.m_Volume, 1.0f);
  EXPECT_EQ(music.Unload(), eOK);
}
