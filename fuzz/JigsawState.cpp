// The JIGSAW part of a level file and the saved state of its board.
#include "fuzz/MiniGameFuzz.h"
#include "game/minigames/JigsawBoard.h"

using namespace minigame_fuzz;

namespace {

void Play(CJigsawBoard& board, FuzzRandom& r) {
  const f32 width = board.Grid().m_Columns * 10.0f, height = board.Grid().m_Rows * 10.0f;
  for (int frame = 0; frame < 60; ++frame) {
    board.StepCharges(1);
    board.Update(1 + static_cast<f32>(r.Next() % 4));
    switch (r.Next() % 5) {
      case 0: board.Click(r.Next() % 16, Coordinate(r, width), Coordinate(r, height)); break;
      case 1: board.PointerDown(Coordinate(r, width), Coordinate(r, height)); break;
      case 2:
      case 3: board.PointerMove(Coordinate(r, width), Coordinate(r, height)); break;
      default: board.PointerUp(); break;
    }
    board.Events().Clear();
  }
  // The pieces stay a permutation of the board.
  std::vector<u8> seen(board.m_Cells.size(), 0);
  for (const JigsawCell& c : board.m_Cells) Check(c.m_Piece < seen.size() && seen[c.m_Piece]++ == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunHarness<CJigsawBoard, JigsawLevelPart>(
      data, size, ReadJigsawPart, WriteJigsawPart,
      [](CJigsawBoard& board, const JigsawLevelPart& part, u32 i, u32 count) {
        Check(Succeeded(board.SetParams(part.m_Params[i], count)));
        board.SetCellSize(10, 10);
      },
      // Every param the reader takes shuffles to an unsolved board.
      [](CJigsawBoard& board, const JigsawParams& p) {
        Check(Succeeded(board.StartParam()));
        Check(p.m_Options == 0 || !board.IsSolved());
      },
      Play);
}
