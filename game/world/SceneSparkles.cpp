// The sparkles that point out the scene's searchable objects and its
// ghosts: a pulse on each object that carries one, following the object's
// parallax.
#include <algorithm>

#include "game/interface/Particules.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/HiddenObjectsScene.h"

namespace {

constexpr u32 kSparkleTexture = 2;
constexpr u32 kSparkleQuadBase = 16;
constexpr u32 kSparkleFadeMode = 3;
constexpr f32 kSparklePeriod = 4.0f;  // seconds

}  // namespace

// Gives null without a particle system, without game data or for an index past the items, so the
// callers here store the result unchecked and a null entry simply means no sparkle.
CParticule* CHiddenObjectsScene::AddSparkle(u32 object, u8 effect, bool randomPhase) {
  CParticules* particules = Host().GetParticules();
  GameData* data = Data();
  if (!particules || !data || object >= GetItemCount()) return nullptr;
  const CVector3 at = SparklePoint(m_Items[object]);
  // The effect counts from kSparkleQuadBase: effect 3 is passed on as 19.
  return particules->AddPulseEffect(&at, kSparkleTexture, effect + kSparkleQuadBase, kSparkleFadeMode, kSparklePeriod,
                                    randomPhase, &data->m_matScene);
}

void CHiddenObjectsScene::AttachSparkles() {
  SceneParam* p = CurrentSceneParam();
  if (!p) return;
  // The particles themselves were cleared with the rest before this call.
  std::fill(p->m_Sparkles.begin(), p->m_Sparkles.end(), nullptr);
  // One index runs through the items and all three vectors, so the shortest of the four sets the
  // limit.
  const u32 n = static_cast<u32>(std::min({static_cast<size_t>(GetItemCount()), p->m_Sparkling.size(),
                                           p->m_SparkleRemoved.size(), p->m_Sparkles.size()}));
  const SceneModeBlock* block = ModeBlock(m_Mode);
  // In arrows mode the param's own flag decides. Modes above eModeBonus always allow ghosts; the
  // others need a mode block that makes ghosts clickable.
  const bool ghosts = m_Mode == eModeArrows ? p->m_bGhostsInArrows != 0
                                            : m_Mode > eModeBonus || (block && block->m_bGhostsClickable);
  for (u32 i = 0; i < n; ++i) {
    if (!p->m_Sparkling[i] || p->m_SparkleRemoved[i]) continue;
    const ElementItem& it = m_Items[i];
    const bool ghost = ghosts && it.m_ObjectKind == kObjectKindGhost;
    if (m_Mode == eModeArrows) {
      if (ghost && (it.m_Flags & eItemVisible)) p->m_Sparkles[i] = AddSparkle(i, p->m_GhostSparkle, true);
    } else if (block && it.m_ObjectKind == static_cast<u32>(m_Mode)) {
      // An object whose kind equals the mode number gets the block's effect whatever its
      // visibility flags. This is tested before the ghost case, so such an object never takes the
      // ghost effect here.
      p->m_Sparkles[i] = AddSparkle(i, block->m_SparkleEffect, true);
    } else if (ghost && ((it.m_Flags & eItemVisible) || ((it.m_Flags & eItemFadingIn) && it.m_Alpha < 1.0f))) {
      p->m_Sparkles[i] = AddSparkle(i, p->m_GhostSparkle, true);
    }
  }
}

void CHiddenObjectsScene::MoveSparkles(const CVector2& factors) {
  SceneParam* p = CurrentSceneParam();
  CParticules* particules = Host().GetParticules();
  if (!p || !particules) return;
  const u32 n = static_cast<u32>(std::min(static_cast<size_t>(GetItemCount()), p->m_Sparkles.size()));
  for (u32 i = 0; i < n; ++i) {
    if (!p->m_Sparkles[i]) continue;
    const ElementItem& it = m_Items[i];
    CVector3 at = SparklePoint(it);
    // The offset is added to a point computed anew on each call, so calls don't accumulate. With a
    // factor of 0.5 and a parallax offset of 20, x lies 10 beyond the sparkle point.
    at.x += factors.x * it.m_ParallaxOffset[0];
    at.y += factors.y * it.m_ParallaxOffset[1];
    particules->MoveParticule(p->m_Sparkles[i], &at);
  }
}
