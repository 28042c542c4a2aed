// The level's collectable stars and its navigation arrows: scattering,
// picking the next star, fades, drawing, and the clicks on both.
#include <cmath>

#include "engine/3d/Object.h"
#include "engine/core/Math3D.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "engine/frame/ModuleRegistry.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"
#include "game/world/GameTimer.h"
#include "game/world/LevelBase.h"

namespace {

constexpr f64 kTwoTo32 = 4294967296.0;
constexpr f32 kTwoPi = 6.28318530717958647692f;
// Draws of a star's position before it is left where the last draw put it:
// a small area can hold fewer stars than asked for at their spacing.
constexpr u32 kScatterTries = 64;
constexpr ColorARGB kWhite = 0xFFFFFFFFu;
constexpr ColorARGB kFlatStarColor = 0xFF0000FFu;
// Stands in for the scene matrix when there is no game data. Elements 12 to 14 hold the
// translation.
constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// A uniform value in [low, high) from one 32-bit draw.
f32 Uniform(SharedInfos* shared, f32 low, f32 high) {
  return static_cast<f32>(RandomNext(shared) * static_cast<f64>(high - low) / kTwoTo32 + low);
}

// floor(r x n / 2^32) for one 32-bit draw r.
u32 Pick(SharedInfos* shared, u32 n) {
  // The product needs 64 bits: a draw of 0x80000000 with n = 5 gives 2.5, cut to 2. The result
  // stays below n, except that n = 0 gives 0.
  return static_cast<u32>((static_cast<u64>(RandomNext(shared)) * n) >> 32);
}

// The cast gives null for a world of another class, and the index is checked before it reaches the
// table. Both cases count as not embedded.
bool IsEmbeddedPlatform(const SharedInfos* shared) {
  const CManagedWorld* world = dynamic_cast<const CManagedWorld*>(shared->m_pWorld);
  return world && world->m_PlatformIndex >= 0 && world->m_PlatformIndex < kPlatformCount &&
         kPlatforms[world->m_PlatformIndex].m_Embedded;
}

}  // namespace

// Places the stars already in m_Stars and resets their flags, leaving their number and
// m_CurrentStar alone. The area is the reference size less a margin, narrowed further when bars
// cover part of a fitted scene.
void CLevelBase::ScatterStars() {
  CGameHost& host = Host();
  const GameData* data = Data();
  const SharedInfos* s = m_pSharedInfos;
  f32 margin = 0.0f, radius = 0.0f;
  host.GetStarMetrics(&margin, &radius);
  const f32 refW = data ? data->m_ReferenceSize[0] : m_ReferenceWidth;
  const f32 refH = data ? data->m_ReferenceSize[1] : m_ReferenceHeight;
  f32 left = margin, right = refW - margin, top = margin, bottom = refH - margin;
  f32 maxZoom = GetMaxZoom();
  // A level maximum of 0 means none is set, so the game's value applies, or 1 without game data.
  if (maxZoom == 0.0f) maxZoom = data ? data->m_MaxZoom : 1.0f;
  const f32 vw = s->m_VirtualWidth, vh = s->m_VirtualHeight;
  const f32 zoom = host.GetFillZoom();
  // A scene shown fitted loses the parts under the menubar and the toolbar.
  if ((GetZoomMode() != 0 || maxZoom == 1.0f) && m_ReferenceWidth > 0.0f && m_ReferenceHeight > 0.0f &&
      zoom > 0.0f) {
    const f32 menubar = IsMenubarHidden() ? 0.0f : host.GetMenubarWidth();
    const f32 toolbar = IsToolbarHidden() ? 0.0f : host.GetToolbarHeight();
    // Each factor is the share of the scene's size left beside the bars. Dividing both by the
    // larger leaves one axis whole. For a 1000 x 800 scene and screen, a menubar of 100 and a
    // toolbar of 224 give 0.9 and 0.72, which become 1 and 0.8.
    f32 fx = (vw - menubar) / m_ReferenceWidth, fy = (vh - toolbar) / m_ReferenceHeight;
    if (fx != 1.0f && fy != 1.0f) {
      if (fx > fy) {
        fy /= fx;
        fx = 1.0f;
      } else {
        fx /= fy;
        fy = 1.0f;
      }
    }
    // Opposite edges move in by the same amount, and dividing by the zoom turns screen units into
    // scene units. With a factor of 0.8, a height of 800 and zoom 1, top and bottom each move by
    // 160.
    left += vw * (1.0f - fx) / zoom;
    right -= vw * (1.0f - fx) / zoom;
    top += vh * (1.0f - fy) / zoom;
    bottom -= vh * (1.0f - fy) / zoom;
  }
  for (size_t i = 0; i < m_Stars.size(); ++i) {
    StarRecord& star = m_Stars[i];
    star.m_Flags = eStarActive | eStarVisible;
    star.m_Alpha = 0.0f;
    for (u32 attempt = 0; attempt < kScatterTries; ++attempt) {
      star.m_Position[0] = Uniform(m_pSharedInfos, left, right);
      star.m_Position[1] = Uniform(m_pSharedInfos, top, bottom);
      star.m_Position[2] = 0.0f;
      bool apart = true;
      // Just the stars before i are compared, since the later ones still hold their old positions.
      for (size_t k = 0; apart && k < i; ++k) {
        apart = std::hypot(star.m_Position[0] - m_Stars[k].m_Position[0],
                           star.m_Position[1] - m_Stars[k].m_Position[1]) >= 2.0f * radius;
      }
      if (apart) break;
    }
  }
}

void CLevelBase::NextStar() {
  const u32 n = static_cast<u32>(m_Stars.size());
  if (n == 0) return;
  u32 next = 0;
  if (n > 1 && m_CurrentStar < n) {
    // Drawing from n - 1 and stepping over the current star avoids a repeat and keeps the others
    // equally likely. With 5 stars and current 2, draws 0, 1, 2, 3 give 0, 1, 3, 4.
    next = Pick(m_pSharedInfos, n - 1);
    if (next >= m_CurrentStar) ++next;
  } else if (n > 1) {
    // No valid current star, as with kNoStar, so the whole table is open. A single star skips both
    // branches and is picked again.
    next = Pick(m_pSharedInfos, n);
  }
  m_CurrentStar = static_cast<u16>(next);
  StarRecord& star = m_Stars[next];
  // Plain assignment also clears the taken and visible bits, so a star collected earlier can be
  // collected again. UpdateStars sets visible once the fade ends.
  star.m_Flags = eStarActive | eStarFadingIn;
  star.m_Alpha = 0.0f;
  m_StarSpin = Uniform(m_pSharedInfos, 0.0f, kTwoPi);
}

void CLevelBase::UpdateStars() {
  if (AreStarsDisabled() || m_CurrentStar == kNoStar) return;
  const GameData* data = Data();
  const f32 factor = static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  for (StarRecord& star : m_Stars) {
    // Fading out is tested first and wins if both bits are set. Without game data the speeds are 0
    // and a fade stands still.
    if (star.m_Flags & eStarFadingOut) {
      star.m_Alpha -= factor * (data ? data->m_ObjectsFadeOutSpeed : 0.0f);
      if (star.m_Alpha <= 0.0f) {
        star.m_Alpha = 0.0f;
        // The taken bit stays, so OnStarClick keeps refusing the star until NextStar or
        // ScatterStars resets its flags.
        star.m_Flags &= ~(eStarVisible | eStarFadingIn | eStarFadingOut);
      }
    } else if (star.m_Flags & eStarFadingIn) {
      star.m_Alpha += factor * (data ? data->m_StarsFadeInSpeed : 0.0f);
      if (star.m_Alpha >= 1.0f) {
        star.m_Alpha = 1.0f;
        star.m_Flags = (star.m_Flags | eStarVisible) & ~(eStarFadingIn | eStarFadingOut);
      }
    }
  }
}

// Uses the same translation and zoom as RenderStar, so the click area stays on the drawn star. A
// change to one must be made in the other.
void CLevelBase::StarScreenPosition(const StarRecord& star, f32* x, f32* y) const {
  const GameData* data = Data();
  const CMatrix& scene = data ? data->m_matScene : kIdentity;
  const f32 zoom = GameHostOf(m_pSharedInfos).GetCameraZoom();
  *x = scene.m[12] + zoom * star.m_Position[0];
  *y = scene.m[13] + zoom * star.m_Position[1];
}

void CLevelBase::RenderStar() {
  if (AreStarsDisabled()) return;
  const GameData* data = Data();
  C3DMath* math = m_pSharedInfos->m_pMath;
  const f32 zoom = Host().GetCameraZoom();
  for (const StarRecord& star : m_Stars) {
    ColorARGB color = kWhite;
    if (star.m_Flags & (eStarFadingIn | eStarFadingOut)) {
      // The alpha goes into the top byte over white: 0.5 gives 127, so 0x7FFFFFFF. It has to lie
      // within 0 to 1, where UpdateStars clamps it.
      color = (static_cast<u32>(star.m_Alpha * 255.0f) << 24) | 0x00FFFFFFu;
    } else if (!(star.m_Flags & eStarVisible)) {
      continue;
    }
    CMatrix m = data ? data->m_matScene : kIdentity;
    // The position is worked out before the rotation and set after it, so the star spins about its
    // own centre.
    const f32 tx = m.m[12] + zoom * star.m_Position[0], ty = m.m[13] + zoom * star.m_Position[1],
              tz = m.m[14] + zoom * star.m_Position[2];
    math->MatrixRotateZ(&m, m_StarSpin);
    math->MatrixSetTranslationXYZ(&m, tx, ty, tz);
    Host().DrawStar(m, color, false);
  }
}

void CLevelBase::RenderStarFlat() {
  // This one test covers an empty table and, for a smaller table, kNoStar.
  if (m_CurrentStar >= m_Stars.size()) return;
  const StarRecord& star = m_Stars[m_CurrentStar];
  if (star.m_Flags & eStarTaken) return;
  const GameData* data = Data();
  CMatrix m = data ? data->m_matScene : kIdentity;
  const f32 zoom = Host().GetCameraZoom();
  m.m[12] += zoom * star.m_Position[0];
  m.m[13] += zoom * star.m_Position[1];
  m.m[14] += zoom * star.m_Position[2];
  Host().DrawStar(m, kFlatStarColor, true);
}

Result CLevelBase::OnStarClick(f32 x, f32 y) {
  if (AreStarsDisabled() || m_CurrentStar >= m_Stars.size()) return eFailed;
  StarRecord& star = m_Stars[m_CurrentStar];
  if (!(star.m_Flags & eStarActive) || (star.m_Flags & eStarTaken)) return eFailed;
  f32 r = 0.0f, radius = 0.0f, sx = 0.0f, sy = 0.0f;
  CGameHost& host = Host();
  // The first value is the margin ScatterStars uses; the hit test needs just the radius.
  host.GetStarMetrics(&r, &radius);
  StarScreenPosition(star, &sx, &sy);
  if (std::hypot(x - sx, y - sy) > radius) return eFailed;
  // Taken is set at once, so a second click during the fade is refused. The alpha starts from 1
  // even if the star was still fading in.
  star.m_Flags = (star.m_Flags | eStarFadingOut | eStarTaken) & ~eStarFadingIn;
  star.m_Alpha = 1.0f;
  host.PlayStarSound();
  const GameData* data = Data();
  if (data && data->m_GameMode == eGameTimed && !IsStarHintOnly()) {
    if (CGameTimer* timer = host.GetGameTimer()) timer->AddSeconds(data->m_SecondsPerStar);
    // In timed play the next star fades in while this one fades out; with a single star it
    // restarts the same one. Otherwise the taken star stays current.
    NextStar();
  } else {
    host.AddHints(1);
  }
  return eOK;
}

void CLevelBase::DrawStarSprite(f32 y) {
  CMatrix m = kIdentity;
  const f32 scale = IsEmbeddedPlatform(m_pSharedInfos) ? 1.33f : 3.0f;
  m_pSharedInfos->m_pMath->MatrixScaleUniform(&m, scale);
  m.m[12] = m_pSharedInfos->m_VirtualWidth / 2.0f;
  m.m[13] = y;
  Host().DrawStar(m, kWhite, false);
}

void CLevelBase::DrawStarHelpPage() {
  const f32 vh = m_pSharedInfos->m_VirtualHeight;
  DrawStarSprite(0.4f * vh);
  Host().DrawHelpPageText(0.15f * vh, 0.5f * vh);
}

// ---------------------------------------------------------------------- arrows

void CLevelBase::RenderArrows() {
  if (!m_pVisible) return;
  const GameData* data = Data();
  C3DMath* math = m_pSharedInfos->m_pMath;
  const u32 subsets = m_pVisible->GetSubsetCount();
  // Item i is drawn by subset i, so the loop stops at the shorter of the two.
  for (u32 i = 0; i < subsets && i < GetItemCount(); ++i) {
    const ElementItem& it = m_Items[i];
    if (it.m_ObjectKind != kObjectKindArrow) continue;
    if (it.m_Flags & (eItemFadingIn | eItemFadingOut)) {
      m_pVisible->SetColor((static_cast<u32>(it.m_Alpha * 255.0f) << 24) | 0x00FFFFFFu);
    } else if (it.m_Flags & eItemVisible) {
      m_pVisible->SetColor(kWhite);
    } else {
      continue;
    }
    CMatrix m = data ? data->m_matScene : kIdentity;
    const f32 px = data ? data->m_Parallax.x : 0.0f, py = data ? data->m_Parallax.y : 0.0f;
    // The item's own offset scales the shared parallax, so arrows can shift by different amounts.
    math->MatrixTranslate(&m, it.m_ParallaxOffset[0] * px, it.m_ParallaxOffset[1] * py, 0.0f);
    m_pVisible->SetMatrix(&m);
    m_pVisible->RenderSubset(i);
  }
}

Result CLevelBase::OnArrowClick(f32 x, f32 y) {
  if (m_Mode != eModeArrows) return eFailed;
  const f32 pressX = m_pSharedInfos->m_MouseDownPos[0], pressY = m_pSharedInfos->m_MouseDownPos[1];
  // Runs backwards because RenderArrows draws upwards, so where arrows overlap the one drawn last
  // gets the click.
  for (u32 i = GetItemCount(); i-- > 0;) {
    const ElementItem& it = m_Items[i];
    if (it.m_ObjectKind != kObjectKindArrow || !(it.m_Flags & eItemActive) || (it.m_Flags & eItemPending)) continue;
    // Both the press position and the position passed in must hit the same arrow, so a drag from
    // elsewhere does not count.
    if (Failed(HitTestObject(i, pressX, pressY, nullptr, nullptr)) || Failed(HitTestObject(i, x, y, nullptr, nullptr)))
      continue;
    for (size_t k = 0; k < m_Arrows.size(); ++k) {
      if (m_Arrows[k].m_Item != i) continue;
      CGameHost& host = Host();
      const LevelParam* p = CurrentParam();
      // The sounds follow the order of m_Arrows, hence k and not the item index i. A value of -1
      // plays nothing.
      const i16 sound = p && p->m_pArrowSounds ? p->m_pArrowSounds[k] : -1;
      if (sound >= 0 && static_cast<u32>(sound) < host.GetSoundCount() && host.HasAudio() &&
          host.GetSoundsVolume() != 0.0f) {
        host.PlaySound(static_cast<u32>(sound));
      }
      // With 12 levels, a target of 11 opens the last one and 12 completes the game.
      if (m_Arrows[k].m_TargetLevel >= host.GetLevelCount())
        OnGameCompleted();
      else
        host.RequestLevel(static_cast<i32>(m_Arrows[k].m_TargetLevel));
      break;
    }
    // A hit arrow uses up the click even if no entry of m_Arrows names it.
    return eOK;
  }
  return eFailed;
}
