/*
 * Drives levels through starting, running and leaving a param, and through their stars, help
 * pages, arrows and saved blocks. The fixture's world records the calls a level makes, in order,
 * in world.calls; tests clear that list to look at one step alone. MakeLevel supplies the main
 * text before it adds the level, because the star count is read during creation.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/3d/Object.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "game/world/Action.h"
#include "tests/game/world/WorldFixture.h"

namespace world_test {
namespace {

// The main text of the tests: stars per level.
std::string StarsText(int count) {
  return "// stars\r\n[STARS]\r\nSTARS_COUNT_PER_LEVEL = " + std::to_string(count) + "\r\n";
}

struct LevelTest : WorldFixture {
  // A level with params and n stars (the main text read by Create).
  CTestLevel* MakeLevel(u32 params, int stars = 0) {
    text = StarsText(stars);
    param = std::make_unique<CParamStatic>(text.data(), static_cast<u32>(text.size()));
    shared->m_pMainParam = param.get();
    CTestLevel* level = AddLevel(4);
    level->SetParams(params);
    return level;
  }
  // Members, because shared keeps a plain pointer to the reader, which is built over these
  // characters. Declared before param, so the reader is destroyed first. A second MakeLevel
  // replaces both.
  std::string text;
  std::unique_ptr<CParamStatic> param;
};

TEST_F(LevelTest, StartingAParamQueuesItsStartTextAndRunsItsEntryActions) {
  CTestLevel* level = MakeLevel(1);
  level->m_bStarsOff = true;
  LevelParam* p = level->GetParam(0);
  p->m_StartText = {7, 0, 0, 0};
  // Filled in the opposite order to the expected calls: the disable action runs first whatever the
  // order here.
  p->m_pEntryActions[eEntryEnableTooltips]->AddElement(1);
  p->m_pEntryActions[eEntryDisableTooltips]->AddElement(0);
  AddTooltip(1);
  AddTooltip(1);
  ASSERT_EQ(level->SetMode(eModeStart), eOK);
  const std::vector<std::string> expected = {"message 0", "disable tooltip 0", "enable tooltip 1", "check tooltips",
                                             "clear particles"};
  EXPECT_EQ(world.calls, expected);
  EXPECT_EQ(level->PeekText(), 7);
  EXPECT_EQ(world.hints, 1u);  // no star to find: a hint instead
  EXPECT_TRUE(world.hintEnabled);
  level->PopText();
  level->SetMode(eModeStart);  // shown once: not queued again
  EXPECT_EQ(level->PeekText(), -1);
  p->m_StartText = {8, 1, 0, 0};
  level->SetMode(eModeStart);
  level->SetMode(eModeStart);
  EXPECT_EQ(level->GetTextCount(), 2u);  // repeated at every start

  world.calls.clear();
  // In the bonus game a start skips the entry actions, and text 8, though it repeats, is not
  // queued a third time.
  data->m_GameMode = eGameBonus;
  level->SetMode(eModeStart);
  EXPECT_EQ(world.calls, std::vector<std::string>{"clear particles"});
  EXPECT_EQ(level->GetTextCount(), 2u);
}

TEST_F(LevelTest, StartingGivesAStarOrAHint) {
  struct Case {
    const char* what;
    GameMode mode;
    bool starsOff, starHintOnly;
    u32 hints;
    bool star;
    u32 hintsAfter;
  } const cases[] = {
      {"story, stars, gauge full", eGameNormal, false, false, 3, true, 3},
      {"story, stars, gauge not full", eGameNormal, false, false, 1, false, 1},
      {"story, no stars, no hint", eGameNormal, true, false, 0, false, 1},
      {"time attack, stars", eGameTimed, false, false, 0, true, 1},
      {"time attack, star only for hints", eGameTimed, false, true, 2, false, 2},
  };
  // In the story a star needs the full gauge of 3 hints, and with 1 the start gives nothing. In
  // time attack a star appears even at 0 hints, and a hint is added as well. With m_bStarHintOnly
  // set, 2 hints give no star and stay 2.
  for (const Case& c : cases) {
    CTestLevel* level = MakeLevel(1, 3);
    AddTimer();
    data->m_GameMode = c.mode;
    level->m_bStarsOff = c.starsOff;
    level->m_bStarHintOnly = c.starHintOnly;
    world.hints = c.hints;
    level->SetMode(eModeStart);
    EXPECT_EQ(level->GetCurrentStar() != kNoStar, c.star) << c.what;
    EXPECT_EQ(world.hints, c.hintsAfter) << c.what;
  }
}

TEST_F(LevelTest, LeavingSettlesFadesAndRunsTheLeaveActions) {
  CTestLevel* level = MakeLevel(1);
  level->GetParam(0)->m_pLeaveActions[eLeaveDisableTooltips]->AddElement(0);
  AddTooltip(1);
  struct Item {
    u32 kind, flags;
    f32 alpha;
    u32 after;
  } const items[] = {
      {0, eItemFadingIn, 0.5f, eItemVisible},
      {0, eItemVisible | eItemFadingOut, 0.5f, 0},
      {1, eItemVisible | eItemPending, 1.0f, eItemActive},  // a found hidden object comes back
      {0, eItemVisible | eItemClickable | eItemOverlay, 1.0f, eItemVisible},
  };
  for (u32 i = 0; i < 4; ++i) {
    ElementItem* it = level->GetItem(i);
    it->m_ObjectKind = items[i].kind;
    it->m_Flags = items[i].flags;
    it->m_Alpha = items[i].alpha;
  }
  // Leaving finishes a fade at once: at alpha 0.5 the item fading in becomes visible and the one
  // fading out hidden. The clickable and overlay bits are dropped.
  level->LeaveParam();
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(level->GetItem(i)->m_Flags, items[i].after) << i;
  EXPECT_EQ(world.calls, (std::vector<std::string>{"disable tooltip 0", "check tooltips"}));

  world.calls.clear();
  level->OnTimeOut();  // the param is over: no leave actions
  level->LeaveParam();
  EXPECT_TRUE(world.calls.empty());
}

TEST_F(LevelTest, EntryTextIsChosenOnce) {
  CTestLevel* level = MakeLevel(2);
  level->GetParam(0)->m_EntryText = {40, 0, 0, 0};
  level->GetParam(1)->m_EntryText = {41, 1, 0, 0};
  // With -1 the text comes from param 0 and, as it does not repeat, is marked shown. That is why
  // -1 gives 41 further down: text 40 is used up and the last choice is kept.
  EXPECT_EQ(level->GetEntryText(-1), 40);
  EXPECT_EQ(level->GetParam(0)->m_EntryText.m_bShown, 1);
  EXPECT_EQ(level->GetEntryText(1), 41);
  EXPECT_EQ(level->GetParam(1)->m_EntryText.m_bShown, 0);  // repeated
  EXPECT_EQ(level->GetEntryText(-1), 41);  // the last one chosen stays
  EXPECT_EQ(level->GetEntryText(9), 41);   // no such param
}

TEST_F(LevelTest, HelpPagesSkipAndStopAtTheEnds) {
  CTestLevel* level = MakeLevel(1);
  level->m_FirstPage = 1;
  level->m_LastPage = 13;
  level->m_Skipped = {4, 5};
  // Pages 4 and 5 are skipped, so one step goes from 3 to 6 and one step back returns to 3.
  data->m_HelpPage = 3;
  EXPECT_EQ(level->NextHelpPage(), eOK);
  EXPECT_EQ(data->m_HelpPage, 6);
  EXPECT_EQ(level->PrevHelpPage(), eOK);
  EXPECT_EQ(data->m_HelpPage, 3);
  level->OpenHelp(nullptr, 0);
  EXPECT_EQ(data->m_HelpPage, 1);
  EXPECT_FALSE(level->HasPrevHelpPage());
  EXPECT_EQ(level->PrevHelpPage(), eFailed);
  data->m_HelpPage = 13;
  EXPECT_FALSE(level->HasNextHelpPage());
  data->m_HelpPage = kFirstHelpPage;  // the world's start value, past every class's pages
  EXPECT_TRUE(level->HasPrevHelpPage());
}

TEST_F(LevelTest, BuiltInTextGivesFiveStarsAndTheTimerTextSize) {
  CParamStatic builtin(BuiltinMainText, BuiltinMainTextSize);
  shared->m_pMainParam = &builtin;
  EXPECT_EQ(AddLevel()->GetStars().size(), 5u);
  EXPECT_EQ(builtin.ReadFloat(u"MAIN_FONT", u"TIMER_FONT_SIZE_WIDTH", 0), 30.0f);
  EXPECT_EQ(builtin.ReadFloat(u"MAIN_FONT", u"TIMER_FONT_SIZE_HEIGHT", 0), 30.0f);
}

TEST_F(LevelTest, WithoutStarsNothingIsPickedOrHit) {
  CTestLevel* level = MakeLevel(1, 0);
  level->NextStar();
  EXPECT_EQ(level->GetCurrentStar(), kNoStar);
  EXPECT_EQ(level->OnStarClick(0, 0), eFailed);
}

// With one star, taking it in the time-attack game adds its seconds and
// makes it current again, fading in.
TEST_F(LevelTest, OneStarComesBackInTimeAttack) {
  CTestLevel* level = MakeLevel(1, 1);
  AddTimer();
  data->m_GameMode = eGameTimed;
  data->m_SecondsPerStar = 15;
  level->ScatterStars();
  level->NextStar();
  ASSERT_EQ(level->GetCurrentStar(), 0);
  const StarRecord star = level->GetStars()[0];
  EXPECT_EQ(level->OnStarClick(star.m_Position[0] + 100, star.m_Position[1]), eFailed);  // beyond the radius
  ASSERT_EQ(level->OnStarClick(star.m_Position[0] + 10, star.m_Position[1]), eOK);
  // The timer counts 30 units per second, so one star worth 15 seconds makes 450.
  EXPECT_EQ(world.timer->GetRemaining(), 15 * 30.0f);
  EXPECT_EQ(level->GetCurrentStar(), 0);
  EXPECT_EQ(level->GetStars()[0].m_Flags, u32{eStarActive | eStarFadingIn});
}

// Stars that cannot keep their spacing in a small area still end up placed.
TEST_F(LevelTest, ScatteringEndsInAnAreaTooSmall) {
  CTestLevel* level = MakeLevel(1, 50);
  // The one point left is x = 20, so all 50 stars must share it; a search that insisted on the
  // spacing would never end.
  data->m_ReferenceSize[0] = data->m_ReferenceSize[1] = 40;  // the margin leaves one point
  level->ScatterStars();
  for (const StarRecord& s : level->GetStars()) EXPECT_EQ(s.m_Position[0], 20.0f);
}

TEST_F(LevelTest, AmbientSounds) {
  CTestLevel* level = MakeLevel(1);
  LevelParam* p = level->GetParam(0);
  // The looping sound waits 5 to 9 frames and so starts before the one fixed at 10. The 40 frames
  // leave room for further plays of sound 3, which must not come.
  p->m_Ambient[0] = {10, 10, 3, 0, 0};  // a fixed delay: once per start
  p->m_Ambient[1] = {5, 9, 4, 1, 0};    // looping: started once
  level->SetMode(eModeStart);
  world.calls.clear();
  for (int frame = 0; frame < 40; ++frame) level->UpdateAmbientSounds();
  EXPECT_EQ(world.calls, (std::vector<std::string>{"play 4", "play 3"}));
  world.calls.clear();
  level->LeaveParam();
  level->SetMode(eModeStart);
  world.calls.clear();
  for (int frame = 0; frame < 40; ++frame) level->UpdateAmbientSounds();
  EXPECT_EQ(world.calls.size(), 2u);
}

// Two arrow squares: the first leads to the end of the game, the second to level 1.
TEST_F(LevelTest, ArrowsRequestTheirLevelOrEndTheGame) {
  CTestLevel* level = MakeLevel(1);
  world.m_LevelCount = 3;
  level->SetItems(2, kObjectKindArrow);
  C3DObject* c = level->GetCollisionMesh();
  ASSERT_EQ(c->Create(2, 8, 12), eOK);
  c->Lock();
  // Item s gets the square from x = 200 * s to 200 * s + 100, so the points 50 and 250 lie in
  // items 0 and 1.
  for (u32 s = 0; s < 2; ++s) {
    const f32 x0 = 200.0f * s;
    const f32 corners[4][2] = {{x0, 0}, {x0 + 100, 0}, {x0 + 100, 100}, {x0, 100}};
    for (u32 k = 0; k < 4; ++k) c->SetVertex(4 * s + k, corners[k][0], corners[k][1], 0, 0, 0, 0, 0, 0, 1, 0);
    // Indices count from the first vertex of the subset, so both squares use 0 to 3; for s = 1 the
    // subset starts at vertex 4 and index 6.
    const u32 quad[6] = {0, 1, 2, 0, 2, 3};
    for (u32 k = 0; k < 6; ++k) c->SetIndex(6 * s + k, quad[k]);
    c->SetSubset(s, 4 * s, 4, 6 * s, 6, 2, ePrimTriangleList, 0, kNoSubset);
  }
  c->Unlock(1);
  level->SetArrows({{0, 3}, {1, 1}});
  shared->m_MouseDownPos[0] = 250;
  shared->m_MouseDownPos[1] = 50;
  EXPECT_EQ(level->OnArrowClick(250, 50), eFailed);  // not in mode 6
  level->SetModeValue(eModeArrows);
  EXPECT_EQ(level->OnArrowClick(250, 50), eOK);
  shared->m_MouseDownPos[0] = 50;
  // The press at 50 is on item 0 and the release at 250 on item 1; a click counts only when both
  // meet the same arrow.
  EXPECT_EQ(level->OnArrowClick(250, 50), eFailed);  // pressed elsewhere
  EXPECT_EQ(level->OnArrowClick(50, 50), eOK);
  EXPECT_EQ(world.calls, (std::vector<std::string>{"request 1", "complete"}));
}

// Writes both blocks into one stream, progress first, so a test must call LoadProgress and
// LoadState in that order. The checks are EXPECT because ASSERT needs a function that returns
// void.
std::string Progress(CLevelBase* level) {
  CollectStream out;
  EXPECT_EQ(level->SaveProgress(&out), eOK);
  EXPECT_EQ(level->SaveState(&out), eOK);
  return out.m_Bytes;
}

TEST_F(LevelTest, SavedBlocksRoundTrip) {
  CTestLevel* level = MakeLevel(2, 3);
  level->SetCurrentParam(1);
  level->PushText(12);
  level->GetParam(1)->m_LeaveText = {5, 1, 9, 1};
  level->NextStar();
  const std::string saved = Progress(level);

  CTestLevel* other = MakeLevel(2, 0);
  ByteStream in(saved);
  ASSERT_EQ(other->LoadProgress(&in.stream, 79), eOK);
  ASSERT_EQ(other->LoadState(&in.stream, 79), eOK);
  EXPECT_EQ(other->GetCurrentParam(), 1u);
  EXPECT_EQ(other->PeekText(), 12);
  EXPECT_EQ(other->GetParam(1)->m_LeaveText.m_Spare, 9);
  EXPECT_EQ(other->GetStars().size(), 3u);  // the table takes the stored count
  // Saving again and comparing the whole bytes covers the saved fields that are not checked one by
  // one.
  EXPECT_EQ(Progress(other), saved);
}

// A block that names a param, a mode or a star the level lacks is refused
// and the level stays as it was.
TEST_F(LevelTest, SavedBlocksWithForeignIndexesAreRefused) {
  CTestLevel* level = MakeLevel(2, 2);
  CollectStream elementPart;
  // The qualified call writes the base class part alone, so its length is the offset at which the
  // level's own fields start.
  level->CClickableElement::SaveProgress(&elementPart);
  const size_t head = elementPart.m_Bytes.size();
  const std::string good = Progress(level);
  struct Case {
    const char* what;
    size_t offset;
    u32 value;
  } const cases[] = {
      {"mode 5", head, 5},
      {"current param 2 of 2", head + 4, 2},
      {"param count 3", head + 4 + 4 + 4 + 4 + 1 + 1, 3},
  };
  // Counted from head, the mode is at 0, the current param at 4 and the param count at 18 (4 + 4 +
  // 4 + 4 + 1 + 1). Each case patches a fresh copy of the good bytes, so just one value is wrong.
  for (const Case& c : cases) {
    std::string bad = good;
    std::memcpy(&bad[c.offset], &c.value, 4);
    ByteStream in(bad);
    EXPECT_EQ(level->LoadProgress(&in.stream, 79), eFailed) << c.what;
    EXPECT_EQ(Progress(level), good) << c.what;
  }
  Bytes state;
  state.Put<u32>(0);  // no snapshot
  for (int k = 0; k < 2; ++k) state.Put<f32>(0).Put<f32>(0).Put<u8>(0);
  // A table of one star has index 0 alone, so 1 is the first index past it.
  state.Put<u16>(1).Put<u16>(1).Zeros(20);  // current star 1 of 1
  ByteStream in(state.b);
  EXPECT_EQ(level->LoadState(&in.stream, 79), eFailed);
  EXPECT_EQ(Progress(level), good);
}

}  // namespace
}  // namespace world_test
