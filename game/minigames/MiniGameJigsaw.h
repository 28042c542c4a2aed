// CMiniGameJigsaw: the JIGSAW level (kind 0x4002). It reads the JIGSAW
// part of the level file and plays the current param on a CJigsawBoard:
// slides into the hole, line shifts, swaps, turns and flips of a shuffled
// picture; help pages 14 to 23.
#pragma once

#include "game/minigames/JigsawBoard.h"
#include "game/minigames/JigsawParams.h"
#include "game/minigames/MiniGameLevel.h"

class CMiniGameJigsaw : public CMiniGameLevel {
 public:
  CMiniGameJigsaw(SharedInfos* shared, u16 index, CElementHost* host);

  u32 GetTutorialIndex() override { return 4; }
  i32 FirstHelpPage() override { return 14; }
  i32 LastHelpPage() override { return 23; }
  bool IsHelpPageSkipped(i32 page) override;
  bool IsPannable() override;
  void Render() override;
  void RenderPreview() override;

  HelpPage DescribeHelpPage(i32 page) override;
  CMiniGameModel& Model() override { return m_Board; }
  CJigsawBoard& Board() { return m_Board; }
  const JigsawLevelPart& Part() const { return m_Part; }

 protected:
  Result ReadPart(CDataStream* stream) override;
  Result StartBoard() override;
  void BoardSize(u32* columns, u32* rows) const override;
  u32 BoardItem() const override { return m_Part.m_BoardItem; }
  void StepBoard(f32 factor) override { m_Board.Update(factor); }
  Result ClickBoard(u32 button, f32 x, f32 y) override { return m_Board.Click(button, x, y); }
  Result PressBoard(f32 x, f32 y) override { return m_Board.PointerDown(x, y); }
  Result MoveBoard(f32 x, f32 y) override { return m_Board.PointerMove(x, y); }
  Result ReleaseBoard() override { return m_Board.PointerUp(); }
  Result SaveBoard(CByteWriter* out) const override { return m_Board.SaveState(out); }
  Result LoadBoard(CDataStream* stream) override { return m_Board.LoadState(stream); }
  void ParamSounds(std::vector<u16>* sounds) const override;
  Result BuildBoard() override;

 private:
  void DrawCell(u32 i, f32 x, f32 y, f32 extraTurn);
  void RenderAnimated();

  CJigsawBoard m_Board;
  JigsawLevelPart m_Part;
};
