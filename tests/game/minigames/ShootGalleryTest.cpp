/*
 * Runs the shooting gallery by itself, without a level or a world. The fixture sets targets,
 * params, shapes and charges, starts the param and then steps it tick by tick, while a scripted
 * generator decides the delay, number, target, slot and show time of a spawn. Tests read slots,
 * score and flying score items directly, and sounds, bursts and rewards from the event list, which
 * they clear before the part they look at. The last tests cover which levels, params and saved
 * states are refused.
 */
#include "game/minigames/ShootGallery.h"

#include <gtest/gtest.h>

#include "engine/core/DataStream.h"
#include "tests/game/minigames/MiniGameFixture.h"

namespace {

using minigame_test::CountEvents;
using minigame_test::EventKinds;
using minigame_test::ExpectEveryTruncationRefused;
using minigame_test::FloatBits;
using minigame_test::LoadFrom;
using minigame_test::Patched;
using minigame_test::Saved;
using minigame_test::ScriptedRandom;

// Three targets; the third may never appear and sits beside the first.
ShootLevelPart TestLevel() {
  ShootLevelPart level;
  // A target is its item, whether it may appear, and a text. The items start at 10, so an item
  // cannot be mistaken for a target index.
  level.m_Targets = {{10, 1, {}}, {11, 1, {}}, {12, 0, {}}};
  level.m_Centres = {{100, 100, 0}, {300, 100, 0}, {110, 100, 0}};
  ShootParams p;
  // One hit on target 0 and one on target 1 make exactly 10 + 30 = 40.
  p.m_TargetScore = 40;
  p.m_FailLimit = -10;
  p.m_SolveBonus = 15;
  p.m_FailText.m_Id = 77;
  p.m_ClickSound = 1;
  p.m_MissSound = 2;
  p.m_WinSound = 3;
  p.m_HintReward = 4;
  p.m_SpawnDelayMin = p.m_SpawnDelayMax = 10;  // a spawn every 300 ticks
  p.m_SpawnCountBound = 3;                    // 0 to 2 targets a spawn
  p.m_ShowTimeMin = 2;                        // shown for two seconds
  p.m_ShowTimeMax = 3;
  // Kind 0: 15 ticks in and out, -5 when it escapes, 10 for a hit. Kind 1:
  // no fade at all, 30 for a hit.
  p.m_Kinds = {{-5, 10, 1, 20, 0.5f, 0.5f, 0, {}}, {0, 30, 2, 21, 0, 0, 1, {}}};
  p.m_KindMap = {0, 1, 0};
  level.m_Params = {p};
  return level;
}

// Picking that hits wherever it is asked, and remembers the point.
struct AlwaysHit : CShootHitTest {
  // Since this agrees to everything, a click that fails in these tests was turned down by the
  // gallery itself, through its shapes or its state.
  bool IsItemHit(u32 item, f32 x, f32 y) override {
    m_Item = item;
    m_X = x;
    m_Y = y;
    return true;
  }
  u32 m_Item = 0;
  f32 m_X = 0, m_Y = 0;
};

struct ShootFixture : ::testing::Test {
  ScriptedRandom random;
  CShootGallery gallery{&random};
  f32 solve = 0, skip = 0;
  AlwaysHit hits;

  void Start(const ShootLevelPart& level) {
    // Targets go in before the params, which refer to them: the kind map needs one entry per
    // target.
    ASSERT_EQ(gallery.SetTargets(level.m_Targets, level.m_Centres), eOK);
    ASSERT_EQ(gallery.SetParams(level.m_Params[0], 1), eOK);
    // With a radius of 20, targets 0 and 2, which are 10 apart, overlap, while target 1 is 200
    // away from target 0.
    for (u32 t = 0; t < 3; ++t) gallery.SetTargetShape(t, level.m_Centres[t], 20);
    gallery.SetCharges({&solve, &skip, 30, 30});
    gallery.StartParam();
    // Events raised by the start itself are dropped, so the tests see what follows.
    gallery.Events().Clear();
  }
  // The spawn at tick 31 of a param: target 0 in slot 1, target 1 in slot 0.
  void SpawnTwo() {
    // The values have to stand in the order the gallery draws them: delay, count, then target,
    // slot and show time for each one placed. One draw more or less shifts the meaning of all that
    // follow.
    random.PushRaw(0);      // the delay (no spread)
    random.Push(2, 3);      // two targets
    random.Push(2, 3);      // target 2 may not appear: drawn again
    random.Push(0, 3);
    random.Push(1, 3);      // slot 1
    random.Push(0, 1);      // shown 2 seconds
    random.Push(1, 3);
    random.Push(1, 3);      // slot 1 is taken: drawn again
    random.Push(0, 3);
    random.Push(0, 1);
    // Steps until the script is used up, which is the tick of the spawn itself, so the new slots
    // are seen at their very start. The limit of 100 ticks ends the loop if no spawn comes.
    for (int tick = 0; tick < 100 && !random.m_Script.empty(); ++tick) gallery.Step(1);
    ASSERT_TRUE(random.m_Script.empty());
  }
};

TEST_F(ShootFixture, SpawnPlacesTargetsThatMayAppearApartFromEachOther) {
  Start(TestLevel());
  // No draw in 30 ticks; the first step inside SpawnTwo is then tick 31.
  for (int tick = 0; tick < 30; ++tick) gallery.Step(1);
  EXPECT_EQ(random.m_Draws, 0u) << "the first spawn comes after 30 ticks";
  SpawnTwo();
  EXPECT_EQ(gallery.m_Slots[1].m_Target, 0);
  EXPECT_EQ(gallery.m_Slots[0].m_Target, 1);
  EXPECT_EQ(gallery.m_Slots[2].m_Target, kFreeSlot);
  EXPECT_EQ(gallery.m_Slots[1].m_Seconds, 2);
  EXPECT_FLOAT_EQ(gallery.m_SpawnTicks, 300);

  // A crowded board: three attempts at target 0, beside itself, place nothing.
  random.PushRaw(0);
  // One target is asked for. Each attempt names target 0, still shown in slot 1, and slot 2, the
  // free one.
  random.Push(1, 3);
  for (int attempt = 0; attempt < 3; ++attempt) {
    random.Push(0, 3);
    random.Push(2, 3);
  }
  // Half a tick is left, so a single step takes the timer past zero.
  gallery.m_SpawnTicks = 0.5f;  // the next spawn now, with target 0 still shown
  gallery.Step(1);
  // An empty script shows that all eight values were drawn, so the gallery did try three times
  // before it gave up.
  EXPECT_TRUE(random.m_Script.empty());
  EXPECT_EQ(gallery.m_Slots[2].m_Target, kFreeSlot);

  // A bound of 1 never places a target.
  ShootLevelPart level = TestLevel();
  // A number drawn below 1 can only be 0. The 3000 ticks cover about ten spawns, 300 ticks apart.
  level.m_Params[0].m_SpawnCountBound = 1;
  Start(level);
  for (int tick = 0; tick < 3000; ++tick) gallery.Step(1);
  for (const ShootSlot& s : gallery.m_Slots) EXPECT_EQ(s.m_Target, kFreeSlot);
}

TEST_F(ShootFixture, SlotTimelineHitsAndMisses) {
  Start(TestLevel());
  SpawnTwo();
  // Target 1 has no fade: shown at once. Target 0 fades in over 15 ticks,
  // stays 60, fades out over 15, and its escape flies for 15 more.
  EXPECT_EQ(gallery.m_Slots[0].m_State, eTargetShown);
  // The checks fall at ticks 0, 13, 17, 74, 78, 89, 94 and 110 after the spawn, on either side of
  // the changes at 15, 75, 90 and 105. They keep off the exact tick, where rounding could decide.
  // The next spawn is 300 ticks away and cannot disturb the slots.
  const struct {
    int ticks;  // further ticks
    i32 state;
    u8 target;
    i32 score;
  } timeline[] = {
      {0, eTargetAppearing, 0, 0}, {13, eTargetAppearing, 0, 0}, {4, eTargetShown, 0, 0},
      {57, eTargetShown, 0, 0},    {4, eTargetEscaping, 0, 0},   {11, eTargetEscaping, 0, 0},
      {5, eTargetEscaping, kFreeSlot, 0}, {16, eTargetEscaping, kFreeSlot, -5},
  };
  int ticks = 0;
  for (const auto& t : timeline) {
    for (int tick = 0; tick < t.ticks; ++tick) gallery.Step(1);
    ticks += t.ticks;
    EXPECT_EQ(gallery.m_Slots[1].m_Target, t.target) << "tick " << ticks;
    // A free slot's state means nothing, so the one listed in those rows is not compared.
    if (t.target != kFreeSlot) {
      EXPECT_EQ(gallery.m_Slots[1].m_State, t.state) << "tick " << ticks;
    }
    EXPECT_EQ(gallery.m_Score, t.score) << "tick " << ticks;
  }
  EXPECT_EQ(gallery.m_Slots[0].m_Target, kFreeSlot) << "target 1 escaped too, worth nothing";

  // Hits and misses on a fresh spawn.
  gallery.Restart(false);
  SpawnTwo();
  gallery.Events().Clear();
  // The point is 100 away from both centres, well outside the radius of 20.
  EXPECT_EQ(gallery.Click(kNoGameButton, 200, 100, &hits), eFailed);  // between the two
  EXPECT_EQ(EventKinds(gallery.Events()), (std::vector<u32>{eEventSound}));
  EXPECT_EQ(gallery.Events().At(0).m_Value, 2);  // the miss sound
  gallery.Events().Clear();
  // About 7 away from the centre of target 0, which has only just started to fade in: a target can
  // be hit while it is still appearing. Target 2 is as near but sits in no slot.
  EXPECT_EQ(gallery.Click(kNoGameButton, 105, 95, &hits), eOK);
  EXPECT_EQ(hits.m_Item, 10u);
  EXPECT_EQ(gallery.m_Slots[1].m_State, eTargetHit);
  EXPECT_EQ(EventKinds(gallery.Events()), (std::vector<u32>{eEventHitBurst, eEventSound}));
  EXPECT_EQ(gallery.Events().At(0).m_Value, 5);  // burst kind 1 + 4
  EXPECT_EQ(gallery.Events().At(1).m_Value, 20);
  EXPECT_EQ(gallery.Click(kNoGameButton, 105, 95, &hits), eFailed) << "a target fading out after a hit is a miss";
  ASSERT_EQ(gallery.m_ScoreItems.size(), 1u);
  EXPECT_EQ(gallery.m_ScoreItems[0].m_Value, 10);
  // The score item starts from the target's centre, not from the click at 105.
  EXPECT_FLOAT_EQ(gallery.m_ScoreItems[0].m_X, 100);
}

TEST_F(ShootFixture, TheWinRewardsOnceAndAFailureRestartsWithItsTextEveryTime) {
  Start(TestLevel());
  SpawnTwo();
  // Target 1's kind has no fade, so its 30 points are counted by the very next step.
  gallery.Click(kNoGameButton, 300, 100, &hits);  // 30, flies for no time
  gallery.Step(1);
  EXPECT_EQ(gallery.m_Score, 30);
  gallery.Click(kNoGameButton, 100, 100, &hits);  // 10
  // 30 + 10 + 10 would be 50; the score has to stop at 40, and the item left over has to go.
  gallery.m_ScoreItems.push_back({1, 0.5f, 0, 0, 10});  // and one more on its way
  gallery.Events().Clear();
  for (int tick = 0; tick < 20; ++tick) gallery.Step(1);
  EXPECT_EQ(gallery.m_Score, 40) << "held at the target";
  EXPECT_TRUE(gallery.IsDone());
  EXPECT_EQ(CountEvents(gallery.Events(), eEventReward), 1u);
  EXPECT_TRUE(gallery.m_ScoreItems.empty());
  EXPECT_EQ(gallery.Click(kNoGameButton, 300, 100, &hits), eFailed) << "done";

  // The whole setup is repeated, so the second pass shows that a failure raises its text again.
  for (int failure = 0; failure < 2; ++failure) {
    Start(TestLevel());
    // An item with 0 in its second field lands on the next step. The first two bring the score to
    // -12; counting the third as well would give -18.
    gallery.m_ScoreItems.push_back({1, 0, 0, 0, -6});
    gallery.m_ScoreItems.push_back({1, 0, 0, 0, -6});
    gallery.m_ScoreItems.push_back({1, 0, 0, 0, -6});
    gallery.Step(1);
    // -12 is at or below -10: the param restarts; the item in hand was
    // taken out before, and the rest went with the restart.
    EXPECT_EQ(gallery.m_Score, 0);
    EXPECT_TRUE(gallery.m_ScoreItems.empty());
    EXPECT_EQ(EventKinds(gallery.Events()), (std::vector<u32>{eEventText, eEventChargeHints}));
    EXPECT_EQ(gallery.Events().At(0).m_Value, 77);
    EXPECT_FALSE(gallery.IsDone());
  }
}

TEST_F(ShootFixture, StagesWithoutDurationEndAtOnceEvenOnAStillFrame) {
  Start(TestLevel());
  // Target 1's kind fades in and out in no time; a shown time of 0 seconds.
  gallery.m_Slots[0] = {1, {}, 0, 0, {}, eTargetAppearing};
  gallery.m_ScoreItems.push_back({1, 0, 0, 0, 5});
  // One step ends one stage, even a step of 0 ticks: appearing to shown, shown to escaping, and a
  // third step frees the slot. The score of 5 is the pushed item alone, as this target's escape is
  // worth 0.
  const i32 states[] = {eTargetShown, eTargetEscaping};
  for (i32 state : states) {
    gallery.Step(0);
    EXPECT_EQ(gallery.m_Slots[0].m_State, state);
  }
  gallery.Step(0);
  EXPECT_EQ(gallery.m_Slots[0].m_Target, kFreeSlot);
  EXPECT_EQ(gallery.m_Score, 5);
}

TEST_F(ShootFixture, SolveAddsTheBonusAndSkipEndsWithoutAReward) {
  Start(TestLevel());
  gallery.SetBonusStart(8, 9);
  // One step of the whole period of 30 brings both buttons up at once.
  gallery.StepCharges(30);
  ASSERT_TRUE(gallery.IsButtonShown(eButtonSolve));
  gallery.Click(eButtonSolve, 0, 0, &hits);
  EXPECT_TRUE(gallery.IsButtonShown(eButtonSolveCharging));
  // Using SOLVE loads its countdown again with the full period.
  EXPECT_EQ(solve, 30.0f);
  ASSERT_EQ(gallery.m_ScoreItems.size(), 1u);
  // The bonus is not added straight away; it flies as a score item from the point given to
  // SetBonusStart.
  EXPECT_EQ(gallery.m_ScoreItems[0].m_Value, 15);
  EXPECT_FLOAT_EQ(gallery.m_ScoreItems[0].m_Y, 9);
  gallery.Click(eButtonSkip, 0, 0, &hits);
  EXPECT_TRUE(gallery.IsDone());
  // Enough to reach the target of 40. The param has already ended through SKIP, so landing it must
  // not bring the reward.
  gallery.m_ScoreItems.push_back({1, 0, 0, 0, 40});
  gallery.Events().Clear();
  gallery.Step(1);
  EXPECT_EQ(CountEvents(gallery.Events(), eEventReward), 0u);
}

TEST_F(ShootFixture, GridModeTestsThePointMovedFromTheSlotToTheTarget) {
  ShootLevelPart level = TestLevel();
  ShootParams& p = level.m_Params[0];
  p.m_bGridMode = 1;
  p.m_GridColumns = 3;
  p.m_GridRows = 2;
  p.m_GridTop = 10;
  Start(level);
  // In grid mode the slots are the cells, 3 x 2, and not one per target.
  EXPECT_EQ(gallery.m_Slots.size(), 6u);
  // Slot 4 is column 1, row 1. Across, 400 is split into columns + 1 = 4 parts and doubled, so x =
  // 2 x 200 + 50 = 450. Down, 300 is split into rows + 1 = 3 parts, so y = 2 x 100 plus the grid
  // top of 10 = 210.
  gallery.BuildGridPoints(400, 300, 2, 1, 50);
  EXPECT_FLOAT_EQ(gallery.GridPoint(4).m_X, 2 * 200 + 50);  // column 1 of (400 / 4) x 2 steps
  EXPECT_FLOAT_EQ(gallery.GridPoint(4).m_Y, 10 + 2 * 100);
  gallery.SetSceneTranslation(7, 3);
  gallery.m_Slots[4] = {1, {}, 1, 2, {}, eTargetShown};
  // The click is 5 off the slot's point on each axis. Moved by the distance from slot to target it
  // becomes (305, 95), near target 1's centre, and with the scene translation the picking is asked
  // at (312, 98).
  EXPECT_EQ(gallery.Click(kNoGameButton, 455, 205, &hits), eOK);
  EXPECT_FLOAT_EQ(hits.m_X, 455 - (450 - 300) + 7);
  EXPECT_FLOAT_EQ(hits.m_Y, 205 - (210 - 100) + 3);
  EXPECT_FLOAT_EQ(gallery.m_ScoreItems[0].m_X, 450);  // the score flies from the slot
}

TEST(ShootParams, LevelsAndParamsThatWouldHangAreRefused) {
  const ShootLevelPart base = TestLevel();
  EXPECT_EQ(ValidateShootTargets(base.m_Targets), eOK);
  EXPECT_EQ(ValidateShootTargets({}), eFailed) << "no target";
  // A spawn draws again when it meets a target that may not appear, so at least one has to be able
  // to.
  EXPECT_EQ(ValidateShootTargets({{1, 0, {}}, {2, 0, {}}}), eFailed) << "none may appear";
  const struct {
    const char* what;
    void (*change)(ShootParams&);
  } cases[] = {
      {"kind map past the kinds", [](ShootParams& p) { p.m_KindMap[2] = 2; }},
      {"kind map of another length", [](ShootParams& p) { p.m_KindMap.pop_back(); }},
      {"sample target past the targets", [](ShootParams& p) { p.m_Kinds[0].m_SampleTarget = 3; }},
      {"fade of no number", [](ShootParams& p) { p.m_Kinds[1].m_FadeOutSeconds = std::nanf(""); }},
      {"negative fade", [](ShootParams& p) { p.m_Kinds[1].m_FadeInSeconds = -1; }},
      {"spawn delays backwards", [](ShootParams& p) { p.m_SpawnDelayMax = 0; }},
      {"show times backwards", [](ShootParams& p) { p.m_ShowTimeMax = 1; }},
      {"a grid of no cell", [](ShootParams& p) { p.m_bGridMode = 1; }},
      {"a target below the starting score", [](ShootParams& p) { p.m_TargetScore = -1; }},
      {"next level below -1", [](ShootParams& p) { p.m_NextLevel = -3; }},
  };
  for (const auto& c : cases) {
    // Every case changes a fresh copy of params that are otherwise valid, so the refusal comes
    // from that one change.
    ShootParams p = base.m_Params[0];
    c.change(p);
    EXPECT_EQ(ValidateShootParams(p, base.m_Targets, 1), eFailed) << c.what;
  }
}

TEST(ShootParams, PartReadsWhatItWritesAndStateLoadsBack) {
  ShootLevelPart level = TestLevel();
  level.m_Params.push_back(level.m_Params[0]);
  // The second param uses the grid, so both modes pass through the writer and the reader.
  level.m_Params[1].m_bGridMode = 1;
  level.m_Params[1].m_GridColumns = level.m_Params[1].m_GridRows = 2;
  CByteWriter out(false);
  WriteShootPart(&out, level);
  const std::vector<u8>& bytes = out.GetBytes();
  auto read = [](const std::vector<u8>& b, ShootLevelPart* got) {
    CMemoryStream stream(eStreamRead, b.data(), static_cast<u32>(b.size()));
    stream.Open();
    // The number of params is not read from this part; the caller has to know it, here 2.
    return ReadShootPart(&stream, 2, got);
  };
  ShootLevelPart got;
  ASSERT_EQ(read(bytes, &got), eOK);
  CByteWriter again(false);
  WriteShootPart(&again, got);
  EXPECT_EQ(again.GetBytes(), bytes);
  EXPECT_EQ(read(std::vector<u8>(bytes.begin(), bytes.end() - 1), &got), eFailed);
  EXPECT_EQ(read(Patched(bytes, 0, 0x40000000, 4), &got), eFailed) << "a target count the stream does not hold";
  // The part opens with a count of 4 bytes, then 8 bytes per target with the flag in the fifth:
  // offsets 8 and 16 for the first two. The third target's flag is 0 already.
  EXPECT_EQ(read(Patched(Patched(bytes, 8, 0, 1), 16, 0, 1), &got), eFailed) << "no target may appear";

  ScriptedRandom random;
  CShootGallery gallery(&random);
  f32 solve = 5, skip = 6;
  gallery.SetCharges({&solve, &skip, 30, 30});
  // got was passed to three refused reads by now, so a refused read has to leave it fit for use.
  ASSERT_EQ(gallery.SetTargets(got.m_Targets, got.m_Centres), eOK);
  ASSERT_EQ(gallery.SetParams(got.m_Params[0], 2), eOK);
  gallery.StartParam();
  // The values differ from one another, so a field that is lost or swapped on the way shows in the
  // byte comparison.
  gallery.m_Slots[1] = {0, {1, 2, 3}, 0.25f, 2, {4, 5, 6}, eTargetHit};
  gallery.m_Slots[2].m_Phase = -0.5f;  // what an escaped target leaves in a free slot
  gallery.m_Score = -3;
  const std::vector<u8> state = Saved(gallery);
  ASSERT_EQ(state.size(), 3 * 16 + 4 + 1 + 10 + 6 + 8);
  ASSERT_EQ(LoadFrom(gallery, state), eOK);
  EXPECT_EQ(Saved(gallery), state);
  ExpectEveryTruncationRefused(gallery, state);
  // The offsets follow from the sum above: slots of 16 bytes, so slot 1 starts at 16, the score at
  // 48 after three slots, and the done flag at 52 after its 4 bytes. Inside a slot the phase is at
  // 4 and the state at 12.
  const size_t slot1 = 16, score = 48, done = 52;
  // Each value is just past what is allowed where there is such a limit: target 3 of three, score
  // 41 against 40, done flag 2. The text id is -2 when read as signed.
  const struct {
    const char* what;
    size_t at;
    u32 value, size;
  } cases[] = {
      {"target past the level", slot1, 3, 1},
      {"slot state", slot1 + 12, 4, 4},
      {"phase past 1", slot1 + 4, FloatBits(1.5f), 4},
      {"phase of no number", slot1 + 4, FloatBits(std::nanf("")), 4},
      {"score above the target", score, 41, 4},
      {"done flag", done, 2, 1},
      {"failure text id", done + 1, 0xFFFFFFFE, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadFrom(gallery, Patched(state, c.at, c.value, c.size)), eFailed) << c.what;
  // After all the refusals the gallery still saves the same bytes, so a refused load changes
  // nothing that is saved.
  EXPECT_EQ(Saved(gallery), state);
}

}  // namespace
