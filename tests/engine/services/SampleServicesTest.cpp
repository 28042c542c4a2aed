// The sample game's string files, sound list, sounds and music, written by
// its builder and read back through a world as the game reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/Sound.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/modules/directsound/AudioEngineDX81.h"
#include "engine/modules/directsound/DirectSoundModule.h"
#include "engine/services/MusicManager.h"
#include "engine/services/SoundsManager.h"
#include "engine/services/StringsManager.h"
#include "platform/dsound/DSoundTestHooks.h"
#include "platform/os/Utf.h"
#include "tests/fixtures/BuiltSample.h"
#include "tests/fixtures/NullModules.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/TestWorld.h"

TEST(SampleGame, TextsAndSoundsLoadThroughTheWorld) {
  TempFolder folder;
  ASSERT_TRUE(CopyBuiltSample(folder.Path()));
  // Chosen before the world loads its audio, so no sound card is needed, and put back only after
  // the inner block has destroyed the world.
  DsChooseDevice(DsDeviceChoice::eLoopback);
  {
    CTestWorld world;
    CParamStatic worldParam{BuiltinWorldText, BuiltinWorldTextSize};
    CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
    SharedInfos* s = world.m_pSharedInfos;
    const std::u16string data = folder.WideFile("");
    ASSERT_EQ(world.SetParameters(&worldParam, &mainParam, nullptr, folder.WideFile("Tracer_full_Win32.pak").c_str(), 0,
                                  FindPackerEntry, nullptr),
              eOK);
    world.SetAppInfo(0x2422, u"Tracer", u"Tracer", data.c_str(), 0);
    // A counting renderer takes the GL renderer's place, so the world loads without a window. Both
    // modules are registered before ValidPlatform is asked about them.
    RegisterCountingRenderer(s, kRendererGL);
    ASSERT_EQ(RegisterAudioEngineDX81(&world), eOK);
    ASSERT_EQ(ValidPlatform(kRendererGL, kAudioDX81, 0, 0, s), eOK);
    ASSERT_EQ(world.Load(nullptr, 1024, 768, 32, 0, 0, 1, 1, data.c_str(), 1024, 768), eOK);

    ASSERT_EQ(world.LoadStringsManager(), eOK);
    CStringsManager* strings = world.m_pStringsManager;
    // Indexed by language number, so the order has to match the engine's; each entry is the
    // language's name for itself, which the files hold as string 0.
    const char16_t* const names[] = {u"English", u"Français", u"Español",    u"Deutsch",   u"Italiano", u"日本語",
                                     u"中文",    u"한국어",   u"Русский", u"Nederlands", u"Português", u"Svenska"};
    for (i32 mode : {1, kCharsetFontMode}) {
      SCOPED_TRACE(mode);
      // Each mode starts from its own symbols, then finds and loads all the languages again.
      ASSERT_EQ(strings->OnRawSymbols(mode, u"strings/"), eOK);
      strings->DetectLanguages(mode, u"strings/");
      EXPECT_EQ(strings->m_AvailableCount, 12);
      for (i32 language = 0; language < kLanguageCount; ++language) {
        ASSERT_EQ(strings->OnRawLanguage(mode, u"strings/", language), eOK) << language;
        EXPECT_EQ(std::u16string(strings->GetString(0)), names[language]);
        // The common strings sit at the end of the table, so this is the index of the first: with
        // 10 strings of which 3 are common, 7.
        EXPECT_EQ(std::u16string(strings->GetString(strings->m_Count - strings->m_CommonCount)), u"Tracer");
      }
    }

    ASSERT_EQ(world.LoadSoundsManager(), eOK);
    CSoundsManager* sounds = world.m_pSoundsManager;
    ASSERT_NE(sounds, nullptr);
    ASSERT_EQ(sounds->OnRawSounds(u"strings/"), eOK);
    EXPECT_GE(sounds->m_Count, 3);
    // Every listed sound must load, so an entry without a usable sound file fails here with its
    // index.
    for (u16 i = 0; i < sounds->m_Count; ++i) EXPECT_EQ(sounds->AddSound(i, false), eOK) << i;
    ASSERT_EQ(world.LoadMusicManager(), eOK);
    // Loading alone does not start the music; a volume above 0 with the second argument true does.
    world.m_pMusicManager->SetVolume(1.0f, true);
    EXPECT_TRUE(world.m_pMusicManager->m_pMusic->IsPlaying());
    world.Unload();
  }
  DsChooseDevice(DsDeviceChoice::eSystem);
}
