/*
 * Loads the quad, picture and sizes that the scenes' stars share, and plays their sound. Load
 * derives both sizes from one width parameter before building the mesh from them, while ReadRaw
 * supplies the sound number that PlaySound checks on each call.
 */
#include "game/interface/Stars.h"

#include <numbers>

#include "engine/3d/AutoLoad.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiMeshB.h"
#include "game/interface/UiServices.h"
#include "game/interface/UiStreamB.h"

namespace {

constexpr u32 kStarCreation = 0x28010, kStarRender = 0x20C29;
// The star is the lower-left quarter of its picture.
constexpr QuadUV kStarUV = {{{0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 1.0f}, {0.5f, 1.0f}}};

}  // namespace

CStars::CStars(SharedInfos* shared) : CComponentBase(shared) {}

Result CStars::ReadRaw(CDataStream* stream) { return ReadRawI32(stream, &m_SoundIndex) ? eOK : eFailed; }

Result CStars::Load() {
  Unload();  // a second load replaces what the first made
  SharedInfos* s = m_pSharedInfos;
  const f32 width = ExternalParamOf(s).ReadFloat(u"HINT", u"STARS_WIDTH", 32.0f);
  m_HalfWidth = width / 2;
  // The distance from the quad's centre to a corner, so the circle encloses the whole square: the
  // default width of 32 gives a half width of 16 and a radius of about 22.6.
  m_Radius = m_HalfWidth * std::numbers::sqrt2_v<f32>;
  m_pMesh = CreateQuadMesh(s, kStarCreation, kStarRender, -m_HalfWidth, -m_HalfWidth, m_HalfWidth, m_HalfWidth,
                           0xFFFFFFFFu, kStarUV);
  if (!m_pMesh) return eFailed;
  const CParam& main = MainParamOf(s);
  return Failed(AutoLoad3DObjectTextureFromParam(eResPacker, m_pMesh, 1, 82, 0, u"STARS", u"STARS_TEXTURE_FILE_NAME",
                                                 u"stars.png", &main, s))
             ? eFailed
             : eOK;
}

Result CStars::Unload() {
  ReleaseUiMesh(m_pSharedInfos, m_pMesh);
  return eOK;
}

void CStars::PlaySound() {
  const CWorldModules* modules = m_pSharedInfos->m_pWorld;
  // Only the low 16 bits are compared, so both -1 and 0xFFFF stay silent.
  if (modules && modules->m_pAudioEngine && (m_SoundIndex & 0xFFFF) != 0xFFFF)
    ServicePlaySound(m_pSharedInfos, m_SoundIndex);
}
