// The SHOOT part of a level file and the saved state of its gallery.
#include "fuzz/MiniGameFuzz.h"
#include "game/minigames/ShootGallery.h"

using namespace minigame_fuzz;

namespace {

// Picking that hits every other time.
struct FuzzHits : CShootHitTest {
  // The count is tested before it goes up, so calls 0, 2 and 4 hit and calls 1 and 3 miss. Each
  // Play starts with a hit.
  bool IsItemHit(u32, f32, f32) override { return (m_Calls++ & 1) == 0; }
  u32 m_Calls = 0;
};

void Play(CShootGallery& gallery, FuzzRandom& r) {
  FuzzHits hits;
  for (int frame = 0; frame < 200; ++frame) {
    gallery.StepCharges(1);
    // Steps run from 1 to 8, so frames of uneven length are covered.
    gallery.Step(1 + static_cast<f32>(r.Next() % 8));
    if (r.Next() % 3 == 0) gallery.Click(r.Next() % 8, Coordinate(r, 400), Coordinate(r, 300), &hits);
    gallery.Events().Clear();
  }
  // However many hits land, the score must not pass the target; if it does, the run aborts.
  Check(gallery.m_Score <= gallery.Params().m_TargetScore);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunHarness<CShootGallery, ShootLevelPart>(
      data, size, ReadShootPart, WriteShootPart,
      [](CShootGallery& gallery, const ShootLevelPart& part, u32 i, u32 count) {
        // The targets go in first, since the shapes set below are addressed by target index.
        Check(Succeeded(gallery.SetTargets(part.m_Targets, part.m_Centres)));
        for (u32 t = 0; t < part.m_Targets.size(); ++t) gallery.SetTargetShape(t, part.m_Centres[t], 30);
        Check(Succeeded(gallery.SetParams(part.m_Params[i], count)));
        gallery.BuildGridPoints(800, 600, 1, 1, 0);
      },
      [](CShootGallery& gallery, const ShootParams&) { gallery.StartParam(); }, Play);
}
