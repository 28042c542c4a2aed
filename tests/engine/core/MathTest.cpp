/*
 * Checks matrices, vectors, projections and intersection tests, including input that has no
 * regular answer. Points are row vectors: the axes lie in the first three rows of a matrix and the
 * translation in elements 12 to 14, so the left operand of a product acts first. Small helpers
 * build a sample matrix, send points through a matrix and compare within a tolerance. Degenerate
 * input must give a defined result, such as the identity or zero, and not infinities or NaNs. Many
 * functions return their output pointer, which lets calls be nested.
 */
#include "engine/core/Math3D.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;

C3DMath math;

CMatrix Identity() {
  CMatrix m;
  math.MatrixIdentity(&m);
  return m;
}

// An affine matrix with rotation, uneven scale and translation.
CMatrix SampleAffine() {
  CMatrix m = Identity();
  const CVector3 angles = {0.3f, -1.1f, 2.0f};
  math.MatrixRotateXYZ(&m, &angles);
  // The axes take the lengths 2, 0.5 and 3, so the determinant of the sample is their product, 3.
  math.MatrixScale(&m, 2.0f, 0.5f, 3.0f);
  math.MatrixSetTranslationXYZ(&m, 4.0f, -5.0f, 6.0f);
  return m;
}

bool AllFinite(const CMatrix& m) {
  for (f32 v : m.m)
    if (!std::isfinite(v)) return false;
  return true;
}

// A tolerance of 0 asks for equal elements.
void ExpectMatrixNear(const CMatrix& a, const CMatrix& b, f32 tol = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
}

void ExpectVecNear(const CVector3& a, const CVector3& b, f32 tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

CVector3 Transform(const CVector3& p, const CMatrix& m) {
  CVector3 out;
  math.Vec3TransformCoord(&out, &p, &m);
  return out;
}

}  // namespace

TEST(C3DMath, DeterminantAndInverseOfAnAffineMatrix) {
  const CMatrix m = SampleAffine();
  EXPECT_NEAR(math.MatrixDeterminant(&m), 2.0f * 0.5f * 3.0f, 1e-5f);

  CMatrix inv, product;
  f32 invDet = -1.0f;
  math.MatrixInverse(&inv, &invDet, &m);
  // The second output is the reciprocal of the determinant, not the determinant itself: 1/3 for a
  // determinant of 3.
  EXPECT_NEAR(invDet, 1.0f / 3.0f, 1e-6f);
  // Both orders are multiplied out, since the inverse has to cancel the matrix from either side.
  ExpectMatrixNear(*math.MatrixMultiply(&product, &m, &inv), Identity());
  ExpectMatrixNear(*math.MatrixMultiply(&product, &inv, &m), Identity());

  CMatrix inPlace = m;
  math.MatrixInvert(&inPlace);
  ExpectMatrixNear(inPlace, inv, 0.0f);

  // The determinant is the full 4 x 4 one: a scaled fourth column scales it.
  CMatrix general = m;
  // The rest of the fourth column is zero, so doubling this element doubles the determinant from 3
  // to 6.
  general.m[15] = 2.0f;
  EXPECT_NEAR(math.MatrixDeterminant(&general), 6.0f, 1e-5f);
}

TEST(C3DMath, InverseOfASingularMatrixIsTheIdentity) {
  CMatrix zero = {};
  CMatrix flat = SampleAffine();
  math.MatrixScale(&flat, 1.0f, 0.0f, 1.0f);
  CMatrix twinRows = SampleAffine();
  // Copies the first row over the second; two equal rows make the determinant zero although no row
  // is empty.
  for (int c = 0; c < 4; ++c) twinRows.m[4 + c] = twinRows.m[c];
  CMatrix tiny = SampleAffine();  // a determinant below the smallest float
  // The determinant shrinks to about 3e-40, whose reciprocal of about 3e39 no longer fits a float.
  math.MatrixScale(&tiny, 1e-20f, 1e-20f, 1.0f);
  for (const CMatrix& m : {zero, flat, twinRows, tiny}) {
    CMatrix out;
    // Starting from -1 shows that the 0 expected below was really written.
    f32 invDet = -1.0f;
    math.MatrixInverse(&out, &invDet, &m);
    EXPECT_TRUE(math.MatrixIsIdentity(&out));
    EXPECT_EQ(invDet, 0.0f);
    CMatrix inPlace = m;
    EXPECT_TRUE(math.MatrixIsIdentity(math.MatrixInvert(&inPlace)));
  }
}

TEST(C3DMath, MultiplyAppliesTheLeftOperandFirstAndAllowsAliasing) {
  const CMatrix a = SampleAffine();
  CMatrix b = Identity();
  math.MatrixRotateY(&b, 0.7f);
  math.MatrixTranslate(&b, 1.0f, 2.0f, 3.0f);
  b.m[3] = 0.25f;  // a fourth column makes the rows of b matter in full

  CMatrix expected;
  math.MatrixMultiply(&expected, &a, &b);
  const CVector3 p = {0.5f, -2.0f, 1.5f};
  ExpectVecNear(Transform(p, expected), Transform(Transform(p, a), b));

  // The output may be either operand or both at once, so a product must not read elements it has
  // already overwritten. The comparisons use the results of the separate-output calls.
  CMatrix outIsA = a, outIsB = b, outIsBoth = a, square;
  math.MatrixMultiply(&outIsA, &outIsA, &b);
  math.MatrixMultiply(&outIsB, &a, &outIsB);
  math.MatrixMultiply(&square, &a, &a);
  math.MatrixMultiply(&outIsBoth, &outIsBoth, &outIsBoth);
  EXPECT_TRUE(math.MatrixEqual(&outIsA, &expected));
  EXPECT_TRUE(math.MatrixEqual(&outIsB, &expected));
  EXPECT_TRUE(math.MatrixEqual(&outIsBoth, &square));

  // Each row function fills one row of the output, and the four together must give the full
  // product.
  CMatrix rows = Identity();
  math.MatrixMultiplyRow0(&rows, &a, &b);
  math.MatrixMultiplyRow1(&rows, &a, &b);
  math.MatrixMultiplyRow2(&rows, &a, &b);
  math.MatrixMultiplyRow3(&rows, &a, &b);
  EXPECT_TRUE(math.MatrixEqual(&rows, &expected));
}

// A positive quarter turn about X takes Y to Z, about Y takes Z to X, and about Z takes X to Y.
// Both variants of each rotation start from the identity and must agree on the direction.
TEST(C3DMath, ElementaryRotationsTurnTheAxes) {
  struct Case {
    int axis;
    CVector3 in, out;
  } const cases[] = {
      {0, {0, 1, 0}, {0, 0, 1}},
      {1, {0, 0, 1}, {1, 0, 0}},
      {2, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    CMatrix rowWise = Identity(), full = Identity();
    switch (c.axis) {
      case 0: math.MatrixRotateX(&rowWise, kPi / 2); math.MatrixRotateX2(&full, kPi / 2); break;
      case 1: math.MatrixRotateY(&rowWise, kPi / 2); math.MatrixRotateY2(&full, kPi / 2); break;
      default: math.MatrixRotateZ(&rowWise, kPi / 2); math.MatrixRotateZ2(&full, kPi / 2); break;
    }
    ExpectVecNear(Transform(c.in, rowWise), c.out);
    ExpectVecNear(Transform(c.in, full), c.out);
  }
}

TEST(C3DMath, ComposedRotationsMatchTheirProducts) {
  const CVector3 angles = {0.4f, -0.9f, 2.5f};
  const CMatrix start = SampleAffine();
  CMatrix rowWise = start, full = start;
  math.MatrixRotateXYZ(&rowWise, &angles);
  math.MatrixRotateXYZ2(&full, &angles);
  ExpectMatrixNear(rowWise, full, 1e-6f);

  // Rz x Ry x Rx x m: the rotation about Z reaches a point first.
  CMatrix rx = Identity(), ry = Identity(), rz = Identity(), expected;
  math.MatrixRotateX(&rx, angles.x);
  math.MatrixRotateY(&ry, angles.y);
  math.MatrixRotateZ(&rz, angles.z);
  math.MatrixMultiply(&expected, &rz, &ry);
  math.MatrixMultiply(&expected, &expected, &rx);
  // The starting matrix stands on the right, so the rotation reaches a point before the existing
  // transform does: it turns the object in its own space.
  math.MatrixMultiply(&expected, &expected, &start);
  ExpectMatrixNear(rowWise, expected);

  // Turns about the same axis add up, 0.3 and 0.5 to 0.8, when each call builds on the matrix it
  // is given.
  CMatrix twice = start, once = start;
  math.MatrixRotateY(&twice, 0.3f);
  math.MatrixRotateY(&twice, 0.5f);
  math.MatrixRotateY(&once, 0.8f);
  ExpectMatrixNear(twice, once);
}

TEST(C3DMath, ScaleAndTranslateWorkInTheObjectsOwnSpace) {
  CMatrix m = Identity();
  math.MatrixSetTranslationXYZ(&m, 10.0f, 0.0f, 0.0f);
  math.MatrixRotateY(&m, kPi / 2);  // own Z now points along world X
  // Two units along the object's own Z are two units along world X, which takes the translation
  // from 10 to 12.
  math.MatrixTranslateZ(&m, 2.0f);
  CVector3 t;
  ExpectVecNear(*math.MatrixGetTranslation(&t, &m), {12.0f, 0.0f, 0.0f});
  math.MatrixScale(&m, 2.0f, 3.0f, 4.0f);
  ExpectVecNear(*math.MatrixGetScale(&t, &m), {2.0f, 3.0f, 4.0f});
  // The Z axis now has length 4 and points along world X, so the point lands at 12 + 4 = 16.
  ExpectVecNear(Transform({0, 0, 1}, m), {16.0f, 0.0f, 0.0f});

  math.MatrixNormalizeAxes(&m);
  ExpectVecNear(*math.MatrixGetScale(&t, &m), {1.0f, 1.0f, 1.0f});
  // An axis of no length cannot be normalised. All three axes then go back to those of the
  // identity, which also drops the quarter turn, while the translation of 12 stays.
  math.MatrixSetAxisY(&m, &(t = {0, 0, 0}));
  math.MatrixNormalizeAxes(&m);
  CMatrix expected = Identity();
  math.MatrixSetTranslationXYZ(&expected, 12.0f, 0.0f, 0.0f);
  ExpectMatrixNear(m, expected);
}

TEST(C3DMath, ZeroVectorsNormaliseToThemselves) {
  // The outputs start at 9 so that a call which writes nothing is noticed.
  CVector3 zero = {0, 0, 0}, out = {9, 9, 9};
  ExpectVecNear(*math.Vec3Normalize(&out, &zero), zero, 0.0f);
  CVector2 zero2 = {0, 0}, out2 = {9, 9};
  math.Vec2Normalize(&out2, &zero2);
  EXPECT_EQ(out2.x, 0.0f);
  EXPECT_EQ(out2.y, 0.0f);
  CVector3 v = {3, 0, 4};
  // Input and output are the same vector here: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
  EXPECT_FLOAT_EQ(math.Vec3Length(math.Vec3Normalize(&v, &v)), 1.0f);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
}

TEST(C3DMath, ClampChecksMinimumThenMaximum) {
  // The maximum is passed before the minimum. For z, the value 0 is first raised to the minimum 2
  // and then lowered to the maximum 1.
  const CVector3 hi = {1, 1, 1}, lo = {-1, 0, 2};  // z has min above max: max wins
  CVector3 v = {-5, 0.5f, 0}, out;
  ExpectVecNear(*math.Vec3Clamped(&out, &v, &hi, &lo), {-1, 0.5f, 1}, 0.0f);
  // Vec3Clamped leaves its input alone, while Vec3Clamp below changes the vector it is given.
  ExpectVecNear(v, {-5, 0.5f, 0}, 0.0f);
  ExpectVecNear(*math.Vec3Clamp(&v, &hi, &lo), out, 0.0f);
}

TEST(C3DMath, ProjectAndUnprojectRoundTrip) {
  const i32 width = 800, height = 600;
  const f32 n = 1.0f, f = 100.0f;
  CMatrix proj, camera = Identity(), view, world = Identity();
  math.MatrixPerspectiveRH(&proj, kPi / 3, 4.0f / 3.0f, n, f);
  math.MatrixSetTranslationXYZ(&camera, 1.0f, 2.0f, 3.0f);
  math.MatrixRotateY(&camera, 0.4f);
  math.MatrixRotateX(&camera, -0.2f);
  // The view matrix is the inverse of the camera, so the camera itself can later take eye space
  // back to the world.
  math.MatrixInverse(&view, nullptr, &camera);
  math.MatrixTranslateX(&world, 0.5f);

  // Inverse of the perspective: (x/a, y/b, -w, (z + c w)/d); then the screen
  // y flip, which the caller folds into the matrix.
  const f32 a = proj.m[0], b = proj.m[5], c = proj.m[10], d = proj.m[14];
  CMatrix invProj = {};
  invProj.m[0] = 1 / a;
  invProj.m[5] = 1 / b;
  invProj.m[11] = 1 / d;
  invProj.m[14] = -1;
  invProj.m[15] = c / d;
  CMatrix back = Identity();
  back.m[5] = -1;
  // The order follows the way back from the screen: flip y, undo the projection, then apply the
  // camera to reach the world.
  math.MatrixMultiply(&back, &back, &invProj);
  math.MatrixMultiply(&back, &back, &camera);

  // The eye looks along -Z, so these points have negative z, with distances between the near plane
  // at 1 and the far plane at 100.
  const CVector3 eyeSpace[] = {{0, 0, -5}, {1, -1, -20}, {-3, 2, -2}, {0.2f, 0.1f, -60}};
  for (const CVector3& e : eyeSpace) {
    const CVector3 p = Transform(e, camera);
    // The world matrix adds 0.5 to x, so it is taken off here to make the projected point equal p.
    const CVector3 local = {p.x - 0.5f, p.y, p.z};
    CVector3 screen, again;
    math.Project(&screen, width, height, &world, &view, &proj, &local);
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_LT(screen.z, 1.0f);
    // The combined matrix holds no inverse of the world matrix, so the result is compared with p
    // and not with the local point.
    math.Unproject(&again, width, height, &back, &screen);
    ExpectVecNear(again, p, 2e-3f);
  }

  // A point straight ahead lands in the centre; one in the eye's plane has w 0.
  const CVector3 ahead = Transform({0, 0, -10}, camera), beside = {5, 0, 0};
  const CMatrix eye = Identity();
  CVector3 screen;
  // Without a world matrix the point is taken as being in world space already.
  math.Project(&screen, width, height, nullptr, &view, &proj, &ahead);
  // Passing screen.z as its own expected value leaves the depth out of the check; only the centre
  // of 800 x 600 matters.
  ExpectVecNear(screen, {400.0f, 300.0f, screen.z});
  math.Project(&screen, width, height, nullptr, &eye, &proj, &beside);
  // With w at 0 there is nothing to divide by, so the result is the fixed vector (0, 0, -1).
  ExpectVecNear(screen, {0, 0, -1}, 0.0f);
  // A screen with no size maps nothing back.
  CVector3 none = {1, 1, 1};
  math.Unproject(&none, 0, height, &back, &ahead);
  ExpectVecNear(none, {0, 0, 0}, 0.0f);
}

TEST(C3DMath, ProjectionsMapNearAndFarToTheClipRange) {
  CMatrix rh, lh, ortho;
  math.MatrixPerspectiveRH(&rh, 1.0f, 1.5f, 2.0f, 50.0f);
  math.MatrixPerspectiveLH(&lh, 1.0f, 1.5f, 2.0f, 50.0f);
  math.MatrixOrtho(&ortho, -4, 4, -3, 3, 0, 10);
  struct Case {
    const CMatrix* m;
    CVector4 point;
    f32 clipZ;
  } const cases[] = {
      {&rh, {0, 0, -2, 1}, -1}, {&rh, {0, 0, -50, 1}, 1},
      {&lh, {0, 0, 2, 1}, -1},  {&lh, {0, 0, 50, 1}, 1},
      {&ortho, {0, 0, 0, 1}, 0}, {&ortho, {0, 0, -5, 1}, 1},
  };
  for (const Case& c : cases) {
    CVector4 q;
    math.Vec4Transform(&q, &c.point, c.m);
    // The perspective matrices leave the depth multiplied by w, so the range from -1 to 1 appears
    // only after this division.
    EXPECT_NEAR(q.z / q.w, c.clipZ, 1e-5f);
  }
  CVector4 corner = {4, 3, 0, 1}, q;
  // The volume is 8 wide and 6 high around the origin, so the corner (4, 3) lands on 1 in both
  // directions.
  math.Vec4Transform(&q, &corner, &ortho);
  EXPECT_NEAR(q.x, 1.0f, 1e-6f);
  EXPECT_NEAR(q.y, 1.0f, 1e-6f);

  // Parameters with a zero denominator give the identity, never infinities.
  CMatrix out;
  // The five calls have in turn a zero field of view, a zero aspect ratio, equal near and far
  // planes, equal left and right edges, and again equal near and far planes.
  EXPECT_TRUE(math.MatrixIsIdentity(math.MatrixPerspectiveRH(&out, 0.0f, 1.0f, 1.0f, 10.0f)));
  EXPECT_TRUE(math.MatrixIsIdentity(math.MatrixPerspectiveLH(&out, 1.0f, 0.0f, 1.0f, 10.0f)));
  EXPECT_TRUE(math.MatrixIsIdentity(math.MatrixPerspectiveRH(&out, 1.0f, 1.0f, 5.0f, 5.0f)));
  EXPECT_TRUE(math.MatrixIsIdentity(math.MatrixOrtho(&out, 1, 1, 0, 1, 0, 1)));
  EXPECT_TRUE(math.MatrixIsIdentity(math.MatrixOrtho(&out, 0, 1, 0, 1, 3, 3)));
}

// The result is a distance in world units whatever the length of the direction: a direction of
// length 10 from height 4 still gives 4. It is negative for a triangle behind the origin and 0 for
// a miss. The weights u and v run along the edges from a to b and from a to c, so (0.5, 0.5) on
// edges of length 2 gives 0.25 each.
TEST(C3DMath, IntersectRayTriangleCases) {
  const CVector3 a = {0, 0, 0}, b = {2, 0, 0}, c = {0, 2, 0};
  struct Case {
    const char* name;
    CVector3 origin, direction;
    f32 distance, u, v;  // u, v checked on a hit only
  } const cases[] = {
      {"hit from above", {0.5f, 0.5f, 3}, {0, 0, -1}, 3, 0.25f, 0.25f},
      {"hit from below", {0.5f, 0.5f, -3}, {0, 0, 7}, 3, 0.25f, 0.25f},
      {"long direction", {1, 0.5f, 4}, {0, 0, -10}, 4, 0.5f, 0.25f},
      {"on the long edge", {1, 1, 1}, {0, 0, -1}, 1, 0.5f, 0.5f},
      {"at a corner", {0, 0, 2}, {0, 0, -1}, 2, 0, 0},
      {"behind the origin", {0.5f, 0.5f, 3}, {0, 0, 1}, -3, 0.25f, 0.25f},
      {"beside it", {1.5f, 1.5f, 3}, {0, 0, -1}, 0, 0, 0},
      {"negative u", {-0.5f, 0.5f, 3}, {0, 0, -1}, 0, 0, 0},
      {"parallel", {0.5f, 0.5f, 1}, {1, 0, 0}, 0, 0, 0},
      {"in the plane", {-1, 0.5f, 0}, {1, 0, 0}, 0, 0, 0},
      {"no direction", {0.5f, 0.5f, 1}, {0, 0, 0}, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The value -7 lies outside the valid weights, so a hit that fails to store u and v is
    // noticed.
    f32 u = -7, v = -7;
    EXPECT_NEAR(math.IntersectRayTriangle(&k.origin, &k.direction, &a, &b, &c, &u, &v),
                k.distance, 1e-5f);
    if (k.distance != 0) {
      EXPECT_NEAR(u, k.u, 1e-5f);
      EXPECT_NEAR(v, k.v, 1e-5f);
    }
  }
  const CVector3 o = {0.5f, 0.5f, 3}, d = {0, 0, -1};
  // The weights are optional, and null pointers must not change the distance.
  EXPECT_NEAR(math.IntersectRayTriangle(&o, &d, &a, &b, &c, nullptr, nullptr), 3.0f, 1e-5f);
}

// Beyond either end the distance is taken to that end point: from (-4, 4) to a at (-1, 0) the
// offsets 3 and 4 give 5. When both ends coincide there is no direction to project on, and the
// plain distance to the point remains.
TEST(C3DMath, DistancePointSegmentCases) {
  struct Case {
    CVector3 p, a, b;
    f32 distance;
  } const cases[] = {
      {{0, 3, 0}, {-1, 0, 0}, {1, 0, 0}, 3},     // beside the middle
      {{-4, 4, 0}, {-1, 0, 0}, {1, 0, 0}, 5},    // before a
      {{4, 0, 4}, {-1, 0, 0}, {1, 0, 0}, 5},     // past b
      {{0.5f, 0, 0}, {-1, 0, 0}, {1, 0, 0}, 0},  // on the segment
      {{1, 2, 2}, {1, 0, 0}, {1, 0, 0}, 2.828427f},  // a segment of no length
      {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(math.DistancePointSegment(&c.p, &c.a, &c.b), c.distance, 1e-5f);

  // Points on a slanted segment: rounding must not push the square negative.
  // The difference of squares cancels, so only a coarse distance is expected.
  const CVector3 a = {0.3f, -1.7f, 2.9f}, b = {4.1f, 3.3f, -0.7f};
  for (int i = 1; i < 100; ++i) {
    const f32 s = static_cast<f32>(i) / 100.0f;
    const CVector3 p = {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.z + s * (b.z - a.z)};
    const f32 dist = math.DistancePointSegment(&p, &a, &b);
    // A square root of a negative number would give NaN; the assertion stops at the first such
    // point and prints its position on the segment.
    ASSERT_TRUE(std::isfinite(dist)) << s;
    EXPECT_NEAR(dist, 0.0f, 1e-2f);
  }
}

TEST(C3DMath, IsPointVisibleCases) {
  CMatrix camera = Identity(), view, proj;
  math.MatrixSetTranslationXYZ(&camera, 0, 0, 10);
  math.MatrixInverse(&view, nullptr, &camera);
  // At a depth of 10 the view reaches 10 to each side, because the tangent of 45 degrees is 1.
  math.MatrixPerspectiveRH(&proj, kPi / 2, 1.0f, 1.0f, 100.0f);  // 45 degrees each side
  struct Case {
    CVector3 point;
    f32 halfSize;
    bool visible;
  } const cases[] = {
      {{0, 0, 0}, 0, true},       {{0, 0, 20}, 0, false},   // ahead, behind
      {{15, 0, 0}, 0, false},     {{15, 0, 0}, 6, true},    // beside, reaching in along X
      {{0, -15, 0}, 6, true},     {{0, 0, -85}, 0, true},   // along Y; near the far plane
      {{0, 0, -120}, 0, false},   {{0, 0, -120}, 35, true}, // past it; reaching in along Z
      {{30, 30, 0}, 12, false},   // each segment alone stays outside
  };
  // The camera stands at z 10 and looks along -Z. A point at x 15 is outside, but a half size of 6
  // reaches in to 9. At z -120 it is 130 away, beyond the far plane at 100, and a half size of 35
  // brings it to 95. For (30, 30) a half size of 12 changes one coordinate at a time, so the other
  // stays at 30.
  for (const Case& c : cases)
    EXPECT_EQ(math.IsPointVisible(&view, &proj, &c.point, c.halfSize), c.visible)
        << c.point.x << " " << c.point.y << " " << c.point.z << " +-" << c.halfSize;
}

// The first order listed runs counterclockwise seen from +Z. Mode 0 takes both orders, mode 2 only
// the clockwise one, and modes 1 and 7 only the counterclockwise one. A triangle with no area has
// no winding and fails in mode 1.
TEST(C3DMath, TriangleWindingTestCases) {
  const CVector3 p0 = {0, 0, 0}, p1 = {1, 0, 0}, p2 = {0, 1, 0};
  struct Case {
    const CVector3 *a, *b, *c;
    i32 mode;
    Result result;
  } const cases[] = {
      {&p0, &p1, &p2, 0, eOK},     {&p0, &p2, &p1, 0, eOK},
      {&p0, &p1, &p2, 1, eOK},     {&p0, &p2, &p1, 1, eFailed},
      {&p0, &p1, &p2, 2, eFailed}, {&p0, &p2, &p1, 2, eOK},
      {&p0, &p1, &p2, 7, eOK},     {&p0, &p2, &p1, 7, eFailed},
      {&p0, &p1, &p1, 1, eFailed},  // no area
  };
  for (const Case& c : cases)
    EXPECT_EQ(math.TriangleWindingTest(c.a, c.b, c.c, nullptr, c.mode), c.result) << c.mode;
}

// Touching a corner counts as overlap: a circle of radius 1 around (5, 0) just reaches (4, 0). An
// edge counts only along its own length, so (6, -0.5) misses although the line through the edge is
// in reach. A circle lying wholly inside is found only for the counterclockwise listing.
TEST(C3DMath, CircleTriangleOverlapCases) {
  struct Case {
    const char* name;
    f32 cx, cy, r;
    bool winding;  // false: the same triangle listed clockwise
    bool overlap;
  } const cases[] = {
      {"vertex on the circle", 5, 0, 1, true, true},
      {"centre inside", 1, 1, 0.1f, true, true},
      {"centre inside, other winding", 1, 1, 0.1f, false, false},
      {"edge through the circle", 2, -0.5f, 1, true, true},
      {"near the edge, short of it", 2, -1.5f, 1, true, false},
      {"past the end of an edge", 6, -0.5f, 0.5f, true, false},
      {"far away", 20, 20, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool got = c.winding ? math.CircleTriangleOverlap2D(c.cx, c.cy, c.r, 0, 0, 4, 0, 0, 4)
                               : math.CircleTriangleOverlap2D(c.cx, c.cy, c.r, 0, 0, 0, 4, 4, 0);
    EXPECT_EQ(got, c.overlap);
  }
}

TEST(C3DMath, EulerAnglesOfYawPitchRoll) {
  // Pitch and yaw come back exactly; the roll is read from the X axis in the
  // XY plane, which is exact only while there is no pitch.
  const CVector3 angles[] = {{0.3f, 0.5f, 0.0f}, {-0.4f, 2.5f, 0.0f}, {0.0f, -2.0f, 2.8f},
                             {0.0f, -0.3f, 0.1f}, {1.0f, 2.0f, 0.7f}, {-0.5f, -2.5f, 1.5f}};
  for (const CVector3& in : angles) {
    CMatrix m = Identity();
    // Yaw, pitch and roll must be applied in this order, each in the object's own space, for the
    // angles to be read back as given.
    math.MatrixRotateY(&m, in.y);
    math.MatrixRotateX(&m, in.x);
    math.MatrixRotateZ(&m, in.z);
    EXPECT_NEAR(math.MatrixGetYaw(&m), in.y, 1e-5f);
    CVector3 out;
    math.MatrixToEulerVector(&out, &m);
    EXPECT_NEAR(out.x, in.x, 1e-5f);
    EXPECT_NEAR(out.y, in.y, 1e-5f);
    // A roll of zero comes back whatever the pitch, so those rows are compared too; only the last
    // two have both angles and are left out.
    if (in.x == 0.0f || in.z == 0.0f) {
      EXPECT_NEAR(out.z, in.z, 1e-5f);
    }
  }
  // Yaw in the back half turns towards the sign of Z.x, and -pi straight back.
  CMatrix m = Identity();
  m.m[8] = 0;
  m.m[10] = -1;
  EXPECT_FLOAT_EQ(math.MatrixGetYaw(&m), -kPi);
  m.m[8] = -1;
  m.m[10] = -1;
  // With both elements at -1 the Z axis points halfway between -X and -Z, which is -135 degrees.
  EXPECT_FLOAT_EQ(math.MatrixGetYaw(&m), -0.75f * kPi);
  // A matrix with no axes has no angles, but no NaNs either.
  const CMatrix zero = {};
  CVector3 out;
  math.MatrixToEulerVector(&out, &zero);
  EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
}

TEST(C3DMath, LookAtKeepsTheEyeAndTheFourthColumn) {
  CMatrix m = SampleAffine();
  m.m[3] = 0.5f;
  const CVector3 target = {4.0f, -5.0f, 16.0f};  // straight along +Z
  // The target is 10 units along +Z from the eye, so the new axes are those of the identity and
  // the sample's rotation and scale are gone. Only the translation and the fourth column remain.
  math.MatrixLookAt(&m, &target);
  CMatrix expected = Identity();
  math.MatrixSetTranslationXYZ(&expected, 4.0f, -5.0f, 6.0f);
  expected.m[3] = 0.5f;
  ExpectMatrixNear(m, expected);

  const CVector3 side = {14.0f, -5.0f, 6.0f}, above = {4.0f, 5.0f, 6.0f};
  math.MatrixLookAt2(&m, &side);
  CVector3 axis;
  ExpectVecNear(*math.MatrixGetAxisZ(&axis, &m), {1, 0, 0});
  // Z points along world X and Y stays up, so X, the cross product of Y and Z, is (0, 0, -1).
  ExpectVecNear(*math.MatrixGetAxisX(&axis, &m), {0, 0, -1});
  ExpectVecNear(*math.MatrixGetAxisY(&axis, &m), {0, 1, 0});
  math.MatrixLookAt(&m, &above);
  EXPECT_TRUE(AllFinite(m));
  // Looking straight up is parallel to the up direction, so their cross product vanishes. The X
  // axis must stay zero instead of being divided by its length.
  ExpectVecNear(*math.MatrixGetAxisX(&axis, &m), {0, 0, 0}, 0.0f);
}

TEST(C3DMath, MultiplyKeepTranslationAndBiasPair) {
  CMatrix m = SampleAffine(), r = Identity();
  math.MatrixRotateZ(&r, 1.0f);
  // This translation would move the result in a full product; the call under test must keep 4, -5,
  // 6 from the left operand.
  math.MatrixTranslate(&r, 7, 8, 9);
  CMatrix expected;
  math.MatrixMultiply(&expected, &m, &r);
  math.MatrixMultiplyKeepTranslation(&m, &r);
  expected.m[12] = 4.0f;
  expected.m[13] = -5.0f;
  expected.m[14] = 6.0f;
  EXPECT_TRUE(math.MatrixEqual(&m, &expected));

  CMatrix a, b;
  EXPECT_EQ(math.MatrixBiasPair(&a, &b, 640, 480), 0);
  EXPECT_EQ(b.m[0], 640.0f);
  EXPECT_EQ(b.m[5], -480.0f);
  // Together with the scale of -480 this turns y upside down: 0 goes to 480 and 1 goes to 0.
  EXPECT_EQ(b.m[13], 480.0f);
  EXPECT_EQ(a.m[13], 0.94658118f);
}
