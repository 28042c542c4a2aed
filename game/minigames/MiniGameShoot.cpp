/*
 * Connects the level framework to a shooting gallery that holds the play state. The level part is
 * read first, because loading the assets walks its targets to measure each one's mesh item;
 * starting the board then hands the gallery the current param, the grid and the scene translation.
 * After that, steps and clicks are passed on, and the gallery calls back here to ask whether a
 * mesh item is really under the point.
 */
#include "game/minigames/MiniGameShoot.h"

#include <algorithm>

#include "engine/3d/ElementHost.h"
#include "engine/3d/Object.h"
#include "engine/core/Allocate.h"
#include "game/world/GameHost.h"
#include "game/world/LevelTypes.h"

CMiniGameShoot::CMiniGameShoot(SharedInfos* shared, u16 index, CElementHost* host)
    : CMiniGameLevel(shared, index, host, eLevelShoot), m_Gallery(&m_Random) {}

void CMiniGameShoot::SetHitFinder(HitFinder finder, void* context) {
  m_pFindHit = finder;
  m_pHitContext = context;
}

Result CMiniGameShoot::ReadPart(CDataStream* stream) {
  ShootLevelPart part;
  // SetTargets comes last and the part is read into a local, so a failure on either side leaves
  // m_Part as it was.
  if (Failed(ReadShootPart(stream, m_ParamCount, &part)) || Failed(m_Gallery.SetTargets(part.m_Targets, part.m_Centres)))
    return eFailed;
  m_Part = std::move(part);
  return eOK;
}

Result CMiniGameShoot::LoadAssets() {
  if (Failed(CMiniGameLevel::LoadAssets())) return eFailed;
  // Each target's item gives its centre and the radius of a click on it.
  for (u32 t = 0; t < m_Part.m_Targets.size(); ++t) {
    const u32 item = m_Part.m_Targets[t].m_Item;
    CVector3 min{}, max{};
    // A target whose item the mesh doesn't have fails the whole load, as does a missing mesh.
    if (!m_pVisible || item >= m_pVisible->GetSubsetCount() ||
        Failed(m_pVisible->GetSubsetBoundingBox(item, &min, &max, 0))) {
      return eFailed;
    }
    const ShootPoint centre = {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
    // The radius is half the longer side of the box on screen: 80 by 60 gives 40. Until this runs
    // the radius is 0 and no click can hit the target.
    m_Gallery.SetTargetShape(t, centre, std::max(max.x - min.x, max.y - min.y) / 2);
  }
  return eOK;
}

Result CMiniGameShoot::StartBoard() {
  if (m_CurrentParam >= m_Part.m_Params.size()) return eFailed;
  // Must precede BuildGridPoints, which writes into the points that SetParams allocates and reads
  // the param's columns and rows.
  if (Failed(m_Gallery.SetParams(m_Part.m_Params[m_CurrentParam], m_ParamCount))) return eFailed;
  f32 width = 1024, height = 768;
  const CMatrix* scene = nullptr;
  if (m_pHost) {
    m_pHost->GetReferenceSize(&width, &height);
    scene = m_pHost->GetSceneMatrix();
  }
  CGameHost& host = Host();
  const f32 zoom = host.GetFillZoom();
  m_Gallery.BuildGridPoints(width, height, zoom, zoom, host.GetMenubarWidth());
  if (scene) m_Gallery.SetSceneTranslation(scene->m[12], scene->m[13]);
  m_Gallery.StartParam();
  return eOK;
}

i32 CMiniGameShoot::LastHelpPage() {
  // The closing page comes after the described kinds: with two of them, pages 30 and 31 show kinds
  // and 32 closes.
  i32 last = 30;
  if (m_CurrentParam < m_Part.m_Params.size()) {
    for (const ShootKind& k : m_Part.m_Params[m_CurrentParam].m_Kinds)
      if (k.m_HelpText.m_Id != -1) ++last;
  }
  return last;
}

bool CMiniGameShoot::IsItemHit(u32 item, f32 x, f32 y) {
  if (m_pFindHit) return m_pFindHit(m_pHitContext, item, x, y);
  return Succeeded(HitTestObject(item, x, y, nullptr, nullptr));
}

void CMiniGameShoot::FollowSceneTranslation() {
  const CMatrix* scene = m_pHost ? m_pHost->GetSceneMatrix() : nullptr;
  if (scene) m_Gallery.SetSceneTranslation(scene->m[12], scene->m[13]);
}

void CMiniGameShoot::StepBoardCompletion(f32 factor, bool) {
  // Done before the step, since value items created in it take their start position from the
  // translation.
  FollowSceneTranslation();
  m_Gallery.Step(factor);
}

Result CMiniGameShoot::ClickBoard(u32 button, f32 x, f32 y) {
  // The targets are hit in screen units: the gallery has no board origin.
  return m_Gallery.Click(button, x + m_Placement.m_Left, y + m_Placement.m_Top, this);
}

void CMiniGameShoot::ParamSounds(std::vector<u16>* sounds) const {
  for (const ShootParams& p : m_Part.m_Params) {
    // A failed append ends the collection; the sounds gathered so far stay in the list.
    for (const ShootKind& k : p.m_Kinds)
      if (Failed(VectorAppend(*sounds, k.m_HitSound))) return;
    for (u16 s : {p.m_ClickSound, p.m_MissSound, p.m_WinSound})
      if (Failed(VectorAppend(*sounds, s))) return;
  }
}
