// The saved state of the JIGSAW board: the cells, the solved flag, the
// selection and the buttons, checked against the param before any of it
// is taken.
#include <utility>

#include "engine/core/Allocate.h"
#include "game/minigames/JigsawBoard.h"
#include "game/minigames/MiniGameFields.h"

Result CJigsawBoard::SaveState(CByteWriter* out) const {
  for (const JigsawCell& cell : m_Cells) {
    PutU16(out, cell.m_Piece);
    const u8 rest[4] = {cell.m_bFlipped, cell.m_Rotation, cell.m_ChainMask, cell.m_Unused};
    out->Bytes(rest, sizeof rest);
  }
  PutU8(out, m_bSolved);
  PutU16(out, m_Selected);
  WriteStateEnd(out);
  return out->GetResult();
}

Result CJigsawBoard::LoadState(CDataStream* stream) {
  if (!m_bHasParams) return eFailed;
  const u32 count = m_Grid.CellCount();
  const u16 o = m_Params.m_Options;
  std::vector<u8> seen;
  if (Failed(VectorAssign(seen, count, u8{0}))) return eOutOfMemory;
  CFieldReader in(stream);
  std::vector<JigsawCell> cells;
  // Every piece once; turned or flipped only when the param can undo it.
  in.Array(&cells, count, [&](CFieldReader& r, JigsawCell* c) {
    r.U16(&c->m_Piece);
    r.U8(&c->m_bFlipped);
    r.U8(&c->m_Rotation);
    r.U8(&c->m_ChainMask);
    if (!r.U8(&c->m_Unused)) return false;
    if (c->m_Piece >= count || seen[c->m_Piece]++ || c->m_bFlipped > ((o & eJigsawFlip) ? 1 : 0) ||
        c->m_Rotation > ((o & eJigsawTurn) ? 3 : 0) || c->m_ChainMask > 15)
      return r.Fail();
    return true;
  });
  u8 solved = 0;
  u16 selected = 0;
  in.U8(&solved);
  in.U16(&selected);
  MiniGameStateEnd end;
  ReadStateEnd(in, &end, false);
  if (!in.Ok()) return in.GetResult();
  const bool anyMode = (o & (eJigsawSlide | eJigsawSwap | eJigsawTurn | eJigsawFlip)) != 0;
  const bool modesOk = ModePairValid(end.m_Flags, eButtonFirstMode, o & eJigsawSlide) &&
                       ModePairValid(end.m_Flags, eButtonSecondMode, o & eJigsawSwap) &&
                       ModePairValid(end.m_Flags, eButtonTurnMode, o & eJigsawTurn) &&
                       ModePairValid(end.m_Flags, eButtonFlipMode, o & eJigsawFlip) &&
                       end.m_Flags[eButtonFirstMode] + end.m_Flags[eButtonSecondMode] + end.m_Flags[eButtonTurnMode] +
                               end.m_Flags[eButtonFlipMode] == (anyMode ? 1 : 0);
  if (solved > 1 || !modesOk) return eFailed;
  std::swap(m_Cells, cells);
  const bool boardSolved = IsSolved();
  const bool selectedOk = selected == kNoPiece || (selected < count && !IsHole(selected));
  if ((solved && !boardSolved) || !selectedOk) {
    std::swap(m_Cells, cells);  // refused: the board stays as it was
    return eFailed;
  }
  m_bSolved = solved;
  m_Selected = selected;
  CommitStateEnd(end);
  // Neither the animation nor the drag is saved.
  m_AnimKind = eJigsawStill;
  m_Phase = 0;
  m_CellA = m_CellB = -1;
  ClearDrag();
  return eOK;
}
