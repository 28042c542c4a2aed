/*
 * Reads, checks and writes the sliding puzzle's params and judges whether a set of cells fits
 * them. ReadSlidingPart reads each param in a fixed field order and has ValidateSlidingParams
 * check it, which puts both layouts through SlidingCellsValid. That function looks at one board by
 * itself, while SlidingPiecesMatch compares a board with the layout it came from. Arrays whose
 * length follows from dimensions already read carry no count, so those dimensions have to come
 * first in the reader and the writer alike.
 */
#include "game/minigames/SlidingParams.h"

#include <utility>

#include "game/minigames/MiniGameFields.h"
#include "game/minigames/MiniGameModel.h"

namespace {

constexpr u32 kPieceIds = 0x10000;  // every i16 piece id

// The cast gives each id its own slot, negative ones too: -1 goes to 65535. The tables below can
// therefore be indexed without a range check.
u16 PieceSlot(i16 piece) { return static_cast<u16>(piece); }

// Takes 12 bytes: 2 for the column, 2 skipped, 2 for the row and 6 skipped.
bool ReadOffset(CFieldReader& in, SlidingOffset* o) {
  // Column at 0, row at 4; the other bytes of the record are not used.
  u8 skip[6];
  in.I16(&o->m_Column);
  in.Bytes(skip, 2);
  in.I16(&o->m_Row);
  return in.Bytes(skip, 6);
}

bool ReadShape(CFieldReader& in, SlidingShape* s) {
  u16 count = 0;
  in.U16(&count);
  in.Array(&s->m_Offsets, count, ReadOffset);
  return in.U8(&s->m_Moves);
}

bool ReadParams(CFieldReader& in, SlidingParams* p) {
  in.U16(&p->m_AtlasColumns);
  in.U16(&p->m_AtlasRows);
  // One entry per atlas frame, without a count of its own.
  in.Array(&p->m_FrameMask, u32{p->m_AtlasColumns} * p->m_AtlasRows, [](CFieldReader& r, u16* v) { return r.U16(v); });
  u16 shapes = 0;
  in.U16(&shapes);
  in.Array(&p->m_Shapes, shapes, ReadShape);
  in.U16(&p->m_BoardColumns);
  in.U16(&p->m_BoardRows);
  // Widened before multiplying, as two 16-bit factors would be multiplied as int and 65535 by
  // 65535 does not fit there. Both layouts use this size.
  const u32 cells = u32{p->m_BoardColumns} * p->m_BoardRows;
  in.Array(&p->m_StartLayout, cells, ReadSlidingCell);
  in.U32(&p->m_ExitDirection);
  in.Array(&p->m_SolveLayout, cells, ReadSlidingCell);
  in.U32(&p->m_SolveExitDirection);
  in.Name(p->m_AtlasName);
  in.I32(&p->m_NextParam);
  in.I32(&p->m_NextLevel);
  in.U32(&p->m_Reserved1);
  in.U16(&p->m_MoveSound);
  in.U16(&p->m_WinSound);
  return in.U16(&p->m_HintReward);
}

}  // namespace

// Six 16-bit fields in the order WriteSlidingCell puts them.
bool ReadSlidingCell(CFieldReader& in, SlidingCell* cell) {
  in.I16(&cell->m_OriginColumn);
  in.I16(&cell->m_OriginRow);
  in.I16(&cell->m_Frame);
  in.U16(&cell->m_Shape);
  in.I16(&cell->m_Piece);
  return in.U16(&cell->m_Flags);
}

void WriteSlidingCell(CByteWriter* out, const SlidingCell& cell) {
  PutI16(out, cell.m_OriginColumn);
  PutI16(out, cell.m_OriginRow);
  PutI16(out, cell.m_Frame);
  PutU16(out, cell.m_Shape);
  PutI16(out, cell.m_Piece);
  PutU16(out, cell.m_Flags);
}

// Takes two passes. The first checks frames and shape indexes and counts the cells of each piece
// id; the second can then index the shapes freely and compare each moving piece with its count.
bool SlidingCellsValid(const SlidingParams& p, const std::vector<SlidingCell>& cells) {
  const i32 columns = p.m_BoardColumns, rows = p.m_BoardRows;
  if (cells.size() != static_cast<size_t>(columns) * rows) return false;
  const u32 frames = u32{p.m_AtlasColumns} * p.m_AtlasRows;
  std::vector<u32> pieceCells;
  if (Failed(VectorAssign(pieceCells, kPieceIds, 0u))) return false;
  for (const SlidingCell& cell : cells) {
    // Only the frame marks a cell as empty, so its other fields are not looked at.
    if (cell.m_Frame == -1) continue;
    if (cell.m_Frame < -1 || static_cast<u32>(cell.m_Frame) >= frames || cell.m_Shape >= p.m_Shapes.size()) return false;
    ++pieceCells[PieceSlot(cell.m_Piece)];
  }
  for (i32 i = 0; i < static_cast<i32>(cells.size()); ++i) {
    const SlidingCell& cell = cells[i];
    if (cell.m_Frame == -1) continue;
    const SlidingShape& shape = p.m_Shapes[cell.m_Shape];
    if (shape.m_Moves == 0) continue;  // a piece that never moves only needs to be drawable
    // A moving piece is exactly its shape's cells, each naming the same
    // origin, shape and piece, and no other cell of the board has its id.
    if (pieceCells[PieceSlot(cell.m_Piece)] != shape.m_Offsets.size()) return false;
    // The count alone is not enough when a shape lists an offset twice. With offsets (0, 0) and
    // (0, 0), two cells of one piece match the count of 2, yet both offsets lead to the origin;
    // the second cell finds itself missing and the board is refused.
    bool coversItself = false;
    for (const SlidingOffset& o : shape.m_Offsets) {
      const i32 x = cell.m_OriginColumn + o.m_Column, y = cell.m_OriginRow + o.m_Row;
      if (x < 0 || x >= columns || y < 0 || y >= rows) return false;
      const SlidingCell& other = cells[x + y * columns];
      // Because this runs from each cell of the piece, all of them end up agreeing on origin,
      // shape, piece id and key flag.
      if (other.m_Frame == -1 || other.m_Piece != cell.m_Piece || other.m_Shape != cell.m_Shape ||
          other.m_OriginColumn != cell.m_OriginColumn || other.m_OriginRow != cell.m_OriginRow ||
          (other.m_Flags & eSlidingKeyPiece) != (cell.m_Flags & eSlidingKeyPiece))
        return false;
      coversItself |= x + y * columns == i;
    }
    if (!coversItself) return false;
  }
  return true;
}

// Answers whether cells could be layout after some pieces were moved. Where the moving pieces
// stand is not compared, nor whether the position can be reached.
bool SlidingPiecesMatch(const SlidingParams& p, const std::vector<SlidingCell>& layout,
                        const std::vector<SlidingCell>& cells) {
  if (layout.size() != cells.size()) return false;
  // Tests the shape index itself, so a cell with a shape out of range counts as fixed rather than
  // reading past the shapes.
  auto moves = [&p](const SlidingCell& c) {
    return c.m_Frame != -1 && c.m_Shape < p.m_Shapes.size() && p.m_Shapes[c.m_Shape].m_Moves != 0;
  };
  // A cell that never moves is where the layout put it, as it was there.
  for (size_t i = 0; i < layout.size(); ++i) {
    const SlidingCell &was = layout[i], &now = cells[i];
    const bool wasFixed = was.m_Frame != -1 && !moves(was), nowFixed = now.m_Frame != -1 && !moves(now);
    // Refuses a fixed cell that has vanished as well as one that has appeared where the layout had
    // none.
    if (wasFixed != nowFixed) return false;
    if (wasFixed && (was.m_Frame != now.m_Frame || was.m_Shape != now.m_Shape || was.m_Piece != now.m_Piece ||
                     (was.m_Flags & eSlidingKeyPiece) != (now.m_Flags & eSlidingKeyPiece)))
      return false;
  }
  // Each moving piece has as many cells, the same shape and key flag.
  struct Piece {
    u32 m_Layout = 0, m_Now = 0;
    u16 m_Shape = 0;
    u16 m_Key = 0;
  };
  std::vector<Piece> pieces;
  if (Failed(VectorResize(pieces, kPieceIds))) return false;
  for (const SlidingCell& cell : layout) {
    if (!moves(cell)) continue;
    Piece& piece = pieces[PieceSlot(cell.m_Piece)];
    ++piece.m_Layout;
    // Each cell of the piece overwrites this with its own values, which are the same throughout in
    // a layout that passed SlidingCellsValid.
    piece.m_Shape = cell.m_Shape;
    piece.m_Key = cell.m_Flags & eSlidingKeyPiece;
  }
  for (const SlidingCell& cell : cells) {
    if (!moves(cell)) continue;
    Piece& piece = pieces[PieceSlot(cell.m_Piece)];
    // A layout count of 0 means that the layout has no moving piece with this id.
    if (piece.m_Layout == 0 || piece.m_Shape != cell.m_Shape || piece.m_Key != (cell.m_Flags & eSlidingKeyPiece))
      return false;
    ++piece.m_Now;
  }
  // Finds pieces that lost or gained cells, including one missing altogether: 3 cells in the
  // layout against 0 now.
  for (const Piece& piece : pieces)
    if (piece.m_Layout != piece.m_Now) return false;
  return true;
}

// Both layouts and both exits must be valid, as SOLVE can bring the second pair into play at any
// time in the param.
Result ValidateSlidingParams(const SlidingParams& p, u32 paramCount) {
  const bool exitsOk = p.m_ExitDirection >= eExitUp && p.m_ExitDirection <= eExitRight &&
                       p.m_SolveExitDirection >= eExitUp && p.m_SolveExitDirection <= eExitRight;
  if (p.m_BoardColumns == 0 || p.m_BoardRows == 0 || !exitsOk) return eFailed;
  if (p.m_FrameMask.size() != size_t{p.m_AtlasColumns} * p.m_AtlasRows) return eFailed;
  if (!SlidingCellsValid(p, p.m_StartLayout) || !SlidingCellsValid(p, p.m_SolveLayout)) return eFailed;
  return NextFieldsValid(p.m_NextParam, p.m_NextLevel, paramCount) ? eOK : eFailed;
}

// Builds the part in a local and hands it to Finish together with out, so nothing here writes to
// out directly.
Result ReadSlidingPart(CDataStream* stream, u32 paramCount, SlidingLevelPart* out) {
  CFieldReader in(stream);
  SlidingLevelPart part;
  in.U32(&part.m_PictureItem);
  in.U32(&part.m_BoardItem);
  in.Params(&part.m_Params, paramCount, ReadParams, [paramCount](const SlidingParams& p) {
    return ValidateSlidingParams(p, paramCount);
  });
  return in.Finish(std::move(part), out);
}

// Expects params that would pass ValidateSlidingParams, as it checks nothing. The number of params
// is not written, so whoever reads them back must supply it.
void WriteSlidingPart(CByteWriter* out, const SlidingLevelPart& part) {
  PutU32(out, part.m_PictureItem);
  PutU32(out, part.m_BoardItem);
  // Stands in for the bytes ReadOffset skips; whatever they held when read is not kept, and zeros
  // are written.
  const u8 unused[6] = {};
  for (const SlidingParams& p : part.m_Params) {
    PutU16(out, p.m_AtlasColumns);
    PutU16(out, p.m_AtlasRows);
    for (u16 v : p.m_FrameMask) PutU16(out, v);
    // Counts of shapes and of offsets go out as 16 bits, so each must be at most 65535.
    PutU16(out, static_cast<u16>(p.m_Shapes.size()));
    for (const SlidingShape& s : p.m_Shapes) {
      PutU16(out, static_cast<u16>(s.m_Offsets.size()));
      for (const SlidingOffset& o : s.m_Offsets) {
        PutI16(out, o.m_Column);
        out->Bytes(unused, 2);
        PutI16(out, o.m_Row);
        out->Bytes(unused, 6);
      }
      PutU8(out, s.m_Moves);
    }
    PutU16(out, p.m_BoardColumns);
    PutU16(out, p.m_BoardRows);
    // Written without a count: the reader takes the length from the columns and rows just above.
    // The first exit direction lies between the two layouts.
    for (const SlidingCell& c : p.m_StartLayout) WriteSlidingCell(out, c);
    PutU32(out, p.m_ExitDirection);
    for (const SlidingCell& c : p.m_SolveLayout) WriteSlidingCell(out, c);
    PutU32(out, p.m_SolveExitDirection);
    PutName(out, p.m_AtlasName);
    PutI32(out, p.m_NextParam);
    PutI32(out, p.m_NextLevel);
    PutU32(out, p.m_Reserved1);
    PutU16(out, p.m_MoveSound);
    PutU16(out, p.m_WinSound);
    PutU16(out, p.m_HintReward);
  }
}
