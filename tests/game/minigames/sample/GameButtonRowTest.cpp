// The game-button row of the sample's mini-game levels through the sample's
// menu dialog: after a param starts and a frame is drawn, the dialog shows
// exactly the buttons the board's flags name, and a help page about a
// button shows that button alone.
#include <gtest/gtest.h>

#include <string>

#include "engine/3d/Container.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/ModuleRegistry.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuStartup.h"
#include "game/minigames/MiniGameJigsaw.h"
#include "game/minigames/MiniGameMatch3.h"
#include "game/world/GameData.h"
#include "tests/fixtures/NullModules.h"
#include "tests/game/interface/MenuFixture.h"
#include "tests/game/world/Bytes.h"
#include "tests/game/world/SampleData.h"
#include "platform/os/Utf.h"
#include "tools/sample/SampleGame.h"

namespace {

using menu_test::CMenuWorld;

constexpr u32 kFirstMiniGame = kSampleFirstMiniGame;

struct GameButtonRow : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(game.Start(), eOK);
    // The sample's menu dialog, loaded by a menu world of its own.
    SharedInfos* s = menus.m_pSharedInfos;
    const std::string folder = world_test::SampleFolder().string() + "/";
    ASSERT_EQ(menus.SetParameters(&worldParam, &mainParam, nullptr,
                                  Utf8ToUtf16((folder + "Tracer_full_Win32.pak").c_str()).c_str(), 0, FindPackerEntry,
                                  nullptr),
              eOK);
    const std::u16string data = Utf8ToUtf16(folder.c_str());
    menus.SetAppInfo(0x2422, u"Tracer", u"Tracer", data.c_str(), 0);
    menus.m_PlatformIndex = 0;
    RegisterCountingRenderer(s, kRendererGL);
    ASSERT_EQ(ValidPlatform(kRendererGL, 0, 0, 0, s), eOK);
    ASSERT_EQ(menus.Load(nullptr, 1024, 768, 32, 0, 0, 1, 1, data.c_str(), 1024, 768), eOK);
    ASSERT_EQ(LoadMenuDialogStep(&menus, &menus, &menu), eOK);
    menus.m_pMenu = menu;
    ASSERT_EQ(menu->Load(), eOK);
  }
  void TearDown() override {
    if (menu) {
      menu->Unload();
      delete menu;
      menus.m_pMenu = nullptr;
    }
    menus.Unload();
  }
  // The game buttons the dialog shows, in id order.
  std::vector<i32> Shown() const {
    std::vector<i32> ids;
    for (i32 id = 0; id <= 20; ++id) {
      C3DContainer* b = menu->GetGameButtons()->FindById(static_cast<u32>(id));
      if (b && b->IsVisible()) ids.push_back(id);
    }
    return ids;
  }
  CMiniGameLevel* Started(u32 k) {
    auto* level = static_cast<CMiniGameLevel*>(game.World()->GetLevel(kFirstMiniGame + k));
    EXPECT_NE(level, nullptr);
    if (!level) return nullptr;
    level->SetMenuDialog(menu);
    EXPECT_EQ(level->LoadAssets(), eOK);
    EXPECT_EQ(level->SetMode(eModeStart), eOK);
    return level;
  }

  world_test::UserFolderScope user;
  CSampleGame game{world_test::SampleFolder()};
  CParamStatic worldParam{BuiltinWorldText, BuiltinWorldTextSize};
  CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
  CMenuWorld menus;
  CMenuDialog* menu = nullptr;
};

TEST_F(GameButtonRow, TheDialogShowsTheButtonsTheBoardNames) {
  // MATCH3 with shift and swap: restart, SOLVE and SKIP charging, shift
  // offered, swap in use.
  CMiniGameLevel* match3 = Started(0);
  ASSERT_NE(match3, nullptr);
  match3->Render();
  EXPECT_EQ(Shown(), (std::vector<i32>{0, 3, 5, 7, 8}));
  EXPECT_TRUE(menu->GetTexture(eTexGames)->IsCreated()) << "the games-button picture is loaded";
  // JIGSAW with swap and turn: swap in use, turn offered.
  CMiniGameLevel* jigsaw = Started(3);
  ASSERT_NE(jigsaw, nullptr);
  jigsaw->Render();
  EXPECT_EQ(Shown(), (std::vector<i32>{0, 3, 5, 8, 11}));
  // Its turn page shows the picture of turning a piece alone.
  game.World()->m_pSharedInfos->m_pGameData->m_HelpPage = 19;
  jigsaw->DrawHelpPage();
  EXPECT_EQ(Shown(), (std::vector<i32>{19}));
}

}  // namespace
