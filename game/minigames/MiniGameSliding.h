// CMiniGameSliding: the SLIDING level (kind 0x4004). It reads the SLIDING
// part of the level file, plays the current param's layouts on a
// CSlidingBoard and lets the key pieces leave once the goal cells are
// covered; help pages 31 to 35.
#pragma once

#include "game/minigames/MiniGameLevel.h"
#include "game/minigames/SlidingBoard.h"
#include "game/minigames/SlidingParams.h"

class CMiniGameSliding : public CMiniGameLevel {
 public:
  CMiniGameSliding(SharedInfos* shared, u16 index, CElementHost* host);

  u32 GetTutorialIndex() override { return 6; }
  i32 FirstHelpPage() override { return 31; }
  i32 LastHelpPage() override { return 35; }
  bool IsHelpPageSkipped(i32 page) override { return page == 32; }  // the stars page
  bool IsPannable() override { return true; }
  void Render() override;
  void RenderPreview() override;

  HelpPage DescribeHelpPage(i32 page) override;
  CMiniGameModel& Model() override { return m_Board; }
  const CSlidingBoard& Board() const { return m_Board; }
  const SlidingLevelPart& Part() const { return m_Part; }

 protected:
  Result ReadPart(CDataStream* stream) override;
  Result StartBoard() override;
  void BoardSize(u32* columns, u32* rows) const override;
  u32 BoardItem() const override { return m_Part.m_BoardItem; }
  void StepBoardCompletion(f32 factor, bool flowRan) override {
    if (!flowRan) m_Board.StepExit(factor);
  }
  Result ClickBoard(u32 button, f32 x, f32 y) override;
  Result PressBoard(f32 x, f32 y) override { return m_Board.PointerDown(x, y); }
  Result MoveBoard(f32 x, f32 y) override { return m_Board.PointerMove(x, y); }
  Result ReleaseBoard() override { return m_Board.PointerUp(); }
  Result SaveBoard(CByteWriter* out) const override { return m_Board.SaveState(out); }
  Result LoadBoard(CDataStream* stream) override { return m_Board.LoadState(stream); }
  void ParamSounds(std::vector<u16>* sounds) const override;
  Result BuildBoard() override;

 private:
  CSlidingBoard m_Board;
  SlidingLevelPart m_Part;
};
