/*
 * Checks the touch marks: one quad mesh is loaded once and drawn again for each spot still fading.
 * SetTouchPoint starts a spot at full alpha, Update lowers it, and Render draws through the
 * recording engine, whose log shows where each spot landed.
 */
#include "game/interface/TouchScreen.h"

#include "engine/3d/Object.h"
#include "tests/game/interface/UiFixture.h"

namespace {

using ui_test::UiFixture;

struct TouchScreenTest : UiFixture {
  CTouchScreen touch{s};
  TouchScreenTest() { EXPECT_EQ(touch.Load(16, 0xC0FF8040u, u"TOUCH_SCREEN", u"TOUCH_TEXTURE_FILE_NAME"), eOK); }
  // Runs before the base destructor deletes the engine, so the mesh is given up while its engine
  // still exists.
  ~TouchScreenTest() override { touch.Unload(); }
};

TEST_F(TouchScreenTest, LoadMakesOneTurnedQuadInTheGivenColour) {
  C3DObject* mesh = touch.m_pMesh;
  EXPECT_EQ(mesh->GetRenderFlags(), 0x20C09u);
  EXPECT_EQ(mesh->GetColor(), 0xC0FF8040u);
  // Columns are x, y, u, v; the quarter turn makes u follow y and v follow x.
  const f32 corners[4][4] = {{-16, -16, 1, 0}, {16, -16, 1, 1}, {-16, 16, 0, 0}, {16, 16, 0, 1}};
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(PositionOf(mesh, i).x, corners[i][0]);
    EXPECT_FLOAT_EQ(PositionOf(mesh, i).y, corners[i][1]);
    EXPECT_FLOAT_EQ(UVOf(mesh, i).x, corners[i][2]);
    EXPECT_FLOAT_EQ(UVOf(mesh, i).y, corners[i][3]);
  }
  EXPECT_NE(mesh->GetSubsetTexture(0, 0), nullptr) << "touch.png, the default name";
  EXPECT_EQ(touch.Load(16, 0, u"TOUCH_SCREEN", u"NO_SUCH_KEY"), eOK) << "the default again";
  // Reopens the archive without the picture, so the default name cannot be loaded either.
  OpenArchive("touch.png");
  CTouchScreen other(s);
  EXPECT_EQ(other.Load(16, 0, u"TOUCH_SCREEN", u"TOUCH_TEXTURE_FILE_NAME"), eFailed);
  other.Unload();
}

// Frames at a frame factor of 1: a spot fades out over 14 frames.
TEST_F(TouchScreenTest, SpotsFadeOutAndAPressRestartsOnlyItsOwn) {
  touch.SetTouchPoint(100, 200, false);
  // Each frame takes 0.075 off: 0.925 x 255 = 235.9, cut to 235. The any-active flag drops one
  // update after the spot itself goes out.
  const struct {
    int frames;
    f32 alpha0;
    u8 active0;
    u32 meshAlpha;
    u8 anyActive;
  } steps[] = {{1, 0.925f, 1, 235, 1}, {12, 0.025f, 1, 6, 1}, {1, 0.0f, 0, 0, 1}, {1, 0.0f, 0, 0, 0}};
  for (const auto& step : steps) {
    for (int i = 0; i < step.frames; ++i) touch.Update();
    EXPECT_NEAR(touch.m_Spots[0].m_Alpha, step.alpha0, 1e-5);
    EXPECT_EQ(touch.m_Spots[0].m_bActive, step.active0);
    EXPECT_EQ(touch.m_pMesh->GetColor() >> 24, step.meshAlpha);
    EXPECT_EQ(touch.m_bAnyActive, step.anyActive);
  }

  touch.SetTouchPoint(300, 400, true);
  for (int i = 0; i < 5; ++i) touch.Update();
  touch.SetTouchPoint(10, 20, false);
  touch.SetTouchPoint(30, 40, false);  // the second press moves spot 0 again
  EXPECT_FLOAT_EQ(touch.m_Spots[0].m_Position.x, 30.0f);
  EXPECT_FLOAT_EQ(touch.m_Spots[0].m_Alpha, 1.0f);
  // Five updates leave 1 - 5 x 0.075 = 0.625; the next gives 0.55, and 0.55 x 255 is cut to 140.
  EXPECT_NEAR(touch.m_Spots[1].m_Alpha, 0.625f, 1e-5) << "spot 1 goes on fading";
  EXPECT_FLOAT_EQ(touch.m_Spots[1].m_Position.x, 300.0f);
  touch.Update();
  EXPECT_EQ(touch.m_pMesh->GetColor() >> 24, 140u) << "the alpha of the spot updated last";

  touch.Render();
  ASSERT_EQ(engine->m_Draws.size(), 2u);
  EXPECT_FLOAT_EQ(engine->m_Draws[0].matrix.m[12], 30.0f);
  EXPECT_FLOAT_EQ(engine->m_Draws[0].matrix.m[13], 40.0f);
  EXPECT_FLOAT_EQ(engine->m_Draws[1].matrix.m[12], 300.0f);
  EXPECT_FLOAT_EQ(engine->m_Draws[1].matrix.m[13], 400.0f);
}

}  // namespace
