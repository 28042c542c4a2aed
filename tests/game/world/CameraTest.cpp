// The scene camera in play: the zoom toggle between the filling and the
// maximum zoom, the zoom that cannot change, the zoom about the pointer or
// the screen centre, the elastic edge after a press and its way back, the
// camera put at the picture's edges, and the glide to a target.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/3d/Engine3D.h"
#include "engine/3d/View.h"
#include "tests/game/world/PlayFixture.h"

namespace world_test {
namespace {

using CameraTest = PlayFixture;

TEST_F(CameraTest, ToggleGoesFromTheFillingZoomToTheMaximumAndBack) {
  Play();
  Frames(1);
  EXPECT_FLOAT_EQ(Zoom(), kFill);
  const f32 expected[] = {kMax, kFill, kMax};
  for (f32 zoom : expected) {
    world->RequestZoomToggle();
    Frames(1);
    EXPECT_FLOAT_EQ(Zoom(), zoom);
  }
}

TEST_F(CameraTest, WheelZoomsOnlyWhenTheZoomIsFree) {
  struct Case {
    const char* name;
    u32 zoomMode;
    f32 maxZoom;
    bool fixed;
    f32 zoom;  // after a wheel notch in
  } const cases[] = {
      {"free", 0, 0.0f, false, kFill + 0.05f},
      {"maximum of 1", 0, 1.0f, true, kFill},
      {"fixed at the filling zoom", 1, 0.0f, true, kFill},
      {"fixed at the maximum", 2, 0.0f, true, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->zoomMode = c.zoomMode;
    level->maxZoom = c.maxZoom;
    Play();
    Frames(1);
    EXPECT_EQ(world->IsZoomFixed(), c.fixed);
    world->OnZoom(0.05f);
    Frames(1);
    EXPECT_FLOAT_EQ(Zoom(), c.zoom);
  }
}

// The scene point under the pointer (the screen centre for the toggle,
// the fingers' midpoint for a pinch) stays where it was.
TEST_F(CameraTest, ZoomKeepsTheScenePointInPlace) {
  enum Kind { eWheel, eToggle, ePinch };
  struct Case {
    const char* name;
    Kind kind;
    f32 px, py;
    f32 zoom;
  } const cases[] = {
      {"wheel about the pointer", eWheel, 300.0f, 250.0f, 0.85f},
      {"toggle about the centre", eToggle, 512.0f, 384.0f, kMax},
      {"pinch about the midpoint", ePinch, 300.0f, 250.0f, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(-100.0f, -50.0f, 0.8f);
    // Only the wheel zooms about the pointer.
    shared->m_MousePos[0] = c.kind == eWheel ? c.px : 700.0f;
    shared->m_MousePos[1] = c.kind == eWheel ? c.py : 600.0f;
    const f32 sceneX = (c.px + 100.0f) / 0.8f, sceneY = (c.py + 50.0f) / 0.8f;
    switch (c.kind) {
      case eWheel: world->OnZoom(0.05f); break;
      case eToggle: world->RequestZoomToggle(); break;
      case ePinch:
        // 100 units apart, then 120: a zoom of 20 x 0.005.
        world->OnPinch(250.0f, 250.0f, 350.0f, 250.0f);
        world->OnPinch(240.0f, 250.0f, 360.0f, 250.0f);
        break;
    }
    Frames(1);
    EXPECT_FLOAT_EQ(Zoom(), c.zoom);
    EXPECT_NEAR(CameraX() + sceneX * Zoom(), c.px, 1e-3);
    EXPECT_NEAR(CameraY() + sceneY * Zoom(), c.py, 1e-3);
    world->OnTouchCancel();
  }
}

// Before play the three matrices are the menu scale (1 here); in play the
// scene matrix is the camera, the overlay the filling zoom beside the
// menubar, and the timer's the same without the offset while the toolbar
// is hidden and the screen has the reference size.
TEST_F(CameraTest, MatricesFollowTheCameraInPlay) {
  level->menubarHidden = false;
  Play(-40.0f, -30.0f, 1.1f);
  const f32 menubar = world->GetMenubarWidth();
  ASSERT_GT(menubar, 0.0f);
  const f32 fill = world->GetFillZoom();
  EXPECT_FLOAT_EQ(fill, std::max((1024.0f - menubar) / 2048.0f, 0.5f));
  struct Case {
    i32 state;
    const CMatrix* matrix;
    f32 scale, x, y;
  } const cases[] = {
      {eScreenLevelEnter, &world->Data()->m_matScene, 1.0f, 0.0f, 0.0f},
      {eScreenLevelEnter, &world->Data()->m_matOverlay, 1.0f, 0.0f, 0.0f},
      {eScreenPlay, &world->Data()->m_matScene, 1.1f, -40.0f, -30.0f},
      {eScreenPlay, &world->Data()->m_matOverlay, fill, menubar, 0.0f},
      {eScreenPlay, &world->Data()->m_matTimer, fill, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    world->SetScreen(c.state, false);
    world->ApplyCamera();
    const CMatrix& m = *c.matrix;
    EXPECT_FLOAT_EQ(m.m[0], c.scale);
    EXPECT_FLOAT_EQ(m.m[5], c.scale);
    EXPECT_FLOAT_EQ(m.m[12], c.x);
    EXPECT_FLOAT_EQ(m.m[13], c.y);
    EXPECT_FLOAT_EQ(m.m[15], 1.0f);
  }
}

// Zoomed in, a drag may take the picture's edge up to a quarter of the
// screen (times the zoom) into it; released, the edge comes back within
// six frames. At the filling zoom the edge never gives.
TEST_F(CameraTest, ElasticEdgeGivesWayWhileDraggingAndComesBack) {
  struct Case {
    f32 zoom;
    f32 beyond;
  } const cases[] = {{kMax, kMax * 1024.0f / 4.0f}, {-1.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    Play(0.0f, 0.0f, c.zoom);
    Frames(1);
    Press(300.0f, 400.0f);
    Drag(1000.0f, 400.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(CameraX(), c.beyond);
    Release(1000.0f, 400.0f);
    f32 last = CameraX();
    for (int frame = 0; frame < 5; ++frame) {
      Frames(1);
      if (c.beyond > 0.0f) {
        EXPECT_LT(CameraX(), last) << "frame " << frame;
      }
      last = CameraX();
    }
    Frames(1);
    EXPECT_NEAR(CameraX(), 0.0f, 1e-3);
  }
}

// A picture twice as tall as the screen at the filling zoom: the camera
// recentres at its left edge and its top or bottom.
TEST_F(CameraTest, RecentreTakesTheEdgeTheLevelAsksFor) {
  level->SetSize(2048.0f, 3072.0f);
  struct Case {
    bool atBottom;
    f32 y;
  } const cases[] = {{true, 0.0f}, {false, 768.0f - 1536.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atBottom);
    level->atBottom = c.atBottom;
    Play(-300.0f, -300.0f, 1.2f);
    world->RecenterCamera();
    EXPECT_FLOAT_EQ(Zoom(), kFill);
    EXPECT_FLOAT_EQ(CameraX(), 0.0f);
    EXPECT_FLOAT_EQ(CameraY(), c.y);
  }
}

// The glide eases towards a target the limits make valid and stops on it.
TEST_F(CameraTest, GlideReachesItsTargetAndStops) {
  level->SetSize(2048.0f, 3072.0f);
  Play(0.0f, 0.0f, -1.0f);
  Frames(1);
  world->MoveCameraForArrows();
  f32 last = CameraY();
  for (int frame = 0; frame < 4; ++frame) {
    Frames(1, 50.0);  // a quarter of the glide a frame
    EXPECT_LT(CameraY(), last);
    last = CameraY();
  }
  EXPECT_FLOAT_EQ(CameraY(), 768.0f - 1536.0f);
  world->MoveCameraForQuiz();
  Frames(1, 50.0);
  EXPECT_GT(CameraY(), last) << "a new glide starts from where the last one stopped";
}

// The first tilt is the reference; later ones give the parallax, x held
// within 0.2 of the reference and y within 0.5, each result within 1.
TEST_F(CameraTest, TiltGivesTheParallaxAroundItsReference) {
  ASSERT_NE(world->GetEngine()->GetView(), nullptr);
  ASSERT_EQ(world->GetEngine()->GetView()->GetOrientation(), 1);
  CVector3& parallax = world->Data()->m_Parallax;
  parallax = {0, 0, 0};
  world->OnTilt(0.3f, 0.1f, 0.0f);
  EXPECT_EQ(parallax.x, 0.0f);
  EXPECT_EQ(parallax.y, 0.0f);
  struct Case {
    f32 x, y, px, py;
  } const cases[] = {
      {0.35f, 0.2f, -0.4f, -0.35f},
      {0.3f, -0.2f, 0.4f, -0.1f},
      {0.9f, 0.9f, -1.0f, -1.0f},
      {-0.5f, -0.3f, 0.6f, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    world->OnTilt(c.x, c.y, 0.0f);
    EXPECT_NEAR(parallax.x, c.px, 1e-5);
    EXPECT_NEAR(parallax.y, c.py, 1e-5);
  }
}

}  // namespace
}  // namespace world_test
