/*
 * Finds click points by trying a grid over the virtual screen against the scene's own hit test,
 * then taking the passing point nearest the average of those that passed. FindTarget walks the
 * items in table order and stops at the first one that HitsOnly accepts somewhere; FindMiss keeps
 * the points that both HitsAnyObject and OnInterface refuse. Nothing is remembered between calls,
 * so an answer holds only while the item flags and positions stay as they were.
 */
#include "tests/app/playthrough/SceneTargets.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/3d/ClickableElement.h"
#include "engine/3d/Container.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Hint.h"
#include "game/interface/Toolbar.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/HiddenObjectsWorld.h"

namespace scene_targets {
namespace {

constexpr u32 kFound = eItemPending;  // the item flag of a found object
constexpr f32 kEdge = 24.0f;          // a wrong click keeps this far from the screen's edges

using Points = std::vector<std::pair<f32, f32>>;

// Every point of the grid over the virtual screen that passes the test.
template <typename Test>
Points GridPoints(const SharedInfos* s, Test test) {
  // Samples sit in the middle of each 4-unit cell: 2, 6, 10 and so on, so a width of 1024 ends at
  // 1022 and no point lies on the screen's border.
  Points points;
  for (f32 py = kHitStep / 2; py < s->m_VirtualHeight; py += kHitStep)
    for (f32 px = kHitStep / 2; px < s->m_VirtualWidth; px += kHitStep)
      if (test(px, py)) points.emplace_back(px, py);
  return points;
}

// The point of the list nearest the middle of them all.
std::pair<f32, f32> Middlemost(const Points& points) {
  // The list must not be empty: the sums are divided by its size and the result of min_element is
  // read. The average itself may fall in a hole of the shape, so a listed point is returned: for x
  // values 2, 6 and 22 the average is 10 and the answer 6.
  f32 mx = 0, my = 0;
  for (const auto& [px, py] : points) mx += px, my += py;
  mx /= static_cast<f32>(points.size());
  my /= static_cast<f32>(points.size());
  return *std::min_element(points.begin(), points.end(), [&](const auto& a, const auto& b) {
    return std::hypot(a.first - mx, a.second - my) < std::hypot(b.first - mx, b.second - my);
  });
}

// The point hits an object still to be found, of any mode (a picture of the
// scene's clutter does not count: a click on it finds nothing).
bool HitsAnyObject(CHiddenObjectsScene* scene, f32 x, f32 y) {
  for (u32 j = 0; j < scene->GetItemCount(); ++j) {
    const ElementItem* it = scene->GetItem(j);
    // One masked comparison asks for two things: active set and found clear.
    if ((it->m_Flags & (eItemActive | kFound)) != eItemActive || it->m_ObjectKind == kObjectKindBackground) continue;
    if (scene->HitTestObject(j, x, y, nullptr, nullptr) == eOK) return true;
  }
  return false;
}

// The toolbar, the menubar's buttons and the hint gauge take a click there.
bool OnInterface(CHiddenObjectsWorld* world, f32 x, f32 y) {
  CToolbar* toolbar = world->GetToolbar();
  const f32 point[2] = {x, y};
  if (toolbar && (toolbar->HitTest(x, y) == eOK || (toolbar->GetButtons() && toolbar->GetButtons()->HitTestChildren(point))))
    return true;
  const CHint* hint = world->GetHint();
  // The gauge is treated as a square, with the half width used for both axes. A half width of 40
  // keeps clicks more than 64 units from its centre on at least one axis.
  return hint && std::fabs(x - hint->m_GaugePosition.x) <= hint->m_HalfWidth + kEdge &&
         std::fabs(y - hint->m_GaugePosition.y) <= hint->m_HalfWidth + kEdge;
}

}  // namespace

bool HitsOnly(CHiddenObjectsScene* scene, u32 object, f32 x, f32 y) {
  if (scene->HitTestObject(object, x, y, nullptr, nullptr) != eOK) return false;
  for (u32 j = 0; j < scene->GetItemCount(); ++j) {
    const ElementItem* it = scene->GetItem(j);
    f32 u = 0, v = 0;
    // Only the active flag is asked for, so an object already found but still active also spoils
    // the point. The hit test fills u and v, which the mask lookup below needs.
    if (j == object || !(it->m_Flags & eItemActive) || scene->HitTestObject(j, x, y, &u, &v) != eOK) continue;
    if (it->m_ObjectKind != kObjectKindBackground) return false;
    const std::vector<ClickMask>& masks = scene->GetMasks();
    const u32 mask = it->m_ClassBytes[1];
    const C3DTexture* picture = scene->GetVisibleMesh()->GetSubsetTexture(j, 0);
    // A background picture blocks only where its mask bit is set. With a mask index past the
    // table, an empty mask or no texture it lets the click through.
    if (mask < masks.size() && !masks[mask].m_Words.empty() && picture &&
        CHiddenObjectsScene::MaskBit(masks[mask], picture->GetWidth(), picture->GetHeight(), u, v))
      return false;
  }
  return true;
}

bool FindTarget(CHiddenObjectsWorld* world, CHiddenObjectsScene* scene, u32* object, f32* x, f32* y) {
  CToolbar* toolbar = world->GetToolbar();
  const auto level = static_cast<u16>(world->GetCurrentLevel());
  for (u32 i = 0; i < scene->GetItemCount(); ++i) {
    const ElementItem* it = scene->GetItem(i);
    // These cheap checks come before the grid, which costs a round of hit tests per point: a 1024
    // x 768 screen has 256 x 192 = 49152 of them.
    if (!(it->m_Flags & eItemActive) || (it->m_Flags & (kFound | eItemClickable)) ||
        static_cast<i32>(it->m_ObjectKind) != scene->GetMode() ||
        !toolbar->IsItemListed(it->m_ObjectId, level, static_cast<u16>(i)))
      continue;
    const Points points =
        GridPoints(world->m_pSharedInfos, [&](f32 px, f32 py) { return HitsOnly(scene, i, px, py); });
    // An object covered everywhere is passed over and the next one tried. The outputs are written
    // only on success.
    if (points.empty()) continue;
    *object = i;
    std::tie(*x, *y) = Middlemost(points);
    return true;
  }
  return false;
}

bool FindMiss(CHiddenObjectsWorld* world, CHiddenObjectsScene* scene, f32* x, f32* y) {
  const SharedInfos* s = world->m_pSharedInfos;
  const f32 bottom = s->m_VirtualHeight - world->GetToolbarHeight() - kEdge;
  const Points points = GridPoints(s, [&](f32 px, f32 py) {
    // The range checks stand first so that points near the edges never reach the costlier hit
    // tests.
    return px > world->GetMenubarWidth() + kEdge && px < s->m_VirtualWidth - kEdge && py > kEdge && py < bottom &&
           !HitsAnyObject(scene, px, py) && !OnInterface(world, px, py);
  });
  if (points.empty()) return false;
  std::tie(*x, *y) = Middlemost(points);
  return true;
}

}  // namespace scene_targets
