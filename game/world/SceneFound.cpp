// A found object: its sound, its fade, the toolbar and the tooltips, the
// burst or flying star, its aliases, its reveals and its sparkle; and the
// reveals undone when a restore brings objects back.
#include <algorithm>
#include <cstring>

#include "engine/3d/Object.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Particules.h"
#include "game/interface/Toolbar.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/TooltipBase.h"

namespace {

constexpr u32 kNoUnused = 0xFFFFFFFFu;  // the effects' unused argument

// The flag alone is not enough: an item flagged as fading in at alpha 1.0 has arrived and does not
// count.
bool IsFading(const ElementItem& it) {
  return ((it.m_Flags & eItemFadingIn) && it.m_Alpha < 1.0f) || ((it.m_Flags & eItemFadingOut) && it.m_Alpha > 0.0f);
}

}  // namespace

// Takes null, since the reveal lists pass on whatever GetItem returns for their indexes.
void CHiddenObjectsScene::StartFade(ElementItem* it) {
  if (it) StartVisibilityFade(it);
}

// The point is in scene space, before m_matScene, so callers pass that matrix along with it. A
// centre x of 100 with parallax 0.5 and offset 20 gives 110.
CVector3 CHiddenObjectsScene::ParallaxCentre(const ElementItem& it) const {
  const GameData* data = Data();
  const f32 px = data ? data->m_Parallax.x : 0.0f, py = data ? data->m_Parallax.y : 0.0f;
  return {it.m_Centre[0] + px * it.m_ParallaxOffset[0], it.m_Centre[1] + py * it.m_ParallaxOffset[1], it.m_Centre[2]};
}

CVector3 CHiddenObjectsScene::SparklePoint(const ElementItem& it) {
  CVector3 p;
  // The class words hold the bits of floats; a plain conversion would turn those bits into a large
  // integer value instead.
  std::memcpy(&p.x, &it.m_ClassWords[0], 4);
  std::memcpy(&p.y, &it.m_ClassWords[1], 4);
  std::memcpy(&p.z, &it.m_ClassWords[2], 4);
  return p;
}

f32 CHiddenObjectsScene::ClassWordFloat(const ElementItem& it, u32 word) {
  f32 f = 0.0f;
  // Words past the fourth read as 0.
  if (word < 4) std::memcpy(&f, &it.m_ClassWords[word], 4);
  return f;
}

// The found object's flying star to the tooltip item that took it.
void CHiddenObjectsScene::LaunchToTooltip(const ElementItem& found, u32 source, CTooltipBase* tooltip, u32 item,
                                          u32 effect) {
  CParticules* particles = Host().GetParticules();
  const ElementItem* from = GetItem(source);
  const ElementItem* target = tooltip->GetItem(item);
  GameData* data = Data();
  if (!particles || !from || !target || !data) return;
  CVector3 start;
  const CVector3 centre = {from->m_Centre[0], from->m_Centre[1], from->m_Centre[2]};
  // The star starts from the source object's centre, put through the scene matrix here because
  // LaunchStar gets no matrix, and then shifted by the parallax of the found object.
  m_pSharedInfos->m_pMath->Vec3TransformCoord(&start, &centre, &data->m_matScene);
  start.x += data->m_Parallax.x * found.m_ParallaxOffset[0];
  start.y += data->m_Parallax.y * found.m_ParallaxOffset[1];
  const f32 vw = m_pSharedInfos->m_VirtualWidth, vh = m_pSharedInfos->m_VirtualHeight;
  const f32 rw = data->m_ReferenceSize[0], rh = data->m_ReferenceSize[1];
  // The larger ratio wins: a 1920 by 1080 view over a 1024 by 768 reference gives 1.875 and about
  // 1.41, so s is 1.875.
  const f32 s = std::max(rw > 0 ? vw / rw : 1.0f, rh > 0 ? vh / rh : 1.0f);
  const f32 menubar = Host().GetMenubarWidth();
  // Dividing the menubar by s keeps its width unscaled in the result: with s = 1.5, menubar 100,
  // slide 40 and centre 60, x is 100 + 150 = 250.
  const CVector3 end = {s * (menubar / s + tooltip->GetSlideDistance() + target->m_Centre[0]), s * target->m_Centre[1],
                        s * target->m_Centre[2]};
  particles->LaunchStar(&start, &end, 1, effect + 4, 2, 1.0f, kNoUnused, nullptr);
}

// Handles one find and then its aliases, by calling itself with asAlias set. An alias makes no
// sound and its own aliases are not followed, so two objects that name each other still end.
// Reveals and the sparkle are handled for aliases too.
void CHiddenObjectsScene::OnObjectFound(u32 object, u8 asAlias, u16 source) {
  m_pOpenZone = nullptr;
  m_CarriedObject = -1;
  SceneParam* p = CurrentSceneParam();
  ElementItem* it = GetItem(object);
  if (!p || !it) return;
  CGameHost& host = Host();
  CParticules* particles = host.GetParticules();
  GameData* data = Data();
  auto play = [&](u16 sound) {
    if (!asAlias && sound != kNoSceneSound && host.HasAudio()) host.PlaySound(sound);
  };
  const bool noBurst = object < p->m_NoBurst.size() && p->m_NoBurst[object];
  const u32 kind = it->m_ObjectKind;
  if (kind == kObjectKindGhost) {
    play(p->m_GhostSound);
    StartFade(it);
    it->m_Flags |= eItemPending;
    if (!noBurst && particles && data) {
      const CVector3 at = ParallaxCentre(*it);
      particles->ExplodeUp(&at, 1, p->m_GhostBurst + 4u, 3, 1.0f, kNoUnused, &data->m_matScene);
    }
  } else {
    if (kind < kSceneSearchModes) play(p->m_FoundSounds[kind]);
    CTooltipBase* tooltip = nullptr;
    i32 tooltipItem = -1;
    if (it->m_Flags & eItemClickable) {
      // Read before StartFade, which may change the flag; StepCompletion brings the object back to
      // this state before its follow-up runs.
      m_bFollowUpVisible = (it->m_Flags & eItemVisible) ? 1 : 0;
      StartFade(it);
      it->m_Flags |= eItemPending;
      // A clickable object is not taken off the toolbar here; it is left to StepCompletion.
      m_FollowUpObject = static_cast<i32>(object);
    } else {
      StartFade(it);
      it->m_Flags |= eItemPending;
      if (kind == eModeCollection) {
        // Every tooltip is told of the find, even after one has taken it; the last unlocked one
        // that returns an item receives the star.
        for (u32 t = 0; t < host.GetTooltipCount(); ++t) {
          const i32 item = host.NotifyTooltip(t, m_Index, object, true);
          CClickableElement* e = host.GetTooltip(t);
          if (item == -1 || !e || (e->GetKind() & ~0xFu) != kTooltipKindBase) continue;
          auto* base = static_cast<CTooltipBase*>(e);
          if (base->IsLocked()) continue;
          tooltip = base;
          tooltipItem = item;
        }
      }
      const bool unlisted = object < p->m_Aliases.size() && p->m_Aliases[object].m_bUnlisted;
      CToolbar* toolbar = host.GetToolbar();
      // RemoveItem stands before the kind test so that the item leaves the list whatever its kind;
      // its result decides whether the list's completion sound plays.
      if (!unlisted && toolbar &&
          toolbar->RemoveItem(it->m_ObjectId, m_Index, static_cast<u16>(object), !IsToolbarHidden()) &&
          kind < kSceneSearchModes) {
        play(p->m_ListCompleteSounds[kind]);
      }
    }
    if (kind < kSceneSearchModes && !noBurst) {
      const u32 effect = (it->m_Flags & eItemClickable) ? p->m_FollowUpBurst : p->m_Blocks[kind].m_BurstEffect;
      if (tooltip) {
        // The star of an alias starts from the object that was really clicked.
        LaunchToTooltip(*it, source == kNoSourceObject ? object : source, tooltip, static_cast<u32>(tooltipItem),
                        effect);
      } else if (particles && data) {
        const CVector3 at = ParallaxCentre(*it);
        particles->ExplodeUp(&at, 1, effect + 4, 3, 1.0f, kNoUnused, &data->m_matScene);
      }
    }
  }
  if (!asAlias && object < p->m_Aliases.size()) {
    CToolbar* toolbar = host.GetToolbar();
    for (u32 j : p->m_Aliases[object].m_Objects) {
      const ElementItem* alias = GetItem(j);
      // Collection aliases are passed over while the toolbar has items in its total.
      if (!alias || (alias->m_ObjectKind == eModeCollection && toolbar && toolbar->GetItemTotal() != 0)) continue;
      OnObjectFound(j, 1, static_cast<u16>(object));
    }
  }
  if (object < p->m_Reveals.size()) {
    for (u32 j : p->m_Reveals[object].m_Objects) {
      // The counter holds the finds still needed: from 2, the first find leaves 1 and the second
      // reaches 0 and starts the fade. One already at 0 is skipped, as it would wrap.
      if (j >= p->m_RevealCounters.size() || p->m_RevealCounters[j] == 0) continue;
      if (--p->m_RevealCounters[j] == 0) StartFade(GetItem(j));
    }
  }
  RemoveSparkle(p, object);
}

// Undoes the counting of OnObjectFound. The base call updates the flags first; an item that now
// differs from the snapshot and is fading is taken as coming back, and each object it reveals
// needs one more find again.
bool CHiddenObjectsScene::UpdateItemFlags(u32 key, u32 skipIndex) {
  const bool base = CClickableElement::UpdateItemFlags(key, skipIndex);
  SceneParam* p = CurrentSceneParam();
  if (!p || !m_pVisible || m_pVisible->GetSubsetCount() == 0 || !m_bHasSnapshot) return base;
  bool changed = false;
  const u32 n = std::min<u32>(GetItemCount(), static_cast<u32>(m_Snapshot.size()));
  for (u32 i = 0; i < n; ++i) {
    const ElementItem& it = m_Items[i];
    if (i == skipIndex || it.m_Flags == m_Snapshot[i] || !IsFading(it) || i >= p->m_Reveals.size()) continue;
    for (u32 j : p->m_Reveals[i].m_Objects) {
      if (j >= p->m_RevealCounters.size()) continue;
      // At 0 the object has been revealed, so it fades back before it is counted. If two of its
      // finds return, the counter goes 0, 1, 2 and only the first starts a fade.
      if (p->m_RevealCounters[j] == 0) {
        StartFade(GetItem(j));
        changed = true;
      }
      ++p->m_RevealCounters[j];
    }
  }
  return base || changed;
}
