// A MATCH3 board of 10 x 10 cells with hand-made gem layouts for the tests.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/minigames/Match3Board.h"
#include "tests/game/minigames/MiniGameFixture.h"

namespace minigame_test {

// Four kinds match the letters a to d of the layouts. Tests change single fields of the returned
// copy, such as the target score, before they hand it to the board.
inline Match3Params Match3TestParams(u8 columns, u8 rows, u8 options) {
  Match3Params p;
  p.m_AtlasColumns = 4;
  p.m_AtlasRows = 2;
  p.m_BoardColumns = columns;
  p.m_BoardRows = rows;
  p.m_GemKindCount = 4;
  p.m_Options = options;
  // Far longer than the frames a test runs, so the delay does not elapse in the middle of one.
  p.m_HintDelay = 1e9f;
  p.m_PointsPerGem = 10;
  p.m_TargetScore = 1000;
  p.m_ScoreFlightTime = 0.5f;  // 15 ticks
  p.m_ClickSound = 1;
  p.m_WinSound = 2;
  p.m_RemoveSound = 3;
  p.m_HintReward = 2;
  return p;
}

// The board works on solve and skip through the addresses given in Start, so a test can set or
// read a countdown directly in these fields.
struct Match3Fixture : ::testing::Test {
  ScriptedRandom random;
  CMatch3Board board{&random};
  f32 solve = 0, skip = 0;

  void Start(const Match3Params& p) {
    ASSERT_EQ(board.SetParams(p, 1), eOK);
    board.SetCellSize(10, 10);
    board.SetCharges({&solve, &skip, 100, 200});
    board.StartParam();
  }
  // Rows of letters, 'a' = kind 0: every gem present and still, the board idle.
  void Layout(const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x) {
        // Cells are stored row by row and the width comes from the row itself, so each row must be
        // as wide as the board: (2,2) on five columns is index 12.
        Match3Cell& cell = board.m_Cells[x + y * rows[y].size()];
        cell = Match3Cell{};
        cell.m_Kind = static_cast<u16>(rows[y][x] - 'a');
        cell.m_State = eGemPresent;
      }
    board.m_BoardState = eMatch3Idle;
    board.m_Phase = 0;
    board.Events().Clear();
  }
  std::vector<std::string> Kinds() const {
    const u32 columns = board.Grid().m_Columns;
    std::vector<std::string> rows(board.Grid().m_Rows, std::string(columns, '?'));
    for (u32 i = 0; i < board.m_Cells.size(); ++i) rows[i / columns][i % columns] = static_cast<char>('a' + board.m_Cells[i].m_Kind);
    return rows;
  }
  // Frames until the board is idle again; the states it passed through.
  std::vector<i32> SettleStates() {
    std::vector<i32> states{board.m_BoardState};
    // The cap keeps a board that never settles from hanging the test.
    for (int frame = 0; frame < 1000 && board.m_BoardState != eMatch3Idle; ++frame) {
      board.Update(1.0f);
      if (board.m_BoardState != states.back()) states.push_back(board.m_BoardState);
    }
    return states;
  }
  // Aims at the middle of a cell of 10 units: cell (2,3) becomes the point (25,35).
  Result ClickCell(u32 x, u32 y) { return board.Click(kNoGameButton, x * 10 + 5.0f, y * 10 + 5.0f); }
};

}  // namespace minigame_test
