/*
 * Checks the frame drawn round the picture: its shape, its colour and the camera it moves with.
 * The picture size and the parameter text are set before Load, because the mesh already has its
 * corners and colours when Load returns. Update then takes over the scene camera and Render draws
 * with it.
 */
#include "game/interface/Borders.h"

#include "engine/3d/Object.h"
#include "tests/game/interface/UiFixture.h"

namespace {

using ui_test::UiFixture;

using BordersTest = UiFixture;

TEST_F(BordersTest, FrameRunsRoundThePictureInTheBorderColour) {
  world.m_ReferenceSize = {1000, 800};
  CBorders borders(s);
  ASSERT_EQ(borders.Load(), eOK);
  C3DObject* mesh = borders.m_pMesh;
  EXPECT_EQ(mesh->GetCreationFlags(), 0x8010u);
  EXPECT_EQ(mesh->GetRenderFlags(), 0x421u);
  // Inner and outer corners alternate, the outer ones a quarter of the picture further out (1000 /
  // 4 = 250, 800 / 4 = 200). The first pair comes again at the end to close the ring.
  const f32 strip[10][2] = {{0, 0},       {-250, -200}, {1000, 0},   {1250, -200}, {1000, 800},
                            {1250, 1000}, {0, 800},     {-250, 1000}, {0, 0},      {-250, -200}};
  for (u32 i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(PositionOf(mesh, i).x, strip[i][0]) << i;
    EXPECT_FLOAT_EQ(PositionOf(mesh, i).y, strip[i][1]) << i;
    EXPECT_EQ(mesh->GetVertexColor(i), 0xFF000000u) << "black in the built-in text";
  }
  SubsetRecord r{};
  mesh->GetSubset(0, &r);
  EXPECT_EQ(r.m_PrimitiveCount, 8u);

  world.m_Scene.m[12] = -30;
  borders.Update();
  borders.Render();
  ASSERT_EQ(engine->m_Draws.size(), 1u);
  EXPECT_FLOAT_EQ(engine->m_Draws[0].matrix.m[12], -30.0f) << "the scene camera";
  borders.Unload();
}

TEST_F(BordersTest, ColourComesFromItsSectionAndStaysInItsChannels) {
  const std::string text = "\xEF\xBB\xBF//\r\n[BORDER]\r\nBORDER_COLOR_R = 18\r\nBORDER_COLOR_G = 300\r\n";
  CParamStatic param(text.data(), static_cast<u32>(text.size()));
  s->m_pMainParam = &param;
  CBorders borders(s);
  ASSERT_EQ(borders.Load(), eOK);
  // 300 is 0x12C, of which 0x2C fits the green byte; the carry must not spill into red, which
  // stays 0x12 (18).
  EXPECT_EQ(borders.m_pMesh->GetVertexColor(0), 0xFF122CFFu) << "G keeps its low byte; B takes its default";
  borders.Unload();
  // param dies with this test, so the shared pointer goes back to the fixture's text.
  s->m_pMainParam = &mainParam;
}

}  // namespace
