// CJigsawBoard: the rules of the JIGSAW picture puzzle. The board's picture
// is cut into one piece per cell and shuffled by random moves; the player
// puts it back by sliding pieces into the hole (one piece left out), by
// shifting whole rows or columns with wrap-around, by swapping two pieces,
// turning one or flipping one, as the param allows. The param is solved
// when every piece is home, unturned and face up; the goal picture then
// opens. The level class owns the board, gives it pointer points in board
// units (see BoardGrid), reads its members to draw and carries out its
// effects.
#pragma once

#include <vector>

#include "game/minigames/JigsawParams.h"
#include "game/minigames/MiniGameGrid.h"
#include "game/minigames/MiniGameModel.h"

inline constexpr u32 kJigsawButtons = 14;
inline constexpr u16 kNoPiece = 0xFFFF;  // no selected cell

enum JigsawAnimation : i32 { eJigsawStill = 0, eJigsawSliding = 1, eJigsawSwapping = 2, eJigsawTurning = 3 };

// The chain mask of a drag: the direction toward the hole.
enum : u8 { eChainUp = 1, eChainDown = 2, eChainLeft = 4, eChainRight = 8 };

struct JigsawCell {
  u16 m_Piece = 0;      // the index of the cell where the piece belongs
  u8 m_bFlipped = 0;    // shows the back
  u8 m_Rotation = 0;    // quarter turns 0 to 3
  u8 m_ChainMask = 0;   // eChain* bits of the current drag
  u8 m_Unused = 0;      // kept as stored
};

class CJigsawBoard : public CBoardModel {
 public:
  explicit CJigsawBoard(CMiniGameRandom* random);

  Result SetParams(const JigsawParams& params, u32 paramCount);  // validated
  const JigsawParams& Params() const { return m_Params; }

  // The start of a param: a shuffled board, reset charges.
  Result StartParam();
  // The play mode chosen, the board dealt solved and shuffled. eFailed
  // only when a shuffle found no unsolved board within its bound of draws.
  Result Start(bool resetCharges);
  void Update(f32 factor);  // the animation, every frame after StepCharges
  // A click: button is the game button under it, then the board at (x, y).
  // eOK when a piece was moved.
  Result Click(u32 button, f32 x, f32 y);
  Result PointerDown(f32 x, f32 y);  // never taken (eFailed)
  Result PointerMove(f32 x, f32 y);
  Result PointerUp();

  bool IsSolved() const;
  void OnSolved(bool reward);
  void Swap(u32 a, u32 b);
  void Rotate(u32 cell);
  void Flip(u32 cell);
  bool SlideToHole(u32 column, u32 row, u32 cell);
  u8 GetHoleNeighbours(u32 column, u32 row) const;
  i32 HoleCell() const;  // the cell holding the hole piece, -1 none
  bool IsHole(u32 cell) const { return m_Params.HasHole() && m_Cells[cell].m_Piece == static_cast<u16>(m_Params.m_HolePiece); }

  bool IsSlideActive() const { return IsButtonShown(eButtonFirstMode); }
  bool IsSwapActive() const { return IsButtonShown(eButtonSecondMode); }
  bool IsTurnActive() const { return IsButtonShown(eButtonTurnMode); }
  bool IsFlipActive() const { return IsButtonShown(eButtonFlipMode); }
  // What the drawing needs beyond the members: the drag offset a still
  // piece of cell i is drawn with, and whether cell i is in the goal picture.
  void DragShift(u32 i, f32* dx, f32* dy) const;
  bool InGoalPicture(u32 i) const;

  Result SaveState(CByteWriter* out) const;
  Result LoadState(CDataStream* stream);

  bool IsDone() const override { return m_bSolved != 0; }
  i32 NextLevel() const override { return m_Params.m_NextLevel; }
  i32 NextParam() const override { return m_Params.m_NextParam; }

  f32 m_Phase = 0;                 // phase of the running animation, 0 to 1
  i32 m_AnimKind = eJigsawStill;
  i32 m_CellA = -1;                // clicked, first swapped or turned cell
  i32 m_CellB = -1;                // the hole's former cell, second swapped; -1 for a turn
  std::vector<JigsawCell> m_Cells; // C x R, index column + row x C
  u8 m_bSolved = 0;                // done flag: every piece is home
  u16 m_Selected = kNoPiece;       // cell selected for a swap
  i32 m_PressColumn = -1;          // cell pressed at the start of a drag
  i32 m_PressRow = -1;
  f32 m_DragX = 0, m_DragY = 0;    // offset of the drag

 private:
  bool IsBusy() const { return IsLevelOver() || m_AnimKind != eJigsawStill || m_bSolved; }
  void ChooseMode(u32 activeButton);
  Result Shuffle();
  bool ShuffleMove(u32* budget);
  u32 Draw(u32* budget);
  void RotateColumn(u32 column, i32 n);
  void RotateRow(u32 row, i32 n);
  void MarkChains(u32 column, u32 row);
  bool ChainSlide();
  bool LineShift();
  void ActionDone();
  void ClearDrag();

  JigsawParams m_Params;
  bool m_bHasParams = false;
};
