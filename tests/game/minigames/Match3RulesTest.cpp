/*
 * Checks the rules around a match-three board rather than single moves: which moves it finds, how
 * it deals, when it pays out and which params it refuses. Most tests start the board, overwrite
 * the dealt gems with a fixed layout and then drive it by clicks, updates or score steps. The
 * order matters, because starting deals new gems and would discard a layout made earlier. The
 * dealing test uses the engine's seeded generator instead of a script, so that it covers many
 * boards and still repeats exactly.
 */
#include <chrono>

#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "game/minigames/Match3Board.h"
#include "tests/game/minigames/Match3Fixture.h"

namespace {

using minigame_test::CountEvents;
using minigame_test::Match3Fixture;
using minigame_test::Match3TestParams;
using minigame_test::ScriptedRandom;
using Rows = std::vector<std::string>;

// Boards without a line of three, sorted by the moves they allow.
const Rows kSwapOnly = {"adacd", "ddcda", "cbbab", "dbbdc"};       // a swap, no line shift
// For example, row 1 shifted left by one becomes b b d d a, and its a completes a column of three
// a in column 4.
const Rows kOneCellShift = {"ddaca", "abbdd", "dbbaa", "aaddb"};   // a one-cell shift, no swap
// For example, row 2 shifted left by two becomes d c c d b, which puts a c between the c above and
// the c below in column 1.
const Rows kLongShiftOnly = {"cabbc", "bcaba", "dbdcc", "ccdda"};  // only a shift by two or more

// Runs the layouts under different options, so a move that exists on the board but is not allowed
// by the param must not be reported.
TEST_F(Match3Fixture, HasMoveFlagsOnlyGemsThatAMoveOfTheParamLinesUp) {
  const u8 shift = eMatch3OptionShift, oneCell = eMatch3OptionShift | eMatch3OptionOneCell, swap = eMatch3OptionSwap;
  const struct {
    const Rows* rows;
    u8 options;
    bool move;
  } cases[] = {
      {&kSwapOnly, swap, true},       {&kSwapOnly, oneCell, false},       {&kSwapOnly, shift, false},
      {&kOneCellShift, swap, false},  {&kOneCellShift, oneCell, true},    {&kOneCellShift, shift, true},
      {&kLongShiftOnly, swap, false}, {&kLongShiftOnly, oneCell, false},  {&kLongShiftOnly, shift, true},
      {&kSwapOnly, swap | shift, true},
  };
  for (const auto& c : cases) {
    Start(Match3TestParams(5, 4, c.options));
    Layout(*c.rows);
    // The call also leaves its result in m_bHint of the cells; the loop below checks those flags
    // one by one.
    const u32 flags = board.HasMove();
    EXPECT_EQ(flags != 0, c.move) << (*c.rows)[0] << " options " << int{c.options};
    // Every flagged gem has a move of the param that the board accepts.
    u32 counted = 0;
    for (u32 i = 0; i < board.m_Cells.size(); ++i) {
      if (!board.m_Cells[i].m_bHint) continue;
      ++counted;
      const i32 x = static_cast<i32>(i % 5), y = static_cast<i32>(i / 5);
      bool accepted = false;
      // The subtraction is unsigned: for gem 0, i - 1 and i - 5 wrap to huge values and fail j <
      // 20. The row or column test then drops false neighbours, such as 4 and 5, which are
      // adjacent in the array but lie in different rows and columns.
      if (c.options & swap)
        for (u32 j : {i - 1, i + 1, i - 5, i + 5})
          if (j < 20 && (j / 5 == i / 5 || j % 5 == i % 5)) accepted |= board.SwapMakesRun(i, j);
      // Four steps cover each distinct rotation of a row of five; a fifth would bring the row back
      // to where it was.
      const i32 reach = (c.options & eMatch3OptionOneCell) ? 1 : 4;
      if (c.options & shift)
        for (i32 k = -reach; k <= reach; ++k)
          for (i32 line = 0; line < 5; ++line) {
            // Rows stop at 4 while the loop runs to 5 for the columns. A gem counts only if it
            // lies on the line being moved, not if it merely ends up in a run beside it.
            accepted |= line < 4 && k != 0 && board.ShiftMakesRun(-1, line, k) && line == y;
            accepted |= k != 0 && board.ShiftMakesRun(line, -1, k) && line == x;
          }
      EXPECT_TRUE(accepted) << "gem " << i;
    }
    // The returned number is the count of flagged gems, not the count of possible moves.
    EXPECT_EQ(counted, flags);
  }
}

// Three kinds is the tightest case here: the two cells to the left and the two above can rule out
// two kinds at most, so one still fits. The first kinds above 0 show that the deal respects the
// start of the range, for example kinds 2 to 4 for the second entry.
TEST(Match3Deal, DealtBoardsNeverStartWithALine) {
  SharedInfos shared{};
  // The engine's generator with a fixed seed per board; Reseed keeps it.
  struct Seeded : CMiniGameRandom {
    SharedInfos* s;
    u32 Next() override { return RandomNext(s); }
    void Reseed() override {}
  } random;
  random.s = &shared;
  const struct {
    u8 first, kinds, columns, rows;
  } params[] = {{0, 3, 7, 6}, {2, 3, 7, 6}, {1, 5, 8, 8}, {3, 4, 3, 9}};
  for (const auto& p : params) {
    Match3Params m = minigame_test::Match3TestParams(p.columns, p.rows, eMatch3OptionSwap);
    m.m_FirstGemKind = p.first;
    m.m_GemKindCount = p.kinds;
    CMatch3Board board(&random);
    ASSERT_EQ(board.SetParams(m, 1), eOK);
    for (u32 seed = 1; seed <= 300; ++seed) {
      // Must come before StartParam, which draws the gems; a failure can then be repeated from the
      // seed in its message.
      RandomSeed(&shared, seed);
      board.StartParam();
      auto kind = [&](u32 x, u32 y) { return board.m_Cells[x + y * p.columns].m_Kind; };
      for (u32 y = 0; y < p.rows; ++y)
        for (u32 x = 0; x < p.columns; ++x) {
          ASSERT_GE(kind(x, y), p.first);
          ASSERT_LT(kind(x, y), p.first + p.kinds);
          // Looking left and up is enough, since each line is found at its last cell.
          const bool rowLine = x >= 2 && kind(x, y) == kind(x - 1, y) && kind(x, y) == kind(x - 2, y);
          const bool columnLine = y >= 2 && kind(x, y) == kind(x, y - 1) && kind(x, y) == kind(x, y - 2);
          ASSERT_FALSE(rowLine || columnLine) << "seed " << seed << " at " << x << "," << y;
        }
      // The board's own search must agree with the check written out above.
      ASSERT_EQ(board.FindRuns(), 0u);
    }
  }
}

TEST(Match3HasMove, ABoardOfTheLargestSizeIsCheckedInLinearTime) {
  // Every rotation of every line of 255 cells: the flags come from one
  // pass over each line, not one per rotation.
  ScriptedRandom random;
  CMatch3Board board(&random);
  ASSERT_EQ(board.SetParams(Match3TestParams(255, 255, eMatch3OptionShift), 1), eOK);
  board.SetCellSize(1, 1);
  board.StartParam();
  // Freshly dealt gems are still falling; marking them present gives HasMove a settled board
  // without running the fall.
  board.ReplaceCellState(eGemFalling, eGemPresent);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_GT(board.HasMove(), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Follows score items through three endings: a normal win, a skip and a flight without duration.
TEST_F(Match3Fixture, TheRewardComesOnceWhenTheWinningItemLands) {
  Match3Params p = Match3TestParams(5, 5, eMatch3OptionSwap);
  p.m_TargetScore = 30;
  Start(p);
  Layout({"abcda", "bcdab", "cdabc", "dabcd", "abcda"});
  // The items add up to 60 against a target of 30, so the score must be clamped and at least one
  // item lands when the game is already won.
  for (i32 value : {20, 20, 20}) board.AddScoreItem(value);
  // A flight takes 15 ticks, so 40 frames leave time for the landings.
  for (int frame = 0; frame < 40; ++frame) board.StepScoreItems(1.0f);
  EXPECT_EQ(board.m_Score, 30);  // held at the target
  EXPECT_TRUE(board.m_bWon);
  EXPECT_TRUE(board.m_ScoreItems.empty());
  EXPECT_EQ(CountEvents(board.Events(), eEventReward), 1u);
  EXPECT_EQ(CountEvents(board.Events(), eEventSound), 1u);  // the win sound

  // A redeal after the win keeps it: no second reward, no play.
  board.m_bRedeal = 1;
  board.Update(1.0f);
  EXPECT_TRUE(board.m_bWon);
  EXPECT_EQ(board.m_Score, 30);
  board.AddScoreItem(10);
  // One step far longer than the flight, so the item lands within this call.
  board.StepScoreItems(100.0f);
  EXPECT_EQ(CountEvents(board.Events(), eEventReward), 1u);
  EXPECT_EQ(ClickCell(0, 0), eFailed);

  // SKIP wins without a reward, and a later landing gives none either.
  Start(p);
  // The periods are 100 and 200 ticks, so the slower button sets the length of the step.
  board.StepCharges(200);  // both charged
  Layout({"abcda", "bcdab", "cdabc", "dabcd", "abcda"});
  ASSERT_TRUE(board.IsButtonShown(eButtonSkip));
  // The point lies outside the board, so only the button can act. The result is eFailed although
  // the skip takes effect, which is why IsDone is checked next.
  EXPECT_EQ(board.Click(eButtonSkip, -5, -5), eFailed);
  EXPECT_TRUE(board.IsDone());
  // Worth more than the target of 30, so this item would have won the game by itself.
  board.AddScoreItem(40);
  board.StepScoreItems(100.0f);
  EXPECT_EQ(CountEvents(board.Events(), eEventReward), 0u);

  // A flight time of 0 lands at once.
  p.m_ScoreFlightTime = 0;
  Start(p);
  board.AddScoreItem(10);
  board.StepScoreItems(0.0f);
  EXPECT_EQ(board.m_Score, 10);
}

TEST_F(Match3Fixture, NoMoveLeftQueuesTheTextAndDealsAgainKeepingTheScore) {
  Start(Match3TestParams(5, 4, eMatch3OptionSwap));
  Layout(kLongShiftOnly);  // no swap makes a line
  board.m_Score = 70;
  // The search for moves follows the end of a fall, so the board is put into that state with its
  // gems already at rest.
  board.m_BoardState = eMatch3Falling;
  const u32 reseeds = random.m_Reseeds;
  while (board.m_BoardState != eMatch3Idle) board.Update(1.0f);
  EXPECT_EQ(CountEvents(board.Events(), eEventText), 1u);
  EXPECT_EQ(board.Events().At(0).m_Value, static_cast<i32>(kMatch3NoMoveText));
  EXPECT_TRUE(board.m_bRedeal);
  // The new deal waits for the update after the one that queued the text, so both steps can be
  // observed separately.
  board.Update(1.0f);
  EXPECT_FALSE(board.m_bRedeal);
  EXPECT_EQ(random.m_Reseeds, reseeds + 1);
  EXPECT_EQ(board.m_BoardState, eMatch3Falling);
  EXPECT_EQ(board.m_Score, 70);
}

TEST_F(Match3Fixture, SolveRemovesTheMostFrequentKindTheLowerOnATie) {
  // Short periods replace those of the fixture's Start, which is not used here because it would
  // set them back to 100 and 200.
  board.SetCharges({&solve, &skip, 5, 5});
  ASSERT_EQ(board.SetParams(Match3TestParams(3, 3, eMatch3OptionSwap), 1), eOK);
  board.SetCellSize(10, 10);
  board.StartParam();
  board.StepCharges(5);
  Layout({"bca", "cab", "bca"});  // b, c and a three each
  ASSERT_TRUE(board.IsButtonShown(eButtonSolve));
  board.Click(eButtonSolve, -1, -1);
  EXPECT_EQ(board.m_BoardState, eMatch3Removing);
  // Compares both ways: each gem of kind 0 is removed and no other gem is.
  for (const Match3Cell& cell : board.m_Cells) EXPECT_EQ(cell.m_State == eGemRemoved, cell.m_Kind == 0);
  ASSERT_EQ(board.m_ScoreItems.size(), 1u);
  // Three gems at 10 points each, joined in a single item.
  EXPECT_EQ(board.m_ScoreItems[0].m_Value, 30);
  EXPECT_TRUE(board.IsButtonShown(eButtonSolveCharging));
  // Using the button restarts its countdown at the full period.
  EXPECT_EQ(solve, 5.0f);
}

TEST(Match3Params, RefusedWhenThePartCouldNotBePlayed) {
  // Valid as it stands, so a refusal below comes from the change made to its copy. The atlas holds
  // 4 x 2 = 8 kinds, for instance, and starting at 5 with four kinds would need a ninth.
  const Match3Params base = Match3TestParams(5, 5, eMatch3OptionSwap);
  EXPECT_EQ(ValidateMatch3Params(base, 1), eOK);
  const struct {
    const char* what;
    void (*change)(Match3Params&);
  } cases[] = {
      {"no gem kind", [](Match3Params& p) { p.m_GemKindCount = 0; }},
      {"kinds past the atlas", [](Match3Params& p) { p.m_FirstGemKind = 5; }},
      {"no way to move", [](Match3Params& p) { p.m_Options = eMatch3OptionOneCell; }},
      {"unknown option", [](Match3Params& p) { p.m_Options |= 8; }},
      {"no line fits", [](Match3Params& p) { p.m_BoardColumns = p.m_BoardRows = 2; }},
      {"empty board", [](Match3Params& p) { p.m_BoardRows = 0; }},
      {"score never grows", [](Match3Params& p) { p.m_PointsPerGem = 0; }},
      {"score shrinks", [](Match3Params& p) {
         p.m_TargetScore = 0;
         p.m_PointsPerGem = -5;
       }},
      {"negative target", [](Match3Params& p) { p.m_TargetScore = -1; }},
      {"flight of no number", [](Match3Params& p) { p.m_ScoreFlightTime = std::nanf(""); }},
      {"next param past the level", [](Match3Params& p) { p.m_NextParam = 1; }},
      {"next level below -1", [](Match3Params& p) { p.m_NextLevel = -2; }},
  };
  for (const auto& c : cases) {
    Match3Params p = base;
    c.change(p);
    EXPECT_EQ(ValidateMatch3Params(p, 1), eFailed) << c.what;
    ScriptedRandom random;
    CMatch3Board board(&random);
    // SetParams must refuse the same input as the validator.
    EXPECT_EQ(board.SetParams(p, 1), eFailed) << c.what;
  }
  Match3Params narrow = base;
  narrow.m_BoardColumns = 1;  // one column of five still holds a line
  EXPECT_EQ(ValidateMatch3Params(narrow, 1), eOK);
}

}  // namespace
