/*
 * Checks the screen copy that is kept in a texture and faded out over the frame. LayoutScreenCopy
 * works out the texture's size and the part the image fills; Load makes one texture and a mesh of
 * four quads, one for each view orientation. Capture sets the alpha to 1, Update lowers it and
 * Render draws with what is left. The tests read the recorded draws and the engine's object
 * counts.
 */
#include "engine/services/Screenshot.h"

#include <gtest/gtest.h>

#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/3d/View.h"
#include "tests/engine/services/ServicesFixture.h"

using services_test::ServiceWorld;
using services_test::SubsetMesh;

namespace {

struct UV {
  f32 u, v;
};

UV VertexUV(C3DObject* mesh, u32 i) {
  CVector2 uv{};
  mesh->GetVertexUV0(&uv, i);
  return {uv.x, uv.y};
}

CVector3 VertexAt(C3DObject* mesh, u32 i) {
  CVector3 p{};
  mesh->GetVertexPosition(&p, i);
  return p;
}

}  // namespace

// Sides of 800 x 600 round up to 1024, so u ends at 800 / 1024 = 0.78125 and v starts at 1 - 600 /
// 1024 = 0.4140625. Orientation 3 swaps the sides: u ends at 600 / 1024 and v starts at 1 - 800 /
// 1024 = 0.21875.
TEST(ScreenCopy, TextureSizeAndImageExtents) {
  const struct {
    u16 w, h;
    u32 orientation;
    bool powerOfTwo;
    ScreenCopyLayout expect;
  } cases[] = {
      {800, 600, 1, true, {1024, 1024, 0.78125f, 0.4140625f}},
      {800, 600, 3, true, {1024, 1024, 0.5859375f, 0.21875f}},
      {1024, 512, 1, true, {1024, 512, 1.0f, 0.0f}},
      {1025, 768, 2, true, {2048, 1024, 1025.0f / 2048, 0.25f}},
      {800, 600, 1, false, {800, 600, 1.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    const ScreenCopyLayout l = LayoutScreenCopy(c.w, c.h, c.orientation, c.powerOfTwo);
    EXPECT_EQ(l.m_TextureWidth, c.expect.m_TextureWidth) << c.w << "x" << c.h;
    EXPECT_EQ(l.m_TextureHeight, c.expect.m_TextureHeight) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(l.m_UMax, c.expect.m_UMax) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(l.m_VMin, c.expect.m_VMin) << c.w << "x" << c.h;
  }
}

// shot is declared after w and so is destroyed first, while the engine is still there. The cast in
// Mesh holds because that engine makes SubsetMesh objects.
struct ScreenshotFixture : ::testing::Test {
  ServiceWorld w;
  CScreenshot shot{w.shared};
  SubsetMesh* Mesh() const { return static_cast<SubsetMesh*>(shot.m_pMesh); }
};

TEST_F(ScreenshotFixture, LoadMakesTheTextureAndFourQuads) {
  // Set before Load, which sizes the texture by it.
  shot.m_bPowerOfTwo = 1;
  ASSERT_EQ(shot.Load(0x2422), eOK);
  EXPECT_EQ(shot.m_LoadFlags, 0x2422u);
  EXPECT_FLOAT_EQ(shot.m_FadeSpeed, 0.075f);
  ASSERT_NE(shot.m_pTexture, nullptr);
  EXPECT_EQ(shot.m_pTexture->GetWidth(), 1024);
  EXPECT_EQ(shot.m_pTexture->GetHeight(), 1024);
  EXPECT_EQ(shot.m_pTexture->GetBitsPerPixel(), 24);
  ASSERT_NE(Mesh(), nullptr);
  EXPECT_EQ(Mesh()->GetSubsetCount(), 4u);
  // Four vertices a quad, so quad n starts at vertex 4n.
  EXPECT_EQ(Mesh()->GetVertexCount(), 16u);
  EXPECT_EQ(Mesh()->GetSubsetTexture(2, 0), shot.m_pTexture);

  // Quad 0 spans 800 x 600 around the centre; quad 3 is turned, 600 x 800.
  EXPECT_FLOAT_EQ(VertexAt(Mesh(), 0).x, -400);
  EXPECT_FLOAT_EQ(VertexAt(Mesh(), 3).y, 300);
  EXPECT_FLOAT_EQ(VertexAt(Mesh(), 12).x, -300);
  EXPECT_FLOAT_EQ(VertexAt(Mesh(), 15).y, 400);
  // Quads 0 and 2 start at (0, vmin). Quad 1 starts at the opposite corner (umax, 1), half a turn
  // round, and quad 3 runs from (umax, vmin) to (0, 1).
  const struct {
    u32 vertex;
    UV uv;
  } uvs[] = {{0, {0, 0.4140625f}}, {3, {0.78125f, 1}}, {4, {0.78125f, 1}}, {8, {0, 0.4140625f}},
             {12, {0.78125f, 0.4140625f}}, {15, {0, 1}}};
  for (const auto& c : uvs) {
    EXPECT_FLOAT_EQ(VertexUV(Mesh(), c.vertex).u, c.uv.u) << c.vertex;
    EXPECT_FLOAT_EQ(VertexUV(Mesh(), c.vertex).v, c.uv.v) << c.vertex;
  }
  // The quads lie around the origin; the matrix moves them to the middle of the 800 x 600 screen.
  const CMatrix* m = Mesh()->GetMatrix();
  EXPECT_FLOAT_EQ(m->m[12], 400);
  EXPECT_FLOAT_EQ(m->m[13], 300);
}

TEST_F(ScreenshotFixture, LoadedCrosswiseTheThirdQuadTurns) {
  shot.m_bPowerOfTwo = 1;
  w.shared->m_Orientation = 3;
  ASSERT_EQ(shot.Load(0), eOK);
  EXPECT_FLOAT_EQ(VertexAt(Mesh(), 8).x, -300);   // quad 2: 600 x 800
  EXPECT_FLOAT_EQ(VertexAt(Mesh(), 0).x, -400);   // quad 0 stays 800 x 600
  EXPECT_FLOAT_EQ(VertexUV(Mesh(), 0).v, 1);      // (0, 1), (0, vmin), (umax, 1), (umax, vmin)
  EXPECT_FLOAT_EQ(VertexUV(Mesh(), 1).v, 0.21875f);
  EXPECT_FLOAT_EQ(VertexUV(Mesh(), 2).u, 0.5859375f);
  EXPECT_FLOAT_EQ(VertexUV(Mesh(), 8).v, 1);      // quad 2 takes quad 0's
}

TEST_F(ScreenshotFixture, TheViewsOrientationPicksTheQuad) {
  ASSERT_EQ(shot.Load(0), eOK);
  // Orientations 3 and 4 pick quads 3 and 2, not the other way round, and an unknown 5 draws
  // nothing.
  const struct {
    i32 orientation;
    std::vector<u32> drawn;
  } cases[] = {{1, {0}}, {2, {1}}, {3, {3}}, {4, {2}}, {5, {}}};
  for (const auto& c : cases) {
    Mesh()->m_Drawn.clear();
    w.engine->GetView()->SetOrientation(c.orientation);
    shot.RenderAlpha(128);
    std::vector<u32> drawn;
    for (const auto& d : Mesh()->m_Drawn) drawn.push_back(d.subset);
    EXPECT_EQ(drawn, c.drawn) << c.orientation;
    for (const auto& d : Mesh()->m_Drawn) EXPECT_EQ(d.color >> 24, 128u);
  }
}

TEST_F(ScreenshotFixture, ACaptureFadesOutInFourteenFrames) {
  ASSERT_EQ(shot.Load(0), eOK);
  shot.Render();
  EXPECT_TRUE(Mesh()->m_Drawn.empty());  // alpha 0 draws nothing
  shot.Capture(0, 0, 0, 0);
  EXPECT_FLOAT_EQ(shot.m_Alpha, 1.0f);
  w.shared->m_FrameFactor = 1.0;
  // Each update takes 0.075 at frame factor 1: 1 - 13 x 0.075 = 0.025. The fourteenth would go
  // below 0 and is held at 0.
  for (int i = 0; i < 13; ++i) shot.Update();
  EXPECT_NEAR(shot.m_Alpha, 0.025f, 1e-5f);
  shot.Render();
  ASSERT_EQ(Mesh()->m_Drawn.size(), 1u);
  EXPECT_EQ(Mesh()->m_Drawn[0].color >> 24, 6u);  // 0.025 x 255, cut
  shot.Update();
  EXPECT_EQ(shot.m_Alpha, 0.0f);
}

TEST_F(ScreenshotFixture, ACaptureAfterAResizeRebuildsFirst) {
  shot.m_bPowerOfTwo = 1;
  ASSERT_EQ(shot.Load(7), eOK);
  // Only the real size changes here; Capture finds that it differs and loads again with the stored
  // flags 7. A width of 1200 rounds up to 2048.
  w.shared->m_RealWidth = 1200;
  w.shared->m_RealHeight = 900;
  shot.Capture(0, 0, 0, 0);
  EXPECT_EQ(shot.m_Width, 1200);
  EXPECT_EQ(shot.m_Height, 900);
  EXPECT_EQ(shot.m_LoadFlags, 7u);
  ASSERT_NE(shot.m_pTexture, nullptr);
  EXPECT_EQ(shot.m_pTexture->GetWidth(), 2048);
  EXPECT_EQ(w.engine->GetObjectCount(), 1u);   // the old mesh went back
  EXPECT_EQ(w.engine->GetTextureCount(), 1u);
  EXPECT_EQ(shot.Unload(), eOK);
  EXPECT_EQ(w.engine->GetObjectCount(), 0u);
  EXPECT_EQ(w.engine->GetTextureCount(), 0u);
}
