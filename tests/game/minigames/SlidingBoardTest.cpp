#include "game/minigames/SlidingBoard.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/DataStream.h"
#include "tests/game/minigames/MiniGameFixture.h"
#include "tests/game/minigames/SlidingSample.h"

namespace {

using minigame_test::CountEvents;
using minigame_test::ExpectEveryTruncationRefused;
using minigame_test::LoadFrom;
using minigame_test::Patched;
using minigame_test::Saved;
using minigame_test::ScriptedRandom;

using namespace sliding_test;

struct SlidingFixture : ::testing::Test {
  ScriptedRandom random;
  CSlidingBoard board{&random};
  f32 solve = 0, skip = 0;
  void SetUp() override {
    ASSERT_EQ(board.SetParams(TestParams(), 1), eOK);
    board.SetCellSize(10, 20);
    board.SetCharges({&solve, &skip, 10, 10});
    board.StartParam();
  }
  // Presses cell (x, y) and drags by (dx, dy) in two moves, then releases.
  void Drag(u32 x, u32 y, f32 dx, f32 dy, bool zeroFirst = false) {
    const f32 px = x * 10 + 5.0f, py = y * 20 + 10.0f;
    board.PointerDown(px, py);
    if (zeroFirst) board.PointerMove(px, py);
    board.PointerMove(px + dx / 2, py + dy / 2);
    board.PointerMove(px + dx, py + dy);
    board.PointerUp();
  }
  // The frames of the cells, row after row.
  std::vector<std::string> Frames() const {
    std::vector<std::string> rows(4, std::string(4, '.'));
    for (u32 i = 0; i < board.m_Cells.size(); ++i)
      if (board.m_Cells[i].m_Frame != -1) rows[i / 4][i % 4] = static_cast<char>('0' + board.m_Cells[i].m_Frame);
    return rows;
  }
};

using Rows = std::vector<std::string>;

TEST_F(SlidingFixture, SolvedByAKnownMoveListWithTheRewardOnce) {
  const struct {
    u32 x, y;
    f32 dx, dy;
    bool zeroFirst;
    Rows frames;  // after the release
  } moves[] = {
      {2, 0, 15, 0, false, {"..2.", "013.", "....", "..4."}},   // the tall piece ignores a drag across
      {2, 0, 0, 60, false, {"....", "012.", "..3.", "..4."}},   // held by the single cell: one row down
      {2, 1, 0, -20, false, {"..2.", "013.", "....", "..4."}},  // and back up
      {2, 3, 15, 0, true, {"..2.", "013.", "....", "...4"}},    // a move of nothing first: still free across
      {2, 0, 0, 9, false, {"..2.", "013.", "....", "...4"}},    // under half a cell: nothing
      {2, 0, 0, 50, false, {"....", "01..", "..2.", "..34"}},   // two and a half rows, held at two
      {0, 1, 0, 20, false, {"....", "01..", "..2.", "..34"}},   // the key piece only goes across
      {0, 1, 15, 0, false, {"....", ".01.", "..2.", "..34"}},   // 1.5 cells: one
      {1, 1, 10, 0, false, {"....", "..01", "..2.", "..34"}},   // onto the goal cells
  };
  for (const auto& m : moves) {
    EXPECT_FALSE(board.m_bSolved);
    board.Events().Clear();
    Drag(m.x, m.y, m.dx, m.dy, m.zeroFirst);
    EXPECT_EQ(Frames(), m.frames) << m.x << "," << m.y << " by " << m.dx << "," << m.dy;
    EXPECT_EQ(CountEvents(board.Events(), eEventSound), m.x == 1 ? 2u : 1u) << "the move sound";
  }
  // The cells the key piece left are plain empty cells again.
  for (u32 i : {4u, 5u}) EXPECT_EQ(board.m_Cells[i].m_Flags, 0);
  EXPECT_TRUE(board.m_bSolved);
  EXPECT_FALSE(board.IsDone());
  // The move sound, the reward, the win sound.
  EXPECT_EQ(minigame_test::EventKinds(board.Events()), (std::vector<u32>{eEventSound, eEventReward, eEventSound}));
  EXPECT_EQ(board.Events().At(1).m_Value, 3);

  // Solved, the board takes no more input; the key pieces leave downwards
  // by the cell height in 20 ticks, then the param is done.
  board.Events().Clear();
  Drag(2, 2, 0, -20);
  EXPECT_EQ(board.Events().Count(), 0u);
  for (int tick = 0; tick < 10; ++tick) board.StepExit(1);
  f32 dx = 1, dy = 0;
  board.ExitShift(&dx, &dy);
  EXPECT_FLOAT_EQ(dx, 0);
  EXPECT_FLOAT_EQ(dy, 10);  // half of a 20-unit cell height
  for (int tick = 0; tick < 11; ++tick) board.StepExit(1);
  EXPECT_TRUE(board.IsDone());
  i32 target = 0;
  EXPECT_EQ(board.StepCompletionFlow(CompletionInputs{}, &target), eCompletionFinish);
  EXPECT_EQ(CountEvents(board.Events(), eEventReward), 0u);
}

TEST_F(SlidingFixture, SolveSwitchesLayoutsAndGivesUpTheReward) {
  board.StepCharges(10);
  ASSERT_TRUE(board.IsButtonShown(eButtonSolve));
  EXPECT_EQ(board.Click(eButtonSolve), eOK);
  EXPECT_FALSE(board.IsButtonShown(eButtonSolve));
  EXPECT_FALSE(board.IsButtonShown(eButtonSolveCharging));
  EXPECT_EQ(Frames(), (Rows{"....", ".01.", "....", "..4."}));
  board.StepCharges(10);
  EXPECT_FALSE(board.IsButtonShown(eButtonSolve)) << "gone for the rest of the param";
  board.Events().Clear();
  Drag(1, 1, 10, 0);
  EXPECT_TRUE(board.m_bSolved);
  EXPECT_EQ(CountEvents(board.Events(), eEventReward), 0u);
  EXPECT_EQ(CountEvents(board.Events(), eEventSound), 2u);  // move and win
  f32 dx = 0, dy = 1;
  board.m_Phase = 0.5f;
  board.ExitShift(&dx, &dy);
  EXPECT_FLOAT_EQ(dx, 5);  // the second layout leaves to the right
  EXPECT_FLOAT_EQ(dy, 0);
  // A restart keeps the second layout; a new param goes back to the first.
  board.m_bSolved = 0;
  board.Click(eButtonRestart);
  EXPECT_EQ(Frames(), (Rows{"....", ".01.", "....", "..4."}));
  board.StartParam();
  EXPECT_EQ(Frames(), (Rows{"..2.", "013.", "....", "..4."}));
}

TEST_F(SlidingFixture, SkipEndsAtOnceAndSavesAsNotDone) {
  board.StepCharges(10);
  EXPECT_EQ(board.Click(eButtonSkip), eOK);
  EXPECT_TRUE(board.IsDone());
  EXPECT_EQ(board.Click(eButtonRestart), eFailed);
  const std::vector<u8> bytes = Saved(board);
  EXPECT_TRUE(board.IsDone()) << "saving leaves the board as it is";
  EXPECT_EQ(bytes[16 * 12 + 1], 0) << "saved as not done";
  CSlidingBoard other(&random);
  ASSERT_EQ(other.SetParams(TestParams(), 1), eOK);
  ASSERT_EQ(LoadFrom(other, bytes), eOK);
  EXPECT_FALSE(other.IsDone());
}

TEST_F(SlidingFixture, SavedStateRoundTripsAndResumesTheExit) {
  Drag(2, 3, 10, 0);
  Drag(2, 0, 0, 40);
  Drag(0, 1, 20, 0);
  ASSERT_TRUE(board.m_bSolved);
  board.StepExit(10);
  const std::vector<u8> bytes = Saved(board);
  ASSERT_EQ(bytes.size(), 16 * 12 + 2 + 6 + 8);
  ScriptedRandom otherRandom;
  CSlidingBoard other(&otherRandom);
  f32 otherSolve = 0, otherSkip = 0;
  other.SetCharges({&otherSolve, &otherSkip, 10, 10});
  ASSERT_EQ(other.SetParams(TestParams(), 1), eOK);
  other.SetCellSize(10, 20);
  ASSERT_EQ(LoadFrom(other, bytes), eOK);
  EXPECT_EQ(Saved(other), bytes);
  EXPECT_TRUE(other.m_bSolved) << "the key pieces go on leaving";
  for (int tick = 0; tick < 21; ++tick) other.StepExit(1);
  EXPECT_TRUE(other.IsDone());
  EXPECT_EQ(other.Events().Count(), 0u) << "no second reward";
  ExpectEveryTruncationRefused(other, bytes);

  const size_t solveUsed = 16 * 12, done = solveUsed + 1, flags = done + 1;
  const struct {
    const char* what;
    size_t at;
    u32 value, size;
  } cases[] = {
      {"frame past the atlas", 6 * 12 + 4, 8, 2},
      {"frame below -1", 6 * 12 + 4, 0xFFFE, 2},
      {"shape past the param", 6 * 12 + 6, 3, 2},
      {"piece split from its shape", 6 * 12 + 0, 1, 2},
      {"a piece not in the layout", 14 * 12 + 8, 9, 2},
      {"a second single cell", 0 * 12 + 4, 4, 2},
      {"SOLVE used", solveUsed, 1, 1},
      {"done flag", done, 2, 1},
      {"SOLVE charged and charging", flags + 2, 1, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadFrom(other, Patched(bytes, c.at, c.value, c.size)), eFailed) << c.what;
  // Done is saved only for a solved board.
  board.StartParam();
  EXPECT_EQ(LoadFrom(other, Patched(Saved(board), done, 1, 1)), eFailed);
}

TEST(SlidingParams, LayoutsThatCannotBePlayedAreRefused) {
  EXPECT_EQ(ValidateSlidingParams(TestParams(), 1), eOK);
  const struct {
    const char* what;
    void (*change)(SlidingParams&);
  } cases[] = {
      {"exit direction 0", [](SlidingParams& p) { p.m_ExitDirection = 0; }},
      {"exit direction 5", [](SlidingParams& p) { p.m_SolveExitDirection = 5; }},
      {"mask of another size", [](SlidingParams& p) { p.m_FrameMask.pop_back(); }},
      {"empty board", [](SlidingParams& p) { p.m_BoardColumns = 0; }},
      {"frame past the atlas", [](SlidingParams& p) { p.m_StartLayout[2].m_Frame = 8; }},
      {"shape past the param", [](SlidingParams& p) { p.m_SolveLayout[14].m_Shape = 3; }},
      {"piece of two cells on a one-cell shape", [](SlidingParams& p) { p.m_Shapes[kWide].m_Offsets.pop_back(); }},
      {"cells of a piece naming two origins", [](SlidingParams& p) { p.m_StartLayout[5].m_OriginColumn = 1; }},
      {"a second piece with the same id", [](SlidingParams& p) { p.m_StartLayout[12] = {0, 3, 0, kWide, 0, 0}; }},
      {"a shape leaving the board", [](SlidingParams& p) { p.m_Shapes[kTall].m_Offsets[1] = {0, 4}; }},
      {"a piece only partly key", [](SlidingParams& p) { p.m_StartLayout[6].m_Flags |= eSlidingKeyPiece; }},
      {"next param past the level", [](SlidingParams& p) { p.m_NextParam = 3; }},
  };
  for (const auto& c : cases) {
    SlidingParams p = TestParams();
    c.change(p);
    EXPECT_EQ(ValidateSlidingParams(p, 1), eFailed) << c.what;
  }
  // A cell that never moves only has to be drawable; cells that never
  // move may share an id across shapes, and a board holding them plays,
  // saves and loads.
  SlidingParams fixed = TestParams();
  fixed.m_Shapes.push_back({{}, 0});
  fixed.m_Shapes.push_back({{{5, 5}}, 0});
  fixed.m_StartLayout[0] = {0, 0, 5, 3, 7, 0};
  fixed.m_StartLayout[3] = {9, 9, 6, 4, 7, eSlidingKeyPiece};
  ASSERT_EQ(ValidateSlidingParams(fixed, 1), eOK);
  ScriptedRandom random;
  CSlidingBoard board(&random);
  ASSERT_EQ(board.SetParams(fixed, 1), eOK);
  board.SetCellSize(10, 10);
  board.StartParam();
  EXPECT_TRUE(SlidingPiecesMatch(fixed, fixed.m_StartLayout, board.m_Cells));
  board.PointerDown(5, 5);  // the fixed cell does not move
  board.PointerMove(15, 5);
  board.PointerUp();
  EXPECT_EQ(board.m_Cells[0].m_Frame, 5);
  EXPECT_EQ(LoadFrom(board, Saved(board)), eOK);
  // Moved elsewhere, a cell that never moves is no longer the layout's.
  std::vector<SlidingCell> moved = fixed.m_StartLayout;
  std::swap(moved[0], moved[1]);
  EXPECT_FALSE(SlidingPiecesMatch(fixed, fixed.m_StartLayout, moved));
}

TEST(SlidingParams, PartReadsWhatItWrites) {
  SlidingLevelPart part;
  part.m_PictureItem = 5;
  part.m_BoardItem = 6;
  part.m_Params = {TestParams(), TestParams()};
  CByteWriter out(false);
  WriteSlidingPart(&out, part);
  const std::vector<u8>& bytes = out.GetBytes();
  auto read = [](const std::vector<u8>& b, SlidingLevelPart* got) {
    CMemoryStream stream(eStreamRead, b.data(), static_cast<u32>(b.size()));
    stream.Open();
    return ReadSlidingPart(&stream, 2, got);
  };
  SlidingLevelPart got;
  ASSERT_EQ(read(bytes, &got), eOK);
  CByteWriter again(false);
  WriteSlidingPart(&again, got);
  EXPECT_EQ(again.GetBytes(), bytes);
  for (size_t cut : {size_t{0}, size_t{9}, bytes.size() / 2, bytes.size() - 1})
    EXPECT_EQ(read(std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)), &got), eFailed);
  // Atlas and board sizes the stream cannot hold fail without allocating them.
  EXPECT_EQ(read(Patched(Patched(bytes, 8, 0xFFFF, 2), 10, 0xFFFF, 2), &got), eFailed);
}

}  // namespace
