// The JIGSAW part of a level file and the saved state of its board.
#include "fuzz/minigame_fuzz.h"
#include "game/minigames/JigsawBoard.h"

using namespace minigame_fuzz;

namespace {

// Keeps a random player on the board for 60 frames and then checks its cells. It runs after each
// param starts and once more on a loaded state.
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
  // The range test comes first because it guards the index into seen. The post-increment yields
  // the old count, so a second cell with the same piece fails; with one slot per cell, every piece
  // is then there once.
  for (const JigsawCell& c : board.m_Cells) Check(c.m_Piece < seen.size() && seen[c.m_Piece]++ == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0xFFFFFFFFu) return 0;
  CMemoryStream stream(eStreamRead, data + 1, static_cast<u32>(size - 1));
  if (Failed(stream.Open())) return 0;
  // One to three params: a first byte of 5 gives 1 + 5 % 3 = 3.
  const u32 params = 1 + data[0] % 3;
  JigsawLevelPart part;
  if (!ReadPart(&stream, params, &part, ReadJigsawPart, WriteJigsawPart)) return 0;
  FuzzRandom random;
  f32 solve = 0, skip = 0;
  CJigsawBoard board(&random);
  board.SetCharges({&solve, &skip, 50, 90});
  // Must match the 10.0f in Play, which takes the board's extent from it.
  board.SetCellSize(10, 10);
  for (const JigsawParams& p : part.m_Params) {
    Check(Succeeded(board.SetParams(p, params)));
    // Every param the reader takes shuffles to an unsolved board.
    Check(Succeeded(board.StartParam()));
    Check(p.m_Options == 0 || !board.IsSolved());
    Play(board, random);
  }
  // The loop left the board on the last param; the state is loaded under the first, which the
  // second board also gets.
  Check(Succeeded(board.SetParams(part.m_Params[0], params)));
  if (Failed(board.LoadState(&stream))) return 0;
  CJigsawBoard other(&random);
  f32 solve2 = 0, skip2 = 0;
  other.SetCharges({&solve2, &skip2, 50, 90});
  CheckStateRoundTrip(board, [&]() -> CJigsawBoard& {
    Check(Succeeded(other.SetParams(part.m_Params[0], params)));
    return other;
  });
  Play(board, random);
  return 0;
}
