/*
 * Drives a ProbeParticules object through loading, bursts, flying stars and teardown in a
 * recording test world. The fixture packs three small pictures into an archive, points the world
 * at it and writes the burst settings as text; the Load in a test then picks up both. Random
 * values are checked by range over repeated rounds, while the length of a star's flight is checked
 * to the frame. Settings must be in place before Load, and the fixture unloads before it drops the
 * settings and closes the archive.
 */
#include "game/interface/Particules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/Random.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/engine/3d/SubsetRecordingEngine.h"
#include "tests/game/interface/ParticulesProbe.h"
#include "tests/fixtures/TestWorld.h"

namespace {

// The three textures in an archive, the world's textures taken from it,
// and a [PARTICULES] text of the test's choice.
struct GameParticulesFixture : testing::Test {
  // Declared first because the members below take tw.shared in their initialisers; members are
  // built in the order of declaration and destroyed in reverse, so the world also outlives
  // particules.
  SubsetRecordingWorld<CTestWorld> tw;
  SharedInfos* s = tw.shared;
  TempFolder tmp;
  std::unique_ptr<CParamStatic> param;
  std::string text;
  ProbeParticules particules{tw.shared};
  ParticuleQuad specs[kParticuleQuads];

  GameParticulesFixture() {
    // A fixed seed makes the random draws the same on each run, so a range check cannot fail only
    // now and then.
    RandomSeed(s, 5489);
    const std::string png = PlainPng(s, 4, 4, 0xFFFFFFFFu);
    tmp.Write("a.pak", TestArchive({{"firework.png", png}, {"star.png", png}, {"pulse.png", png}}));
    OpenPacker(&s->m_Packer, tmp.WideFile("a.pak").c_str(), 0);
    s->pfGetResPacker = FindPackerEntry;
    tw.world.m_AppFlags = 0x2002;  // textures and data files from the archive
    // Quads 0 to 3 get the second value 0, the later ones cycle through 1 to 4: quad 4 gives 1 + 4
    // % 4 = 1, quad 7 gives 4 and quad 8 gives 1 again. Quads 4, 8 and 12 therefore share the
    // value 1, which the spark test relies on.
    for (u32 i = 0; i < kParticuleQuads; ++i) specs[i] = {10.0f + i, i < 4 ? 0 : 1 + i % 4};
    Counts(7, 7, 5, 5);
  }
  // The body runs before the members are destroyed, so Unload still has its world and archive, and
  // the shared pointer is cleared before param is freed.
  ~GameParticulesFixture() override {
    particules.Unload();
    s->m_pMainParam = nullptr;
    ClosePacker(&s->m_Packer);
  }
  // Burst counts of the text, loaded.
  void Counts(int upMin, int upMax, int aroundMin, int aroundMax) {
    // Only the four counts vary. One gravity and one velocity key are fixed and the other keys are
    // left out, so that a test can tell a value that was read from a default.
    text = "[PARTICULES]\r\nEXPLOSION_UP_MIN_COUNT = " + std::to_string(upMin) +
           "\r\nEXPLOSION_UP_MAX_COUNT = " + std::to_string(upMax) +
           "\r\nEXPLOSION_AROUND_MIN_COUNT = " + std::to_string(aroundMin) +
           "\r\nEXPLOSION_AROUND_MAX_COUNT = " + std::to_string(aroundMax) +
           "\r\nEXPLOSION_UP_MIN_GRAVITY = 0.25\r\nEXPLOSION_AROUND_MAX_VELOCITY = 4.0\r\n";
    // The assignment destroys the previous param, so m_pMainParam has to be set again right after
    // it. New counts reach the particles only with the next Load.
    param = std::make_unique<CParamStatic>(text.data(), static_cast<u32>(text.size()));
    s->m_pMainParam = param.get();
  }
  CVector3 At(f32 x, f32 y) const { return CVector3{x, y, 0}; }
};

TEST_F(GameParticulesFixture, LoadTakesTexturesFromTheWorldsSourceAndTheBurstKeys) {
  ASSERT_EQ(particules.Load(specs), eOK);
  EXPECT_NE(particules.GetTexture(0), nullptr);
  EXPECT_EQ(particules.m_UpMinCount, 7);
  EXPECT_FLOAT_EQ(particules.m_UpMinGravity, 0.25f);
  // The text has no EXPLOSION_UP_MAX_GRAVITY, so 0.8 can only come from the defaults.
  EXPECT_FLOAT_EQ(particules.m_UpMaxGravity, 0.8f) << "a missing key keeps its default";
  EXPECT_FLOAT_EQ(particules.m_AroundMaxSpeed, 4.0f);
  // The second Load starts from an unloaded object, with only the texture source changed, so its
  // failure comes from the source.
  particules.Unload();
  tw.world.m_AppFlags = 0x2001;  // textures built in: this program has none
  EXPECT_EQ(particules.Load(specs), eFailed);
}

TEST_F(GameParticulesFixture, BurstCountsBetweenTheirBounds) {
  // The upper bound is exclusive unless both bounds are equal: 3 and 6 give 3 to 5 sparks, 7 and 7
  // give exactly 7. For 300, 300 - 256 = 44 is left.
  const struct {
    int min, max;
    u32 low, high;
  } cases[] = {{7, 7, 7, 7}, {0, 0, 0, 0}, {3, 6, 3, 5}, {300, 300, 44, 44}};  // 8 bits kept: 300 is 44
  for (const auto& c : cases) {
    Counts(c.min, c.max, c.min, c.max);
    ASSERT_EQ(particules.Load(specs), eOK);
    // A count is drawn anew for each burst, so one round would prove little about the bounds.
    for (int round = 0; round < 20; ++round) {
      // Cleared before each burst, so that GetCount holds the sparks of that burst alone.
      particules.Clear();
      const CVector3 p = At(500, 300);
      particules.ExplodeUp(&p, 1, 4, 0, 1.0f, 0, nullptr);
      ASSERT_GE(particules.GetCount(), c.low) << c.min;
      ASSERT_LE(particules.GetCount(), c.high) << c.min;
      particules.Clear();
      particules.ExplodeAround(&p, 1, 4, 0, 1.0f, 0, nullptr);
      ASSERT_GE(particules.GetCount(), c.low) << c.min;
      ASSERT_LE(particules.GetCount(), c.high) << c.min;
    }
    particules.Unload();
  }
}

TEST_F(GameParticulesFixture, BurstSparksKeepToTheirRanges) {
  ASSERT_EQ(particules.Load(specs), eOK);
  CMatrix m{};
  tw.math.MatrixIdentity(&m);
  const CVector3 p = At(500, 300);
  // Ten bursts of exactly 7 sparks give the 70 expected below, enough to sample the random ranges.
  // No Update runs, so the sparks are seen as they were created.
  for (int round = 0; round < 10; ++round) particules.ExplodeUp(&p, 1, 4, 2, 2.0f, 0, &m);
  std::vector<CParticuleSpark*> up = particules.Sparks();
  ASSERT_EQ(up.size(), 70u);
  for (const CParticuleSpark* spark : up) {
    ASSERT_NE(spark, nullptr);
    // The bursts ask for 1, and these are the quads whose spec holds 1 as its second value.
    EXPECT_TRUE(spark->m_Quad == 4 || spark->m_Quad == 8 || spark->m_Quad == 12) << spark->m_Quad;
    EXPECT_GE(spark->m_TotalLife, 1.0f);
    EXPECT_LT(spark->m_TotalLife, 2.0f);
    // The lower bound is the 0.25 of the fixture's text, the upper one the default, and the upper
    // end itself is excluded.
    EXPECT_GE(spark->m_Gravity, 0.25f);
    EXPECT_LT(spark->m_Gravity, 0.8f);
    EXPECT_EQ(spark->m_FadeMode, 2u);
    EXPECT_EQ(spark->m_pMatrix, &m);
    // Screen y grows downwards, so a spark above the start at 300 has a smaller y.
    EXPECT_LT(spark->m_Position.y, 300.0f) << "thrown upwards";
    EXPECT_LE(spark->m_Velocity.x, 10 * 0.5f);
  }
  particules.Clear();
  for (int round = 0; round < 10; ++round) particules.ExplodeAround(&p, 1, 4, 0, 1.0f, 0, nullptr);
  std::vector<CParticuleSpark*> around = particules.Sparks();
  ASSERT_EQ(around.size(), 50u);
  bool left = false, right = false;
  for (const CParticuleSpark* spark : around) {
    EXPECT_EQ(spark->m_Gravity, 0.0f);
    // The limit is EXPLOSION_AROUND_MAX_VELOCITY from the fixture's text and holds for each axis
    // on its own.
    EXPECT_LE(std::abs(spark->m_Velocity.x), 4.0f);
    EXPECT_LE(std::abs(spark->m_Velocity.y), 4.0f);
    // Collected over all 50 sparks, since a single one can only go to one side.
    left |= spark->m_Velocity.x < 0;
    right |= spark->m_Velocity.x > 0;
  }
  EXPECT_TRUE(left && right) << "spread in all directions";
}

// At frame factor 1 a star flies 40 frames, then ends in a burst at its
// last position: from the start and end given here, the same point.
TEST_F(GameParticulesFixture, FlyingStarWobblesDropsATrailAndBurstsAfterFortyFrames) {
  ASSERT_EQ(particules.Load(specs), eOK);
  CMatrix m{};
  tw.math.MatrixIdentity(&m);
  const CVector3 p = At(400, 300);
  // Start and end are the same point, so any distance the trail covers must come from the wobble.
  // The matrix is passed in to mark the sparks of the trail for the checks below.
  ASSERT_EQ(particules.LaunchStar(&p, &p, 1, 4, 0, 1.0f, 77, &m), eOK);
  EXPECT_FALSE(particules.IsEmpty());
  std::vector<u32> counts;
  // Stops after 39 updates, one short of the end, so that the trail can be measured before the
  // burst mixes with it.
  for (int frame = 1; frame < 40; ++frame) {
    particules.Update();
    ASSERT_FALSE(particules.IsEmpty()) << frame;
  }
  const std::vector<CParticuleSpark*> trail = particules.Sparks();
  EXPECT_GT(trail.size(), 10u) << "the wobble moves it although start and end are one point";
  f32 farthest = 0;
  for (const CParticuleSpark* spark : trail) {
    EXPECT_EQ(spark->m_pMatrix, &m);
    farthest = std::max(farthest, std::abs(spark->m_Position.x - 400));
  }
  EXPECT_GT(farthest, 100.0f);
  // The 40th update ends the flight and sets off the burst in the same call.
  particules.Update();
  EXPECT_TRUE(particules.IsEmpty());
  std::vector<CParticuleSpark*> all = particules.Sparks();
  u32 burst = 0;
  for (const CParticuleSpark* spark : all) {
    // Sparks of the trail carry the star's matrix and those of the burst have none, which is the
    // only thing that tells them apart here.
    if (spark->m_pMatrix) continue;
    ++burst;
    // The tolerance is one frame at the highest speed of 4, plus a little for rounding.
    EXPECT_NEAR(spark->m_Position.x, 400, 4 * 1 + 1e-3) << "bursts where the path ends: back at its start";
    EXPECT_NEAR(spark->m_Position.y, 300, 4 * 1 + 1e-3);
  }
  // Both around counts are 5 in the fixture's text, so the closing burst has exactly 5 sparks.
  EXPECT_EQ(burst, 5u);
  // IsEmpty is already true with the star gone, but IsIdle also waits for the sparks to die out.
  EXPECT_FALSE(particules.IsIdle());
  for (int frame = 0; frame < 60; ++frame) particules.Update();
  EXPECT_TRUE(particules.IsIdle());
}

TEST_F(GameParticulesFixture, WithoutSparksStarsStillFlyAndEnd) {
  // Leaves the spark kind out of the mask, and is set before Load.
  particules.SetKindMask(eParticuleFirework | eParticuleStar | eParticulePulse);
  ASSERT_EQ(particules.Load(specs), eOK);
  const CVector3 a = At(100, 100), b = At(700, 500);
  particules.ExplodeUp(&a, 1, 4, 0, 1.0f, 0, nullptr);
  particules.ExplodeAround(&a, 1, 4, 0, 1.0f, 0, nullptr);
  particules.LaunchStar(&a, &b, 1, 4, 0, 1.0f, 0, nullptr);
  EXPECT_EQ(particules.GetCount(), 0u);
  EXPECT_FALSE(particules.IsIdle()) << "a flying star is alive";
  int frames = 0;
  // The limit of 100 keeps a star that never lands from hanging the test; the flight should take
  // 40 frames.
  while (!particules.IsEmpty() && frames < 100) {
    particules.Update();
    ++frames;
    EXPECT_EQ(particules.GetCount(), 0u);
  }
  EXPECT_EQ(frames, 40);
  EXPECT_TRUE(particules.IsIdle());

  // IsEmpty looks at the stars only.
  CParticule* pulse = particules.AddPulseEffect(&a, 2, 0, 0, 1.0f, false, nullptr);
  ASSERT_NE(pulse, nullptr);
  EXPECT_EQ(pulse->m_Color, 0xFFFFFFFFu);
  EXPECT_TRUE(particules.IsEmpty());
  EXPECT_FALSE(particules.IsIdle());
}

TEST_F(GameParticulesFixture, ClearAndUnloadEndStarsAndParticles) {
  ASSERT_EQ(particules.Load(specs), eOK);
  const CVector3 a = At(100, 100), b = At(700, 500);
  // Three stars and two kinds of particle are alive at once, so Clear has to empty both lists.
  for (int i = 0; i < 3; ++i) particules.LaunchStar(&a, &b, 1, 4, 0, 1.0f, 0, nullptr);
  particules.ExplodeUp(&a, 1, 4, 0, 1.0f, 0, nullptr);
  particules.AddStarEffect(&a, 1, 0, 0, 1.0f, 0xFF00FF00u, nullptr);
  EXPECT_EQ(particules.GetFlyingStarCount(), 3u);
  particules.Clear();
  EXPECT_TRUE(particules.IsIdle());
  EXPECT_NE(particules.GetAtlas(), nullptr) << "Clear keeps the atlas";
  // Launched again after Clear, so that Unload also meets a star in mid-flight and the trail it
  // may have dropped.
  particules.LaunchStar(&a, &b, 1, 4, 0, 1.0f, 0, nullptr);
  particules.Update();
  EXPECT_EQ(particules.Unload(), eOK);
  EXPECT_TRUE(particules.IsIdle());
  // The engine's own counts show that Unload gave back its textures and objects, which the
  // particle object alone could not prove.
  EXPECT_EQ(tw.engine->GetTextureCount(), 0u);
  EXPECT_EQ(tw.engine->GetObjectCount(), 0u);
  EXPECT_EQ(particules.LaunchStar(nullptr, &b, 1, 4, 0, 1.0f, 0, nullptr), eFailed);
}

}  // namespace
