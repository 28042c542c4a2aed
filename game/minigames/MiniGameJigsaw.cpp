/*
 * Connects the jigsaw board to the level protocol by feeding it the current param, and answers
 * with that param's size and sounds.
 */
#include "game/minigames/MiniGameJigsaw.h"

#include "engine/core/Allocate.h"
#include "game/world/LevelTypes.h"

// The base class is constructed first, so m_Random exists when the board receives its address.
CMiniGameJigsaw::CMiniGameJigsaw(SharedInfos* shared, u16 index, CElementHost* host)
    : CMiniGameLevel(shared, index, host, eLevelJigsaw), m_Board(&m_Random) {}

Result CMiniGameJigsaw::ReadPart(CDataStream* stream) {
  JigsawLevelPart part;
  // Reading into a local keeps the old m_Part whole when the part is refused.
  if (Failed(ReadJigsawPart(stream, m_ParamCount, &part))) return eFailed;
  m_Part = std::move(part);
  return eOK;
}

Result CMiniGameJigsaw::StartBoard() {
  if (m_CurrentParam >= m_Part.m_Params.size()) return eFailed;
  if (Failed(m_Board.SetParams(m_Part.m_Params[m_CurrentParam], m_ParamCount))) return eFailed;
  return m_Board.StartParam();
}

// An index past the params gives 0 x 0, which PrepareBoard takes as no grid to place.
void CMiniGameJigsaw::BoardSize(u32* columns, u32* rows) const {
  const bool has = m_CurrentParam < m_Part.m_Params.size();
  *columns = has ? m_Part.m_Params[m_CurrentParam].m_BoardColumns : 0;
  *rows = has ? m_Part.m_Params[m_CurrentParam].m_BoardRows : 0;
}

void CMiniGameJigsaw::ParamSounds(std::vector<u16>* sounds) const {
  for (const JigsawParams& p : m_Part.m_Params) {
    if (Failed(VectorAppend(*sounds, p.m_MoveSound)) || Failed(VectorAppend(*sounds, p.m_WinSound))) return;
  }
}
