// The JIGSAW part of a level file: the board and picture items, then one
// JigsawParams per param with its goal-picture masks, read and written
// field by field. A param is refused when its shuffle could not end (no
// move its options allow, a hole off the board, a line shift or a slide
// without a line to move along, no shuffle moves) or when it would deal a
// board the player cannot put back (line shifts or a hole moved by swaps
// without the slide that undoes them).
#pragma once

#include <vector>

#include "engine/3d/ByteWriter.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CDataStream;

enum : u16 {
  eJigsawSlide = 0x01,      // slide pieces into the hole
  eJigsawAcross = 0x02,     // moves along rows
  eJigsawDown = 0x04,       // moves along columns
  eJigsawLineShift = 0x08,  // shift whole lines with wrap-around
  eJigsawSwap = 0x10,       // swap two pieces
  eJigsawTurn = 0x20,       // turn a piece a quarter turn
  eJigsawFlip = 0x40,       // flip a piece to its back
};

struct JigsawParams {
  u8 m_BoardColumns = 0;         // C
  u8 m_BoardRows = 0;            // R
  std::vector<u8> m_ColumnMask;  // C bytes: a column not 0 is left out of the goal picture
  std::vector<u8> m_RowMask;     // R bytes
  i16 m_HolePiece = -1;          // -1: no hole
  u16 m_Options = 0;             // eJigsaw* bits
  u8 m_ShuffleMoves = 0;         // random moves of a shuffle
  u32 m_SelectedColor = 0;       // ARGB
  char m_FrontTextureName[kMaxPath] = {};
  char m_BackTextureName[kMaxPath] = {};
  u8 m_bDrawBoard = 0;
  i32 m_NextParam = -1;
  i32 m_NextLevel = -1;
  u32 m_Reserved1 = 0;
  u16 m_MoveSound = 0xFFFF;
  u16 m_WinSound = 0xFFFF;
  u16 m_HintReward = 0;

  u32 CellCount() const { return u32{m_BoardColumns} * m_BoardRows; }
  bool HasHole() const { return m_HolePiece != -1; }
  bool CanMoveAcross() const { return (m_Options & eJigsawAcross) && m_BoardColumns > 1; }
  bool CanMoveDown() const { return (m_Options & eJigsawDown) && m_BoardRows > 1; }
  // The shuffle's line moves: into the hole when there is one and sliding
  // is on, else whole-line shifts.
  bool ShufflesHole() const { return HasHole() && (m_Options & eJigsawSlide); }
  bool ShufflesLines() const { return (m_Options & eJigsawLineShift) && !ShufflesHole(); }
};

struct JigsawLevelPart {
  u32 m_PictureItem = 0;  // item whose texture the frame and board wear
  u32 m_BoardItem = 0;    // item that stands for the board
  std::vector<JigsawParams> m_Params;
};

Result ValidateJigsawParams(const JigsawParams& p, u32 paramCount);
Result ReadJigsawPart(CDataStream* stream, u32 paramCount, JigsawLevelPart* out);
void WriteJigsawPart(CByteWriter* out, const JigsawLevelPart& part);
