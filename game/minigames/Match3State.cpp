// The saved state of the MATCH3 board: the cells, the board state and the
// score, read field by field and checked against the param in play before
// anything of the board changes.
#include <cmath>

#include "game/minigames/Match3Board.h"
#include "game/minigames/MiniGameFields.h"

namespace {

// Takes in a whole cell and then checks it against the param. Failing through in.Fail() marks the
// reader, so LoadState sees one bad cell in its single Ok test.
bool ReadCell(CFieldReader& in, const Match3Params& p, Match3Cell* cell) {
  in.F32(&cell->m_FallOffset);
  in.U16(&cell->m_Kind);
  in.Bytes(cell->m_Reserved1, 2);
  in.I32(&cell->m_State);
  in.U8(&cell->m_bHint);
  if (!in.Bytes(cell->m_Reserved2, 3)) return false;
  // A kind is a frame number, not a count from 0: with a first kind of 4 and 6 kinds, 4 to 9 pass.
  const bool kindOk = cell->m_Kind >= p.m_FirstGemKind && cell->m_Kind < p.m_FirstGemKind + p.m_GemKindCount;
  const bool stateOk = cell->m_State >= eGemFalling && cell->m_State <= eGemRemoved;
  if (!IsFiniteNonNegative(cell->m_FallOffset) || !kindOk || !stateOk || cell->m_bHint > 1) return in.Fail();
  return true;
}

}  // namespace

// No cell count is written; LoadState takes it from the grid, so a state fits only a board of the
// same size. The order of the fields here is the order LoadState reads.
Result CMatch3Board::SaveState(CByteWriter* out) const {
  for (const Match3Cell& cell : m_Cells) {
    PutF32(out, cell.m_FallOffset);
    PutU16(out, cell.m_Kind);
    out->Bytes(cell.m_Reserved1, 2);
    PutI32(out, cell.m_State);
    PutU8(out, cell.m_bHint);
    out->Bytes(cell.m_Reserved2, 3);
  }
  PutI32(out, m_BoardState);
  PutI32(out, m_CellA);
  PutI32(out, m_CellB);
  PutF32(out, m_ShiftOffset);
  PutI32(out, m_Score);
  PutU8(out, m_bWon);
  PutU8(out, m_bRedeal);
  PutU16(out, m_Selected);
  WriteStateEnd(out);
  return out->GetResult();
}

Result CMatch3Board::LoadState(CDataStream* stream) {
  if (!m_bHasParams) return eFailed;
  CFieldReader in(stream);
  const u32 cellCount = m_Grid.CellCount();
  // Everything is read into locals, the trailing block included, and reaches the members only
  // after the last check. A refused state leaves the board as it was.
  std::vector<Match3Cell> cells;
  in.Array(&cells, cellCount, [this](CFieldReader& r, Match3Cell* c) { return ReadCell(r, m_Params, c); });
  i32 state = 0, cellA = 0, cellB = 0, score = 0;
  f32 shiftOffset = 0;
  u8 won = 0, redeal = 0;
  u16 selected = 0;
  in.I32(&state);
  in.I32(&cellA);
  in.I32(&cellB);
  in.F32(&shiftOffset);
  in.I32(&score);
  in.U8(&won);
  in.U8(&redeal);
  in.U16(&selected);
  MiniGameStateEnd end;
  ReadStateEnd(in, &end, false);
  if (!in.Ok()) return in.GetResult();

  // The swapped cells are neighbours during a swap, the slide back names
  // one line, and at other times they hold what the last move left.
  const u32 columns = m_Grid.m_Columns, rows = m_Grid.m_Rows;
  // Outside a swap or slide the two members are only leftovers, so -1, kNoGem and any cell index
  // are accepted.
  auto anyCell = [&](i32 v) { return v == -1 || v == kNoGem || (v >= 0 && static_cast<u32>(v) < cellCount); };
  bool cellsOk = anyCell(cellA) && anyCell(cellB);
  // The ranges are tested before AreNeighbours, which would otherwise get a negative number cast
  // to a huge index.
  if (state == eMatch3Swap || state == eMatch3SwapBack)
    cellsOk = cellA >= 0 && cellB >= 0 && static_cast<u32>(cellA) < cellCount && static_cast<u32>(cellB) < cellCount &&
              AreNeighbours(static_cast<u32>(cellA), static_cast<u32>(cellB));
  // Exactly one side names a line and the other must be kNoGem: column 2 with kNoGem passes, while
  // column 2 with row 1, or with -1, is refused.
  if (state == eMatch3ShiftBack)
    cellsOk = (cellA >= 0 && static_cast<u32>(cellA) < columns && cellB == kNoGem) ||
              (cellA == kNoGem && cellB >= 0 && static_cast<u32>(cellB) < rows);
  const u8 options = m_Params.m_Options;
  // The two mode flags must add up to 1, so exactly one of shift and swap is active after a load;
  // each pair is also checked against its option bit.
  const bool modesOk = ModePairValid(end.m_Flags, eButtonFirstMode, options & eMatch3OptionShift) &&
                       ModePairValid(end.m_Flags, eButtonSecondMode, options & eMatch3OptionSwap) &&
                       end.m_Flags[eButtonFirstMode] + end.m_Flags[eButtonSecondMode] == 1;
  if (state < eMatch3Idle || state > eMatch3Removing || !cellsOk || !std::isfinite(shiftOffset) || score < 0 ||
      score > m_Params.m_TargetScore || won > 1 || redeal > 1 || (selected != kNoGem && selected >= cellCount) ||
      !modesOk)
    return eFailed;

  m_Cells = std::move(cells);
  // An animation saved halfway keeps its state but starts again from its beginning, as the phase
  // is set to 0 below.
  m_BoardState = state;
  m_CellA = cellA;
  m_CellB = cellB;
  m_ShiftOffset = shiftOffset;
  m_Score = score;
  m_bWon = won;
  m_bRedeal = redeal;
  m_Selected = selected;
  CommitStateEnd(end);
  // Neither the phase nor the score items in flight are saved.
  m_Phase = 0;
  m_ScoreItems.clear();
  m_IdleTicks = 0;
  m_bHintStar = false;
  // A drag begun before the load refers to the old cells, so it is dropped, and moves are ignored
  // until the next press.
  ClearDrag();
  return eOK;
}
