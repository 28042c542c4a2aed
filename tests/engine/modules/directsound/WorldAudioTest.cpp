/*
 * Loads and unloads a whole test world, first with no sound device and then with a loopback one. A
 * missing device must cost only the sound: Load still succeeds, the audio engine stays null and
 * the reason is left in the shared error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/modules/directsound/AudioEngineDX81.h"
#include "engine/modules/directsound/DirectSoundModule.h"
#include "platform/dsound/DSoundTestHooks.h"
#include "tests/fixtures/NullModules.h"
#include "tests/fixtures/TestWorld.h"

TEST(WorldAudio, TheWorldGoesOnSilentWithoutADevice) {
  const struct {
    DsDeviceChoice device;
    bool audio;
  } cases[] = {{DsDeviceChoice::eAbsent, false}, {DsDeviceChoice::eLoopback, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.audio);
    // The device is chosen before the world exists, since the engine looks for one while the world
    // loads.
    DsChooseDevice(c.device);
    CTestWorld world;
    CParamStatic worldParam{BuiltinWorldText, BuiltinWorldTextSize};
    CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
    SharedInfos* s = world.m_pSharedInfos;
    world.SetParameters(&worldParam, &mainParam, nullptr, nullptr, 0, nullptr, nullptr);
    RegisterCountingRenderer(s, kRendererGL);
    ASSERT_EQ(RegisterAudioEngineDX81(&world), eOK);
    // The module has to be registered before it can be selected here, and selected before Load
    // creates its engine.
    ASSERT_EQ(ValidPlatform(kRendererGL, kAudioDX81, 0, 0, s), eOK);
    EXPECT_EQ(s->m_SelectedModules[eRowAudio].m_pDescriptor->m_LongName, std::u16string(u"DirectX Audio 8.1"));
    ASSERT_EQ(world.Load(nullptr, 1024, 768, 32, 0, 0, 1, 1, u"Data\\", 1024, 768), eOK);
    EXPECT_EQ(world.m_pAudioEngine != nullptr, c.audio);
    EXPECT_EQ(std::u16string(s->m_ErrorText), c.audio ? u"" : u"No audio device was found");
    if (c.audio) {
      // The shared pointer leads into the engine object itself, so it must not outlive it.
      EXPECT_EQ(s->m_pAudioDeviceInfos, &static_cast<CAudioEngineDX81*>(world.m_pAudioEngine)->m_Device);
    }
    EXPECT_EQ(world.Unload(), eOK);
    EXPECT_EQ(world.m_pAudioEngine, nullptr);
    EXPECT_EQ(s->m_pAudioDeviceInfos, nullptr);  // the block went with the engine
  }
  // The choice is not tied to any world, so it is put back for tests that run later in this
  // process.
  DsChooseDevice(DsDeviceChoice::eSystem);
}
