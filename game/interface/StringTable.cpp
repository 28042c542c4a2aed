#include "game/interface/StringTable.h"

Result CStringTable::Load(CDataStream* stream) {
  Free();
  if (!stream) return eFailed;
  return ReadRawTextTable(stream, &m_Table);
}

void CStringTable::Free() { m_Table = RawTextTable{}; }

// Every offset was checked against the text when the table was read.
const char16_t* CStringTable::Get(u32 i) {
  if (i >= m_Table.m_EntryCount || !m_Table.m_pText) return u"";
  return m_Table.m_pText.get() + m_Table.m_pOffsets[i];
}
