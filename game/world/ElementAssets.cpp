#include "game/world/ElementAssets.h"

#include "engine/3d/Object.h"
#include "engine/core/Format.h"
#include "engine/core/SharedInfos.h"
#include "game/world/GameData.h"

Result FormatElementFile(const SharedInfos* shared, const char16_t* word, u32 index, const char16_t* suffix,
                         char16_t* out) {
  const GameData* data = shared ? shared->m_pGameData : nullptr;
  return Format(out, kMaxPath, u"%s_%s_%u%s", data ? data->m_DataPrefix : u"", word, index, suffix) ? eOK
                                                                                                       : eFailed;
}

// A mesh that is not in the archive stores "Missing file: %s" as a missing
// picture of it does, so the start-up's error box names it.
Result CSingleMeshElement::LoadAssets() {
  SharedInfos* s = m_pSharedInfos;
  char16_t name[kMaxPath];
  if (Failed(FormatElementFile(s, m_pFileWord, m_Index, u".obj.3dx", name))) return eFailed;
  if (Failed(LoadObjectFromPacker(m_pVisible, name))) {
    if (!s->pfGetResPacker || Failed(s->pfGetResPacker(name, &s->m_Packer)))
      SetLastErrorF(s, eMissingFile, u"Missing file: %s", name);
    return eFailed;
  }
  return CWorldElement::LoadAssets();
}

Result CSingleMeshElement::UnloadAssets() {
  CWorldElement::UnloadAssets();
  if (m_pVisible) m_pVisible->Release();
  if (m_pCollision) m_pCollision->Release();
  return eOK;
}
