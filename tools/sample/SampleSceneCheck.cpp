// The builder's read-back of its scenes and tooltips with the game's own
// readers, on a game started with the hidden-object scene: every scene is
// read whole, its meshes have one subset per item, its modes and quiz are
// the ones described, each thing is hit where it is drawn, and each click
// mask, reached through the collision mesh's texture coordinates, is set
// exactly where its clutter picture is opaque. The gem case links the
// four gems of scene A; the zone tooltip is locked.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/3d/Object.h"
#include "game/world/HiddenObjectsScene.h"
#include "game/world/HiddenObjectsWorld.h"
#include "game/world/TooltipBase.h"
#include "tools/sample/SamplePictures.h"
#include "tools/sample/SampleScene.h"

namespace {

// Compares what the game has read from the written scene files with the SceneLevel descriptions
// behind them, and stops at the first difference with a line on stderr. CheckSampleScenes takes
// scene A, scene B and then the tooltips. Within a scene, CheckModes runs before the assets are
// loaded, while CheckMeshes and CheckMasks come after. They share one item numbering: 0 is the
// background, then the things, then the clutter. kCoverSide must equal the constant of the same
// name in SampleSceneLevel.cpp, since the masks are laid out for that side.
constexpr u32 kCoverSide = 256;
constexpr u32 kMaskProbes = 24;  // probes across and down each clutter picture

// Returns eFailed so that a check can report and leave in one statement.
Result Report(u32 level, const std::string& what) {
  std::fprintf(stderr, "tracer-sample-data: scene %u: %s\n", level, what.c_str());
  return eFailed;
}

Result CheckModes(CHiddenObjectsScene* level, const SceneLevel& scene) {
  SceneParam* p = level->CurrentSceneParam();
  if (!p || level->GetParamCount() != 1) return Report(scene.index, "does not have its one param");
  if (p->m_StartMode != static_cast<i32>(scene.modes.front().mode)) return Report(scene.index, "starts in another mode");
  for (const SceneMode& m : scene.modes) {
    const SceneModeBlock& b = p->m_Blocks[m.mode];
    if (b.m_NextMode != m.nextMode || b.m_NextLevel != m.nextLevel)
      return Report(scene.index, "mode " + std::to_string(m.mode) + " leads elsewhere");
  }
  // A negative question means no quiz and is expected back as -1; otherwise the level holds the
  // text's id in the language file, not its SceneText number.
  const i32 question = scene.quiz.question < 0 ? -1 : SampleSceneTextId(static_cast<u32>(scene.quiz.question));
  if (p->m_QuizQuestion != question) return Report(scene.index, "has another quiz");
  for (size_t a = 0; a < scene.quiz.answers.size(); ++a)
    if ((p->m_Answers[a].m_bRight != 0) != scene.quiz.answers[a].right)
      return Report(scene.index, "has another right answer");
  return eOK;
}

Result CheckMeshes(CHiddenObjectsScene* level, const SceneLevel& scene) {
  const u32 items = level->GetItemCount();
  // Scene A gives 1 + 16 + 4 = 21 items, scene B 1 + 12 + 4 = 17. The loops below index items by
  // this sum, so it is tested first.
  if (items != 1 + scene.things.size() + scene.covers.size()) return Report(scene.index, "has other items");
  if (level->GetVisibleMesh()->GetSubsetCount() != items || level->GetCollisionMesh()->GetSubsetCount() != items ||
      level->GetSilhouetteMesh()->GetSubsetCount() != items || level->GetPictureSizes().size() != items)
    return Report(scene.index, "meshes do not have one subset per item");
  for (u32 i = 1; i <= scene.things.size(); ++i) {
    const ElementItem& it = *level->GetItem(i);
    if (Failed(level->HitTestObject(i, it.m_Centre[0], it.m_Centre[1], nullptr, nullptr)))
      return Report(scene.index, std::string(scene.things[i - 1].name) + " is not hit where it is drawn");
  }
  return eOK;
}

Result CheckMasks(CHiddenObjectsScene* level, const SceneLevel& scene) {
  if (level->GetMasks().size() != scene.covers.size()) return Report(scene.index, "has other click masks");
  for (u32 c = 0; c < scene.covers.size(); ++c) {
    const SceneCover& cover = scene.covers[c];
    // Clutter follows the things: in scene A the four pieces are items 17 to 20.
    const u32 item = static_cast<u32>(1 + scene.things.size() + c);
    if (level->GetItem(item)->m_ClassBytes[1] != c) return Report(scene.index, "clutter selects another mask");
    // The piece is painted again rather than read from the pack, so its painter must give the same
    // pixels on each call.
    CSamplePicture picture(kCoverSide, kCoverSide);
    cover.paint(picture);
    for (u32 j = 0; j < kMaskProbes; ++j) {
      for (u32 i = 0; i < kMaskProbes; ++i) {
        // Probes sit at cell centres and so stay off the edges: for the books, x runs from about
        // 202.7 to 327.3 within 200 to 330.
        const f32 x = cover.x0 + (cover.x1 - cover.x0) * (static_cast<f32>(i) + 0.5f) / kMaskProbes;
        const f32 y = cover.y0 + (cover.y1 - cover.y0) * (static_cast<f32>(j) + 0.5f) / kMaskProbes;
        f32 u = 0, v = 0;
        if (Failed(level->HitTestObject(item, x, y, &u, &v))) return Report(scene.index, "clutter is not hit on its picture");
        // The threshold is the one ClickMask uses; another value here would make half-transparent
        // edges differ.
        const bool opaque = picture.Alpha(static_cast<int>(u * kCoverSide), static_cast<int>(v * kCoverSide)) > 127;
        if (CHiddenObjectsScene::MaskBit(level->GetMasks()[c], kCoverSide, kCoverSide, u, v) != opaque)
          return Report(scene.index, std::string(cover.picture) + ": its mask differs from its picture");
      }
    }
  }
  return eOK;
}

Result CheckScene(CHiddenObjectsWorld* world, const SceneLevel& scene) {
  CLevelBase* base = world->GetLevel(scene.index);
  // The kind is tested before the static_cast below, which checks nothing itself.
  if (!base || base->GetKind() != eLevelScene) return Report(scene.index, "is not a scene level");
  auto* level = static_cast<CHiddenObjectsScene*>(base);
  Result r = CheckModes(level, scene);
  if (Succeeded(r) && Failed(level->LoadAssets())) r = Report(scene.index, "has meshes the game does not load");
  if (Succeeded(r)) r = CheckMeshes(level, scene);
  if (Succeeded(r)) r = CheckMasks(level, scene);
  // Reached on failure too, whichever check failed.
  level->UnloadAssets();
  return r;
}

Result CheckTooltips(CHiddenObjectsWorld* world) {
  const SceneLevel& a = SampleSceneA();
  auto* gems = static_cast<CTooltipBase*>(world->GetTooltip(0));
  auto* zones = static_cast<CTooltipBase*>(world->GetTooltip(1));
  if (world->GetTooltipCount() != 2 || !gems || !zones || gems->IsLocked() || !zones->IsLocked() || gems->GetEntryCount() != 4)
    return Report(a.index, "its gem case or the locked zone tooltip is not read as written");
  const char* const names[] = {"ruby", "sapphire", "emerald", "topaz"};
  // The slots are expected as items 2 to 5 of the case, in the order of names; the ruby is item 13
  // of scene A.
  for (u32 k = 0; k < 4; ++k)
    if (gems->FindItem(a.index, SceneThingItem(a, names[k])) != static_cast<i32>(2 + k))
      return Report(a.index, std::string("the gem case has no slot for the ") + names[k]);
  return eOK;
}

}  // namespace

Result CheckSampleScenes(CHiddenObjectsWorld* world) {
  // The scene at its design size: no camera move.
  world->Data()->m_matScene = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  Result r = CheckScene(world, SampleSceneA());
  if (Succeeded(r)) r = CheckScene(world, SampleSceneB());
  if (Succeeded(r)) r = CheckTooltips(world);
  return r;
}
