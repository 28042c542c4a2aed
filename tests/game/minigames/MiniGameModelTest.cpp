/*
 * Checks what the mini-games share below their own rules: the charge countdowns of SOLVE and SKIP,
 * the flow that decides where a finished param leads, and the grid arithmetic. TestModel stands in
 * for a game, with its done flag and next fields set by the test. A model has to be given its
 * charges before Start, and Start also opens the completion flow for another answer.
 */
#include "game/minigames/MiniGameModel.h"

#include <gtest/gtest.h>

#include "game/minigames/MiniGameGrid.h"
#include "tests/game/minigames/MiniGameFixture.h"

namespace {

using minigame_test::CountEvents;
using minigame_test::ScriptedRandom;

// The smallest board: done on demand, next fields as set.
class TestModel : public CMiniGameModel {
 public:
  explicit TestModel(CMiniGameRandom* random) : CMiniGameModel(random, 6) {}
  bool IsDone() const override { return m_bDone; }
  i32 NextLevel() const override { return m_NextLevel; }
  i32 NextParam() const override { return m_NextParam; }
  void Start() {
    ShowStartButtons(true);
    BeginParam();
  }
  bool m_bDone = false;
  i32 m_NextLevel = -1;
  i32 m_NextParam = -1;
};

struct ChargesFixture : ::testing::Test {
  // The model is handed the addresses of solve and skip, so the tests read the running countdowns
  // straight from these fields.
  ScriptedRandom random;
  TestModel model{&random};
  f32 solve = 0, skip = 0;
  void Periods(f32 solveTicks, f32 skipTicks) {
    // The periods go in first, because Start loads both countdowns from them.
    model.SetCharges({&solve, &skip, solveTicks, skipTicks});
    model.Start();
  }
};

TEST_F(ChargesFixture, CountdownThatLandsOnZeroFiresOnceAndStopsThere) {
  const struct {
    f32 period;
    f32 step;
    int framesToFire;  // -1: never
  } cases[] = {
      {3, 1, 3},     // lands exactly on 0
      {3, 2, 2},     // crosses 0: ends at 0, not below
      {3, 0.5f, 6},  // many small steps, exact in binary
      {0, 1, -1},    // a period of 0 leaves the button charging for good
  };
  for (const auto& c : cases) {
    Periods(c.period, c.period);
    int fired = -1;
    for (int frame = 1; frame <= 10; ++frame) {
      // Cleared every frame, so a burst is counted in the frame that raised it. Ten frames leave
      // at least four after the slowest case, 3 by 0.5, for a second burst to show.
      model.Events().Clear();
      model.StepCharges(c.step);
      if (CountEvents(model.Events(), eEventButtonBurst) != 0) {
        EXPECT_EQ(fired, -1) << "the burst goes off once";
        EXPECT_EQ(CountEvents(model.Events(), eEventButtonBurst), 2u);  // SOLVE and SKIP
        fired = frame;
      }
    }
    EXPECT_EQ(fired, c.framesToFire) << c.period << " by " << c.step;
    EXPECT_EQ(solve, 0.0f);
    EXPECT_EQ(model.IsButtonShown(eButtonSolve), c.framesToFire != -1);
    // Of each pair, the ready button and the charging one, exactly one is shown.
    EXPECT_NE(model.IsButtonShown(eButtonSolve), model.IsButtonShown(eButtonSolveCharging));
    EXPECT_NE(model.IsButtonShown(eButtonSkip), model.IsButtonShown(eButtonSkipCharging));
  }
}

TEST(CompletionFlow, AnswersOncePerParamWhereTheParamLeads) {
  // The next level goes before the next param, as {3, 2} shows. With five levels, 5 is past the
  // last one and completes the game. Bonus mode leads to its menu even with a next level set.
  const struct {
    i32 nextLevel, nextParam;
    bool bonus;
    CompletionAction action;
    i32 target;
  } cases[] = {
      {-1, -1, false, eCompletionFinish, 0},       {-1, 2, false, eCompletionRequestParam, 2},
      {3, 2, false, eCompletionRequestLevel, 3},   {5, 2, false, eCompletionGameCompleted, 0},
      {3, -1, true, eCompletionBonusMenu, 0},
  };
  for (const auto& c : cases) {
    ScriptedRandom random;
    TestModel model(&random);
    model.m_NextLevel = c.nextLevel;
    model.m_NextParam = c.nextParam;
    CompletionInputs in;
    in.m_LevelCount = 5;
    in.m_bBonusMode = c.bonus;
    i32 target = 0;
    EXPECT_EQ(model.StepCompletionFlow(in, &target), eCompletionNone) << "not done yet";
    model.m_bDone = true;
    // Each pass sets one of the three holding flags in a fresh copy. A held call must not use up
    // the answer, which is still due below.
    for (int wait = 0; wait < 3; ++wait) {
      CompletionInputs held = in;
      (wait == 0 ? held.m_bWorldBusy : wait == 1 ? held.m_bHeld : held.m_bPreviewOpen) = true;
      EXPECT_EQ(model.StepCompletionFlow(held, &target), eCompletionNone);
    }
    EXPECT_EQ(model.StepCompletionFlow(in, &target), c.action);
    if (c.action == eCompletionRequestLevel || c.action == eCompletionRequestParam) {
      EXPECT_EQ(target, c.target);
    }
    EXPECT_EQ(model.StepCompletionFlow(in, &target), eCompletionNone) << "latched";
    model.Start();
    EXPECT_EQ(model.StepCompletionFlow(in, &target), c.action) << "a new param runs it again";
  }
}

TEST(BoardGrid, CellsDragsAndWraps) {
  const BoardGrid grid{3, 2, 10, 20};
  // Both start outside the grid, so the values checked below must have been written by CellAt.
  u32 c = 9, r = 9;
  EXPECT_TRUE(grid.CellAt(25, 39, &c, &r));
  EXPECT_EQ(c, 2u);
  EXPECT_EQ(r, 1u);
  // The lines between cells, x = 10 and y = 20, belong to no cell, just as points outside do not.
  for (const auto& p : {std::pair{10.0f, 5.0f}, {5.0f, 20.0f}, {30.0f, 5.0f}, {-1.0f, 5.0f}, {5.0f, 40.0f}})
    EXPECT_FALSE(grid.CellAt(p.first, p.second, &c, &r)) << p.first << "," << p.second;

  // A drag has to go past half a cell to count: 15 of 10 is still one cell, 15.1 is two.
  const struct {
    f32 offset;
    i32 cells;
  } drags[] = {{0, 0}, {5, 0}, {-5, 0}, {5.01f, 1}, {15, 1}, {-15, -1}, {15.1f, 2}, {-25, -2}, {25.5f, 3}};
  for (const auto& d : drags) EXPECT_EQ(CellsOfDrag(d.offset, 10), d.cells) << d.offset;

  EXPECT_EQ(WrapIndex(-1, 5), 4);
  EXPECT_EQ(WrapIndex(-11, 5), 4);
  EXPECT_EQ(WrapIndex(7, 5), 2);
  int line[5] = {0, 1, 2, 3, 4};
  RotateLine(line, 0, 1, 5, -2);  // the cell at j goes to j - 2
  EXPECT_EQ(std::vector<int>(line, line + 5), (std::vector<int>{2, 3, 4, 0, 1}));
  // The nines mark the cells in between, which must stay. Three cells moved by 4 is the same as by
  // 1, so 0, 1, 2 becomes 2, 0, 1.
  int column[6] = {0, 9, 1, 9, 2, 9};
  RotateLine(column, 0, 2, 3, 4);  // every other cell, by one more than a whole turn
  EXPECT_EQ(std::vector<int>(column, column + 6), (std::vector<int>{2, 9, 0, 9, 1, 9}));

  EXPECT_EQ(StageStep(1, 4), 0.25f);
  EXPECT_GT(StageStep(0, 0), 1.0f);  // no duration: over at once, never NaN
}

}  // namespace
