#include "game/minigames/JigsawParams.h"

#include <utility>

#include "game/minigames/MiniGameFields.h"
#include "game/minigames/MiniGameModel.h"

namespace {

bool ShuffleEnds(const JigsawParams& p) {
  const u16 o = p.m_Options;
  const bool lines = p.CanMoveAcross() || p.CanMoveDown();
  if (p.ShufflesHole() && !lines) return false;   // no direction for the hole
  if (p.ShufflesLines() && !lines) return false;  // no line to shift
  if ((o & eJigsawSwap) && p.CellCount() < 2) return false;  // no second piece
  const bool anyMove = p.ShufflesHole() || p.ShufflesLines() || (o & (eJigsawSwap | eJigsawTurn | eJigsawFlip));
  // A board whose only piece is the hole never leaves its solved state.
  return anyMove && p.m_ShuffleMoves != 0 && !(p.HasHole() && p.CellCount() == 1);
}

bool PlayerCanUndo(const JigsawParams& p) {
  const u16 o = p.m_Options;
  // The player shifts lines and moves the hole only in the slide mode; a
  // swap puts back any order of the pieces, but never moves the hole.
  if (p.ShufflesLines() && !(o & eJigsawSlide) && !((o & eJigsawSwap) && !p.HasHole())) return false;
  if ((o & eJigsawSwap) && p.HasHole() && !(o & eJigsawSlide)) return false;
  return true;
}

bool ReadParams(CFieldReader& in, JigsawParams* p) {
  in.U8(&p->m_BoardColumns);
  in.U8(&p->m_BoardRows);
  auto byte = [](CFieldReader& r, u8* v) { return r.U8(v); };
  in.Array(&p->m_ColumnMask, p->m_BoardColumns, byte);
  in.Array(&p->m_RowMask, p->m_BoardRows, byte);
  in.I16(&p->m_HolePiece);
  in.U16(&p->m_Options);
  in.U32(&p->m_SelectedColor);
  in.U8(&p->m_ShuffleMoves);
  in.Name(p->m_FrontTextureName);
  in.Name(p->m_BackTextureName);
  in.U8(&p->m_bDrawBoard);
  in.I32(&p->m_NextParam);
  in.I32(&p->m_NextLevel);
  in.U32(&p->m_Reserved1);
  in.U16(&p->m_MoveSound);
  in.U16(&p->m_WinSound);
  return in.U16(&p->m_HintReward);
}

}  // namespace

Result ValidateJigsawParams(const JigsawParams& p, u32 paramCount) {
  if (p.m_BoardColumns == 0 || p.m_BoardRows == 0 || (p.m_Options & ~0x7Fu) != 0) return eFailed;
  if (p.m_ColumnMask.size() != p.m_BoardColumns || p.m_RowMask.size() != p.m_BoardRows) return eFailed;
  // The hole is a piece of the board, or none.
  if (p.m_HolePiece < -1 || (p.HasHole() && static_cast<u32>(p.m_HolePiece) >= p.CellCount())) return eFailed;
  // Without options the board is dealt solved and ends only by SKIP.
  if (p.m_Options != 0 && (!ShuffleEnds(p) || !PlayerCanUndo(p))) return eFailed;
  return NextFieldsValid(p.m_NextParam, p.m_NextLevel, paramCount) ? eOK : eFailed;
}

Result ReadJigsawPart(CDataStream* stream, u32 paramCount, JigsawLevelPart* out) {
  CFieldReader in(stream);
  JigsawLevelPart part;
  in.U32(&part.m_PictureItem);
  in.U32(&part.m_BoardItem);
  in.Params(&part.m_Params, paramCount, ReadParams, [paramCount](const JigsawParams& p) {
    return ValidateJigsawParams(p, paramCount);
  });
  return in.Finish(std::move(part), out);
}

void WriteJigsawPart(CByteWriter* out, const JigsawLevelPart& part) {
  PutU32(out, part.m_PictureItem);
  PutU32(out, part.m_BoardItem);
  for (const JigsawParams& p : part.m_Params) {
    PutU8(out, p.m_BoardColumns);
    PutU8(out, p.m_BoardRows);
    out->Bytes(p.m_ColumnMask.data(), p.m_ColumnMask.size());
    out->Bytes(p.m_RowMask.data(), p.m_RowMask.size());
    PutI16(out, p.m_HolePiece);
    PutU16(out, p.m_Options);
    PutU32(out, p.m_SelectedColor);
    PutU8(out, p.m_ShuffleMoves);
    PutName(out, p.m_FrontTextureName);
    PutName(out, p.m_BackTextureName);
    PutU8(out, p.m_bDrawBoard);
    PutI32(out, p.m_NextParam);
    PutI32(out, p.m_NextLevel);
    PutU32(out, p.m_Reserved1);
    PutU16(out, p.m_MoveSound);
    PutU16(out, p.m_WinSound);
    PutU16(out, p.m_HintReward);
  }
}
