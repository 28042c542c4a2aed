// The scene camera in play: the zoom toggle between the filling and the
// maximum zoom, the zoom that cannot change, the zoom about the pointer or
// the screen centre, the elastic edge after a press and its way back, the
// camera put at the picture's edges, and the glide to a target.
#include <gtest/gtest.h>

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

// The scene point under the pointer (the screen centre for the toggle)
// stays where it was.
TEST_F(CameraTest, ZoomKeepsTheScenePointInPlace) {
  struct Case {
    const char* name;
    bool toggle;
    f32 px, py;
    f32 zoom;
  } const cases[] = {
      {"wheel about the pointer", false, 300.0f, 250.0f, 0.85f},
      {"toggle about the centre", true, 512.0f, 384.0f, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(-100.0f, -50.0f, 0.8f);
    shared->m_MousePos[0] = 300.0f;
    shared->m_MousePos[1] = 250.0f;
    const f32 sceneX = (c.px + 100.0f) / 0.8f, sceneY = (c.py + 50.0f) / 0.8f;
    if (c.toggle) world->RequestZoomToggle();
    else world->OnZoom(0.05f);
    Frames(1);
    EXPECT_FLOAT_EQ(Zoom(), c.zoom);
    EXPECT_NEAR(CameraX() + sceneX * Zoom(), c.px, 1e-3);
    EXPECT_NEAR(CameraY() + sceneY * Zoom(), c.py, 1e-3);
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

}  // namespace
}  // namespace world_test
