// C3DMath: every vector and matrix operation of the system, behind one
// stateless object reached through SharedInfos::m_pMath (created and deleted by
// the world). Callers reach the operations by their virtual order, so the
// order of declarations below is part of the interface: never reorder.
//
// Conventions: angles in radians; row vectors, p' = (p, 1) x M; A x B applies
// A first. An operation that produces a vector or matrix writes it through its
// first argument and returns that pointer; an output may be one of the inputs.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class C3DMath {
 public:
  virtual ~C3DMath() = default;

  virtual CVector2* Vec2Normalize(CVector2* out, const CVector2* v);  // v kept when its length is 0
  virtual f32 Vec2Length(const CVector2* v);
  virtual CVector3* Vec3Cross(CVector3* out, const CVector3* a, const CVector3* b);
  virtual f32 Vec3Dot(const CVector3* a, const CVector3* b);
  virtual CVector3* Vec3Normalize(CVector3* out, const CVector3* v);  // v kept when its length is 0
  virtual f32 Vec3Length(const CVector3* v);
  // (x, y, z, 1) x m, first three components, no division by w.
  virtual CVector3* Vec3TransformCoord(CVector3* out, const CVector3* v, const CMatrix* m);
  // Third component of (x, y, z, 1) x m: the depth of a point.
  virtual f32 Vec3TransformZ(const CVector3* v, const CMatrix* m);
  virtual CVector3* Vec3Cross2(CVector3* out, const CVector3* a, const CVector3* b);
  // World (null: identity), view and projection to a screen point whose y grows
  // downwards and whose z runs 0 to 1; (0, 0, -1) when the clip w is 0.
  virtual CVector3* Project(CVector3* out, i32 width, i32 height, const CMatrix* world,
                            const CMatrix* view, const CMatrix* projection, const CVector3* point);
  // Screen point back through m, which must include any y flip; (0, 0, 0) when
  // the result has w 0 or the screen has no size.
  virtual CVector3* Unproject(CVector3* out, i32 width, i32 height, const CMatrix* m,
                              const CVector3* screen);
  virtual CVector3* Vec3Clamp(CVector3* v, const CVector3* max, const CVector3* min);  // in place
  virtual CVector3* Vec3Clamped(CVector3* out, const CVector3* v, const CVector3* max,
                                const CVector3* min);
  // Whether a point, widened by halfSize along each axis in turn, lies in the
  // view volume of a x b.
  virtual bool IsPointVisible(const CMatrix* a, const CMatrix* b, const CVector3* point,
                              f32 halfSize);
  virtual f32 DistancePointSegment(const CVector3* p, const CVector3* a, const CVector3* b);
  virtual CVector4* Vec4Transform(CVector4* out, const CVector4* v, const CMatrix* m);

  virtual CMatrix* MatrixReset(CMatrix* m);  // identity
  virtual f32 MatrixDeterminant(const CMatrix* m);
  virtual CVector3* MatrixGetTranslation(CVector3* out, const CMatrix* m);
  virtual CMatrix* MatrixSetTranslation(CMatrix* m, const CVector3* v);
  virtual CMatrix* MatrixSetTranslationXYZ(CMatrix* m, f32 x, f32 y, f32 z);
  virtual CMatrix* MatrixIdentity(CMatrix* m);
  virtual bool MatrixIsIdentity(const CMatrix* m);  // exact comparison
  virtual bool MatrixEqual(const CMatrix* a, const CMatrix* b);
  virtual CMatrix* MatrixTranspose(CMatrix* out, const CMatrix* m);
  virtual CMatrix* MatrixMultiply(CMatrix* out, const CMatrix* a, const CMatrix* b);
  // Inverse of an affine matrix; 1 / determinant through invDet (may be null).
  // A singular matrix gives the identity and an inverse determinant of 0.
  virtual CMatrix* MatrixInverse(CMatrix* out, f32* invDet, const CMatrix* m);
  virtual CMatrix* MatrixInvert(CMatrix* m);
  // Unit X, Y and Z rows; identity axes when one of them is zero.
  virtual CMatrix* MatrixNormalizeAxes(CMatrix* m);
  virtual CVector3* MatrixGetScale(CVector3* out, const CMatrix* m);  // lengths of the axes
  virtual CMatrix* MatrixScaleUniform(CMatrix* m, f32 s);
  virtual CMatrix* MatrixScaleV(CMatrix* m, const CVector3* v);
  virtual CMatrix* MatrixScale(CMatrix* m, f32 sx, f32 sy, f32 sz);  // m = S x m
  virtual CMatrix* MatrixTranslateX(CMatrix* m, f32 d);
  virtual CMatrix* MatrixTranslateY(CMatrix* m, f32 d);
  virtual CMatrix* MatrixTranslateZ(CMatrix* m, f32 d);
  virtual CMatrix* MatrixTranslateV(CMatrix* m, const CVector3* v);
  virtual CMatrix* MatrixTranslate(CMatrix* m, f32 x, f32 y, f32 z);  // m = T x m, own axes
  virtual CMatrix* MatrixRotateXYZ(CMatrix* m, const CVector3* angles);  // m = Rz x Ry x Rx x m
  virtual CMatrix* MatrixRotateX(CMatrix* m, f32 angle);  // m = Rx x m
  virtual CMatrix* MatrixRotateY(CMatrix* m, f32 angle);  // m = Ry x m
  virtual CMatrix* MatrixRotateZ(CMatrix* m, f32 angle);  // m = Rz x m
  // The same four rotations through full matrix products.
  virtual CMatrix* MatrixRotateXYZ2(CMatrix* m, const CVector3* angles);
  virtual CMatrix* MatrixRotateX2(CMatrix* m, f32 angle);
  virtual CMatrix* MatrixRotateY2(CMatrix* m, f32 angle);
  virtual CMatrix* MatrixRotateZ2(CMatrix* m, f32 angle);
  // Turns the axes so that Z points from m's translation to target.
  virtual CMatrix* MatrixLookAt(CMatrix* m, const CVector3* target);
  virtual CMatrix* MatrixLookAt2(CMatrix* m, const CVector3* target);
  virtual CMatrix* MatrixMultiplyKeepTranslation(CMatrix* m, const CMatrix* r);  // m = m x r
  // Projections with clip z from -1 to 1. Parameters that leave a zero
  // denominator give the identity.
  virtual CMatrix* MatrixPerspectiveRH(CMatrix* out, f32 fovY, f32 aspect, f32 zNear, f32 zFar);
  virtual CMatrix* MatrixPerspectiveLH(CMatrix* out, f32 fovY, f32 aspect, f32 zNear, f32 zFar);
  virtual i32 MatrixBiasPair(CMatrix* a, CMatrix* b, i32 width, i32 height);  // returns 0
  virtual CMatrix* MatrixOrtho(CMatrix* out, f32 left, f32 right, f32 bottom, f32 top,
                               f32 zNear, f32 zFar);
  virtual CVector3* MatrixGetAxisZ(CVector3* out, const CMatrix* m);
  virtual CVector3* MatrixGetAxisY(CVector3* out, const CMatrix* m);
  virtual CVector3* MatrixGetAxisX(CVector3* out, const CMatrix* m);
  virtual CMatrix* MatrixSetAxisZ(CMatrix* m, const CVector3* v);
  virtual CMatrix* MatrixSetAxisY(CMatrix* m, const CVector3* v);
  virtual CMatrix* MatrixSetAxisX(CMatrix* m, const CVector3* v);
  virtual CVector3* MatrixToEulerVector(CVector3* out, const CMatrix* m);
  virtual f32 MatrixGetYaw(const CMatrix* m);  // angle of the Z axis about Y
  // Angles of m = Rz x Rx x Ry. Pitch and yaw are exact; the roll is the
  // angle of the X axis in the XY plane, exact only without pitch.
  virtual void MatrixToEuler(const CMatrix* m, f32* x, f32* y, f32* z);
  // Back-face test of a screen-space triangle: mode 0 keeps everything, mode 2
  // culls the opposite winding of mode 1 (any other mode). eFailed culls.
  virtual Result TriangleWindingTest(const CVector3* p0, const CVector3* p1, const CVector3* p2,
                                     const CVector3* unused, i32 mode);
  // Two-sided ray-triangle test: distance along the unit direction (negative
  // behind the origin), 0 on a miss; barycentric u, v where not null.
  virtual f32 IntersectRayTriangle(const CVector3* origin, const CVector3* direction,
                                   const CVector3* a, const CVector3* b, const CVector3* c,
                                   f32* u, f32* v);
  virtual bool CircleTriangleOverlap2D(f32 cx, f32 cy, f32 radius, f32 x0, f32 y0, f32 x1,
                                       f32 y1, f32 x2, f32 y2);
  // Row k of out = row k of a x b.
  virtual CMatrix* MatrixMultiplyRow0(CMatrix* out, const CMatrix* a, const CMatrix* b);
  virtual CMatrix* MatrixMultiplyRow1(CMatrix* out, const CMatrix* a, const CMatrix* b);
  virtual CMatrix* MatrixMultiplyRow2(CMatrix* out, const CMatrix* a, const CMatrix* b);
  virtual CMatrix* MatrixMultiplyRow3(CMatrix* out, const CMatrix* a, const CMatrix* b);
};
