/*
 * Connects the level framework to a sliding board. The level part is read and kept here, and
 * starting the board gives it the current param before the play state is reset. Clicks and pointer
 * moves are passed to the board, which holds the state of play.
 */
#include "game/minigames/MiniGameSliding.h"

#include "engine/core/Allocate.h"
#include "game/world/LevelTypes.h"

CMiniGameSliding::CMiniGameSliding(SharedInfos* shared, u16 index, CElementHost* host)
    : CMiniGameLevel(shared, index, host, eLevelSliding), m_Board(&m_Random) {}

Result CMiniGameSliding::ReadPart(CDataStream* stream) {
  SlidingLevelPart part;
  // Read into a local, so a failed read leaves the previous part in place.
  if (Failed(ReadSlidingPart(stream, m_ParamCount, &part))) return eFailed;
  m_Part = std::move(part);
  return eOK;
}

Result CMiniGameSliding::StartBoard() {
  if (m_CurrentParam >= m_Part.m_Params.size()) return eFailed;
  if (Failed(m_Board.SetParams(m_Part.m_Params[m_CurrentParam], m_ParamCount))) return eFailed;
  m_Board.StartParam();
  return eOK;
}

void CMiniGameSliding::BoardSize(u32* columns, u32* rows) const {
  // An index past the params gives a board of 0 by 0 instead of reading outside the list.
  const bool has = m_CurrentParam < m_Part.m_Params.size();
  *columns = has ? m_Part.m_Params[m_CurrentParam].m_BoardColumns : 0;
  *rows = has ? m_Part.m_Params[m_CurrentParam].m_BoardRows : 0;
}

// Only the button matters here; the pieces follow the pointer through PressBoard, MoveBoard and
// ReleaseBoard.
Result CMiniGameSliding::ClickBoard(u32 button, f32, f32) { return m_Board.Click(button); }

void CMiniGameSliding::ParamSounds(std::vector<u16>* sounds) const {
  for (const SlidingParams& p : m_Part.m_Params) {
    if (Failed(VectorAppend(*sounds, p.m_MoveSound)) || Failed(VectorAppend(*sounds, p.m_WinSound))) return;
  }
}
