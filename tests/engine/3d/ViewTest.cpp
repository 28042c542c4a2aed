#include <gtest/gtest.h>

#include "engine/3d/View.h"
#include "tests/engine/3d/NullEngineFixture.h"

namespace engine3d_test {
namespace {

struct ViewTest : NullEngineFixture {
  ViewTest() : view(shared.get()) {}

  // Clip x, y of a virtual-screen point through the orthographic matrix.
  void Ortho(f32 x, f32 y, f32* cx, f32* cy) {
    const CVector3 p = {x, y, 0};
    CVector3 out;
    math.Vec3TransformCoord(&out, &p, &shared->m_matOrtho);
    *cx = out.x;
    *cy = out.y;
  }

  C3DView view;
};

// The four orientations: which sizes are exchanged, the angle, and where
// the top-left and bottom-right corners of the 1024 x 768 screen land.
TEST_F(ViewTest, FourOrientations) {
  constexpr f32 kPi = 3.1415927f;
  struct Case {
    i32 orientation;
    f32 angle;
    u16 virtualWidth, realWidth;
    f32 topLeft[2], bottomRight[2];
  } cases[] = {
      {1, 0.0f, 1024, 1024, {-1, 1}, {1, -1}},
      {2, kPi, 1024, 1024, {1, -1}, {-1, 1}},
      {3, -kPi / 2, 768, 768, {1, 1}, {-1, -1}},
      {4, kPi / 2, 768, 768, {-1, -1}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    shared->m_VirtualWidth = shared->m_RealWidth = 1024;
    shared->m_VirtualHeight = shared->m_RealHeight = 768;
    // The real pair and the virtual pair follow one exchange flag: each is
    // turned by its own view here.
    C3DView real(shared.get());
    EXPECT_FLOAT_EQ(real.SetOrientationAngle(c.orientation), c.angle);
    EXPECT_EQ(shared->m_RealWidth, c.realWidth);
    EXPECT_EQ(shared->m_VirtualWidth, 1024);
    shared->m_RealWidth = 1024;
    shared->m_RealHeight = 768;
    C3DView v(shared.get());
    EXPECT_EQ(v.SetOrientation(c.orientation), eOK);
    EXPECT_EQ(shared->m_VirtualWidth, c.virtualWidth);
    v.SetOrientationAngle(c.orientation);  // the flag is set: only the angle changes
    EXPECT_EQ(shared->m_RealWidth, 1024);
    const f32 w = shared->m_VirtualWidth, h = shared->m_VirtualHeight;
    EXPECT_FLOAT_EQ(shared->m_ViewAspect, w / h);
    f32 x, y;
    Ortho(0, 0, &x, &y);
    EXPECT_NEAR(x, c.topLeft[0], 1e-5f);
    EXPECT_NEAR(y, c.topLeft[1], 1e-5f);
    // Screen points keep the upright layout; the turned pair only sizes the
    // viewport.
    Ortho(1024, 768, &x, &y);
    EXPECT_NEAR(x, c.bottomRight[0], 1e-5f);
    EXPECT_NEAR(y, c.bottomRight[1], 1e-5f);
  }
}

TEST_F(ViewTest, SizesAreExchangedOnceAndBack) {
  view.SetOrientation(3);
  view.SetOrientation(4);
  EXPECT_EQ(shared->m_VirtualWidth, 768);
  EXPECT_TRUE(view.IsSwapped());
  view.SetOrientation(1);
  EXPECT_EQ(shared->m_VirtualWidth, 1024);
  EXPECT_FALSE(view.IsSwapped());
  // Outside 1 to 4: stored, nothing exchanged, the angle kept.
  view.SetOrientationAngle(2);
  EXPECT_FLOAT_EQ(view.SetOrientationAngle(7), 3.1415927f);
  EXPECT_EQ(view.GetOrientation(), 7);
  EXPECT_EQ(shared->m_RealWidth, 1024);
}

TEST_F(ViewTest, ViewMatrixIsTheInverseCamera) {
  math.MatrixIdentity(&shared->m_matCamera);
  shared->m_matCamera.m[12] = 5.0f;
  EXPECT_EQ(view.RecomputeViewMatrix(), eOK);
  EXPECT_FLOAT_EQ(shared->m_matView.m[12], -5.0f);
}

}  // namespace
}  // namespace engine3d_test
