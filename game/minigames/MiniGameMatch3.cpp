/*
 * Joins the shared level flow to the match-three board. ReadPart keeps the parsed level part, and
 * StartBoard hands the record of the current param to the board and starts it, so it fails until a
 * part with params has been read.
 */
#include "game/minigames/MiniGameMatch3.h"

#include "engine/core/Allocate.h"
#include "game/world/LevelTypes.h"

CMiniGameMatch3::CMiniGameMatch3(SharedInfos* shared, u16 index, CElementHost* host)
    : CMiniGameLevel(shared, index, host, eLevelMatch3), m_Board(&m_Random) {}

Result CMiniGameMatch3::ReadPart(CDataStream* stream) {
  Match3LevelPart part;
  // Parsing goes into a local, so a failed read leaves the part already held as it was.
  if (Failed(ReadMatch3Part(stream, m_ParamCount, &part))) return eFailed;
  m_Part = std::move(part);
  return eOK;
}

Result CMiniGameMatch3::StartBoard() {
  if (m_CurrentParam >= m_Part.m_Params.size()) return eFailed;
  if (Failed(m_Board.SetParams(m_Part.m_Params[m_CurrentParam], m_ParamCount))) return eFailed;
  m_Board.StartParam();
  return eOK;
}

void CMiniGameMatch3::BoardSize(u32* columns, u32* rows) const {
  // A param index past the end gives a 0 x 0 board instead of reading outside the list.
  const bool has = m_CurrentParam < m_Part.m_Params.size();
  *columns = has ? m_Part.m_Params[m_CurrentParam].m_BoardColumns : 0;
  *rows = has ? m_Part.m_Params[m_CurrentParam].m_BoardRows : 0;
}

void CMiniGameMatch3::ParamSounds(std::vector<u16>* sounds) const {
  for (const Match3Params& p : m_Part.m_Params) {
    for (u16 s : {p.m_ClickSound, p.m_WinSound, p.m_RemoveSound})
      if (Failed(VectorAppend(*sounds, s))) return;
  }
}
