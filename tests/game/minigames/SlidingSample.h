// The SLIDING params the board and level tests play: a 4 x 4 board whose
// key piece reaches the goal cells in a known list of drags.
#pragma once

#include <string>
#include <vector>

#include "game/minigames/SlidingParams.h"

namespace sliding_test {

enum : u16 { kSingle = 0, kWide = 1, kTall = 2 };  // shapes

// A layout from rows of letters: K the key piece (two wide, piece 0), V a
// piece two tall, S a single cell; '.' empty, '*' an empty goal cell and
// 'g' a goal cell under the key piece. Empty cells are zero records with
// frame -1, so they share piece id 0 with the key piece.
inline std::vector<SlidingCell> LayoutOf(const std::vector<std::string>& rows) {
  const i16 columns = static_cast<i16>(rows[0].size());
  std::vector<SlidingCell> cells(rows.size() * rows[0].size());
  for (SlidingCell& c : cells) c = {0, 0, -1, 0, 0, 0};
  for (i16 y = 0; y < static_cast<i16>(rows.size()); ++y)
    for (i16 x = 0; x < columns; ++x) {
      SlidingCell& c = cells[x + y * columns];
      switch (rows[y][x]) {
        case '*': c.m_Flags = eSlidingGoalCell; break;
        case 'K': c = {x, y, 0, kWide, 0, eSlidingKeyPiece}; break;
        case 'k': c = {static_cast<i16>(x - 1), y, 1, kWide, 0, eSlidingKeyPiece}; break;
        case 'V': c = {x, y, 2, kTall, 2, 0}; break;
        case 'v': c = {x, static_cast<i16>(y - 1), 3, kTall, 2, 0}; break;
        case 'S': c = {x, y, 4, kSingle, 3, 0}; break;
        default: break;
      }
    }
  return cells;
}

inline SlidingParams TestParams() {
  SlidingParams p;
  p.m_AtlasColumns = 4;
  p.m_AtlasRows = 2;
  p.m_FrameMask.assign(8, 1);
  p.m_Shapes = {{{{0, 0}}, eSlidingMovesAcross | eSlidingMovesDown},
                {{{0, 0}, {1, 0}}, eSlidingMovesAcross},
                {{{0, 0}, {0, 1}}, eSlidingMovesDown}};
  p.m_BoardColumns = 4;
  p.m_BoardRows = 4;
  // The key piece must reach the two goal cells of row 1; the tall piece
  // is in its way and can only go down once the single cell moves aside.
  p.m_StartLayout = LayoutOf({"..V.", "Kkv*", "....", "..S."});
  for (u32 i : {6u, 7u}) p.m_StartLayout[i].m_Flags |= eSlidingGoalCell;
  p.m_ExitDirection = eExitDown;
  p.m_SolveLayout = LayoutOf({"....", ".Kk*", "....", "..S."});
  for (u32 i : {6u, 7u}) p.m_SolveLayout[i].m_Flags |= eSlidingGoalCell;
  p.m_SolveExitDirection = eExitRight;
  p.m_MoveSound = 7;
  p.m_WinSound = 8;
  p.m_HintReward = 3;
  return p;
}

}  // namespace sliding_test
