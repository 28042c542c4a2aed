/*
 * Runs the world's actions against a fixture of three levels and three tooltips, each with four
 * items. Elements are packed references, added by hand or read from a stream; Execute applies them
 * to the fixture world, and the tests then read back item flags, current params or the world's
 * call log. Several actions mix good references with ones to missing targets, which must be passed
 * over without failing the whole action.
 */
#include <gtest/gtest.h>

#include "game/world/Action.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

struct ActionTest : WorldFixture {
  ActionTest() {
    // Levels and tooltips are numbered from 0 in the order they are added, so a level added by a
    // test itself becomes level 3.
    for (int i = 0; i < 3; ++i) AddLevel(4);
    for (int i = 0; i < 3; ++i) AddTooltip(4);
  }
  // Gives the item's own flag word by reference, so a test can set the state before Execute as
  // well as read it afterwards.
  u32& LevelFlags(u32 level, u32 item) { return world.levels[level]->GetItem(item)->m_Flags; }
  u32& TooltipFlags(u32 tooltip, u32 item) { return world.tooltips[tooltip]->GetItem(item)->m_Flags; }
};

TEST_F(ActionTest, EmptyActionIsOneByte) {
  CActionShowItems action(shared.get());
  CollectStream out;
  ASSERT_EQ(action.Write(&out), eOK);
  // Only the count byte is written. The string is built by length because a "\0" literal would
  // give an empty one.
  EXPECT_EQ(out.m_Bytes, std::string(1, '\0'));
  ByteStream in(out.m_Bytes);
  ASSERT_EQ(action.Read(&in.stream), eOK);
  EXPECT_EQ(action.GetElementCount(), 0u);
  EXPECT_EQ(action.Execute(-1), eOK);
}

TEST_F(ActionTest, StreamFormRoundTripsAndRefusesShortElements) {
  CActionNotifyTooltip notify(shared.get());
  // A count byte, then the elements in four little-endian bytes each: nine bytes here.
  ByteStream in(Bytes().Put<u8>(2).Put<u32>(0x00010007).Put<u32>(0x00020003).b);
  ASSERT_EQ(notify.Read(&in.stream), eOK);
  ASSERT_EQ(notify.GetElementCount(), 2u);
  EXPECT_EQ(notify.GetElement(1), 0x00020003u);
  CollectStream out;
  ASSERT_EQ(notify.Write(&out), eOK);
  EXPECT_EQ(out.m_Bytes, in.copy);

  CActionSetParam set(shared.get());
  // These elements take two bytes each, so a count of 2 needs four bytes and only three follow.
  ByteStream cut(Bytes().Put<u8>(2).Put<u8>(1).Put<u8>(0).Put<u8>(1).b);  // the second element lacks a byte
  EXPECT_EQ(set.Read(&cut.stream), eFailed);
  // The first element was complete, yet a failed read leaves none behind.
  EXPECT_EQ(set.GetElementCount(), 0u);
}

// Bit 15 picks the tooltip list, bits 8 to 14 the element, bits 0 to 7 the item.
TEST_F(ActionTest, ReferencesAddressTooltipsAndLevels) {
  CActionShowItems show(shared.get());
  show.AddElement(0x8203);
  show.AddElement(0x0102);
  show.AddElement(0x8A00);  // tooltip 10 does not exist
  show.AddElement(0x0209);  // item 9 of level 2 does not exist
  // Flags start at 0, so any bit found later was set by Execute.
  for (auto& t : world.tooltips) t->SetItems(4, 0);
  for (u32 i = 0; i < 3; ++i) Level(i)->SetItems(4, 1, 0);
  ASSERT_EQ(show.Execute(-1), eOK);
  EXPECT_EQ(TooltipFlags(2, 3), eItemVisible);
  EXPECT_EQ(LevelFlags(1, 2), eItemVisible);
  // These two mirror the good references with bit 15 flipped: 0x8203 must not touch item 3 of
  // level 2, nor 0x0102 item 2 of tooltip 1.
  EXPECT_EQ(LevelFlags(2, 3), 0u);
  EXPECT_EQ(TooltipFlags(1, 2), 0u);
}

// The same class treats the two targets differently: enabling makes a tooltip item pending but
// turns a pending scene item active, and disabling leaves a tooltip item's active bit while
// clearing a scene item's. Hiding and showing also end a fade under way.
TEST_F(ActionTest, FlagChangesOfEachClass) {
  struct Case {
    const char* what;
    CAction* action;
    bool tooltip;
    u32 before, after;
  };
  CActionEnableItems enable(shared.get());
  CActionDisableItems disable(shared.get());
  CActionHideItems hide(shared.get());
  CActionShowItems show(shared.get());
  const Case cases[] = {
      {"enable tooltip item", &enable, true, 0, eItemPending},
      {"enable scene item", &enable, false, eItemPending, eItemActive},
      {"disable tooltip item", &disable, true, eItemPending | eItemActive, eItemActive},
      {"disable scene item", &disable, false, eItemPending | eItemActive | eItemVisible, eItemVisible},
      {"hide an item fading in", &hide, false, eItemVisible | eItemFadingIn | eItemActive, eItemActive},
      {"show an item fading out", &show, true, eItemFadingOut, eItemVisible},
  };
  for (const Case& c : cases) {
    // Enable and disable each serve two cases; without this the second run would still carry the
    // tooltip reference of the first.
    c.action->Clear();
    c.action->AddElement(c.tooltip ? 0x8101 : 0x0101);
    u32& flags = c.tooltip ? TooltipFlags(1, 1) : LevelFlags(1, 1);
    flags = c.before;
    ASSERT_EQ(c.action->Execute(-1), eOK) << c.what;
    // The whole word is compared, so bits the action should leave alone are checked too.
    EXPECT_EQ(flags, c.after) << c.what;
  }
}

// Only a hidden-object scene takes item references; every level takes
// the no-draw and clickable flags.
TEST_F(ActionTest, ItemReferencesSkipMiniGames) {
  CTestLevel* jigsaw = AddLevel(4, 1, eLevelJigsaw);
  jigsaw->SetItems(4, 1, 0);
  CActionShowItems show(shared.get());
  // Item 0 of level 3, the jigsaw just added.
  show.AddElement(0x0300);
  show.Execute(-1);
  EXPECT_EQ(jigsaw->GetItem(0)->m_Flags, 0u);
  CActionNoDrawItems noDraw(shared.get());
  CActionClickableItems clickable(shared.get());
  noDraw.AddElement(0x0301);       // {item 1, level 3}
  clickable.AddElement(0x0302);
  clickable.AddElement(0x0905);    // level 9: skipped
  noDraw.Execute(-1);
  clickable.Execute(-1);
  EXPECT_EQ(jigsaw->GetItem(1)->m_Flags, u32{eItemOverlay});
  EXPECT_EQ(jigsaw->GetItem(2)->m_Flags, u32{eItemClickable});
}

TEST_F(ActionTest, SetParamStaysWithinTheLevelsParams) {
  CTestLevel* level = Level(0);
  level->SetParams(3);
  // Without items but with three params, so a reference to param 1 can be turned down only for the
  // missing items.
  Level(1)->SetItems(0);
  Level(1)->SetParams(3);
  CActionSetParam set(shared.get());
  set.AddElement(0x0002);  // {param 2, level 0}
  // The argument does not choose the param: 5 is passed, and the element's low byte still gives 2.
  ASSERT_EQ(set.Execute(5), eOK);
  EXPECT_EQ(level->GetCurrentParam(), 2u);
  set.Clear();
  set.AddElement(0x0005);  // param 5 of a level with 3
  set.AddElement(0x0101);  // level 1 has no items
  set.AddElement(0x0701);  // level 7 does not exist
  ASSERT_EQ(set.Execute(5), eOK);
  EXPECT_EQ(level->GetCurrentParam(), 2u);
  EXPECT_EQ(world.levels[1]->GetCurrentParam(), 0u);
}

TEST_F(ActionTest, TooltipActions) {
  CActionNotifyTooltip notify(shared.get());
  notify.AddElement(0x00010007);
  notify.AddElement(0x00090001);  // tooltip 9 does not exist
  // With -1 the notification fails before any call is made, even for tooltip 1, which exists.
  EXPECT_EQ(notify.Execute(-1), eFailed);
  EXPECT_TRUE(world.calls.empty());
  EXPECT_EQ(notify.Execute(2), eOK);
  CActionEnableTooltips enable(shared.get());
  CActionDisableTooltips disable(shared.get());
  enable.AddElement(2);
  enable.AddElement(200);
  disable.AddElement(0);
  enable.Execute(-1);
  disable.Execute(-1);
  // Element 0x00010007 run with argument 2 gives "notify 1 2 7": the tooltip from the high half,
  // the argument, then the low half. Tooltips 9 and 200 leave no entry.
  const std::vector<std::string> expected = {"notify 1 2 7", "enable tooltip 2", "disable tooltip 0"};
  EXPECT_EQ(world.calls, expected);
}

}  // namespace
}  // namespace world_test
