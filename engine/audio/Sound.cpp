/*
 * Owns the sound's name: each store frees the old copy before duplicating the new.
 */
#include "engine/audio/Sound.h"

#include "engine/core/StoredName.h"

CSound::~CSound() { delete[] m_pName; }

Result CSound::Release() {
  StoreName(nullptr);
  return eOK;
}

void CSound::StoreName(const char16_t* name) {
  delete[] m_pName;
  m_pName = DuplicateWide(name);
}
