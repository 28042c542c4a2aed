/*
 * Loads a mesh from the resource packer and switches its textures to language-specific ones where
 * the packer has them. The model is read into a temporary object, its texture names are rewritten
 * there, and the mesh is then built from it. Lookups share m_Packer and m_NameBuffer in
 * SharedInfos, so each new one may replace what the last one left.
 */
#include "engine/3d/WorldElement.h"

#include "engine/3d/ElementHost.h"
#include "engine/3d/Object.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/core/Format.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"

CWorldElement::CWorldElement(SharedInfos* shared, u16 index, CElementHost* host)
    : m_pSharedInfos(shared), m_pHost(host), m_Index(index) {}

Result CWorldElement::LoadAssets() {
  m_bLoaded = 1;
  return eOK;
}

Result CWorldElement::UnloadAssets() {
  m_bLoaded = 0;
  return eOK;
}

Result CWorldElement::LoadObjectFromPacker(C3DObject* mesh, const char16_t* name) {
  SharedInfos* s = m_pSharedInfos;
  if (!mesh || !name || !s->pfGetResPacker) return eFailed;
  C3DObjectRaw raw(s);
  Result r = eFailed;
  // The model must be read before its names are localised, because those lookups reuse
  // s->m_Packer.
  if (!Failed(s->pfGetResPacker(name, &s->m_Packer)) && !Failed(raw.LoadFromPacker(&s->m_Packer))) {
    if (mesh->GetRenderFlags() & eRenderTexture0) LocaliseTextureNames(&raw);
    r = Failed(mesh->LoadFromRaw(&raw, nullptr, s->pfGetResPacker, nullptr)) ? eFailed : eOK;
  }
  raw.Release();
  return r;
}

void CWorldElement::LocaliseTextureNames(C3DObjectRaw* model) {
  SharedInfos* s = m_pSharedInfos;
  if (!model || !model->GetModel() || !m_pHost || !s->pfGetResPacker) return;
  Model3dx& m = *model->GetModel();
  // Remembers the last name tried, found or not, so neighbouring slots with equal names cost one
  // lookup; the order A, A, B, A costs three.
  char16_t lastTried[kMaxPath] = {};
  bool lastFound = false;
  for (RawName& slot : m.m_TextureNames) {
    if (slot[0] == 0) continue;
    char16_t name[kRawNameSize];
    WStrCopyFromBytes(name, kRawNameSize, slot.data());
    if (Failed(MakeLocalisedFileName(name, m_pHost->GetLanguageCode(), s->m_NameBuffer,
                                     kMaxPath))) {
      continue;
    }
    if (WStrCmp(s->m_NameBuffer, lastTried) != 0) {
      WStrCopy(lastTried, s->m_NameBuffer);
      lastFound = !Failed(s->pfGetResPacker(lastTried, &s->m_Packer));
    }
    if (!lastFound) continue;
    const size_t n = WStrLen(lastTried);
    // The longer name must fit the slot with its terminator; if not, the original name stays.
    if (n >= kRawNameSize) continue;
    // Running to k <= n copies the terminator too, and each character keeps only its low byte.
    for (size_t k = 0; k <= n; ++k) slot[k] = static_cast<char>(lastTried[k] & 0xFF);
  }
}

// Puts the language code before the last extension: "wall.tga" with "fr" gives "wall.fr.tga". A
// name without a dot fails, as does an extension of 32 or more characters counting its dot.
Result MakeLocalisedFileName(const char16_t* name, const char16_t* languageCode, char16_t* out,
                             size_t capacity) {
  if (!name || !languageCode || !out || capacity == 0) return eFailed;
  const char16_t* dot = WStrRChr(name, u'.');
  if (!dot || WStrLen(dot) >= 32) return eFailed;
  char16_t stem[kMaxPath];
  const size_t stemLength = static_cast<size_t>(dot - name);
  if (stemLength >= kMaxPath) return eFailed;
  for (size_t i = 0; i < stemLength; ++i) stem[i] = name[i];
  stem[stemLength] = 0;
  return Format(out, capacity, u"%s.%s%s", stem, languageCode, dot) ? eOK : eFailed;
}
