// The saved state of the SLIDING board: the cells, whether SOLVE was used
// and whether the param is done, checked against the param before any of
// it is taken.
#include <utility>

#include "game/minigames/MiniGameFields.h"
#include "game/minigames/SlidingBoard.h"

Result CSlidingBoard::SaveState(CByteWriter* out) const {
  for (const SlidingCell& cell : m_Cells) WriteSlidingCell(out, cell);
  PutU8(out, m_bSolveUsed);
  // A param ended by SKIP is saved as not done, so it is played again;
  // the board itself stays done.
  PutU8(out, m_bDone && m_bSolved ? 1 : 0);
  WriteStateEnd(out);
  return out->GetResult();
}

Result CSlidingBoard::LoadState(CDataStream* stream) {
  if (!m_bHasParams) return eFailed;
  CFieldReader in(stream);
  std::vector<SlidingCell> cells;
  in.Array(&cells, m_Grid.CellCount(), ReadSlidingCell);
  u8 solveUsed = 0, done = 0;
  in.U8(&solveUsed);
  in.U8(&done);
  MiniGameStateEnd end;
  ReadStateEnd(in, &end, true);
  if (!in.Ok()) return in.GetResult();
  if (solveUsed > 1 || done > 1) return eFailed;
  // SOLVE hides both of its buttons for the rest of the param.
  if ((end.m_Flags[eButtonSolve] + end.m_Flags[eButtonSolveCharging] == 0) != (solveUsed == 1)) return eFailed;
  const std::vector<SlidingCell>& layout = solveUsed ? m_Params.m_SolveLayout : m_Params.m_StartLayout;
  if (!SlidingCellsValid(m_Params, cells) || !SlidingPiecesMatch(m_Params, layout, cells)) return eFailed;
  // The solved flag is not in the state: a board saved while its key
  // pieces were leaving is solved again (its reward was given then), and
  // only a solved board is saved as done.
  const bool solved = GoalsCovered(layout, cells);
  if (done && !solved) return eFailed;

  m_Cells = std::move(cells);
  m_bSolveUsed = solveUsed;
  m_bSolved = solved ? 1 : 0;
  m_bDone = done;
  m_Phase = 0;
  CommitStateEnd(end);
  ClearDrag();
  return eOK;
}
