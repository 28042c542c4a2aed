#include "game/minigames/Match3Board.h"

#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "tests/game/minigames/Match3Fixture.h"

namespace {

using minigame_test::CountEvents;
using minigame_test::Match3Fixture;
using minigame_test::Match3TestParams;
using Rows = std::vector<std::string>;

// No line of three anywhere.
const Rows kLBoard = {
    "bdacd",
    "cabda",
    "aabac",  // swapping (2,2) and (3,2) lines up a a a here and down column 2
    "dbacb",
    "bcadb",
};

TEST_F(Match3Fixture, SwapMakesAnLOfFiveCountedOnceThenACascade) {
  Start(Match3TestParams(5, 5, eMatch3OptionSwap));
  Layout(kLBoard);
  // New gems, in the order they are drawn: each column from the bottom up.
  // The first fall lines up three a in column 2; the second settles.
  for (char kind : std::string("acaad" "dba")) random.Push(static_cast<u32>(kind - 'a'), 4);

  EXPECT_EQ(ClickCell(2, 2), eFailed);  // selects
  EXPECT_EQ(board.m_Selected, 12);
  EXPECT_EQ(ClickCell(3, 2), eOK);
  EXPECT_EQ(board.m_BoardState, eMatch3Swap);
  EXPECT_EQ(SettleStates(), (std::vector<i32>{eMatch3Swap, eMatch3Removing, eMatch3Falling, eMatch3Removing,
                                              eMatch3Falling, eMatch3Idle}));
  EXPECT_TRUE(random.m_Script.empty());
  // Five gems for the L (the corner once), three for the cascade.
  ASSERT_EQ(board.m_ScoreItems.size(), 2u);
  EXPECT_EQ(board.m_ScoreItems[0].m_Value, 50);
  EXPECT_EQ(board.m_ScoreItems[1].m_Value, 30);
  EXPECT_EQ(CountEvents(board.Events(), eEventSound), 3u);  // click, then a removal sound per fall
  EXPECT_EQ(Kinds(), (Rows{"acacd", "bdbda", "cadbc", "dbdcb", "bcbdb"}));
  EXPECT_GT(board.HasMove(), 0u);

  for (int frame = 0; frame < 16; ++frame) board.StepScoreItems(1.0f);
  EXPECT_EQ(board.m_Score, 80);
  EXPECT_TRUE(board.m_ScoreItems.empty());
  EXPECT_FALSE(board.m_bWon);
}

TEST_F(Match3Fixture, ClicksSelectSwapOrBounceBack) {
  const struct {
    u32 ax, ay, bx, by;
    Result result;
    i32 state;
    u16 selected;  // after the second click
  } cases[] = {
      {2, 2, 3, 2, eOK, eMatch3Swap, kNoGem},         // lines up: swaps
      {2, 2, 2, 3, eOK, eMatch3Swap, kNoGem},         // vertical neighbours: a a a a in row 2
      {0, 0, 0, 1, eOK, eMatch3SwapBack, kNoGem},     // no line: there and back
      {0, 2, 1, 2, eOK, eMatch3SwapBack, kNoGem},     // the same kind always bounces back
      {0, 0, 2, 0, eFailed, eMatch3Idle, 2},          // not neighbours: the selection moves
      {4, 0, 0, 1, eFailed, eMatch3Idle, 5},          // the next row's first cell is no neighbour
      {1, 1, 1, 1, eFailed, eMatch3Idle, kNoGem},     // the selected gem deselects
  };
  for (const auto& c : cases) {
    Start(Match3TestParams(5, 5, eMatch3OptionSwap));
    Layout(kLBoard);
    const Rows before = Kinds();
    EXPECT_EQ(ClickCell(c.ax, c.ay), eFailed);
    EXPECT_EQ(ClickCell(c.bx, c.by), c.result) << c.ax << "," << c.ay << " " << c.bx << "," << c.by;
    EXPECT_EQ(board.m_BoardState, c.state);
    EXPECT_EQ(board.m_Selected, c.selected);
    EXPECT_EQ(Kinds() != before, c.state == eMatch3Swap);
    SettleStates();
    if (c.state == eMatch3SwapBack) {
      EXPECT_EQ(Kinds(), before);
    }
    EXPECT_EQ(board.m_ScoreItems.empty(), c.state != eMatch3Swap);
  }
}

TEST_F(Match3Fixture, DragLengthsPickTheShift) {
  // Row 1 read cyclically holds a a a across its ends: a shift left by 1, 2
  // or 3 lines it up within the row, a shift right by 1 does not. The rows
  // around it match nothing, and column 0 makes no line however it turns.
  const Rows rows = {"dbdbd", "abcaa", "bdbdb"};
  const struct {
    u8 options;
    f32 pressX, dx, dy;
    bool zeroFirst;  // a move of nothing comes first
    i32 state;
    const char* row1;  // after the release
    f32 shiftOffset;   // of a refused shift
  } cases[] = {
      {eMatch3OptionShift, 25, -15, 0, false, eMatch3Removing, "bcaaa", 0},  // 1.5 cells: one to the left
      {eMatch3OptionShift, 25, 15, 0, false, eMatch3ShiftBack, "abcaa", 15},  // one to the right: refused
      {eMatch3OptionShift, 25, 15.1f, 0, false, eMatch3Removing, "aaabc", 0},  // 1.51 cells: two to the right
      {eMatch3OptionShift, 25, 4, 0, false, eMatch3Idle, "abcaa", 0},          // under half a cell: nothing
      {eMatch3OptionShift, 25, -15, 0, true, eMatch3Removing, "bcaaa", 0},     // a move of nothing fixes no axis
      {eMatch3OptionShift | eMatch3OptionOneCell, 25, 25, 0, false, eMatch3ShiftBack, "abcaa", 10},  // held to a cell
      {eMatch3OptionShift | eMatch3OptionOneCell, 25, -25, 0, false, eMatch3Removing, "bcaaa", 0},
      {eMatch3OptionShift, 5, 0, 14, false, eMatch3ShiftBack, "abcaa", 14},   // column 0 down: refused
  };
  for (const auto& c : cases) {
    Start(Match3TestParams(5, 3, c.options));
    Layout(rows);
    EXPECT_TRUE(board.IsShiftActive());
    board.PointerDown(c.pressX, 15);
    if (c.zeroFirst) board.PointerMove(c.pressX, 15);
    board.PointerMove(c.pressX + c.dx / 2, 15 + c.dy / 2);
    board.PointerMove(c.pressX + c.dx, 15 + c.dy);
    board.PointerUp();
    EXPECT_EQ(board.m_BoardState, c.state) << c.dx << "," << c.dy;
    EXPECT_EQ(Kinds()[1], c.row1) << c.dx << "," << c.dy;
    EXPECT_EQ(CountEvents(board.Events(), eEventSound), c.state == eMatch3Removing ? 2u : 1u);
    if (c.state == eMatch3ShiftBack) {
      const bool vertical = c.dy != 0;
      EXPECT_EQ(board.m_CellA, vertical ? 0 : kNoGem);
      EXPECT_EQ(board.m_CellB, vertical ? kNoGem : 1);
      EXPECT_FLOAT_EQ(board.m_ShiftOffset, c.shiftOffset);
    }
    EXPECT_EQ(board.m_PressColumn, -1);
    EXPECT_EQ(board.m_DragX, 0.0f);
  }
}

TEST_F(Match3Fixture, ShiftTestReadsTheRotatedLineWithinItsEnds) {
  Start(Match3TestParams(5, 3, eMatch3OptionShift));
  Layout({"dbdbd", "abcaa", "bdbdb"});
  const struct {
    i32 k;
    bool run;
  } rowCases[] = {{0, false}, {1, true},  {2, true},  {3, true}, {4, false}, {5, false},
                  {-1, false}, {-2, true}, {-3, true}, {-4, true}, {-6, false}};
  for (const auto& c : rowCases) EXPECT_EQ(board.ShiftMakesRun(-1, 1, c.k), c.run) << c.k;
  // a a _ _ a: the only line of three runs across the row's ends, and
  // counts only once a shift brings it inside.
  Layout({"dbdbd", "aabca", "bdbdb"});
  EXPECT_FALSE(board.ShiftMakesRun(-1, 1, 0));
  EXPECT_TRUE(board.ShiftMakesRun(-1, 1, -1));
  // Lines across the moved one: row 0 left by one puts its b over the two
  // b of column 2; column 2 up by one puts a d between the two d of row 2.
  Layout({"dcdbd", "acbaa", "cdbdc"});
  EXPECT_TRUE(board.ShiftMakesRun(-1, 0, 1));
  EXPECT_FALSE(board.ShiftMakesRun(-1, 0, -1));
  EXPECT_TRUE(board.ShiftMakesRun(2, -1, 1));
  EXPECT_FALSE(board.ShiftMakesRun(-1, 3, 1));  // no such row
}

}  // namespace
