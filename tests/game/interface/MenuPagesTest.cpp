// The more-games and more-bonus pages: their strings files, the grid of
// icons over the atlas and its pages, paging with the menu's navigation
// buttons, the description of a game and its link, and the bonus levels a
// click starts. Input reaches a page as the world's messages, a frame each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/Container.h"
#include "engine/3d/TextContainer.h"
#include "engine/core/DataStream.h"
#include "game/interface/MoreBonus.h"
#include "game/interface/MoreGames.h"
#include "game/interface/PopupText.h"
#include "game/interface/StringTable.h"
#include "tests/game/interface/MenuFixture.h"

namespace {

using namespace menu_test;

// A ".ucs2.raw" text table of these entries.
std::string TextTable(const std::vector<std::u16string>& entries, u8 charSize = 2) {
  std::u16string text;
  std::vector<u16> offsets;
  for (const std::u16string& e : entries) {
    offsets.push_back(static_cast<u16>(text.size()));
    text += e;
    text.push_back(0);
  }
  std::string b(1, static_cast<char>(charSize));
  const u32 length = static_cast<u32>(text.size()), count = static_cast<u32>(entries.size());
  b.append(reinterpret_cast<const char*>(&length), 4).append(1, 2).append(reinterpret_cast<const char*>(&count), 4);
  b.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  b.append(reinterpret_cast<const char*>(offsets.data()), offsets.size() * 2);
  return b;
}

CDataStream* OpenFromWorld(void* world, const char16_t* name, i32 where) {
  return static_cast<CManagedWorld*>(world)->OpenResourceStream(name, where);
}

struct MenuPagesTest : MenuFixture {
  void SetUp() override {
    strings->m_Files = {eResPacker, OpenFromWorld, &world};
    world.m_Flags[eMenuExternalLinks] = true;
  }
  // The menu pictures, the two atlases and the pages' texts in English.
  void WritePages(const std::vector<std::u16string>& games, const std::vector<std::u16string>& bonus) {
    std::vector<std::pair<std::string, std::string>> extra = {
        {"textures.Desktop/more_games.png", ui_test::SolidPng(tmp, s, 256, 512, 0xFFFFFFFFu)},
        {"textures.Desktop/more_bonus.png", ui_test::SolidPng(tmp, s, 256, 256, 0xFFFFFFFFu)},
        {"strings/_strings.en.moregames.utf8.ucs2.raw", TextTable(games)},
        {"strings/_strings.en.morebonus.utf8.ucs2.raw", TextTable(bonus)}};
    OpenArchive(MenuPictureNames(), extra);
  }
  void SetMoreGames(const std::string& text) {
    moreGamesText = text;
    world.m_pMoreGames = std::make_unique<CParamStatic>(moreGamesText.data(), static_cast<u32>(moreGamesText.size()));
  }
  // Clicks a point of the shown page and returns what its Update gave back.
  i32 ClickPage(f32 x, f32 y) {
    ClickAt(x, y);
    return world.m_PageResult;
  }
  CVector3 EntryAt(CIconGrid& page, u32 entry) {
    CVector3 p{-100, -100, 0};
    if (C3DContainer* c = page.GetGrid()->FindById(entry)) c->GetPosition(&p);
    return p;
  }
  CVector3 NavAt(i32 id) {
    CVector3 p{-100, -100, 0};
    menu->GetNavButton(id)->GetPosition(&p);
    return p;
  }
  void TearDown() override { world.m_pPage = nullptr; }

  std::string moreGamesText;
};

std::vector<std::u16string> Captions(const char16_t* stem, u32 count) {
  std::vector<std::u16string> out;
  for (u32 i = 0; i < count; ++i) {
    std::u16string t = stem;
    const std::string n = std::to_string(i);
    t.append(n.begin(), n.end());
    out.push_back(t);
  }
  return out;
}

TEST_F(MenuPagesTest, StringTableGivesItsEntriesAndNothingPastThem) {
  CStringTable table(s);
  StringStream good(TextTable({u"one", u"two|lines"}));
  ASSERT_EQ(table.Load(&good), eOK);
  EXPECT_EQ(ui_test::U8(table.Get(1)), "two|lines");
  EXPECT_EQ(ui_test::U8(table.Get(2)), "");
  StringStream wide(TextTable({u"one"}, 4));
  EXPECT_EQ(table.Load(&wide), eFailed);
  EXPECT_EQ(table.GetCount(), 0u);
  EXPECT_EQ(ui_test::U8(table.Get(0)), "");
}

TEST_F(MenuPagesTest, GameDescriptionPagesAndTheLinkOfTheSelectedGame) {
  // Games 1, 2 and 17 are switched on; 17 is this game itself.
  WritePages(Captions(u"G", 36), {});
  SetMoreGames(
      "[MORE_GAMES]\r\nMORE_GAMES_1_ENABLE = 1\r\nMORE_GAMES_1_URL = https://games.test/one\r\n"
      "MORE_GAMES_2_ENABLE = 1\r\nMORE_GAMES_2_URL = javascript:alert(1)\r\nMORE_GAMES_17_ENABLE = 1\r\n");
  LoadMenu(0);
  CMoreGames page(s, &world);
  ASSERT_EQ(page.Load(0), eOK);
  world.m_pPage = &page;
  EXPECT_EQ(page.GetPageCount(), 1);
  EXPECT_EQ(page.GetGame(0)->m_Icon.m_bPresent, 1);
  EXPECT_EQ(page.GetGame(16)->m_Icon.m_bPresent, 0) << "this game is not offered";
  EXPECT_EQ(page.GetGame(3)->m_Icon.m_bPresent, 0);
  EXPECT_EQ(ui_test::U8(page.GetGame(1)->m_Icon.m_Caption), "G2");
  // Entry 1 sits right of entry 0 on the grid.
  Frame();
  const CVector3 first = EntryAt(page, 0), second = EntryAt(page, 1);
  EXPECT_GT(second.x, first.x);
  EXPECT_FLOAT_EQ(second.y, first.y);
  EXPECT_EQ(page.GetGrid()->FindById(16), nullptr);

  EXPECT_EQ(ClickPage(first.x, first.y), eNavNone);
  EXPECT_EQ(page.GetSelected(), 0);
  EXPECT_EQ(ui_test::U8(page.GetPopup()->GetSource()), "G1") << "string 2 x entry + 1";
  Frame();
  EXPECT_FALSE(menu->GetNavButton(eNavPrevious)->IsVisible());
  EXPECT_TRUE(menu->GetNavButton(eNavNext)->IsVisible());
  EXPECT_TRUE(menu->GetGameButtons()->FindById(eLinkPlatform)->IsVisible());
  CVector3 logo;
  menu->GetGameButtons()->FindById(eLinkPlatform)->GetPosition(&logo);
  world.TakeCalls();
  ClickPage(logo.x, logo.y);
  EXPECT_EQ(world.TakeCalls(), (std::vector<std::string>{"darken 255", "open url https://games.test/one", "darken 255"}));
  // The next button closes the one-page description: back to the grid.
  const CVector3 next = NavAt(eNavNext);
  ClickPage(next.x, next.y);
  EXPECT_EQ(page.GetSelected(), -1);

  // A game whose address is not a web page is never opened.
  ClickPage(second.x, second.y);
  EXPECT_EQ(page.GetSelected(), 1);
  world.TakeCalls();
  Frame();
  ClickPage(logo.x, logo.y);
  for (const std::string& call : world.TakeCalls()) EXPECT_EQ(call.find("open url"), std::string::npos) << call;
  page.Unload();
}

TEST_F(MenuPagesTest, GamesPageWithOnlyThisGameHasNoIconsAndAMissingFileFails) {
  WritePages(Captions(u"G", 36), {});
  SetMoreGames("[MORE_GAMES]\r\nMORE_GAMES_17_ENABLE = 1\r\n");
  LoadMenu(0);
  CMoreGames page(s, &world);
  ASSERT_EQ(page.Load(0), eOK);
  EXPECT_EQ(page.GetPageCount(), 0);
  EXPECT_TRUE(page.GetGrid()->Children().empty());
  EXPECT_EQ(page.Load(3), eFailed) << "no German texts";
  page.Unload();
}

TEST_F(MenuPagesTest, BonusPagesTurnWithTheNavigationButtonsAndAClickStartsALevel) {
  // 150 mini-game levels: three pages of 12 x 6 icons (72, 72, 6).
  world.m_LevelKinds.assign(150, 0x4002);
  std::vector<std::u16string> captions = Captions(u"B", 150);
  captions[1].clear();
  WritePages({}, captions);
  LoadMenu(0);
  CMoreBonus page(s, &world);
  ASSERT_EQ(page.Load(0), eOK);
  world.m_pPage = &page;
  EXPECT_EQ(page.GetPageCount(), 3);
  // The list's levels come first, 1-based in the list, the rest keep their order.
  const i32 levels[] = {25, 26, 28, 30, 34, 36, 35, 7, 8};
  for (u32 i = 0; i < 9; ++i) EXPECT_EQ(page.GetBonus(i)->m_Level, levels[i]) << i;
  EXPECT_EQ(ui_test::U8(page.GetBonus(0)->m_Icon.m_Caption), "B0\n");
  EXPECT_EQ(ui_test::U8(page.GetBonus(1)->m_Icon.m_Caption), "") << "an empty caption stays empty";
  // Atlas cells go row by row over four columns, whatever the order.
  EXPECT_EQ(page.GetBonus(5)->m_Icon.m_Column, 1);
  EXPECT_EQ(page.GetBonus(5)->m_Icon.m_Row, 1);

  struct Step {
    i32 nav;          // clicked, 0: none
    i32 page;         // shown afterwards
    bool previous, next;  // buttons shown on it
  } steps[] = {{0, 0, false, true}, {eNavNextEx, 1, true, true}, {eNavNextEx, 2, true, false},
               {eNavPrevious, 1, true, true}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.page);
    if (st.nav) {
      const CVector3 at = NavAt(st.nav);
      EXPECT_EQ(ClickPage(at.x, at.y), st.nav);
    }
    Frame();
    EXPECT_EQ(page.GetCurrentPage(), st.page);
    EXPECT_EQ(menu->GetNavButton(eNavPrevious)->IsVisible(), st.previous);
    EXPECT_EQ(menu->GetNavButton(eNavNextEx)->IsVisible(), st.next);
    EXPECT_TRUE(menu->GetNavButton(eNavClose)->IsVisible());
  }
  // Page 1 shows entries 72 to 143; entry 0 is on a hidden page.
  const CVector3 at = EntryAt(page, 80);
  world.TakeCalls();
  ClickPage(at.x, at.y);
  EXPECT_EQ(world.TakeCalls(), (std::vector<std::string>{"darken 255", "bonus 80", "darken 255"}));
  const CVector3 close = NavAt(eNavClose);
  EXPECT_EQ(ClickPage(close.x, close.y), eNavClose) << "the world closes the page";
  page.Unload();
}

TEST_F(MenuPagesTest, BonusIndexListRefusesNumbersThatAreNoMiniGameLevel) {
  world.m_LevelKinds = {0x4001, 0x4002, 0x4003, 0x4001, 0x4005};
  WritePages({}, Captions(u"B", 3));
  LoadMenu(0);
  CMoreBonus page(s, &world);
  struct Case {
    const char16_t* list;
    Result result;
    std::vector<i32> order;
  } cases[] = {{u"", eOK, {1, 2, 4}},          {u"5  3 ", eOK, {4, 2, 4}},  {u"3 2 5 2 3", eOK, {2, 1, 4}},
               {u"0", eFailed, {}},            {u"6", eFailed, {}},        {u"1", eFailed, {}},
               {u"2 x", eFailed, {}},          {u"99999999999", eFailed, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ui_test::U8(c.list));
    i32 order[3] = {1, 2, 4};
    EXPECT_EQ(page.ReadParam_ItemIndex(c.list, order, 3), c.result);
    if (Succeeded(c.result)) {
      EXPECT_EQ(std::vector<i32>(order, order + 3), c.order);
    }
  }
  // The built-in list names levels this construction does not have.
  EXPECT_EQ(page.Load(0), eFailed);
}

TEST_F(MenuPagesTest, FillIconsRefusesAnAtlasWithoutCellsAndPlacesNothingForNoEntries) {
  world.m_LevelKinds.assign(40, 0x4004);
  WritePages({}, Captions(u"B", 40));
  LoadMenu(0);
  CMoreBonus page(s, &world);
  ASSERT_EQ(page.Load(0), eOK);
  EXPECT_EQ(page.FillIcons(5, 0, 4, {10, 10}), eFailed);
  EXPECT_EQ(page.FillIcons(5, 4, 0, {10, 10}), eFailed);
  const size_t pages = page.GetGrid()->Children().size();
  EXPECT_EQ(page.FillIcons(0, 4, 4, {10, 10}), eOK);
  EXPECT_EQ(page.GetGrid()->Children().size(), pages);
  // Captions wider than the screen still give one icon a row.
  EXPECT_EQ(page.FillIcons(2, 4, 4, {5000, 10}), eOK);
  page.Unload();
}

}  // namespace
