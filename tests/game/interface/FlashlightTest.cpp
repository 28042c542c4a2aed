/*
 * Checks a light that follows the pointer over a darkened scene. A press moves the state from off
 * to lighting up, then to lit, where a countdown runs once the button is up, then to going out and
 * back to off. Update drives this one frame at a time and turns the light's value into the alpha
 * of a cover mesh. Light and cover share one matrix, which keeps them in the same place. The
 * pointer methods return eFailed even when they act, so that the event goes on to the scene.
 */
#include "game/interface/Flashlight.h"

#include "engine/3d/Object.h"
#include "tests/game/interface/UiFixture.h"

namespace {

using ui_test::UiFixture;

// The reference size has to be set before Load, because the light starts in its middle: 1024 / 2 =
// 512 both ways.
struct FlashlightTest : UiFixture {
  CFlashlight light{s};
  FlashlightTest() {
    world.m_ReferenceSize = {1024, 1024};
    EXPECT_EQ(light.Load(), eOK);
  }
  ~FlashlightTest() override { light.Unload(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) light.Update();
  }
  // Alpha is the top byte of the colour. 255 hides the light completely and 0 leaves it in full
  // view.
  u32 CoverAlpha() const { return light.m_pCoverMesh->GetColor() >> 24; }
  // Frames run until the state changes (at most 1000).
  int FramesIn(u32 state) {
    int n = 0;
    while (light.m_State == state && n < 1000) {
      light.Update();
      ++n;
    }
    return n;
  }
};

TEST_F(FlashlightTest, LoadBuildsTheFrameTheLightAndTheCover) {
  EXPECT_FLOAT_EQ(light.m_MoveThreshold, 128.0f);
  // Five seconds at 30 ticks a second make 150 steps, each taking an equal part of a countdown
  // that starts at 1.
  EXPECT_FLOAT_EQ(light.m_CountdownRate, 1.0f / 150);
  EXPECT_EQ(light.m_State, eFlashlightOff);
  EXPECT_FLOAT_EQ(light.m_Position.x, 512.0f);
  EXPECT_FLOAT_EQ(light.m_Position.y, 512.0f);

  C3DObject* mesh = light.m_pLightMesh;
  ASSERT_EQ(mesh->GetVertexCount(), 14u);
  ASSERT_EQ(mesh->GetSubsetCount(), 2u);
  // The frame reaches 2.5 half background sizes: 1280 from the light.
  const f32 frame[10][2] = {{-256, -256}, {-1280, -1280}, {256, -256}, {1280, -1280}, {256, 256},
                            {1280, 1280}, {-256, 256},    {-1280, 1280}, {-256, -256}, {-1280, -1280}};
  for (u32 i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(PositionOf(mesh, i).x, frame[i][0]) << i;
    EXPECT_FLOAT_EQ(PositionOf(mesh, i).y, frame[i][1]) << i;
    EXPECT_EQ(mesh->GetVertexColor(i), 0xFF000000u) << i;
  }
  // Here u changes with y and v with x, so the picture lies on the quad turned by a quarter.
  const f32 quad[4][4] = {{-256, -256, 1, 0}, {256, -256, 1, 1}, {-256, 256, 0, 0}, {256, 256, 0, 1}};
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(PositionOf(mesh, 10 + i).x, quad[i][0]);
    EXPECT_FLOAT_EQ(PositionOf(mesh, 10 + i).y, quad[i][1]);
    EXPECT_FLOAT_EQ(UVOf(mesh, 10 + i).x, quad[i][2]);
    EXPECT_FLOAT_EQ(UVOf(mesh, 10 + i).y, quad[i][3]);
  }
  SubsetRecord frameSubset{}, lightSubset{};
  mesh->GetSubset(0, &frameSubset);
  mesh->GetSubset(1, &lightSubset);
  EXPECT_EQ(frameSubset.m_PrimitiveCount, 8u);
  // Both subsets share one vertex buffer, and the light's four corners follow the ten of the
  // frame.
  EXPECT_EQ(lightSubset.m_BaseVertex, 10u);
  EXPECT_EQ(mesh->GetSubsetTexture(0, 0), nullptr);
  EXPECT_NE(mesh->GetSubsetTexture(1, 0), nullptr);
  // The cover is a tenth larger than the light (256 x 1.1 = 281.6), so it overlaps the dark frame
  // around it.
  EXPECT_FLOAT_EQ(PositionOf(light.m_pCoverMesh, 0).x, -281.6f);
  EXPECT_FLOAT_EQ(PositionOf(light.m_pCoverMesh, 3).y, 281.6f);
  EXPECT_EQ(light.m_pCoverMesh->GetRenderFlags(), 0x20429u);
}

// Frame sequences at a frame factor of 1 with the built-in five seconds:
// a press lights up over ten frames, the light stays while the button is
// held and for 150 frames after, then goes out over 100 frames.
TEST_F(FlashlightTest, PressLightsUpHoldKeepsItAndTimeTakesItAway) {
  s->m_MouseDown[0] = 1;
  EXPECT_EQ(light.OnPointerDown(300, 200), eFailed) << "the point goes on to the scene";
  EXPECT_EQ(light.m_State, eFlashlightLightingUp);
  const struct {
    int frames;
    u32 state;
    f32 value;
    u32 coverAlpha;
  } steps[] = {
      {1, eFlashlightLightingUp, 0.1f, 229},
      {8, eFlashlightLightingUp, 0.9f, 25},
      {1, eFlashlightLit, 1.0f, 0},   // 1.0000001 after ten steps
      {1, eFlashlightLit, 1.0f, 0},
      {500, eFlashlightLit, 1.0f, 0},  // held: no countdown
  };
  for (const auto& step : steps) {
    Frames(step.frames);
    EXPECT_EQ(light.m_State, step.state);
    EXPECT_NEAR(light.m_Value, step.value, 1e-5);
    // The alpha is 255 x (1 - value) cut to a whole number: 0.1 gives 229.5 and so 229, 0.9 gives
    // 25.5 and so 25.
    EXPECT_EQ(CoverAlpha(), step.coverAlpha);
  }
  EXPECT_FLOAT_EQ(light.m_Countdown, 1.0f);

  s->m_MouseDown[0] = 0;
  // One frame of tolerance, here and for going out: many small float steps do not add up to
  // exactly 1, so the last one may come early or late.
  EXPECT_NEAR(FramesIn(eFlashlightLit), 150, 1);
  EXPECT_EQ(light.m_State, eFlashlightGoingOut);
  EXPECT_NEAR(FramesIn(eFlashlightGoingOut), 100, 1);
  EXPECT_EQ(light.m_State, eFlashlightOff);
  Frames(1);
  EXPECT_EQ(CoverAlpha(), 255u);
}

TEST_F(FlashlightTest, LightFollowsTheSceneCameraAtItsPosition) {
  world.m_Scene.m[0] = world.m_Scene.m[5] = 2.0f;
  world.m_Scene.m[12] = 40;
  light.OnPointerDown(300, 200);
  light.OnPointerMove(310, 220);
  Frames(1);
  const CMatrix& m = *light.m_pLightMesh->GetMatrix();
  EXPECT_FLOAT_EQ(m.m[0], 2.0f) << "the scene's zoom";
  // The scene's own translation of 40 is replaced, not added, or this would be 350.
  EXPECT_FLOAT_EQ(m.m[12], 310.0f) << "the translation is the light's position";
  EXPECT_FLOAT_EQ(m.m[13], 220.0f);
  // The pointers themselves are equal: one matrix serves both meshes, so they cannot drift apart.
  EXPECT_EQ(light.m_pCoverMesh->GetMatrix(), light.m_pLightMesh->GetMatrix());
  light.Render();
  ASSERT_EQ(engine->m_Draws.size(), 2u);
  EXPECT_EQ(engine->m_Draws[0].mesh, light.m_pLightMesh);
  EXPECT_EQ(engine->m_Draws[1].mesh, light.m_pCoverMesh);
}

TEST_F(FlashlightTest, PressesOutsideThePlayAreaAreIgnored) {
  world.m_MenubarWidth = 80;
  world.m_BandHeight = 120;
  // Both limits still belong to the play area: x begins at the menu bar's width of 80 and y ends
  // at 768 - 120 = 648.
  const struct {
    f32 x, y;
    bool taken;
  } presses[] = {{79, 300, false}, {80, 300, true}, {500, 648, true}, {500, 649, false}};
  for (const auto& p : presses) {
    light.Reset();
    light.OnPointerDown(p.x, p.y);
    EXPECT_EQ(light.m_State == eFlashlightLightingUp, p.taken) << p.x << ", " << p.y;
    EXPECT_FLOAT_EQ(light.m_Countdown, p.taken ? 1.0f : 0.0f);
    // Reset puts the light back at x = 512, which none of the points use, so an equal x below
    // means that the move was taken.
    light.Reset();
    light.OnPointerMove(p.x, p.y);
    EXPECT_EQ(light.m_Position.x == p.x, p.taken);
  }
}

TEST_F(FlashlightTest, PressNearTheLitLightKeepsItAndFarRestartsIt) {
  light.OnPointerDown(300, 300);
  Frames(12);
  ASSERT_EQ(light.m_State, eFlashlightLit);
  light.OnPointerDown(300 + 128, 300);  // a quarter of 512: still near
  EXPECT_EQ(light.m_State, eFlashlightLit);
  // 129 from the last press is just past the threshold of 128, so the light starts again from dark
  // at the new place.
  light.OnPointerDown(300 + 128 + 129, 300);
  EXPECT_EQ(light.m_State, eFlashlightLightingUp);
  EXPECT_FLOAT_EQ(light.m_Value, 0.0f);
  EXPECT_FLOAT_EQ(light.m_Position.x, 557.0f);
}

// A press while the light goes out lights it up from where it was; the
// value passes 1 by a step and the cover's alpha must not wrap round.
TEST_F(FlashlightTest, CoverAlphaStaysInRangeWhenTheValueOvershoots) {
  light.m_State = eFlashlightGoingOut;
  light.m_Value = 0.55f;
  light.OnPointerDown(300, 300);
  EXPECT_EQ(light.m_State, eFlashlightLightingUp);
  EXPECT_FLOAT_EQ(light.m_Value, 0.55f);
  // Five steps of 0.1 take 0.55 to 1.05. The alpha would then be 255 x -0.05, a negative number
  // that turns into a large one when unsigned, so it has to stop at 0.
  for (int i = 0; i < 5; ++i) {
    light.Update();
    EXPECT_LE(CoverAlpha(), 255u);
  }
  EXPECT_NEAR(light.m_Value, 1.05f, 1e-5);
  EXPECT_EQ(CoverAlpha(), 0u) << "full light, not a dark flash";

  light.m_State = eFlashlightGoingOut;
  // The step of 0.01 takes the value to -0.005 and the alpha to 256.3. Kept to a byte, 256 is 0,
  // which would show the full light for a frame.
  light.m_Value = 0.005f;
  light.m_Countdown = 0;
  light.Update();
  EXPECT_EQ(light.m_State, eFlashlightOff);
  EXPECT_EQ(CoverAlpha(), 255u) << "full dark, not a flash of light";
}

TEST_F(FlashlightTest, CountdownLandingOnZeroPutsTheLightOut) {
  light.OnPointerDown(300, 300);
  Frames(12);
  // Half per frame uses up a countdown of at most 1 within two frames. It has to stop at zero, and
  // zero itself must already end the lit state.
  light.m_CountdownRate = 0.5f;
  Frames(2);
  EXPECT_FLOAT_EQ(light.m_Countdown, 0.0f);
  EXPECT_EQ(light.m_State, eFlashlightGoingOut);
}

TEST_F(FlashlightTest, RenderAtShowsTheLightFullyLitAndResetPutsItOut) {
  light.RenderAt(200, 100);
  ASSERT_EQ(engine->m_Draws.size(), 2u);
  EXPECT_FLOAT_EQ(engine->m_Draws[0].matrix.m[12], 200.0f);
  EXPECT_FLOAT_EQ(engine->m_Draws[0].matrix.m[13], 100.0f);
  // The light is still off at this point, so RenderAt has to clear the cover without relying on
  // the state.
  EXPECT_EQ(engine->m_Draws[1].color >> 24, 0u);

  light.OnPointerDown(300, 300);
  Frames(3);
  light.Reset();
  EXPECT_EQ(light.m_State, eFlashlightOff);
  EXPECT_FLOAT_EQ(light.m_Value, 0.0f);
  EXPECT_FLOAT_EQ(light.m_Countdown, 0.0f);
  EXPECT_FLOAT_EQ(light.m_Position.x, 512.0f);
  EXPECT_EQ(light.OnPointerUp(1, 1), eFailed);
}

TEST_F(FlashlightTest, MissingPictureFailsTheLoad) {
  OpenArchive("textures/flashlight.png");
  CFlashlight other(s);
  EXPECT_EQ(other.Load(), eFailed);
  other.Unload();
}

}  // namespace
