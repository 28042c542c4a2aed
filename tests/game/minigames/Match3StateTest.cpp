/*
 * Checks the binary forms of the board: the saved state of a running game and the level part that
 * holds its params. Each is written, read back and written again, and the bytes are compared, so a
 * field lost on the way shows up without a list of fields. Single values in valid bytes are then
 * patched to show which ones the readers refuse. The patches rely on fixed byte positions, so a
 * change to the saved layout means changing the offsets here as well.
 */
#include "engine/core/DataStream.h"
#include "game/minigames/Match3Board.h"
#include "tests/game/minigames/Match3Fixture.h"

namespace {

using minigame_test::ExpectEveryTruncationRefused;
using minigame_test::FloatBits;
using minigame_test::LoadFrom;
using minigame_test::Match3Fixture;
using minigame_test::Match3TestParams;
using minigame_test::Patched;
using minigame_test::Saved;
using minigame_test::ScriptedRandom;

// Each of the 25 cells takes 16 bytes: the fall offset at 0, the kind at 4, the state at 8 and the
// hint flag at 12.
constexpr size_t kCells = 25 * 16;  // then board state, cells A and B, offset, score, flags

struct Match3StateFixture : Match3Fixture {
  // A board in the middle of a swap.
  std::vector<u8> Playing() {
    Start(Match3TestParams(5, 5, eMatch3OptionSwap | eMatch3OptionShift));
    board.m_Score = 40;
    board.m_Cells[3].m_Reserved2[1] = 0x5A;  // reserved bytes travel as stored
    board.m_BoardState = eMatch3Swap;
    // Cells 6 and 7 are (1,1) and (2,1) on five columns. They have to be neighbours, because
    // loading refuses a swap between cells that are not.
    board.m_CellA = 6;
    board.m_CellB = 7;
    board.m_Selected = 12;
    solve = 33;
    skip = 44;
    return Saved(board);
  }
};

TEST_F(Match3StateFixture, SavedStateLoadsBackByteForByte) {
  const std::vector<u8> bytes = Playing();
  // 400 bytes of cells, five values of four bytes, four bytes with the done flag and the
  // selection, ten of button flags and two countdowns: 442 in all.
  ASSERT_EQ(bytes.size(), kCells + 4 * 5 + 4 + 10 + 8);
  ScriptedRandom otherRandom;
  CMatch3Board other(&otherRandom);
  f32 otherSolve = 0, otherSkip = 0;
  other.SetCharges({&otherSolve, &otherSkip, 100, 200});
  // The params come before the load, since the ranges of kinds, cells and score depend on them.
  ASSERT_EQ(other.SetParams(board.Params(), 1), eOK);
  ASSERT_EQ(LoadFrom(other, bytes), eOK);
  EXPECT_EQ(Saved(other), bytes);
  EXPECT_EQ(other.m_Score, 40);
  EXPECT_EQ(other.m_CellB, 7);
  EXPECT_EQ(otherSolve, 33.0f);
  EXPECT_EQ(otherSkip, 44.0f);
  EXPECT_EQ(other.m_Cells[3].m_Reserved2[1], 0x5A);
  ExpectEveryTruncationRefused(other, bytes);
}

// Each case changes one value of a state that loads, and most sit just past the limit: kind 4 of
// four kinds, cell 25 of 25, score 1001 of 1000. Cell 12 is refused as the partner of cell 6
// because (2,2) is only diagonal to (1,1).
TEST_F(Match3StateFixture, FieldsOutOfRangeAreRefused) {
  const std::vector<u8> bytes = Playing();
  const size_t state = kCells, cellA = kCells + 4, cellB = kCells + 8, offset = kCells + 12, score = kCells + 16;
  const size_t won = kCells + 20, selected = kCells + 22, flags = kCells + 24, tail = flags + 10;
  const struct {
    const char* what;
    size_t at;
    u32 value, size;
  } cases[] = {
      {"kind past the param", 4, 4, 2},
      {"cell state", 8, 3, 4},
      {"hint flag", 12, 2, 1},
      {"fall offset of no number", 0, FloatBits(std::nanf("")), 4},
      {"negative fall offset", 0, FloatBits(-1), 4},
      {"board state", state, 6, 4},
      {"swapped cells not neighbours", cellB, 12, 4},
      {"swapped cell past the board", cellA, 25, 4},
      {"offset of no number", offset, FloatBits(INFINITY), 4},
      {"score above the target", score, 1001, 4},
      {"negative score", score, 0xFFFFFFFF, 4},
      {"done flag", won, 2, 1},
      {"selected past the board", selected, 25, 2},
      {"button flag value", flags + 6, 2, 1},
      {"both modes active", flags + 6, 1, 1},
      {"restart hidden", flags, 0, 1},
      {"SOLVE charged and charging", flags + 2, 1, 1},
      {"negative countdown", tail, FloatBits(-1), 4},
      {"countdown of no number", tail + 4, FloatBits(std::nanf("")), 4},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadFrom(board, Patched(bytes, c.at, c.value, c.size)), eFailed) << c.what;
  // The same board took each refused load, so equal bytes show that none of them left a partial
  // change.
  EXPECT_EQ(Saved(board), bytes);

  // A slide back names exactly one line; a countdown above its period (the
  // period changed since) comes back at the period.
  std::vector<u8> slide = Patched(Patched(Patched(bytes, state, eMatch3ShiftBack, 4), cellA, kNoGem, 4), cellB, 2, 4);
  // Cell A would name a column and cell B a row; here only row 2 is set.
  EXPECT_EQ(LoadFrom(board, slide), eOK);
  EXPECT_EQ(LoadFrom(board, Patched(slide, cellA, 1, 4)), eFailed);
  EXPECT_EQ(LoadFrom(board, Patched(bytes, tail, FloatBits(500), 4)), eOK);
  // The saved 500 is cut to the period of 100 that Start gave to this button.
  EXPECT_EQ(solve, 100.0f);
}

TEST(Match3Part, ReadsWhatItWrites) {
  Match3LevelPart part;
  part.m_PictureItem = 3;
  part.m_BoardItem = 4;
  part.m_ProgressX = 12.5f;
  part.m_ProgressY = -7;
  part.m_Params = {Match3TestParams(5, 5, eMatch3OptionSwap), Match3TestParams(8, 6, eMatch3OptionShift)};
  // Valid only because the part holds two params, as a next param must be an index within the
  // level.
  part.m_Params[1].m_NextParam = 0;
  std::snprintf(part.m_Params[1].m_AtlasName, kMaxPath, "%s", "textures/gems.png");
  CByteWriter out(false);
  WriteMatch3Part(&out, part);
  const std::vector<u8>& bytes = out.GetBytes();
  // The head is two items and two progress coordinates of four bytes each, followed by 317 bytes
  // for each param.
  ASSERT_EQ(bytes.size(), 16 + 2 * 317);

  auto read = [](const std::vector<u8>& b, u32 count, Match3LevelPart* got) {
    CMemoryStream stream(eStreamRead, b.data(), static_cast<u32>(b.size()));
    stream.Open();
    return ReadMatch3Part(&stream, count, got);
  };
  Match3LevelPart got;
  ASSERT_EQ(read(bytes, 2, &got), eOK);
  CByteWriter again(false);
  WriteMatch3Part(&again, got);
  EXPECT_EQ(again.GetBytes(), bytes);
  EXPECT_STREQ(got.m_Params[1].m_AtlasName, "textures/gems.png");

  EXPECT_EQ(read(std::vector<u8>(bytes.begin(), bytes.end() - 1), 2, &got), eFailed);
  EXPECT_EQ(read(bytes, 1000000, &got), eFailed);  // a count the stream does not hold
  EXPECT_EQ(read(Patched(bytes, 16 + 4, 0, 1), 2, &got), eFailed);  // no gem kind
  std::vector<u8> unterminated = bytes;
  // The name starts 11 bytes into a param; filling its whole length leaves no room for the closing
  // zero.
  for (size_t i = 0; i < kMaxPath; ++i) unterminated[16 + 11 + i] = 'x';
  EXPECT_EQ(read(unterminated, 2, &got), eFailed);
  // got still holds the values of the first, successful read after four refused ones.
  EXPECT_EQ(got.m_PictureItem, 3u) << "a refused part changes nothing";
}

}  // namespace
