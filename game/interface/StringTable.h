// CStringTable: the texts of the more-games and more-bonus pages, one
// strings file in the layout of every ".ucs2.raw" text table, read whole
// and fetched by index. The page that reads it owns it; its description
// popup fetches texts from it again after a language change.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"
#include "engine/services/RawTextFile.h"
#include "game/interface/PopupText.h"

class CDataStream;

class CStringTable : public CObjectBase, public CPopupTextSource {
 public:
  explicit CStringTable(SharedInfos* shared) : m_pSharedInfos(shared) {}
  ~CStringTable() override = default;

  // The table from the stream; a malformed table leaves it empty (eFailed).
  virtual Result Load(CDataStream* stream);
  virtual void Free();
  // The text at offset i; an empty text when i is not below the count.
  const char16_t* Get(u32 i) override;

  u32 GetCount() const { return m_Table.m_EntryCount; }

 private:
  SharedInfos* m_pSharedInfos;
  RawTextTable m_Table;  // text and offsets, owned
};
