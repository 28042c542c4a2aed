// The SLIDING part of a level file: the board and picture items, then one
// SlidingParams per param with its atlas mask, piece shapes and two start
// layouts, read and written field by field. Every count is checked against
// what the stream holds, and a layout is refused unless each piece that
// moves is exactly the cells its shape names, all on the board.
#pragma once

#include <vector>

#include "engine/3d/ByteWriter.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CDataStream;

enum : u16 {
  eSlidingKeyPiece = 0x8000,  // the cell belongs to a key piece
  eSlidingGoalCell = 0x4000,  // goal cell (read from the start layout)
};

enum : u8 {
  eSlidingMovesAcross = 1,  // the shape slides horizontally
  eSlidingMovesDown = 2,    // the shape slides vertically
};

enum SlidingExit : u32 { eExitUp = 1, eExitDown = 2, eExitLeft = 3, eExitRight = 4 };

// One board cell; also the records of the layouts and of the saved state.
struct SlidingCell {
  i16 m_OriginColumn = -1;  // origin of the cell's piece
  i16 m_OriginRow = -1;
  i16 m_Frame = -1;         // atlas frame drawn here; -1 empty
  u16 m_Shape = 0xFFFF;     // index into the param's shapes
  i16 m_Piece = -1;         // the same for all cells of one piece
  u16 m_Flags = 0;          // eSlidingKeyPiece, eSlidingGoalCell
};

struct SlidingOffset {
  i16 m_Column = 0;  // from the piece's origin
  i16 m_Row = 0;
};

struct SlidingShape {
  std::vector<SlidingOffset> m_Offsets;
  u8 m_Moves = 0;  // eSlidingMoves* bits
};

struct SlidingParams {
  u16 m_AtlasColumns = 0;          // A
  u16 m_AtlasRows = 0;             // B
  std::vector<u16> m_FrameMask;    // A x B; a frame of value 0 gets no quad
  std::vector<SlidingShape> m_Shapes;
  u16 m_BoardColumns = 0;          // C
  u16 m_BoardRows = 0;             // R
  u32 m_ExitDirection = eExitUp;   // of the key pieces with the first layout
  std::vector<SlidingCell> m_StartLayout;  // C x R
  u32 m_SolveExitDirection = eExitUp;
  std::vector<SlidingCell> m_SolveLayout;  // the layout SOLVE switches to
  char m_AtlasName[kMaxPath] = {};
  i32 m_NextParam = -1;
  i32 m_NextLevel = -1;
  u32 m_Reserved1 = 0;
  u16 m_MoveSound = 0xFFFF;
  u16 m_WinSound = 0xFFFF;
  u16 m_HintReward = 0;
};

struct SlidingLevelPart {
  u32 m_PictureItem = 0;  // item whose texture the board wears
  u32 m_BoardItem = 0;    // item that stands for the board
  std::vector<SlidingParams> m_Params;
};

// Whether cells (C x R of the param) can be played: frames within the
// atlas, shapes of the param, and every piece of a moving shape exactly
// the cells of its shape around its origin, on the board, all key or not.
bool SlidingCellsValid(const SlidingParams& p, const std::vector<SlidingCell>& cells);
// Whether cells hold the pieces of layout: each moving piece with the same
// shape and key flag, none missing, none added, and every cell that never
// moves where the layout put it.
bool SlidingPiecesMatch(const SlidingParams& p, const std::vector<SlidingCell>& layout,
                        const std::vector<SlidingCell>& cells);
Result ValidateSlidingParams(const SlidingParams& p, u32 paramCount);
Result ReadSlidingPart(CDataStream* stream, u32 paramCount, SlidingLevelPart* out);
void WriteSlidingPart(CByteWriter* out, const SlidingLevelPart& part);

// The 12-byte cell record shared by the level file and the saved state.
class CFieldReader;
bool ReadSlidingCell(CFieldReader& in, SlidingCell* cell);
void WriteSlidingCell(CByteWriter* out, const SlidingCell& cell);
