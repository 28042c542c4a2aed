// The SLIDING part of a level file and the saved state of its board.
#include "fuzz/MiniGameFuzz.h"
#include "game/minigames/SlidingBoard.h"

using namespace minigame_fuzz;

namespace {

void Play(CSlidingBoard& board, FuzzRandom& r) {
  const f32 width = board.Grid().m_Columns * 10.0f, height = board.Grid().m_Rows * 10.0f;
  for (int frame = 0; frame < 60; ++frame) {
    board.StepCharges(1);
    board.StepExit(1);
    switch (r.Next() % 5) {
      case 0: board.Click(r.Next() % 8); break;
      case 1: board.PointerDown(Coordinate(r, width), Coordinate(r, height)); break;
      case 2:
      case 3: board.PointerMove(Coordinate(r, width), Coordinate(r, height)); break;
      default: board.PointerUp(); break;
    }
    board.Events().Clear();
  }
  // Moves keep every piece whole: the cells stay a layout of the param.
  Check(SlidingCellsValid(board.Params(), board.m_Cells) && SlidingPiecesMatch(board.Params(), board.Layout(), board.m_Cells));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunHarness<CSlidingBoard, SlidingLevelPart>(
      data, size, ReadSlidingPart, WriteSlidingPart,
      [](CSlidingBoard& board, const SlidingLevelPart& part, u32 i, u32 count) {
        Check(Succeeded(board.SetParams(part.m_Params[i], count)));
        board.SetCellSize(10, 10);
      },
      [](CSlidingBoard& board, const SlidingParams&) { board.StartParam(); }, Play);
}
