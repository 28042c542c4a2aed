/*
 * Runs the particle manager CParticulesBase against a recording world, without real drawing.
 * Textures come from in-memory PNG blocks: the fixture fills a map, Lookup serves it through a
 * function pointer in the shared infos, and the atlas mesh logs each draw for the tests to read.
 * Most tests follow one path: Load builds the atlas, an Add call creates a particle and runs its
 * first update, Update ages it by one frame, and Render appends to the draw log. Because of that
 * first update, a particle is one tick old before a test calls Update, and the frame counts below
 * depend on it. The log grows until it is cleared, so tests clear it before counting draws.
 */
#include "engine/3d/ParticulesBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <string>

#include "engine/3d/Texture.h"
#include "engine/core/Packer.h"
#include "engine/core/Random.h"
#include "engine/frame/World.h"
#include "tests/engine/3d/SubsetRecordingEngine.h"

namespace {

constexpr f32 kTick = 0.033333335f;  // seconds of a frame at frame factor 1

// Lookup is installed as a plain function pointer and carries no context, so the blocks live in
// static storage that both it and the fixture can reach. That state outlasts a test, which is why
// the fixture's destructor empties it.
std::map<std::u16string, std::string>& Blocks() {
  static std::map<std::u16string, std::string> blocks;
  return blocks;
}

// Hands out a pointer into the map's own string, not a copy. The bytes stay valid only until that
// entry is erased, reassigned or cleared. An unknown name fails and leaves *out untouched.
Result Lookup(const char16_t* name, StaticResource* out) {
  const auto it = Blocks().find(name);
  if (it == Blocks().end()) return eFailed;
  out->m_pData = it->second.data();
  out->m_Size = static_cast<u32>(it->second.size());
  return eOK;
}

// The particle textures as built-in blocks under their default names.
struct ParticulesFixture : testing::Test {
  // Declared before the manager because members are built in order and destroyed in reverse: the
  // manager takes tw.shared in its constructor and must be gone before the world is.
  SubsetRecordingWorld<CWorld> tw;
  SharedInfos* s = tw.shared;
  CParticulesBase particules{tw.shared};
  ParticuleQuad specs[kParticuleQuads];

  ParticulesFixture() {
    // A fixed seed makes the random pulse phase the same on every run.
    RandomSeed(s, 5489);
    s->pfGetResStatic = Lookup;
    // One picture serves all three names, since the tests tell textures apart by pointer and not
    // by content.
    const std::string png = PlainPng(s, 4, 4, 0xFFFFFFFFu);
    for (const char16_t* name : {u"firework.png", u"star.png", u"pulse.png"}) Blocks()[name] = png;
    particules.SetTextureSource(eResStatic);
    // Quad i gets size 10 + i and layout i % 5, so quad 8 has size 18 and layout 3. The atlas
    // test's expected values are worked out from these numbers.
    for (u32 i = 0; i < kParticuleQuads; ++i) specs[i] = {10.0f + i, i % 5};
  }
  ~ParticulesFixture() override {
    // Unload comes before the map is cleared, so the blocks still exist while the manager gives
    // its textures back.
    particules.Unload();
    Blocks().clear();
  }

  // The downcast holds because the recording world supplies the mesh. The result is null before a
  // successful Load and after Unload.
  SubsetRecordingMesh* Atlas() const { return static_cast<SubsetRecordingMesh*>(particules.GetAtlas()); }
  CVector3 At(f32 x, f32 y) const { return CVector3{x, y, 0}; }
};

// The samples pin cubic ramps. Mode 0 rises as (3t)^3, so t = 0.1 gives 0.027, and falls as 1 -
// (3(t - 0.66))^3. Mode 1 rises as (5t)^3, mode 2 as (10t)^3 and mode 3 as (2t)^3, giving 0.125 at
// t = 0.1, 0.05 and 0.25. Mode 4 returns the current alpha passed in, and the unknown mode 9 gives
// 0.
TEST(ParticuleFade, CurvesOfTheFourModes) {
  const struct {
    u32 mode;
    f32 t, current, alpha;
  } cases[] = {
      {0, 0.1f, 0, 0.027f},  {0, 0.33f, 0, 1.0f},  {0, 0.5f, 0, 1.0f},   {0, 0.8f, 0, 1 - 27 * 0.14f * 0.14f * 0.14f},
      {0, 1.0f, 0, 0.0f},    // 1 - 27 x 0.34^3 is below 0
      {1, 0.1f, 0, 0.125f},  {1, 0.5f, 0, 1.0f},   {1, 1.0f, 0, 0.0f},   {2, 0.05f, 0, 0.125f},
      {2, 0.2f, 0, 1.0f},    {3, 0.25f, 0, 0.125f}, {3, 0.5f, 0, 1.0f},  {3, 0.75f, 0, 0.875f},
      {3, 1.0f, 0, 0.0f},    {4, 0.5f, 0.3f, 0.3f}, {9, 0.5f, 0, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ParticuleFade(c.mode, c.t, c.current), c.alpha, 1e-5) << "mode " << c.mode << " t " << c.t;
}

// The conversion truncates: 0.5 x 255 = 127.5 becomes 127. Values outside 0 to 1 are clamped
// before the cast, and NaN maps to 0, because converting a negative or NaN float to an unsigned
// integer is undefined in C++.
TEST(ParticuleFade, DrawnAlphaStaysInsideAByte) {
  const struct {
    f32 alpha;
    u32 byte;
  } cases[] = {{0.0f, 0}, {0.5f, 127}, {1.0f, 255}, {-0.5f, 0}, {-0.004f, 0}, {1.5f, 255}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(ParticuleAlphaByte(c.alpha), c.byte) << c.alpha;
}

TEST_F(ParticulesFixture, AtlasQuadsFollowTheirSpecs) {
  specs[3].m_Layout = 5;  // no such layout: the quad stays unwritten
  ASSERT_EQ(particules.Load(specs), eOK);
  SubsetRecordingMesh* atlas = Atlas();
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->GetSubsetCount(), kParticuleQuads);
  EXPECT_EQ(atlas->GetVertexCount(), 4 * kParticuleQuads);
  // h is half the quad's size, as quads are centred on the origin: size 11 gives 5.5. Layout 0
  // takes the whole texture, and layouts 1 to 4 take the quarters from left to right, top row
  // first. Quad 3 was given the bad layout, so layout 3 is checked through quad 8.
  const struct {
    u32 quad;
    f32 h;
    CVector2 uv[4];
  } cases[] = {
      {0, 5.0f, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {1, 5.5f, {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}}},
      {2, 6.0f, {{0.5f, 0}, {1, 0}, {0.5f, 0.5f}, {1, 0.5f}}},
      {3, 0.0f, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {4, 7.0f, {{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, {1, 1}}},
      {8, 9.0f, {{0.0f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0.5f, 1}}},
  };
  const f32 corner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& c : cases) {
    for (u32 k = 0; k < 4; ++k) {
      CVector3 p{};
      CVector2 uv{};
      atlas->GetVertexPosition(&p, 4 * c.quad + k);
      atlas->GetVertexUV0(&uv, 4 * c.quad + k);
      EXPECT_FLOAT_EQ(p.x, corner[k][0] * c.h) << c.quad << "/" << k;
      EXPECT_FLOAT_EQ(p.y, corner[k][1] * c.h) << c.quad << "/" << k;
      EXPECT_FLOAT_EQ(uv.x, c.uv[k].x) << c.quad << "/" << k;
      EXPECT_FLOAT_EQ(uv.y, c.uv[k].y) << c.quad << "/" << k;
    }
    // The subset is recorded even for the quad whose vertices stay unwritten, so subset numbers
    // keep matching quad numbers.
    SubsetRecord r{};
    atlas->GetSubset(c.quad, &r);
    EXPECT_EQ(r.m_BaseVertex, 4 * c.quad);
    EXPECT_EQ(r.m_FirstIndex, 4 * c.quad);
    EXPECT_EQ(r.m_PrimitiveType, static_cast<u32>(ePrimTriangleStrip));
    // Indices count from the subset's base vertex, so each checked quad ends its run of four with
    // 3 rather than 4 * quad + 3.
    EXPECT_EQ(atlas->GetIndex(4 * c.quad + 3), 3u);
  }
  for (u32 t = 0; t < kParticuleTextures; ++t) EXPECT_NE(particules.GetTexture(t), nullptr);
}

// The mask gates both what Load fetches and what the Add calls accept. A refused Add returns null
// and leaves the count alone.
TEST_F(ParticulesFixture, KindMaskDecidesTexturesAndKinds) {
  particules.SetKindMask(eParticuleStar);
  ASSERT_EQ(particules.Load(specs), eOK);
  EXPECT_EQ(particules.GetTexture(0), nullptr);
  EXPECT_NE(particules.GetTexture(1), nullptr);
  EXPECT_EQ(particules.GetTexture(2), nullptr);
  const CVector3 p = At(10, 10), v = At(1, 1);
  EXPECT_EQ(particules.AddFirework(&p, 0, 0, 0, 1.0f, 0xFFFFFFFFu, nullptr), nullptr);
  EXPECT_EQ(particules.AddSpark(&p, 1, 0, 0, &v, 0, 1.0f, 0xFFFFFFFFu, nullptr), nullptr) << "sparks have bit 8";
  EXPECT_EQ(particules.AddPulse(&p, 2, 0, 0, 1.0f, false, 0xFFFFFFFFu, nullptr), nullptr);
  EXPECT_EQ(particules.AddText(&p, u"x", true, 10, 10, 0, 1.0f, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(particules.GetCount(), 0u);
  EXPECT_NE(particules.AddStar(&p, 1, 0, 0, 1.0f, 0xFFFFFFFFu, nullptr), nullptr);
  EXPECT_EQ(particules.GetCount(), 1u);

  // Sparks need bit 8 only, and load the star texture.
  particules.Unload();
  particules.SetKindMask(0x8);
  ASSERT_EQ(particules.Load(specs), eOK);
  EXPECT_NE(particules.GetTexture(1), nullptr);
  EXPECT_NE(particules.AddSpark(&p, 1, 0, 0, &v, 0, 1.0f, 0xFFFFFFFFu, nullptr), nullptr);
}

// With the default mask all three textures are needed, so one missing block fails the whole Load.
// The zero counts prove that whatever was created before the failure is given back, which lets the
// same object load again with a narrower mask.
TEST_F(ParticulesFixture, MissingTextureFailsLoadAndLeavesNothing) {
  Blocks().erase(u"pulse.png");
  EXPECT_EQ(particules.Load(specs), eFailed);
  EXPECT_EQ(particules.GetAtlas(), nullptr);
  EXPECT_EQ(tw.engine->GetTextureCount(), 0u);
  EXPECT_EQ(tw.engine->GetObjectCount(), 0u);
  particules.SetKindMask(eParticuleFirework | eParticuleStar);  // no pulse: no pulse texture needed
  EXPECT_EQ(particules.Load(specs), eOK);
}

// Rendering filters by GetKind, while AddSpark is gated by its own mask bit. A spark reports the
// star kind, so the star mask draws it and 0x8 draws nothing. Each particle uses its own quad, so
// the recorded subset number identifies it.
TEST_F(ParticulesFixture, RenderKindsByReportedKind) {
  ASSERT_EQ(particules.Load(specs), eOK);
  const CVector3 p = At(10, 10), v = At(0, 0);
  particules.AddFirework(&p, 0, 0, 0, 1.0f, 0xFFFFFFFFu, nullptr);
  particules.AddStar(&p, 1, 1, 0, 1.0f, 0xFFFFFFFFu, nullptr);
  CParticule* spark = particules.AddSpark(&p, 1, 2, 0, &v, 0, 1.0f, 0xFFFFFFFFu, nullptr);
  particules.AddPulse(&p, 2, 3, 0, 1.0f, false, 0xFFFFFFFFu, nullptr);
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->GetKind(), eParticuleStar);
  const struct {
    u32 mask;
    std::vector<u32> quads;
  } cases[] = {{eParticuleStar, {1, 2}}, {0x8, {}}, {eParticuleFirework, {0}}, {eParticulePulse, {3}},
               {0xFFFFFFFFu, {0, 1, 2, 3}}};
  for (const auto& c : cases) {
    Atlas()->m_Draws.clear();
    particules.RenderKinds(c.mask);
    std::vector<u32> drawn;
    for (const auto& d : Atlas()->m_Draws) drawn.push_back(d.subset);
    EXPECT_EQ(drawn, c.quads) << c.mask;
  }
  // Each draw shows the texture of the particle's index on its quad.
  Atlas()->m_Draws.clear();
  particules.Render();
  ASSERT_EQ(Atlas()->m_Draws.size(), 4u);
  EXPECT_EQ(Atlas()->m_Draws[0].texture, particules.GetTexture(0));
  EXPECT_EQ(Atlas()->m_Draws[2].texture, particules.GetTexture(1));
  EXPECT_EQ(Atlas()->m_Draws[3].texture, particules.GetTexture(2));
}

// A firework of one second with fade mode 0, frame by frame at frame
// factor 1: the Add runs the first update.
TEST_F(ParticulesFixture, FireworkFadesScalesAndDiesAfterThirtyFrames) {
  ASSERT_EQ(particules.Load(specs), eOK);
  const CVector3 p = At(100, 200);
  CParticuleFirework* f =
      static_cast<CParticuleFirework*>(particules.AddFirework(&p, 0, 4, 0, 1.0f, 0x80FF8040u, nullptr));
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->m_Life, 1.0f - kTick, 1e-6);
  // Counts the updates already run, starting at 1 for the one inside the Add. Two more calls reach
  // three ticks, t = 0.1.
  int frame = 1;
  for (; frame < 3; ++frame) particules.Update();
  EXPECT_NEAR(f->m_Alpha, 0.027f, 1e-5) << "t = 0.1";
  EXPECT_NEAR(f->m_Scale, 1 - std::cos(0.1 * std::numbers::pi / 2), 1e-5);
  Atlas()->m_Draws.clear();
  particules.Render();
  ASSERT_EQ(Atlas()->m_Draws.size(), 1u);
  // 0.027 x 255 = 6.885 truncates to 0x06, which replaces the 0x80 of the given colour rather than
  // scaling it.
  EXPECT_EQ(Atlas()->m_Draws[0].color, 0x06FF8040u) << "colour as given, alpha from the fade";
  EXPECT_FLOAT_EQ(Atlas()->m_Draws[0].matrix.m[12], 100);
  EXPECT_FLOAT_EQ(Atlas()->m_Draws[0].matrix.m[13], 200);
  for (; frame < 29; ++frame) {
    particules.Update();
    const f32 t = (frame + 1) * kTick;
    // The window stays just inside the flat part of mode 0, clear of both ramps, so the exact
    // value 1 can be expected.
    if (t > 0.34f && t < 0.65f) {
      EXPECT_FLOAT_EQ(f->m_Alpha, 1.0f) << frame;
    }
  }
  EXPECT_EQ(particules.GetCount(), 1u);
  particules.Update();  // the thirtieth frame takes the life below 0
  EXPECT_EQ(particules.GetCount(), 0u);
}

// The update inside the Add takes a life of 0 below 0, so the particle is dead before it joins the
// list and the caller gets null.
TEST_F(ParticulesFixture, ParticleDyingAtOnceIsNotAdded) {
  ASSERT_EQ(particules.Load(specs), eOK);
  const CVector3 p = At(0, 0), v = At(0, 0);
  EXPECT_EQ(particules.AddFirework(&p, 0, 0, 0, 0.0f, 0xFFFFFFFFu, nullptr), nullptr);
  EXPECT_EQ(particules.AddStar(&p, 1, 0, 0, 0.0f, 0xFFFFFFFFu, nullptr), nullptr);
  EXPECT_EQ(particules.AddSpark(&p, 1, 0, 0, &v, 0, 0.0f, 0xFFFFFFFFu, nullptr), nullptr);
  EXPECT_EQ(particules.AddText(&p, u"x", false, 1, 1, 0, 0.0f, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(particules.GetCount(), 0u);
  // A frame of no length keeps a life of 0 at 0: alive, and drawn fully faded in.
  s->m_FrameFactor = 0.0;
  CParticule* firework = particules.AddFirework(&p, 0, 0, 0, 0.0f, 0xFFFFFFFFu, nullptr);
  ASSERT_NE(firework, nullptr);
  particules.Render();
  EXPECT_EQ(Atlas()->m_Draws.back().color >> 24, 0u) << "t = 1 has faded out";
}

// Each call breaks one argument: texture index, quad index, position, velocity or text. The valid
// spark at the end shows that the refusals come from the arguments and not from the state of the
// manager.
TEST_F(ParticulesFixture, ArgumentsOutsideTheAtlasAreRefused) {
  ASSERT_EQ(particules.Load(specs), eOK);
  const CVector3 p = At(0, 0), v = At(0, 0);
  EXPECT_EQ(particules.AddFirework(&p, kParticuleTextures, 0, 0, 1.0f, 0xFFFFFFFFu, nullptr), nullptr);
  EXPECT_EQ(particules.AddStar(&p, 1, kParticuleQuads, 0, 1.0f, 0xFFFFFFFFu, nullptr), nullptr);
  EXPECT_EQ(particules.AddPulse(nullptr, 2, 0, 0, 1.0f, false, 0xFFFFFFFFu, nullptr), nullptr);
  EXPECT_EQ(particules.AddSpark(&p, 1, 0, 0, nullptr, 0, 1.0f, 0xFFFFFFFFu, nullptr), nullptr);
  EXPECT_EQ(particules.AddText(&p, nullptr, true, 1, 1, 0, 1.0f, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(particules.GetCount(), 0u);
  EXPECT_NE(particules.AddSpark(&p, 1, 0, 0, &v, 0, 1.0f, 0xFFFFFFFFu, nullptr), nullptr);
}

// Frame by frame: the twinkle turns the alpha negative at t = 0.1
// (sin 5 < 0), which must draw as 0, not as a wrapped bright byte.
TEST_F(ParticulesFixture, SparkTwinklesFallsAndNeverDrawsANegativeAlpha) {
  ASSERT_EQ(particules.Load(specs), eOK);
  const CVector3 p = At(100, 100), v = At(2, -4);
  auto* spark = static_cast<CParticuleSpark*>(particules.AddSpark(&p, 1, 5, 0, &v, 0.8f, 1.0f, 0xFFFFFFFFu, nullptr));
  ASSERT_NE(spark, nullptr);
  // Position moves by the old velocity first, and only then does the velocity gain 0.6. From y =
  // 100 with vy = -4 the first frame gives 96 and -3.4, the second 96 - 3.4 = 92.6. Swapping the
  // two steps would give 96.6 on the first frame.
  const struct {
    f32 x, y, vy;
  } expected[] = {{102, 96, -3.4f}, {104, 92.6f, -2.8f}, {106, 89.8f, -2.2f}};
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_NEAR(spark->m_Position.x, expected[frame].x, 1e-4) << frame;
    EXPECT_NEAR(spark->m_Position.y, expected[frame].y, 1e-4) << frame;
    EXPECT_NEAR(spark->m_Velocity.y, expected[frame].vy, 1e-4) << frame;
    const f32 t = (frame + 1) * kTick;
    EXPECT_NEAR(spark->m_Alpha, ParticuleFade(0, t, 0) * std::sin(50 * t), 1e-5) << frame;
    Atlas()->m_Draws.clear();
    particules.Render();
    ASSERT_EQ(Atlas()->m_Draws.size(), 1u);
    EXPECT_EQ(Atlas()->m_Draws[0].color >> 24, ParticuleAlphaByte(spark->m_Alpha)) << frame;
    // The Add has already run frame 0 and no update follows frame 2, so the checks after the loop
    // still see the spark at t = 0.1.
    if (frame < 2) particules.Update();
  }
  EXPECT_LT(spark->m_Alpha, 0.0f);
  EXPECT_EQ(Atlas()->m_Draws[0].color >> 24, 0u);
  // Half a turn per second from the start angle.
  EXPECT_NEAR(spark->m_Angle - spark->m_StartAngle, 3 * kTick * std::numbers::pi, 1e-5);
}

TEST_F(ParticulesFixture, PulseWithRandomPhaseNeverDies) {
  ASSERT_EQ(particules.Load(specs), eOK);
  const CVector3 p = At(0, 0);
  auto* pulse = static_cast<CParticulePulse*>(particules.AddPulse(&p, 2, 0, 3, 2.0f, true, 0xFFFFFFFFu, nullptr));
  ASSERT_NE(pulse, nullptr);
  EXPECT_GT(pulse->m_Life, 0.0f);
  EXPECT_LE(pulse->m_Life, 2.0f);
  auto* fixed = static_cast<CParticulePulse*>(particules.AddPulse(&p, 2, 0, 3, 2.0f, false, 0xFFFFFFFFu, nullptr));
  ASSERT_NE(fixed, nullptr);
  // Without a random phase the pulse starts at life 0, and the Add's own update wraps it to the
  // full period of 2.
  EXPECT_FLOAT_EQ(fixed->m_Life, 2.0f) << "a life of 0 starts the period over at once";
  // 300 frames are ten seconds, about five periods of 2, so both pulses wrap several times and
  // must stay in range throughout.
  for (int frame = 0; frame < 300; ++frame) {
    particules.Update();
    ASSERT_GE(pulse->m_Life, 0.0f);
    ASSERT_LE(pulse->m_Life, 2.0f);
  }
  EXPECT_EQ(particules.GetCount(), 2u);
  // Elapsed time is the part of the period already used, (2 - life) / 2, fed to fade mode 3.
  EXPECT_NEAR(fixed->m_Alpha, ParticuleFade(3, (2.0f - fixed->m_Life) / 2.0f, 0), 1e-5);
  EXPECT_EQ(particules.RemoveParticule(pulse), eOK);
  EXPECT_EQ(particules.RemoveParticule(pulse), eFailed) << "no longer in the list";
  EXPECT_EQ(particules.GetCount(), 1u);
}

TEST_F(ParticulesFixture, MatrixSpaceAndMoves) {
  ASSERT_EQ(particules.Load(specs), eOK);
  CMatrix m{};
  tw.math.MatrixIdentity(&m);
  tw.math.MatrixScaleUniform(&m, 2.0f);
  // The translation is written after the scaling, so it stays at (100, 50). The point (10, 5) then
  // lands at 2 x 10 + 100 = 120 and 2 x 5 + 50 = 60, and the quad itself is drawn at double size.
  m.m[12] = 100;
  m.m[13] = 50;
  const CVector3 p = At(10, 5), moved = At(30, 40);
  CParticule* inMatrix = particules.AddPulse(&p, 2, 0, 0, 1.0f, false, 0xFFFFFFFFu, &m);
  CParticule* onScreen = particules.AddPulse(&p, 2, 0, 0, 1.0f, false, 0xFFFFFFFFu, nullptr);
  particules.Render();
  ASSERT_EQ(Atlas()->m_Draws.size(), 2u);
  EXPECT_FLOAT_EQ(Atlas()->m_Draws[0].matrix.m[12], 120);
  EXPECT_FLOAT_EQ(Atlas()->m_Draws[0].matrix.m[13], 60);
  EXPECT_FLOAT_EQ(Atlas()->m_Draws[0].matrix.m[0], 2);
  EXPECT_FLOAT_EQ(Atlas()->m_Draws[1].matrix.m[12], 10);
  EXPECT_FLOAT_EQ(Atlas()->m_Draws[1].matrix.m[0], 1) << "the matrix of the first draw does not carry over";

  particules.MoveParticule(onScreen, &moved);
  EXPECT_FLOAT_EQ(onScreen->m_Position.y, 40);
  // After this call inMatrix is a stale pointer. It may still be passed to the manager, which must
  // look for it in its list before using it, but the test must not read through it.
  particules.RemoveParticule(inMatrix);
  particules.MoveParticule(inMatrix, &p);  // gone: not touched
  EXPECT_EQ(particules.GetCount(), 1u);
}

// The data pointer must refer to a vector of exactly this tuple type, since the cast is unchecked.
// Position and text are stored by value, so the records do not depend on the caller's storage
// after the call. size[1] is the height.
int RecordText(const CVector3* position, ColorARGB color, const f32* size, u16 flags, const char16_t* text,
               void* data) {
  auto* calls = static_cast<std::vector<std::tuple<CVector3, ColorARGB, f32, u16, std::u16string>>*>(data);
  calls->emplace_back(*position, color, size[1], flags, text);
  return 0;
}

TEST_F(ParticulesFixture, TextRisesFadesAndKeepsItsCopy) {
  ASSERT_EQ(particules.Load(specs), eOK);
  std::vector<std::tuple<CVector3, ColorARGB, f32, u16, std::u16string>> calls;
  const CVector3 p = At(300, 400);
  char16_t buffer[8] = u"+100";
  // With true the text is copied, so changing the buffer afterwards does not show. With false only
  // the pointer is kept, and the caller's string has to outlive the particle, as the literal in
  // the next call does.
  CParticule* copied = particules.AddText(&p, buffer, true, 20, 30, 0x12, 1.0f, 0xFF00FF00u);
  CParticule* kept = particules.AddText(&p, u"kept", false, 20, 30, 0, 1.0f, 0xFF00FF00u);
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(kept, nullptr);
  buffer[0] = u'-';
  particules.Render();  // no callback yet: nothing happens
  particules.SetTextCallback(RecordText);
  // Set before the next Render, because RecordText dereferences the data pointer without a check.
  particules.SetTextCallbackData(&calls);
  for (int frame = 0; frame < 9; ++frame) particules.Update();  // t = 10 / 30
  particules.Render();
  ASSERT_EQ(calls.size(), 2u);
  const auto& [position, color, height, flags, text] = calls[0];
  EXPECT_EQ(text, u"+100");
  EXPECT_EQ(flags, 0x12);
  EXPECT_FLOAT_EQ(height, 30);
  const f32 t = 10 * kTick;
  // The text climbs by its own height of 30 over its life: at t = 1/3 it has moved from 400 to
  // 390.
  EXPECT_NEAR(position.y, 400 - t * 30, 1e-3);
  EXPECT_FLOAT_EQ(position.x, 300);
  EXPECT_EQ(color, (ParticuleAlphaByte(ParticuleFade(0, t, 0)) << 24 | 0x00FF00u));
  EXPECT_EQ(std::get<4>(calls[1]), u"kept");
  particules.Clear();  // the copy is freed with its particle
  EXPECT_EQ(particules.GetCount(), 0u);
}

TEST_F(ParticulesFixture, DeadParticlesLeaveTheWalkInOrder) {
  ASSERT_EQ(particules.Load(specs), eOK);
  const CVector3 p = At(0, 0);
  // A life of 0.05 survives the Add's update with about 0.017 left and falls below 0 on the single
  // Update that follows. Particles 1 and 3 therefore go, and the others keep the order in which
  // they were added.
  const f32 lives[] = {1.0f, 0.05f, 0.5f, 0.05f, 1.0f};
  for (u32 i = 0; i < 5; ++i) particules.AddStar(&p, 1, i, 0, lives[i], 0xFFFFFFFFu, nullptr);
  particules.Update();
  particules.Render();
  std::vector<u32> drawn;
  for (const auto& d : Atlas()->m_Draws) drawn.push_back(d.subset);
  EXPECT_EQ(drawn, (std::vector<u32>{0, 2, 4}));
}

// The atlas's slots borrow the manager's textures: giving back the atlas
// and then the textures must not take a reference twice, which would free
// a texture another owner still holds.
TEST_F(ParticulesFixture, UnloadGivesEachTextureBackOnce) {
  const std::string& png = Blocks()[u"star.png"];
  // The name and flags have to match those Load uses for the star texture, otherwise the manager
  // would hold two separate textures and the count of 2 below would not arise.
  C3DTexture* other =
      tw.engine->GetTextureFromAddress(1, 210, reinterpret_cast<const u8*>(png.data()), png.size(), u"star.png");
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(particules.Load(specs), eOK);
  EXPECT_EQ(particules.GetTexture(1), other) << "shared by name and flags";
  EXPECT_EQ(tw.engine->GetTextureRefCount(other), 2);
  const CVector3 p = At(0, 0);
  // Drawing on four quads puts the same texture in four atlas slots. If releasing the atlas also
  // released its slots, the count would drop by more than the one reference that Load took.
  for (u32 quad = 0; quad < 4; ++quad) particules.AddStar(&p, 1, quad, 0, 1.0f, 0xFFFFFFFFu, nullptr);
  particules.Render();
  EXPECT_EQ(particules.Unload(), eOK);
  EXPECT_EQ(tw.engine->GetTextureRefCount(other), 1);
  // Only the star texture remains, held by the test's own reference. The other two had no second
  // owner and are gone.
  EXPECT_EQ(tw.engine->GetTextureCount(), 1u);
  EXPECT_EQ(tw.engine->GetObjectCount(), 0u);
  EXPECT_EQ(particules.GetAtlas(), nullptr);
  tw.engine->ReleaseTexture(other);
}

}  // namespace
