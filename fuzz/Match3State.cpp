// The MATCH3 part of a level file and the saved state of its board.
#include "fuzz/MiniGameFuzz.h"
#include "game/minigames/Match3Board.h"

using namespace minigame_fuzz;

namespace {

// Whether some move of the param is accepted, by trying each one.
bool AnyMove(const CMatch3Board& board) {
  const u32 columns = board.Grid().m_Columns, rows = board.Grid().m_Rows;
  const u8 options = board.Params().m_Options;
  // Each cell is paired only with its right and lower neighbours, so no pair is tried twice. With
  // 8 columns, cell 7 gives 7 % 8 + 1 = 8 and has no right neighbour.
  if (options & eMatch3OptionSwap)
    for (u32 i = 0; i < columns * rows; ++i)
      if ((i % columns + 1 < columns && board.SwapMakesRun(i, i + 1)) ||
          (i + columns < columns * rows && board.SwapMakesRun(i, i + columns)))
        return true;
  if (!(options & eMatch3OptionShift)) return false;
  // Shifts run from 1 to one less than the line's length; the one-cell option keeps just the two
  // ends, so 6 columns leave 1 and 5.
  const bool oneCell = options & eMatch3OptionOneCell;
  for (u32 row = 0; row < rows; ++row)
    for (i32 k = 1; k < static_cast<i32>(columns); ++k)
      if ((!oneCell || k == 1 || k == static_cast<i32>(columns) - 1) && board.ShiftMakesRun(-1, row, k)) return true;
  for (u32 column = 0; column < columns; ++column)
    for (i32 k = 1; k < static_cast<i32>(rows); ++k)
      if ((!oneCell || k == 1 || k == static_cast<i32>(rows) - 1) && board.ShiftMakesRun(column, -1, k)) return true;
  return false;
}

// On a settled board the hint flags say whether a move is left.
void CheckHasMove(CMatch3Board& board) {
  // Boards of more than 100 cells are skipped, as AnyMove tries move after move and runs on every
  // frame.
  if (board.m_BoardState != eMatch3Idle || board.Grid().CellCount() > 100) return;
  for (const Match3Cell& cell : board.m_Cells)
    if (cell.m_State != eGemPresent) return;
  // Fails both ways: on flags with no move left, and on a move the flags miss.
  Check((board.HasMove() != 0) == AnyMove(board));
}

void Play(CMatch3Board& board, FuzzRandom& r) {
  // Ten units a cell matches the SetCellSize(10, 10) below, so 8 columns span 80.
  const f32 width = board.Grid().m_Columns * 10.0f, height = board.Grid().m_Rows * 10.0f;
  for (int frame = 0; frame < 60; ++frame) {
    board.StepCharges(1);
    board.Update(1 + static_cast<f32>(r.Next() % 4));
    board.StepScoreItems(1);
    CheckHasMove(board);
    switch (r.Next() % 4) {
      case 0: board.Click(r.Next() % 12, Coordinate(r, width), Coordinate(r, height)); break;
      case 1: board.PointerDown(Coordinate(r, width), Coordinate(r, height)); break;
      case 2: board.PointerMove(Coordinate(r, width), Coordinate(r, height)); break;
      default: board.PointerUp(); break;
    }
    // Nothing here reads the events, so they are dropped each frame instead of piling up.
    board.Events().Clear();
  }
  // An empty cell list passes too, but a partly filled one does not.
  Check(board.m_Cells.size() == board.Grid().CellCount() || board.m_Cells.empty());
  Check(board.m_Score >= 0 && board.m_Score <= board.Params().m_TargetScore);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunHarness<CMatch3Board, Match3LevelPart>(
      data, size, ReadMatch3Part, WriteMatch3Part,
      [](CMatch3Board& board, const Match3LevelPart& part, u32 i, u32 count) {
        Check(Succeeded(board.SetParams(part.m_Params[i], count)));
        board.SetCellSize(10, 10);
      },
      [](CMatch3Board& board, const Match3Params&) { board.StartParam(); }, Play);
}
