// A frame through the GL renderer on the test's X server: the background's
// picture and darkening layers with a burst of sparks over them, read back
// at chosen pixels before the swap.
#include <cmath>
#include <cstring>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Packer.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/Random.h"
#include "game/interface/Background.h"
#include "game/interface/Particules.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/engine/3d/SubsetRecordingEngine.h"
#include "tests/game/interface/ParticulesProbe.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"

namespace {

// Colours here are 0xRRGGBB, so the top half is blue and the bottom half red. With different
// channels in use, a picture drawn upside down cannot pass the checks.
constexpr u32 kTop = 0x0000C0, kBottom = 0xC00000;  // the picture's halves
constexpr u32 kSpark = 0x40FF40;                    // the star texture

// A picture file of two bands, top over bottom, 32-bit and opaque.
std::string TwoBandPng(SharedInfos* shared, u32 top, u32 bottom) {
  constexpr u16 kSide = 16;
  std::vector<u8> px;
  for (u32 row = 0; row < kSide; ++row) {  // the file's top row first
    const u32 c = row < kSide / 2 ? top : bottom;
    for (u32 x = 0; x < kSide; ++x) px.insert(px.end(), {u8(c >> 16), u8(c >> 8), u8(c), 0xFF});
  }
  return PngOf(shared, kSide, kSide, px);
}

// The fixture supplies what the components reach through the shared block: the main parameters and
// an open packer with its lookup function. Both are in place before a test creates a component,
// and the fixture keeps ownership of the parameters.
class LayersFrameTest : public GLEngineTest {
 protected:
  void SetUp() override {
    GLEngineTest::SetUp();
    if (HasFatalFailure()) return;
    // A fixed seed repeats the same burst on each run, which the minimum counts of usable sparks
    // in the test rely on.
    RandomSeed(s, 5489);
    s->m_FrameFactor = 1.0;
    main = std::make_unique<CParamStatic>(BuiltinMainText, BuiltinMainTextSize);
    s->m_pMainParam = main.get();
    const std::string white = PlainPng(s, 8, 8, 0xFFFFFFFFu);
    const std::string spark = PlainPng(s, 8, 8, 0xFF000000u | kSpark);
    tmp.Write("a.pak", TestArchive({{"textures/loading_small.png", white},
                                    {"textures/loading_big.png", white},
                                    {"textures/background.png", white},
                                    {"textures/menu.png", TwoBandPng(s, kTop, kBottom)},
                                    {"firework.png", spark},
                                    {"star.png", spark},
                                    {"pulse.png", spark}}));
    ASSERT_EQ(OpenPacker(&s->m_Packer, tmp.WideFile("a.pak").c_str(), 0), eOK);
    s->pfGetResPacker = FindPackerEntry;
  }
  void TearDown() override {
    // The components go first, while the packer and the parameters they were loaded with still
    // exist. The shared pointer is then cleared, because the parameters themselves are freed only
    // with the fixture.
    background.reset();
    particules.reset();
    if (s) {
      s->m_pMainParam = nullptr;
      ClosePacker(&s->m_Packer);
    }
    GLEngineTest::TearDown();
  }

  TempFolder tmp;
  std::unique_ptr<CParamStatic> main;
  std::unique_ptr<CBackground> background;
  std::unique_ptr<ProbeParticules> particules;
};

TEST_F(LayersFrameTest, PictureDarkenedUnderABurstOfSparks) {
  background = std::make_unique<CBackground>(s);
  ASSERT_EQ(background->Load(), eOK);
  ASSERT_EQ(background->SetPicture(u"textures/menu.png"), eOK);
  particules = std::make_unique<ProbeParticules>(s);
  ParticuleQuad specs[kParticuleQuads];
  // The first four quads are 16 units; after that the integer division raises the size by 5 every
  // four quads. Index 7 gives 10 + 5 * 0 = 10, index 9 gives 10 + 5 * 1 = 15.
  for (u32 i = 0; i < kParticuleQuads; ++i) specs[i] = {i < 4 ? 16.0f : 10.0f + 5 * ((i - 4) / 4), 0};
  ASSERT_EQ(particules->Load(specs), eOK);
  const CVector3 centre{160, 120, 0};
  particules->ExplodeAround(&centre, 1, 4, 2, 1.0f, 0, nullptr);
  // The steps let the burst spread, since only sparks clear of their neighbours can be checked
  // below.
  for (int frame = 0; frame < 12; ++frame) particules->Update();

  engine->BeginScene();
  background->RenderLayers(false, false, false, true);
  EXPECT_TRUE(Near(At(20, 20), kTop)) << "the picture's top at the top of the screen";
  EXPECT_TRUE(Near(At(20, 220), kBottom));
  background->RenderDarken(0x80);
  // Black at alpha 0x80 leaves 127/255 of each channel: 0xC0 is 192, and 192 * 127 / 255 is about
  // 96, or 0x60.
  const u32 darkTop = 0x000060, darkBottom = 0x600000;
  EXPECT_TRUE(Near(At(20, 20), darkTop)) << "half as bright";
  EXPECT_TRUE(Near(At(300, 230), darkBottom));
  particules->Render();

  // Every spark that no other spark overlaps shows its texture added with
  // its own alpha at its centre.
  const std::vector<CParticuleSpark*> sparks = particules->Sparks();
  // Without a minimum here, an empty burst would skip the loop.
  ASSERT_GE(sparks.size(), 15u);
  int checked = 0, lit = 0;
  // On the screen, and away from the middle where the picture's bands blend.
  for (const CParticuleSpark* a : LoneSparks(sparks, [](f32 x, f32 y) {
         // Sixteen picture rows over 240 pixels are 15 pixels each, so blending between the two
         // middle rows reaches about 7.5 pixels either side of y = 120; 12 leaves a margin. The
         // outer limits keep the sampled centre on the screen.
         return x > 2 && x < 318 && y > 2 && y < 238 && std::abs(y - 120) > 12;
       })) {
    const f32 x = a->m_Position.x, y = a->m_Position.y;
    const u32 alpha = ParticuleAlphaByte(a->m_Alpha);
    EXPECT_TRUE(Near(At(x, y), Additive(y < 120 ? darkTop : darkBottom, kSpark, alpha), 4))
        << "spark at " << x << "," << y << " alpha " << alpha;
    ++checked;
    // A spark of alpha 4 adds only about 4 to green, which the tolerance would accept even if
    // nothing were drawn. At least one clearly visible spark is therefore required.
    if (alpha > 32) ++lit;
  }
  EXPECT_GE(checked, 3);
  EXPECT_GE(lit, 1);
  EXPECT_TRUE(Near(At(4, 4), darkTop)) << "a corner no spark reaches";
  engine->EndScene();
  particules->Unload();
  background->Unload();
}

TEST_F(LayersFrameTest, AbuseOverlayAndLoadingScreen) {
  // The big icon placed on this 320 x 240 screen: 64 units at its centre.
  std::string text(BuiltinMainText, BuiltinMainTextSize);
  for (const auto& [from, to] : {std::pair{"BIG_SIZE                = 256", "BIG_SIZE = 64"},
                                 std::pair{"BIG_POS_X               = 512", "BIG_POS_X = 160"},
                                 std::pair{"BIG_POS_Y               = 384", "BIG_POS_Y = 120"}}) {
    const size_t at = text.find(from);
    // The search text must match the built-in parameters to the space; if their layout changes,
    // the test stops here instead of running with the default icon.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, std::strlen(from), to);
  }
  // The assignment destroys the parameters made in SetUp, so the shared pointer must be moved to
  // the new ones before the background loads.
  main = std::make_unique<CParamStatic>(text.data(), static_cast<u32>(text.size()));
  s->m_pMainParam = main.get();
  background = std::make_unique<CBackground>(s);
  ASSERT_EQ(background->Load(), eOK);
  engine->BeginScene();
  background->RenderAbuse();
  EXPECT_TRUE(Near(At(10, 10), 0x100000)) << "the built-in abuse colour over the white background texture";
  background->RenderLoading();
  // The icon spans x 128 to 192 and y 88 to 152. The probes at (131, 91) and (189, 149) lie 3
  // units inside opposite corners, while (125, 120) and (160, 155) lie 3 units outside the left
  // and lower edges. Black at (10, 10) also shows that the loading screen covers the overlay drawn
  // before it.
  const struct {
    f32 x, y;
    u32 colour;
  } points[] = {{10, 10, 0x000000}, {160, 120, 0xFFFFFF}, {131, 91, 0xFFFFFF}, {189, 149, 0xFFFFFF},
                {125, 120, 0x000000}, {160, 155, 0x000000}};
  for (const auto& p : points) EXPECT_TRUE(Near(At(p.x, p.y), p.colour)) << p.x << "," << p.y;
  engine->EndScene();
  background->Unload();
}

}  // namespace
