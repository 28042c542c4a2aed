// The sample game's menus as its builder writes them, read back through a
// world as the game reads them: the dialog file and every picture the menu
// loads, an item text for every item the dialogs show in every language and
// both text forms, the pages' texts, the credits and legal texts, and the
// settings files beside them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/services/Languages.h"
#include "engine/services/StringsManager.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuStartup.h"
#include "game/interface/MoreGames.h"
#include "game/interface/StringTable.h"
#include "game/interface/UiServices.h"
#include "game/interface/WebRequest.h"
#include "tests/fixtures/BuiltSample.h"
#include "tests/fixtures/NullModules.h"
#include "tests/game/interface/MenuFixture.h"

namespace {

using menu_test::CMenuWorld;

// The steps run in the order of a real start: parameters, platform, window, font, strings, then
// the dialog. They are mostly ASSERTs because what follows uses what they load, while the checks
// on single texts are EXPECTs, so one run can report several bad texts.
TEST(SampleMenus, EveryMenuFileTextAndPictureLoadsInEveryLanguage) {
  TempFolder folder;
  ASSERT_TRUE(CopyBuiltSample(folder.Path()));
  CMenuWorld world;
  CParamStatic worldParam{BuiltinWorldText, BuiltinWorldTextSize};
  // The text has a name of its own and is declared before mainParam, so the pointer handed over
  // stays valid for as long as mainParam exists.
  const std::string text = BuiltinMainText;
  CParamStatic mainParam{text.data(), static_cast<u32>(text.size())};
  SharedInfos* s = world.m_pSharedInfos;
  const std::u16string data = folder.WideFile("");
  ASSERT_EQ(world.SetParameters(&worldParam, &mainParam, nullptr, folder.WideFile("Tracer_full_Win32.pak").c_str(), 0,
                                FindPackerEntry, nullptr),
            eOK);
  world.SetAppInfo(0x2422, u"Tracer", u"Tracer", data.c_str(), 0);
  world.m_PlatformIndex = 0;
  // The renderer is registered under the same kind that ValidPlatform is asked for next.
  RegisterCountingRenderer(s, kRendererGL);
  ASSERT_EQ(ValidPlatform(kRendererGL, 0, 0, 0, s), eOK);
  ASSERT_EQ(world.Load(nullptr, 1024, 768, 32, 0, 0, 1, 1, data.c_str(), 1024, 768), eOK);
  ASSERT_EQ(world.LoadFont(0), eOK);
  world.m_MenuTextStyle = world.m_GameTextStyle = {30, 30, 0xFFFFFFFFu};
  ASSERT_EQ(world.LoadStringsManager(), eOK);
  ASSERT_EQ(world.LoadExternalParam_FromPacker(u"HiddenObjects.External.Desktop.ini"), eOK);
  char16_t letters[8];
  world.m_pExternalParam->ReadString(u"WEB_SCORING", u"SIGNING_TEXT", u"", letters, 8);
  EXPECT_TRUE(IsSigningText(letters));

  // The test owns this dialog: it deletes it at the end and clears m_pMenu before the world
  // unloads, so the world is not left with a dangling pointer.
  CMenuDialog* menu = nullptr;
  ASSERT_EQ(LoadMenuDialogStep(&world, &world, &menu), eOK);
  world.m_pMenu = menu;
  world.m_Flags[eMenuFacebook] = true;  // the social pictures too
  ASSERT_EQ(menu->Load(), eOK);
  ASSERT_EQ(menu->LoadGamesButtonsTexture(), eOK);
  ASSERT_EQ(menu->LoadCredits(), eOK);
  menu->UnloadCredits();

  CParamPacker games(u"HiddenObjects.MoreGames.Win32.ini", FindPackerEntry, &s->m_Packer);
  EXPECT_TRUE(games.ReadBool(u"MORE_GAMES", u"ENABLE_MORE_GAMES", false));
  CStringsManager* strings = world.m_pStringsManager;
  // The two text forms are separate sets of files: mode 1 reads names ending in .utf8.ucs2.raw,
  // kCharsetFontMode those ending in .utf8.indexed.ucs2.raw.
  for (i32 mode : {1, kCharsetFontMode}) {
    SCOPED_TRACE(mode);
    world.m_FontType = mode;
    ASSERT_EQ(strings->OnRawSymbols(mode, u"strings/"), eOK);
    strings->DetectLanguages(mode, u"strings/");
    // Counted again for each form, since a language could be built in one and be absent from the
    // other.
    EXPECT_EQ(strings->m_AvailableCount, 12);
    for (i32 language = 0; language < kLanguageCount; ++language) {
      SCOPED_TRACE(language);
      ASSERT_EQ(strings->OnRawLanguage(mode, u"strings/", language), eOK);
      const i32* indices = menu->GetStringIndices();
      for (u32 item = 0; item < kDialogItemIds; ++item) {
        // A negative index marks an item without a text of its own, so there is nothing to look
        // up.
        if (indices[item] < 0) continue;
        const std::u16string text = strings->GetString(indices[item]);
        // The marker is itself not empty, so both checks are needed: one catches the marker, the
        // other a blank text.
        EXPECT_NE(text, u"MISSING STRING !!!") << item;
        EXPECT_FALSE(text.empty()) << item;
      }
      // Items from 62 on name the languages in index order, and string 0 of a loaded language is
      // its own name. With language 3 loaded, item 65 must show the same text as string 0.
      EXPECT_EQ(std::u16string(strings->GetString(indices[62 + language])), strings->GetString(0))
          << "each language names itself";
      // The pages' and the screens' texts of this language.
      for (const char16_t* suffix : {u".moregames", u".morebonus", u".credits_main", u".copyrights"}) {
        char16_t file[64], name[kMaxPath];
        // The name is put together from the language code, the suffix and the ending of the
        // current form, for example _strings.<code>.credits_main.utf8.ucs2.raw in mode 1.
        Format(file, u"_strings.%s%s%s", LanguageCode(language), suffix,
               mode == kCharsetFontMode ? u".utf8.indexed.ucs2.raw" : u".utf8.ucs2.raw");
        CDataStream* stream = ServiceOpenStringsFile(s, file, name, kMaxPath);
        ASSERT_NE(stream, nullptr) << ui_test::U8(file);
        CStringTable table(s);
        EXPECT_EQ(table.Load(stream), eOK);
        // The stream is closed before the table is queried, so the counts and texts checked below
        // come from the table alone.
        ServiceCloseStream(stream);
        EXPECT_GT(table.GetCount(), 0u);
        // The suffix is a bare pointer; wrapping it in a u16string makes the comparison go by
        // characters and not by address.
        if (std::u16string(suffix) == u".moregames") {
          EXPECT_EQ(table.GetCount(), 36u);
        }
        if (std::u16string(suffix) == u".copyrights") {
          EXPECT_EQ(table.Get(table.GetCount() - 1)[0], u'@');
        }
      }
    }
  }
  // The loop ends with kCharsetFontMode set, so the font type is put back to 1 before the page
  // loads its texts.
  world.m_FontType = 1;
  world.m_pMoreGames.reset(new CParamPacker(u"HiddenObjects.MoreGames.Win32.ini", FindPackerEntry, &s->m_Packer));
  CMoreGames page(s, &world);
  ASSERT_EQ(page.Load(0), eOK);
  EXPECT_EQ(page.GetPageCount(), 1);
  EXPECT_EQ(page.GetGame(16)->m_Icon.m_bPresent, 0) << "this game is not offered";
  EXPECT_EQ(ui_test::U8(page.GetGame(0)->m_Icon.m_Caption), "Lantern");
  page.Unload();

  // Teardown runs against the order of loading: the page is already unloaded, then the dialog
  // goes, and the world comes last because both were built on it.
  menu->Unload();
  delete menu;
  world.m_pMenu = nullptr;
  world.Unload();
}

}  // namespace
