/*
 * Plays the jigsaw board with chosen random numbers and hand-laid pieces, and checks its shuffles,
 * moves, winning and saved state. Start gives the board its params, cell size and charges and then
 * deals it; Lay replaces the deal with a known order and empties the event list, so a test sees
 * only the events of its own moves. Cells are 10 units wide and pointer helpers aim at their
 * middle, so cell (2, 1) is hit at 25, 15. Clicked moves are animated, so Settle has to run before
 * their final state is read.
 */
#include "game/minigames/JigsawBoard.h"

#include <gtest/gtest.h>

#include "engine/core/DataStream.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "tests/game/minigames/MiniGameFixture.h"

namespace {

using minigame_test::CountEvents;
using minigame_test::EventKinds;
using minigame_test::ExpectEveryTruncationRefused;
using minigame_test::LoadFrom;
using minigame_test::Patched;
using minigame_test::Saved;
using minigame_test::ScriptedRandom;
using Pieces = std::vector<u16>;

JigsawParams TestParams(u16 options, i16 hole = -1, u8 columns = 3, u8 rows = 3) {
  JigsawParams p;
  p.m_BoardColumns = columns;
  p.m_BoardRows = rows;
  // One entry for each column and row: validation refuses a mask of another length.
  p.m_ColumnMask.assign(columns, 0);
  p.m_RowMask.assign(rows, 0);
  p.m_HolePiece = hole;
  p.m_Options = options;
  p.m_ShuffleMoves = 7;
  p.m_MoveSound = 1;
  p.m_WinSound = 2;
  p.m_HintReward = 5;
  return p;
}

struct JigsawFixture : ::testing::Test {
  // Declared before the board, which is given its address and must not outlive it.
  ScriptedRandom random;
  CJigsawBoard board{&random};
  f32 solve = 0, skip = 0;

  void Start(const JigsawParams& p) {
    ASSERT_EQ(board.SetParams(p, 1), eOK);
    board.SetCellSize(10, 10);
    // The two charges live in the fixture and the board gets their addresses, with a limit of 10
    // each; StepCharges(10) is meant to fill them in one step.
    board.SetCharges({&solve, &skip, 10, 10});
    ASSERT_EQ(board.StartParam(), eOK);
  }
  // The pieces laid out by hand, face up and unturned.
  void Lay(const Pieces& pieces) {
    // Writes straight into the dealt cells, so Start must come first and the list must not be
    // longer than the board.
    for (u32 i = 0; i < pieces.size(); ++i) board.m_Cells[i] = {pieces[i], 0, 0, 0, 0};
    board.Events().Clear();
  }
  Pieces Order() const {
    Pieces p;
    for (const JigsawCell& c : board.m_Cells) p.push_back(c.m_Piece);
    return p;
  }
  void Drag(u32 x, u32 y, f32 dx, f32 dy, bool zeroFirst = false) {
    const f32 px = x * 10 + 5.0f, py = y * 10 + 5.0f;
    board.PointerDown(px, py);
    // A move without any distance, to show that it does not settle the drag's axis.
    if (zeroFirst) board.PointerMove(px, py);
    // The way is split in two, so the first half sets the direction and the second brings the drag
    // to its full distance.
    board.PointerMove(px + dx / 2, py + dy / 2);
    board.PointerMove(px + dx, py + dy);
    board.PointerUp();
  }
  Result ClickCell(u32 x, u32 y) { return board.Click(kNoGameButton, x * 10 + 5.0f, y * 10 + 5.0f); }
  void Settle() {
    // Twenty updates are enough for the animations used here to finish.
    for (int tick = 0; tick < 20; ++tick) board.Update(1);
  }
};

// Piece n in cell n, which is the solved order.
const Pieces kHome = {0, 1, 2, 3, 4, 5, 6, 7, 8};

TEST(JigsawShuffle, EndsUnsolvedForEveryOptionSetOnThreeByThree) {
  SharedInfos shared{};
  // Uses the engine's own generator. Reseed does nothing, so the board cannot replace the seed
  // that the loop has set and a failing seed can be run again.
  struct Seeded : CMiniGameRandom {
    SharedInfos* s = nullptr;
    u32 Next() override { return RandomNext(s); }
    void Reseed() override {}
  } random;
  random.s = &shared;
  u32 accepted = 0;
  // Values 1 to 0x7F run through each combination of the seven option bits, with three holes and
  // three shuffle lengths apiece. Short shuffles are the likeliest to undo themselves.
  for (u16 options = 1; options < 0x80; ++options)
    for (i16 hole : {i16{-1}, i16{0}, i16{4}})
      for (u8 moves : {u8{1}, u8{2}, u8{4}}) {
        const JigsawParams p = TestParams(options, hole);
        // Sets that validation refuses are skipped; the count after the loop makes sure that
        // enough were really dealt.
        if (Failed(ValidateJigsawParams(p, 1))) continue;
        ++accepted;
        for (u32 seed = 1; seed <= 20; ++seed) {
          RandomSeed(&shared, seed);
          CJigsawBoard board(&random);
          JigsawParams q = p;
          q.m_ShuffleMoves = moves;
          ASSERT_EQ(board.SetParams(q, 1), eOK);
          ASSERT_EQ(board.StartParam(), eOK) << "options " << options << " hole " << hole;
          ASSERT_FALSE(board.IsSolved()) << "options " << options << " hole " << hole << " seed " << seed;
          std::vector<int> seen(9, 0);
          for (const JigsawCell& c : board.m_Cells) {
            ASSERT_LT(c.m_Piece, 9);
            // The count must still be 0 when a piece turns up, so no piece is there twice; with
            // nine cells and numbers below 9 none can be missing either.
            ASSERT_EQ(seen[c.m_Piece]++, 0);
            ASSERT_TRUE(!c.m_bFlipped || (options & eJigsawFlip));
            ASSERT_TRUE(!c.m_Rotation || (options & eJigsawTurn));
            // The pointer difference is the index of the cell. Without an option that moves
            // pieces, each must still lie in its home cell.
            ASSERT_TRUE((options & (eJigsawSlide | eJigsawSwap | eJigsawLineShift)) || c.m_Piece == &c - &board.m_Cells[0]);
          }
        }
      }
  EXPECT_GT(accepted, 200u);
  // Without options the board is dealt solved.
  CJigsawBoard board(&random);
  ASSERT_EQ(board.SetParams(TestParams(0), 1), eOK);
  ASSERT_EQ(board.StartParam(), eOK);
  EXPECT_TRUE(board.IsSolved());
}

// A set is accepted when the player's own moves can undo the shuffle. Line shifts with turns alone
// are refused, for example, while line shifts with swaps pass.
TEST(JigsawParams, OptionSetsThatCannotEndOrBeUndoneAreRefused) {
  const struct {
    const char* what;
    u16 options;
    i16 hole;
    u8 columns, rows, moves;
    Result result;
  } cases[] = {
      {"turn only", eJigsawTurn, -1, 3, 3, 7, eOK},
      {"no options: dealt solved", 0, -1, 3, 3, 0, eOK},
      {"only the axes", eJigsawAcross | eJigsawDown, -1, 3, 3, 7, eFailed},
      {"slide without a hole", eJigsawSlide | eJigsawAcross, -1, 3, 3, 7, eFailed},
      {"slide into the hole without an axis", eJigsawSlide, 8, 3, 3, 7, eFailed},
      {"slide along the only row of one cell", eJigsawSlide | eJigsawAcross, 0, 1, 3, 7, eFailed},
      {"line shifts without an axis", eJigsawSlide | eJigsawLineShift, -1, 3, 3, 7, eFailed},
      {"line shifts the player cannot make", eJigsawLineShift | eJigsawDown | eJigsawTurn, -1, 3, 3, 7, eFailed},
      {"line shifts undone by swaps", eJigsawLineShift | eJigsawDown | eJigsawSwap, -1, 3, 3, 7, eOK},
      {"swaps that move the hole", eJigsawSwap, 4, 3, 3, 7, eFailed},
      {"swaps with the slide to move the hole back", eJigsawSwap | eJigsawSlide | eJigsawDown, 4, 3, 3, 7, eOK},
      {"a swap on a single cell", eJigsawSwap, -1, 1, 1, 7, eFailed},
      {"a hole for the only piece", eJigsawTurn, 0, 1, 1, 7, eFailed},
      {"a hole off the board", eJigsawTurn, 9, 3, 3, 7, eFailed},
      {"a hole below -1", eJigsawTurn, -2, 3, 3, 7, eFailed},
      {"no shuffle move", eJigsawTurn, -1, 3, 3, 0, eFailed},
      {"an unknown option", eJigsawTurn | 0x80, -1, 3, 3, 7, eFailed},
  };
  for (const auto& c : cases) {
    // TestParams sizes the masks to the case's columns and rows, so a refusal in this table does
    // not come from a wrong mask length.
    JigsawParams p = TestParams(c.options, c.hole, c.columns, c.rows);
    p.m_ShuffleMoves = c.moves;
    EXPECT_EQ(ValidateJigsawParams(p, 1), c.result) << c.what;
  }
  // Two row masks for three rows, in a param that is otherwise accepted.
  JigsawParams masks = TestParams(eJigsawTurn);
  masks.m_RowMask.pop_back();
  EXPECT_EQ(ValidateJigsawParams(masks, 1), eFailed) << "a mask of another length";
}

TEST_F(JigsawFixture, ShuffledColumnShiftsByAnAmountAlongTheColumn) {
  // Five columns of two rows: a column shift can only be by one row.
  JigsawParams p = TestParams(eJigsawSlide | eJigsawDown | eJigsawLineShift, -1, 5, 2);
  p.m_ShuffleMoves = 1;
  // The values must be queued in the order the shuffle draws them: kind of move, axis, line,
  // amount.
  random.PushRaw(0);           // a line move
  random.PushRaw(0);           // along a column
  random.Push(2, 5);           // column 2
  random.PushRaw(0xFFFFFFFF);  // the largest amount: one row
  Start(p);
  // An empty script shows that the shuffle drew all four values.
  EXPECT_TRUE(random.m_Script.empty());
  EXPECT_EQ(Order(), (Pieces{0, 1, 7, 3, 4, 5, 6, 2, 8, 9}));
}

TEST_F(JigsawFixture, LineShiftsByDrag) {
  // A drag shifts the line by the nearest whole number of cells, and an exact half goes down.
  // Column 1 holds 1, 4, 7 from the top: 16 units are 1.6 cells, so it moves down two and reads 4,
  // 7, 1, while 15 units move it one and give 7, 1, 4.
  const u16 options = eJigsawSlide | eJigsawAcross | eJigsawDown | eJigsawLineShift;
  // Pieces 0 and 2 change places, so no shift below solves the board.
  const Pieces start = {2, 1, 0, 3, 4, 5, 6, 7, 8};
  const struct {
    u32 x, y;
    f32 dx, dy;
    bool zeroFirst;
    Pieces order;
  } cases[] = {
      {1, 0, 0, 16, false, {2, 4, 0, 3, 7, 5, 6, 1, 8}},   // 1.6 cells down: two
      {1, 0, 0, 15, false, {2, 7, 0, 3, 1, 5, 6, 4, 8}},   // 1.5 cells: one
      {1, 0, 0, 5, false, start},                          // half a cell: nothing
      {1, 2, 0, -10, false, {2, 4, 0, 3, 7, 5, 6, 1, 8}},  // up one from the bottom
      {2, 1, -10, 0, false, {2, 1, 0, 4, 5, 3, 6, 7, 8}},  // row 1 left one
      {0, 1, 10, 0, true, {2, 1, 0, 5, 3, 4, 6, 7, 8}},    // a move of nothing first fixes no axis
  };
  for (const auto& c : cases) {
    Start(TestParams(options));
    Lay(start);
    Drag(c.x, c.y, c.dx, c.dy, c.zeroFirst);
    EXPECT_EQ(Order(), c.order) << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
    // The sound comes once for each drag, even for the half cell that shifts nothing.
    EXPECT_EQ(EventKinds(board.Events()), (std::vector<u32>{eEventSound}));
  }
  // A whole line length, from the left edge to the right: as it was.
  Start(TestParams(options));
  Lay(start);
  // From 1 to 29 is 28 units or 2.8 cells, which rounds to three, the full length of the row, and
  // so brings each piece back to where it was.
  board.PointerDown(1, 5);
  board.PointerMove(15, 5);
  board.PointerMove(29, 5);
  EXPECT_FLOAT_EQ(board.m_DragX, 28);
  board.PointerUp();
  EXPECT_EQ(Order(), start);
}

TEST_F(JigsawFixture, SlidesIntoTheHoleByClickAndByChain) {
  // The hole is piece 0, home at the top left.
  Start(TestParams(eJigsawSlide | eJigsawAcross | eJigsawDown, 0));
  ASSERT_TRUE(board.IsSlideActive());
  Lay(kHome);
  // Refused clicks must leave no trace, which the empty event list below confirms.
  EXPECT_EQ(ClickCell(0, 0), eFailed) << "the hole";
  EXPECT_EQ(ClickCell(2, 2), eFailed) << "not beside the hole";
  EXPECT_EQ(board.Events().Count(), 0u);
  EXPECT_EQ(ClickCell(1, 0), eOK);
  EXPECT_EQ(board.m_AnimKind, eJigsawSliding);
  // While a piece slides the board takes no other click, so Settle is needed before the next move.
  EXPECT_EQ(ClickCell(0, 1), eFailed) << "busy while it slides";
  Settle();
  EXPECT_EQ(Order(), (Pieces{1, 0, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(board.IsDone());
  // Piece 1 lies in the top left cell now and the hole beside it, so this click slides it home.
  ClickCell(0, 0);  // back
  Settle();
  EXPECT_TRUE(board.IsDone()) << "home again when the slide ends";
  // Two slides with a sound each, then the win: preview, reward and its own sound.
  EXPECT_EQ(EventKinds(board.Events()),
            (std::vector<u32>{eEventSound, eEventSound, eEventShowPreview, eEventReward, eEventSound}));

  // A chain: pressing the cell two to the right of the hole and dragging
  // left moves both pieces toward the hole.
  Start(TestParams(eJigsawSlide | eJigsawAcross | eJigsawDown, 0));
  Lay(kHome);
  // The press is on cell 2 with the hole in cell 0, so cells 1 and 2 are marked to move left
  // together, while cell 5 below lies off the line.
  board.PointerDown(25, 5);
  EXPECT_EQ(board.m_Cells[1].m_ChainMask, eChainLeft);
  EXPECT_EQ(board.m_Cells[2].m_ChainMask, eChainLeft);
  EXPECT_EQ(board.m_Cells[5].m_ChainMask, 0);
  board.PointerMove(15, 5);
  board.PointerMove(5, 5);
  f32 dx = 0, dy = 0;
  board.DragShift(1, &dx, &dy);
  // The pointer went 20 units to the left, but a chain moves one cell at most.
  EXPECT_FLOAT_EQ(dx, -10) << "held to a cell";
  board.PointerUp();
  EXPECT_EQ(Order(), (Pieces{1, 2, 0, 3, 4, 5, 6, 7, 8}));
  // Down column 2 from the hole's new place; then a press out of line
  // with the hole slides nothing, though the move sound plays.
  Drag(2, 2, 0, -10);
  EXPECT_EQ(Order(), (Pieces{1, 2, 5, 3, 4, 8, 6, 7, 0}));
  board.Events().Clear();
  Drag(0, 0, 10, 0);
  EXPECT_EQ(Order(), (Pieces{1, 2, 5, 3, 4, 8, 6, 7, 0}));
  EXPECT_EQ(EventKinds(board.Events()), (std::vector<u32>{eEventSound}));
}

TEST_F(JigsawFixture, AFlipWinsAtOnceASwapOrTurnWhenItsAnimationEnds) {
  Start(TestParams(eJigsawFlip | eJigsawTurn | eJigsawSwap));
  ASSERT_TRUE(board.IsSwapActive());
  Lay({1, 0, 2, 3, 4, 5, 6, 7, 8});
  // The first click of a swap returns eFailed although it has an effect: it only remembers the
  // cell, and the move happens with the second click.
  EXPECT_EQ(ClickCell(0, 0), eFailed);  // selects
  EXPECT_EQ(board.m_Selected, 0);
  EXPECT_EQ(ClickCell(1, 0), eOK);
  EXPECT_FALSE(board.IsDone());
  Settle();
  EXPECT_TRUE(board.IsDone());

  Start(TestParams(eJigsawFlip | eJigsawTurn | eJigsawSwap));
  Lay(kHome);
  // Three quarter turns, so a single further turn brings the piece upright; the pieces are all in
  // place, and only this turn and the flip of cell 8 are left.
  board.m_Cells[4].m_Rotation = 3;
  board.m_Cells[8].m_bFlipped = 1;
  // Filled here so that the refusal of SKIP at the end is due to the solved board and not to a
  // missing charge.
  board.StepCharges(10);
  // A button is clicked by its number, so the position is given as -1, -1. The modes exclude each
  // other: choosing the turn switches the swap off.
  board.Click(eButtonTurnMode + 1, -1, -1);
  ASSERT_TRUE(board.IsTurnActive());
  EXPECT_FALSE(board.IsSwapActive());
  EXPECT_EQ(ClickCell(1, 1), eOK);
  Settle();
  EXPECT_FALSE(board.IsDone()) << "a piece is still face down";
  board.Click(eButtonFlipMode + 1, -1, -1);
  board.Events().Clear();
  EXPECT_EQ(ClickCell(2, 2), eOK);
  EXPECT_TRUE(board.IsDone()) << "at once";
  EXPECT_EQ(EventKinds(board.Events()), (std::vector<u32>{eEventSound, eEventShowPreview, eEventReward, eEventSound}));
  EXPECT_EQ(ClickCell(2, 2), eFailed) << "a solved board takes nothing more";
  EXPECT_EQ(board.Click(eButtonSkip, -1, -1), eFailed);
}

TEST_F(JigsawFixture, SkipPutsEveryPieceHomeWithoutAReward) {
  Start(TestParams(eJigsawTurn | eJigsawFlip));
  board.StepCharges(10);
  board.Events().Clear();
  board.Click(eButtonSkip, -1, -1);
  EXPECT_TRUE(board.IsDone());
  EXPECT_TRUE(board.IsSolved());
  // A win by play has a reward between the preview and the sound; a skip leaves it out.
  EXPECT_EQ(EventKinds(board.Events()), (std::vector<u32>{eEventShowPreview, eEventSound}));
  EXPECT_TRUE(board.IsButtonShown(eButtonSolve)) << "SOLVE stays charged";
}

TEST_F(JigsawFixture, SavedStateRoundTripsAndRefusesBoardsThatCannotBePlayed) {
  Start(TestParams(eJigsawSwap | eJigsawTurn | eJigsawSlide | eJigsawDown, 8));
  board.m_Selected = 2;
  // A value in the unused field shows that it too is written and read back, as the bytes are
  // compared whole.
  board.m_Cells[3].m_Unused = 0x77;
  const std::vector<u8> bytes = Saved(board);
  // Nine cells of 6 bytes make 54, then 1 for the solved flag, 2 for the selection, 14 and 8: 79
  // bytes.
  ASSERT_EQ(bytes.size(), 9 * 6 + 1 + 2 + 14 + 8);
  CJigsawBoard other(&random);
  f32 s = 0, k = 0;
  // The second board has charges of its own, so loading into it cannot change those of the first.
  other.SetCharges({&s, &k, 10, 10});
  // The params are not part of the saved bytes and are set before loading, since the state is
  // checked against them.
  ASSERT_EQ(other.SetParams(board.Params(), 1), eOK);
  ASSERT_EQ(LoadFrom(other, bytes), eOK);
  EXPECT_EQ(Saved(other), bytes);
  for (u32 i = 0; i < 9; ++i) EXPECT_EQ(other.m_Cells[i].m_Piece, board.m_Cells[i].m_Piece);
  ExpectEveryTruncationRefused(other, bytes);

  // The cells of a solved board, to check the flags against.
  Lay(kHome);
  const std::vector<u8> home = Saved(board);
  // The offsets are 54, 55 and 57. Within a cell the piece takes bytes 0 and 1, the flip byte 2,
  // the rotation byte 3 and the chain mask byte 4.
  const size_t solved = 9 * 6, selected = solved + 1, flags = selected + 2;
  const struct {
    const std::vector<u8>* base;
    const char* what;
    size_t at;
    u32 value, size;
  } cases[] = {
      {&home, "a piece twice", 0, 1, 2},
      {&home, "a piece past the board", 0, 9, 2},
      {&home, "flipped without the flip", 2, 1, 1},
      {&home, "a fifth quarter turn", 3, 4, 1},
      {&home, "a chain mask of no direction", 4, 16, 1},
      {&bytes, "solved while it is not", solved, 1, 1},
      {&home, "solved flag", solved, 2, 1},
      {&home, "the hole selected", selected, 8, 2},
      {&home, "selected past the board", selected, 9, 2},
      {&home, "two modes active", flags + 10, 1, 1},
      {&home, "a mode the param does not allow", flags + 12, 1, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadFrom(other, Patched(*c.base, c.at, c.value, c.size)), eFailed) << c.what;
  // The board still holds what it loaded first, so a refused load changes nothing.
  EXPECT_EQ(Saved(other), bytes);
  EXPECT_EQ(LoadFrom(other, Patched(home, solved, 1, 1)), eOK) << "a solved board saved as solved";
}

TEST(JigsawParams, PartReadsWhatItWrites) {
  JigsawLevelPart part;
  part.m_PictureItem = 1;
  part.m_BoardItem = 2;
  // Two params of different sizes, so the reader must take the length of the masks from each param
  // and not from the first.
  part.m_Params = {TestParams(eJigsawTurn), TestParams(eJigsawSwap, -1, 4, 2)};
  // The last column's mask is set, so a mask read one entry short would show in the bytes.
  part.m_Params[1].m_ColumnMask[3] = 1;
  CByteWriter out(false);
  WriteJigsawPart(&out, part);
  const std::vector<u8>& bytes = out.GetBytes();
  auto read = [](const std::vector<u8>& b, JigsawLevelPart* got) {
    CMemoryStream stream(eStreamRead, b.data(), static_cast<u32>(b.size()));
    stream.Open();
    return ReadJigsawPart(&stream, 2, got);
  };
  JigsawLevelPart got;
  ASSERT_EQ(read(bytes, &got), eOK);
  CByteWriter again(false);
  WriteJigsawPart(&again, got);
  // Writing the part again and comparing bytes covers each written field without naming it.
  EXPECT_EQ(again.GetBytes(), bytes);
  EXPECT_EQ(read(std::vector<u8>(bytes.begin(), bytes.end() - 1), &got), eFailed);
  // Places in the first param, which is 3 by 3: the hole is at 16 and, being two bytes wide, is
  // followed by the options at 18.
  const size_t hole = 8 + 2 + 6, options = hole + 2;
  // Both patches are needed for the refusal: the next line shows that the same hole is accepted
  // with the turn option.
  EXPECT_EQ(read(Patched(Patched(bytes, hole, 4, 2), options, eJigsawSwap, 2), &got), eFailed) << "swaps that move a hole";
  EXPECT_EQ(read(Patched(bytes, hole, 4, 2), &got), eOK) << "a hole that only turns";
}

}  // namespace
