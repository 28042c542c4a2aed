// The SHOOT part of a level file and the saved state of its gallery.
#include "fuzz/minigame_fuzz.h"
#include "game/minigames/ShootGallery.h"

using namespace minigame_fuzz;

namespace {

// Picking that hits every other time.
struct FuzzHits : CShootHitTest {
  // The counter is tested before it grows, so calls 0, 2, 4 hit and calls 1, 3, 5 miss.
  bool IsItemHit(u32, f32, f32) override { return (m_Calls++ & 1) == 0; }
  u32 m_Calls = 0;
};

// Runs 200 frames of one to eight ticks each, with a click in about a third of them, and clears
// the events so that they don't pile up.
void Play(CShootGallery& gallery, FuzzRandom& r) {
  FuzzHits hits;
  for (int frame = 0; frame < 200; ++frame) {
    gallery.StepCharges(1);
    gallery.Step(1 + static_cast<f32>(r.Next() % 8));
    if (r.Next() % 3 == 0) gallery.Click(r.Next() % 8, Coordinate(r, 400), Coordinate(r, 300), &hits);
    gallery.Events().Clear();
  }
  Check(gallery.m_Score <= gallery.Params().m_TargetScore);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no selector byte, and a size above 32 bits would be cut by the cast below.
  if (size < 1 || size > 0xFFFFFFFFu) return 0;
  CMemoryStream stream(eStreamRead, data + 1, static_cast<u32>(size - 1));
  if (Failed(stream.Open())) return 0;
  // Gives 1 to 3, never 0; a first byte of 7 gives 1 + 7 % 3 = 2.
  const u32 params = 1 + data[0] % 3;
  ShootLevelPart part;
  if (!ReadPart(&stream, params, &part, ReadShootPart, WriteShootPart)) return 0;
  FuzzRandom random;
  f32 solve = 0, skip = 0;
  CShootGallery gallery(&random);
  gallery.SetCharges({&solve, &skip, 50, 90});
  Check(Succeeded(gallery.SetTargets(part.m_Targets, part.m_Centres)));
  for (u32 t = 0; t < part.m_Targets.size(); ++t) gallery.SetTargetShape(t, part.m_Centres[t], 30);
  for (const ShootParams& p : part.m_Params) {
    Check(Succeeded(gallery.SetParams(p, params)));
    gallery.BuildGridPoints(800, 600, 1, 1, 0);
    gallery.StartParam();
    Play(gallery, random);
  }
  // The loop left the last parameters set, so the first ones return before the state is loaded,
  // matching what the second gallery gets below.
  Check(Succeeded(gallery.SetParams(part.m_Params[0], params)));
  if (Failed(gallery.LoadState(&stream))) return 0;
  CShootGallery other(&random);
  f32 solve2 = 0, skip2 = 0;
  other.SetCharges({&solve2, &skip2, 50, 90});
  CheckStateRoundTrip(gallery, [&]() -> CShootGallery& {
    Check(Succeeded(other.SetTargets(part.m_Targets, part.m_Centres)));
    Check(Succeeded(other.SetParams(part.m_Params[0], params)));
    return other;
  });
  Play(gallery, random);
  return 0;
}
