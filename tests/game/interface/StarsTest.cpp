/*
 * Checks the mesh, texture and sound number of CStars in an interface test world. Each case sets
 * the settings text before Load, reads the finished mesh, then unloads, and the engine's counts at
 * the end show that nothing stays behind.
 */
#include "game/interface/Stars.h"

#include "engine/3d/Object.h"
#include "tests/game/interface/UiFixture.h"

namespace {

using ui_test::StringStream;
using ui_test::UiFixture;

using StarsTest = UiFixture;

TEST_F(StarsTest, StarIsTheLowerLeftQuarterOfItsPicture) {
  // The radius is half the diagonal of the square: 16 * 1.41421 = 22.6274 for the default, and 25
  // * 1.41421 = 35.3553 for a width of 50.
  const struct {
    const char* external;
    f32 half, radius;
  } cases[] = {{"", 16, 22.627417f}, {"[HINT]\r\nSTARS_WIDTH = 50\r\n", 25, 35.355339f}};
  for (const auto& c : cases) {
    SetExternal(c.external);
    CStars stars(s);
    ASSERT_EQ(stars.Load(), eOK);
    EXPECT_FLOAT_EQ(stars.m_HalfWidth, c.half);
    EXPECT_NEAR(stars.m_Radius, c.radius, 1e-4);
    C3DObject* mesh = stars.m_pMesh;
    EXPECT_EQ(mesh->GetCreationFlags(), 0x28010u);
    EXPECT_EQ(mesh->GetRenderFlags(), 0x20C29u);
    EXPECT_FLOAT_EQ(PositionOf(mesh, 0).x, -c.half);
    EXPECT_FLOAT_EQ(PositionOf(mesh, 0).y, -c.half);
    EXPECT_FLOAT_EQ(PositionOf(mesh, 3).x, c.half);
    EXPECT_FLOAT_EQ(PositionOf(mesh, 3).y, c.half);
    // Vertices 0 and 3 are opposite corners, so u runs from 0 to 0.5 and v from 0.5 to 1.
    const f32 uv[4][2] = {{0, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0.5f, 1}};
    for (u32 i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(UVOf(mesh, i).x, uv[i][0]);
      EXPECT_FLOAT_EQ(UVOf(mesh, i).y, uv[i][1]);
    }
    ASSERT_NE(mesh->GetSubsetTexture(0, 0), nullptr);
    EXPECT_EQ(mesh->GetSubsetTexture(0, 0)->GetSamplerFlags(), 82u);
    stars.Unload();
    EXPECT_EQ(stars.m_pMesh, nullptr);
  }
  EXPECT_EQ(engine->GetObjectCount(), 0u);
  EXPECT_EQ(engine->GetTextureCount(), 0u);
}

TEST_F(StarsTest, MissingPictureFailsTheLoad) {
  OpenArchive("textures/buttons.modes.png");
  CStars stars(s);
  EXPECT_EQ(stars.Load(), eFailed);
  // Unload must also cope with an object whose Load failed.
  stars.Unload();
}

TEST_F(StarsTest, RawFileHoldsTheSoundNumber) {
  CStars stars(s);
  // The length is given because the zero bytes would otherwise end the string after the 7.
  StringStream raw(std::string("\x07\x00\x00\x00", 4));
  EXPECT_EQ(stars.ReadRaw(&raw), eOK);
  EXPECT_EQ(stars.m_SoundIndex, 7);
  StringStream cut(std::string("\x07", 1));
  EXPECT_EQ(stars.ReadRaw(&cut), eFailed);
  // A file cut short leaves the earlier number in place.
  EXPECT_EQ(stars.m_SoundIndex, 7);
  // Without an audio module the sound is never asked for.
  stars.PlaySound();
}

}  // namespace
