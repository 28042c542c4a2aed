// CMiniGameMatch3: the MATCH3 level (kind 0x4005). It reads the MATCH3
// part of the level file and plays the current param on a CMatch3Board:
// swaps and line shifts, runs, cascades and the floating score items;
// help pages 38 to 46.
#pragma once

#include "game/minigames/Match3Board.h"
#include "game/minigames/Match3Params.h"
#include "game/minigames/MiniGameLevel.h"

class CMiniGameMatch3 : public CMiniGameLevel {
 public:
  CMiniGameMatch3(SharedInfos* shared, u16 index, CElementHost* host);

  u32 GetTutorialIndex() override { return 7; }
  i32 FirstHelpPage() override { return 38; }
  i32 LastHelpPage() override { return 46; }
  bool IsHelpPageSkipped(i32 page) override;
  bool IsPannable() override;
  void Render() override;
  void RenderPreview() override;

  HelpPage DescribeHelpPage(i32 page) override;
  // Model and Board return the same object: one as the shared model of buttons, countdowns and
  // completion, the other with its match-three type.
  CMiniGameModel& Model() override { return m_Board; }
  CMatch3Board& Board() { return m_Board; }
  const Match3LevelPart& Part() const { return m_Part; }

 protected:
  Result ReadPart(CDataStream* stream) override;
  Result StartBoard() override;
  void BoardSize(u32* columns, u32* rows) const override;
  u32 BoardItem() const override { return m_Part.m_BoardItem; }
  void StepBoard(f32 factor) override { m_Board.Update(factor); }
  // Moves the floating score items alone and ignores the second argument; the board's Update is
  // not called from here.
  void StepBoardCompletion(f32 factor, bool) override { m_Board.StepScoreItems(factor); }
  // The pointer calls pass x and y on unchanged, so they must already be in board units.
  Result ClickBoard(u32 button, f32 x, f32 y) override { return m_Board.Click(button, x, y); }
  Result PressBoard(f32 x, f32 y) override { return m_Board.PointerDown(x, y); }
  Result MoveBoard(f32 x, f32 y) override { return m_Board.PointerMove(x, y); }
  Result ReleaseBoard() override { return m_Board.PointerUp(); }
  Result SaveBoard(CByteWriter* out) const override { return m_Board.SaveState(out); }
  Result LoadBoard(CDataStream* stream) override { return m_Board.LoadState(stream); }
  void ParamSounds(std::vector<u16>* sounds) const override;
  Result BuildBoard() override;

 private:
  void DrawGem(u32 cell, f32 dx, f32 dy, f32 scale);
  void DrawLineGem(u32 cell, f32 dx, f32 dy);
  void RenderMoving();

  // The constructor gives it the address of m_Random from the base class, which is built before
  // this member and destroyed after it, so the pointer outlasts the board.
  CMatch3Board m_Board;
  // Replaced whole by a successful ReadPart and indexed by m_CurrentParam; while it has no params,
  // StartBoard fails.
  Match3LevelPart m_Part;
};
