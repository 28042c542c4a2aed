/*
 * Computes vector, matrix, projection, visibility and intersection results straight from the
 * arguments; nothing is kept between calls, so they need no particular order. A matrix is sixteen
 * floats stored row by row: elements 0 to 2, 4 to 6 and 8 to 10 are the X, Y and Z axes, and 12 to
 * 14 the translation. File-local helpers do the shared arithmetic, and many public methods only
 * unpack pointers and hand over to them. Results are generally built in locals or from copies,
 * which lets an output share storage with an input. Several degenerate cases, such as zero lengths
 * and singular matrices, get a finite substitute.
 */
#include "engine/core/Math3D.h"

#include <cmath>
#include <numbers>

// The operations call these helpers rather than each other's virtual slots, so
// the per-vertex paths stay plain inlined loops without any allocation.
namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;

// The multiples of 5 (elements 0, 5, 10 and 15) are the diagonal of a matrix stored row by row.
void SetIdentity(CMatrix* m) {
  for (int i = 0; i < 16; ++i) m->m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

f32 Dot3(const CVector3& a, const CVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

CVector3 Sub3(const CVector3& a, const CVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

CVector3 Cross3(const CVector3& a, const CVector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector has no direction and is kept as it is.
CVector3 Normalized3(const CVector3& v) {
  const f32 len = std::sqrt(Dot3(v, v));
  if (len == 0.0f) return v;
  return {v.x / len, v.y / len, v.z / len};
}

// The fourth input component is taken as 1, so the translation is added in full. Column 3 of the
// matrix is not read, so this suits affine matrices; Transform4 is the one that yields w. With a
// zero translation, as in MatrixToEuler, it turns a direction.
CVector3 TransformCoord(const CVector3& v, const CMatrix& m) {
  const f32* e = m.m;
  return {v.x * e[0] + v.y * e[4] + v.z * e[8] + e[12],
          v.x * e[1] + v.y * e[5] + v.z * e[9] + e[13],
          v.x * e[2] + v.y * e[6] + v.z * e[10] + e[14]};
}

CVector4 Transform4(const CVector4& v, const CMatrix& m) {
  const f32* e = m.m;
  return {v.x * e[0] + v.y * e[4] + v.z * e[8] + v.w * e[12],
          v.x * e[1] + v.y * e[5] + v.z * e[9] + v.w * e[13],
          v.x * e[2] + v.y * e[6] + v.z * e[10] + v.w * e[14],
          v.x * e[3] + v.y * e[7] + v.z * e[11] + v.w * e[15]};
}

// Row k of out = row k of a x b. The row of a is read before out is written,
// so out may be a; when out is b only row k of b changes.
void MultiplyRow(CMatrix* out, const CMatrix& a, const CMatrix& b, int k) {
  const f32 r0 = a.m[4 * k], r1 = a.m[4 * k + 1], r2 = a.m[4 * k + 2], r3 = a.m[4 * k + 3];
  // Column j of b is fully read before its element in row k is overwritten, and later columns
  // never look at it again. That is what makes a single row correct even when out is b.
  for (int j = 0; j < 4; ++j)
    out->m[4 * k + j] = r0 * b.m[j] + r1 * b.m[4 + j] + r2 * b.m[8 + j] + r3 * b.m[12 + j];
}

void Multiply(CMatrix* out, const CMatrix* a, const CMatrix* b) {
  CMatrix copyA, copyB;
  if (out == a) {
    copyA = *a;
    a = &copyA;
  }
  // Each row of the product needs all four rows of b, and row 0 of out is written before row 1 is
  // computed. Without the copy, a product written into b would mix old and new rows.
  if (out == b) {
    copyB = *b;
    b = &copyB;
  }
  for (int k = 0; k < 4; ++k) MultiplyRow(out, *a, *b, k);
}

// Rows i and j of m turned by an elementary rotation: ri' = c ri + s rj,
// rj' = -s ri + c rj. The other rows of the product are m's own.
void RotateRows(CMatrix* m, int i, int j, f32 c, f32 s) {
  f32* ri = m->m + 4 * i;
  f32* rj = m->m + 4 * j;
  for (int k = 0; k < 4; ++k) {
    // Both old values are taken first, because the second assignment still needs the element that
    // the first one overwrites.
    const f32 a = ri[k], b = rj[k];
    ri[k] = c * a + s * b;
    rj[k] = -s * a + c * b;
  }
}

// The elementary rotation whose rows i and j are (.. c .. s ..), (.. -s .. c ..).
void RotationMatrix(CMatrix* r, int i, int j, f32 angle) {
  SetIdentity(r);
  const f32 c = std::cos(angle), s = std::sin(angle);
  // Element 5 * i lies on the diagonal and 4 * i + j is row i, column j. With i = 0, j = 1 and 90
  // degrees, row 0 becomes (0, 1, 0, 0) and row 1 (-1, 0, 0, 0) up to rounding: X turns to Y.
  r->m[5 * i] = c;
  r->m[4 * i + j] = s;
  r->m[4 * j + i] = -s;
  r->m[5 * j] = c;
}

f32 Determinant(const CMatrix& m) {
  const f32* e = m.m;
  // 2 x 2 minors of the two lower rows, then expansion along the two upper ones.
  const f32 s0 = e[0] * e[5] - e[4] * e[1];
  const f32 s1 = e[0] * e[6] - e[4] * e[2];
  const f32 s2 = e[0] * e[7] - e[4] * e[3];
  const f32 s3 = e[1] * e[6] - e[5] * e[2];
  const f32 s4 = e[1] * e[7] - e[5] * e[3];
  const f32 s5 = e[2] * e[7] - e[6] * e[3];
  const f32 c5 = e[10] * e[15] - e[14] * e[11];
  const f32 c4 = e[9] * e[15] - e[13] * e[11];
  const f32 c3 = e[9] * e[14] - e[13] * e[10];
  const f32 c2 = e[8] * e[15] - e[12] * e[11];
  const f32 c1 = e[8] * e[14] - e[12] * e[10];
  const f32 c0 = e[8] * e[13] - e[12] * e[9];
  // Each product pairs complementary columns: s0 covers columns 0 and 1, c5 columns 2 and 3. For a
  // diagonal of 2, 3, 4, 1 only s0 = 6 and c5 = 4 are non-zero, giving 24.
  return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// atan(num / den) that stays defined for 0 / 0, where the axis it measures
// has no component in the plane at all.
f32 AtanRatio(f32 num, f32 den) {
  if (num == 0.0f && den == 0.0f) return 0.0f;
  return std::atan(num / den);
}

// The arctangent alone covers only -90 to 90 degrees, so a Z axis with negative z is moved by half
// a turn. For zx = 1, zz = -1 it gives -45 degrees, then +180 makes 135. As only a ratio is used,
// a positive scale of the axis cancels out.
f32 Yaw(const CMatrix& m) {
  const f32 zx = m.m[8], zz = m.m[10];
  f32 a = AtanRatio(zx, zz);
  if (zz < 0.0f) a += (zx > 0.0f) ? kPi : -kPi;
  return a;
}

bool AllFinite(const CMatrix& m) {
  for (f32 v : m.m)
    if (!std::isfinite(v)) return false;
  return true;
}

// Clip w becomes handedness * z, so -1 looks down negative z and 1 down positive z. With n = 1, f
// = 3 and handedness 1, elements 10 and 14 are 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3
// / 3 = 1.
CMatrix* Perspective(CMatrix* out, f32 fovY, f32 aspect, f32 n, f32 f, f32 handedness) {
  const f32 t = 1.0f / std::tan(fovY / 2.0f);
  for (f32& v : out->m) v = 0.0f;
  out->m[0] = t / aspect;
  out->m[5] = t;
  out->m[10] = handedness * (f + n) / (f - n);
  out->m[11] = handedness;
  out->m[14] = -2.0f * f * n / (f - n);
  // A zero field of view, aspect or depth range would spread infinities and
  // NaNs into every vertex drawn with this matrix.
  if (!AllFinite(*out)) SetIdentity(out);
  return out;
}

}  // namespace

CVector2* C3DMath::Vec2Normalize(CVector2* out, const CVector2* v) {
  const f32 len = std::sqrt(v->x * v->x + v->y * v->y);
  if (len == 0.0f) {
    *out = *v;
  } else {
    *out = {v->x / len, v->y / len};
  }
  return out;
}

f32 C3DMath::Vec2Length(const CVector2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

CVector3* C3DMath::Vec3Cross(CVector3* out, const CVector3* a, const CVector3* b) {
  *out = Cross3(*a, *b);
  return out;
}

f32 C3DMath::Vec3Dot(const CVector3* a, const CVector3* b) { return Dot3(*a, *b); }

CVector3* C3DMath::Vec3Normalize(CVector3* out, const CVector3* v) {
  *out = Normalized3(*v);
  return out;
}

f32 C3DMath::Vec3Length(const CVector3* v) { return std::sqrt(Dot3(*v, *v)); }

CVector3* C3DMath::Vec3TransformCoord(CVector3* out, const CVector3* v, const CMatrix* m) {
  *out = TransformCoord(*v, *m);
  return out;
}

f32 C3DMath::Vec3TransformZ(const CVector3* v, const CMatrix* m) {
  return v->x * m->m[2] + v->y * m->m[6] + v->z * m->m[10] + m->m[14];
}

CVector3* C3DMath::Vec3Cross2(CVector3* out, const CVector3* a, const CVector3* b) {
  *out = Cross3(*a, *b);
  return out;
}

CVector3* C3DMath::Project(CVector3* out, i32 width, i32 height, const CMatrix* world,
                           const CMatrix* view, const CMatrix* projection,
                           const CVector3* point) {
  // The world step goes through TransformCoord, so a world matrix must be affine; only view and
  // projection can change w. The point is copied into p before out is written, so both may be the
  // same vector.
  const CVector3 p = world ? TransformCoord(*point, *world) : *point;
  const CVector4 q = Transform4(Transform4({p.x, p.y, p.z, 1.0f}, *view), *projection);
  if (q.w == 0.0f) {
    // Points inside the depth range have a screen z from 0 to 1, so -1 cannot be mistaken for one
    // of them.
    out->Set(0.0f, 0.0f, -1.0f);
    return out;
  }
  const f32 w2 = static_cast<f32>(width / 2);
  const f32 h2 = static_cast<f32>(height / 2);
  // Shifts the -1 to 1 range to 0 to 2 and scales by half the screen, subtracting y from the
  // height to turn it over. On 800 x 600 a point at (0, 0, 0) after the division lands on (400,
  // 300, 0.5).
  out->Set((q.x / q.w + 1.0f) * w2, static_cast<f32>(height) - (q.y / q.w + 1.0f) * h2,
           (q.z / q.w + 1.0f) * 0.5f);
  return out;
}

CVector3* C3DMath::Unproject(CVector3* out, i32 width, i32 height, const CMatrix* m,
                             const CVector3* screen) {
  // A screen with no size has no point to map back; treated like w = 0.
  if (width == 0 || height == 0) {
    out->Set(0.0f, 0.0f, 0.0f);
    return out;
  }
  // Brings pixels and depth back to -1 to 1: with a width of 800, x = 400 gives 0 and x = 800
  // gives 1, while a screen z of 0.5 gives 0. The division by w after the transform undoes the
  // perspective.
  const CVector4 s = {2.0f * screen->x / static_cast<f32>(width) - 1.0f,
                      2.0f * screen->y / static_cast<f32>(height) - 1.0f,
                      2.0f * screen->z - 1.0f, 1.0f};
  const CVector4 q = Transform4(s, *m);
  if (q.w == 0.0f) {
    out->Set(0.0f, 0.0f, 0.0f);
  } else {
    out->Set(q.x / q.w, q.y / q.w, q.z / q.w);
  }
  return out;
}

CVector3* C3DMath::Vec3Clamp(CVector3* v, const CVector3* max, const CVector3* min) {
  f32* c[3] = {&v->x, &v->y, &v->z};
  // The limits are copied before v changes, so v may be one of them. The upper limit is applied
  // last and wins if min exceeds max.
  const f32 hi[3] = {max->x, max->y, max->z};
  const f32 lo[3] = {min->x, min->y, min->z};
  for (int i = 0; i < 3; ++i) {
    if (*c[i] < lo[i]) *c[i] = lo[i];
    if (*c[i] > hi[i]) *c[i] = hi[i];
  }
  return v;
}

CVector3* C3DMath::Vec3Clamped(CVector3* out, const CVector3* v, const CVector3* max,
                               const CVector3* min) {
  *out = *v;
  return Vec3Clamp(out, max, min);
}

bool C3DMath::IsPointVisible(const CMatrix* a, const CMatrix* b, const CVector3* point,
                             f32 halfSize) {
  CMatrix c;
  Multiply(&c, a, b);
  // Column k of a x b gives clip component k; row 3 -/+ row k of the transpose
  // are the six walls, negated so that a positive value lies outside.
  CVector4 planes[6];
  for (int k = 0; k < 3; ++k) {
    for (int sign = 0; sign < 2; ++sign) {
      const f32 s = sign ? 1.0f : -1.0f;
      planes[2 * k + sign] = {-(c.m[3] + s * c.m[k]), -(c.m[7] + s * c.m[4 + k]),
                              -(c.m[11] + s * c.m[8 + k]), -(c.m[15] + s * c.m[12 + k])};
    }
  }
  // Each pass widens the point along one axis only, and one pass that clears all six walls is
  // enough. With identity matrices and halfSize 1, (1.5, 0, 0) is visible, since the X pass
  // reaches back to 0.5. (1.5, 1.5, 0) is not, because every pass leaves x or y beyond 1.
  for (int axis = 0; axis < 3; ++axis) {
    const f32 half[3] = {axis == 0 ? halfSize : 0.0f, axis == 1 ? halfSize : 0.0f,
                         axis == 2 ? halfSize : 0.0f};
    bool outside = false;
    for (const CVector4& pl : planes) {
      // The corner with the smallest value is the one farthest inside.
      const f32 x = pl.x > 0.0f ? point->x - half[0] : point->x + half[0];
      const f32 y = pl.y > 0.0f ? point->y - half[1] : point->y + half[1];
      const f32 z = pl.z > 0.0f ? point->z - half[2] : point->z + half[2];
      if (pl.x * x + pl.y * y + pl.z * z + pl.w > 0.0f) {
        outside = true;
        break;
      }
    }
    if (!outside) return true;
  }
  return false;
}

f32 C3DMath::DistancePointSegment(const CVector3* p, const CVector3* a, const CVector3* b) {
  const CVector3 pa = Sub3(*p, *a), pb = Sub3(*p, *b), ab = Sub3(*a, *b);
  const f32 pa2 = Dot3(pa, pa), pb2 = Dot3(pb, pb), len2 = Dot3(ab, ab);
  const f32 len = std::sqrt(len2);
  // A segment of no length is the point a; the projection below divides by it.
  if (len == 0.0f) return std::sqrt(pa2);
  // By the law of cosines, t is the distance from a, along the segment, to the foot of the
  // perpendicular. For a = (0, 0, 0), b = (4, 0, 0), p = (1, 3, 0) it is (10 + 16 - 18) / 8 = 1,
  // and the distance is sqrt(10 - 1) = 3. A foot outside 0 to len means that an end point is
  // nearest.
  const f32 t = (pa2 + len2 - pb2) / (2.0f * len);
  if (t < 0.0f) return std::sqrt(pa2);
  if (t > len) return std::sqrt(pb2);
  // Rounding can leave a point on the line slightly "inside" it.
  const f32 d2 = pa2 - t * t;
  return d2 > 0.0f ? std::sqrt(d2) : 0.0f;
}

CVector4* C3DMath::Vec4Transform(CVector4* out, const CVector4* v, const CMatrix* m) {
  *out = Transform4(*v, *m);
  return out;
}

CMatrix* C3DMath::MatrixReset(CMatrix* m) {
  SetIdentity(m);
  return m;
}

f32 C3DMath::MatrixDeterminant(const CMatrix* m) { return Determinant(*m); }

CVector3* C3DMath::MatrixGetTranslation(CVector3* out, const CMatrix* m) {
  out->Set(m->m[12], m->m[13], m->m[14]);
  return out;
}

CMatrix* C3DMath::MatrixSetTranslation(CMatrix* m, const CVector3* v) {
  m->m[12] = v->x;
  m->m[13] = v->y;
  m->m[14] = v->z;
  return m;
}

CMatrix* C3DMath::MatrixSetTranslationXYZ(CMatrix* m, f32 x, f32 y, f32 z) {
  const CVector3 v = {x, y, z};
  return MatrixSetTranslation(m, &v);
}

CMatrix* C3DMath::MatrixIdentity(CMatrix* m) {
  SetIdentity(m);
  return m;
}

bool C3DMath::MatrixIsIdentity(const CMatrix* m) {
  for (int i = 0; i < 16; ++i)
    if (m->m[i] != ((i % 5 == 0) ? 1.0f : 0.0f)) return false;
  return true;
}

// Elements are compared as floats, without tolerance: 0 and -0 count as equal, while a NaN makes
// even a matrix compared with itself unequal.
bool C3DMath::MatrixEqual(const CMatrix* a, const CMatrix* b) {
  for (int i = 0; i < 16; ++i)
    if (a->m[i] != b->m[i]) return false;
  return true;
}

CMatrix* C3DMath::MatrixTranspose(CMatrix* out, const CMatrix* m) {
  // The copy keeps an in-place transpose right; otherwise elements above the diagonal would be
  // overwritten before their mirror images are read.
  const CMatrix src = *m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out->m[4 * r + c] = src.m[4 * c + r];
  return out;
}

CMatrix* C3DMath::MatrixMultiply(CMatrix* out, const CMatrix* a, const CMatrix* b) {
  Multiply(out, a, b);
  return out;
}

CMatrix* C3DMath::MatrixInverse(CMatrix* out, f32* invDet, const CMatrix* m) {
  const f32* e = m->m;
  // A determinant so small that its reciprocal overflows is handled as singular too: a scale of
  // 1e-13 on all three axes gives about 1e-39, whose reciprocal exceeds the float range.
  const f32 inv = 1.0f / Determinant(*m);
  // A singular matrix (a zero scale, a flattened axis) has no inverse; the
  // identity keeps everything derived from it finite instead of spreading
  // infinities and NaNs, and the 0 tells a caller that cares.
  if (!std::isfinite(inv)) {
    SetIdentity(out);
    if (invDet) *invDet = 0.0f;
    return out;
  }
  // Everything needed from m is in locals before out is written, which is what MatrixInvert relies
  // on when it passes the same matrix twice.
  const f32 a = e[0], b = e[1], c = e[2], d = e[4], f = e[5], g = e[6];
  const f32 h = e[8], i = e[9], j = e[10];
  const f32 tx = e[12], ty = e[13], tz = e[14];
  const f32 col3[4] = {e[3], e[7], e[11], e[15]};
  const f32 r[9] = {(f * j - g * i) * inv, (c * i - b * j) * inv, (b * g - c * f) * inv,
                    (g * h - d * j) * inv, (a * j - c * h) * inv, (c * d - a * g) * inv,
                    (d * i - f * h) * inv, (b * h - a * i) * inv, (a * f - b * d) * inv};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) out->m[4 * row + col] = r[3 * row + col];
    out->m[4 * row + 3] = col3[row];
  }
  // The new translation is the old one, negated and run through the inverted 3 x 3 part. For a
  // scale of 2 with translation (6, 0, 0), the determinant is 8, r[0] is 4 / 8 = 0.5 and the new x
  // is -3.
  for (int col = 0; col < 3; ++col)
    out->m[12 + col] = -(tx * r[col] + ty * r[3 + col] + tz * r[6 + col]);
  out->m[15] = col3[3];
  if (invDet) *invDet = inv;
  return out;
}

CMatrix* C3DMath::MatrixInvert(CMatrix* m) { return MatrixInverse(m, nullptr, m); }

CMatrix* C3DMath::MatrixNormalizeAxes(CMatrix* m) {
  f32 len[3];
  for (int r = 0; r < 3; ++r) {
    const f32* row = m->m + 4 * r;
    len[r] = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
  }
  // One zero axis resets all three, so no mix of old directions and identity rows can result. The
  // lengths were measured in a separate loop because the choice must be known before the first row
  // changes. Translation and column 3 are left alone.
  const bool degenerate = len[0] == 0.0f || len[1] == 0.0f || len[2] == 0.0f;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      f32& v = m->m[4 * r + c];
      v = degenerate ? (r == c ? 1.0f : 0.0f) : v / len[r];
    }
  }
  return m;
}

// Lengths carry no sign, so a mirrored axis reports a positive scale.
CVector3* C3DMath::MatrixGetScale(CVector3* out, const CMatrix* m) {
  f32 len[3];
  for (int r = 0; r < 3; ++r) {
    const f32* row = m->m + 4 * r;
    len[r] = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
  }
  out->Set(len[0], len[1], len[2]);
  return out;
}

CMatrix* C3DMath::MatrixScaleUniform(CMatrix* m, f32 s) { return MatrixScale(m, s, s, s); }

CMatrix* C3DMath::MatrixScaleV(CMatrix* m, const CVector3* v) {
  return MatrixScale(m, v->x, v->y, v->z);
}

// Scales the rows, so each axis grows along its own direction and the translation in row 3 stays.
// Repeated calls multiply up: scaling by 2 and then by 3 gives 6.
CMatrix* C3DMath::MatrixScale(CMatrix* m, f32 sx, f32 sy, f32 sz) {
  const f32 s[3] = {sx, sy, sz};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) m->m[4 * r + c] *= s[r];
  return m;
}

CMatrix* C3DMath::MatrixTranslateX(CMatrix* m, f32 d) { return MatrixTranslate(m, d, 0.0f, 0.0f); }

CMatrix* C3DMath::MatrixTranslateY(CMatrix* m, f32 d) { return MatrixTranslate(m, 0.0f, d, 0.0f); }

CMatrix* C3DMath::MatrixTranslateZ(CMatrix* m, f32 d) { return MatrixTranslate(m, 0.0f, 0.0f, d); }

CMatrix* C3DMath::MatrixTranslateV(CMatrix* m, const CVector3* v) {
  return MatrixTranslate(m, v->x, v->y, v->z);
}

// The offset is measured in m's own axes, including their scale. If the X row is (0, 0, 2), moving
// x by 3 adds 6 to the z translation. Rows 0 to 2 are only read, so the columns can be updated one
// after another.
CMatrix* C3DMath::MatrixTranslate(CMatrix* m, f32 x, f32 y, f32 z) {
  for (int c = 0; c < 4; ++c)
    m->m[12 + c] += x * m->m[c] + y * m->m[4 + c] + z * m->m[8 + c];
  return m;
}

CMatrix* C3DMath::MatrixRotateXYZ(CMatrix* m, const CVector3* angles) {
  const CVector3 a = *angles;  // angles may live inside m's storage
  // The order matters: each step turns rows already changed by the one before. A row vector
  // multiplied by the result therefore meets the Z rotation first. Y passes a negated sine because
  // its positive turn takes Z towards X, not X towards Z.
  RotateRows(m, 1, 2, std::cos(a.x), std::sin(a.x));
  RotateRows(m, 0, 2, std::cos(a.y), -std::sin(a.y));
  RotateRows(m, 0, 1, std::cos(a.z), std::sin(a.z));
  return m;
}

CMatrix* C3DMath::MatrixRotateX(CMatrix* m, f32 angle) {
  RotateRows(m, 1, 2, std::cos(angle), std::sin(angle));
  return m;
}

CMatrix* C3DMath::MatrixRotateY(CMatrix* m, f32 angle) {
  RotateRows(m, 0, 2, std::cos(angle), -std::sin(angle));
  return m;
}

CMatrix* C3DMath::MatrixRotateZ(CMatrix* m, f32 angle) {
  RotateRows(m, 0, 1, std::cos(angle), std::sin(angle));
  return m;
}

CMatrix* C3DMath::MatrixRotateXYZ2(CMatrix* m, const CVector3* angles) {
  // The copy is needed because the X step already writes m, where the angles may be stored.
  const CVector3 a = *angles;
  MatrixRotateX2(m, a.x);
  MatrixRotateY2(m, a.y);
  return MatrixRotateZ2(m, a.z);
}

CMatrix* C3DMath::MatrixRotateX2(CMatrix* m, f32 angle) {
  CMatrix r;
  RotationMatrix(&r, 1, 2, angle);
  Multiply(m, &r, m);
  return m;
}

CMatrix* C3DMath::MatrixRotateY2(CMatrix* m, f32 angle) {
  CMatrix r;
  RotationMatrix(&r, 0, 2, -angle);  // Ry has -s in row 0, the transpose of the others
  Multiply(m, &r, m);
  return m;
}

CMatrix* C3DMath::MatrixRotateZ2(CMatrix* m, f32 angle) {
  CMatrix r;
  RotationMatrix(&r, 0, 1, angle);
  Multiply(m, &r, m);
  return m;
}

// Replaces the three axis rows, so earlier rotation and scale are lost, while translation and
// column 3 stay. From the origin to (0, 0, 5), Z is (0, 0, 1), X = up x Z = (1, 0, 0) and Y = Z x
// X = (0, 1, 0), the identity axes.
CMatrix* C3DMath::MatrixLookAt(CMatrix* m, const CVector3* target) {
  const CVector3 eye = {m->m[12], m->m[13], m->m[14]};
  const CVector3 z = Normalized3(Sub3(*target, eye));
  // Straight above or below the eye X comes out zero and stays so.
  const CVector3 x = Normalized3(Cross3({0.0f, 1.0f, 0.0f}, z));
  const CVector3 y = Normalized3(Cross3(z, x));
  const CVector3* axes[3] = {&x, &y, &z};
  for (int r = 0; r < 3; ++r) {
    m->m[4 * r] = axes[r]->x;
    m->m[4 * r + 1] = axes[r]->y;
    m->m[4 * r + 2] = axes[r]->z;
  }
  return m;
}

CMatrix* C3DMath::MatrixLookAt2(CMatrix* m, const CVector3* target) {
  return MatrixLookAt(m, target);
}

CMatrix* C3DMath::MatrixMultiplyKeepTranslation(CMatrix* m, const CMatrix* r) {
  // The full product would also carry the position through r, so it is saved first and put back;
  // only the axes end up turned.
  const f32 t[3] = {m->m[12], m->m[13], m->m[14]};
  Multiply(m, m, r);
  m->m[12] = t[0];
  m->m[13] = t[1];
  m->m[14] = t[2];
  return m;
}

CMatrix* C3DMath::MatrixPerspectiveRH(CMatrix* out, f32 fovY, f32 aspect, f32 zNear, f32 zFar) {
  return Perspective(out, fovY, aspect, zNear, zFar, -1.0f);
}

CMatrix* C3DMath::MatrixPerspectiveLH(CMatrix* out, f32 fovY, f32 aspect, f32 zNear, f32 zFar) {
  return Perspective(out, fovY, aspect, zNear, zFar, 1.0f);
}

i32 C3DMath::MatrixBiasPair(CMatrix* a, CMatrix* b, i32 width, i32 height) {
  SetIdentity(a);
  a->m[0] = 0.49382713f;
  a->m[5] = 0.42735043f;
  a->m[10] = 0.5f;
  a->m[12] = -0.0098765334f;
  a->m[13] = 0.94658118f;
  a->m[14] = 0.5f;
  SetIdentity(b);
  // Maps y from 0 to 1 onto a height that grows downwards: y = 0 gives height and y = 1 gives 0,
  // while x is simply multiplied by width.
  b->m[0] = static_cast<f32>(width);
  b->m[5] = -static_cast<f32>(height);
  b->m[13] = static_cast<f32>(height);
  return 0;
}

CMatrix* C3DMath::MatrixOrtho(CMatrix* out, f32 left, f32 right, f32 bottom, f32 top, f32 zNear,
                              f32 zFar) {
  for (f32& v : out->m) v = 0.0f;
  // The scales bring the box extents to a range of 2: with left = -2 and right = 2 the x scale is
  // 0.5, so x = 2 lands on 1. Column 3 stays (0, 0, 0, 1), hence w is not changed and there is no
  // perspective.
  out->m[0] = 2.0f / (right - left);
  out->m[5] = 2.0f / (top - bottom);
  out->m[10] = -2.0f / (zFar - zNear);
  out->m[15] = 1.0f;
  // An empty box would give infinite scales; see Perspective.
  if (!AllFinite(*out)) SetIdentity(out);
  return out;
}

// The axis is returned as stored, with the scale still in its length; the X and Y getters do the
// same.
CVector3* C3DMath::MatrixGetAxisZ(CVector3* out, const CMatrix* m) {
  out->Set(m->m[8], m->m[9], m->m[10]);
  return out;
}

CVector3* C3DMath::MatrixGetAxisY(CVector3* out, const CMatrix* m) {
  out->Set(m->m[4], m->m[5], m->m[6]);
  return out;
}

CVector3* C3DMath::MatrixGetAxisX(CVector3* out, const CMatrix* m) {
  out->Set(m->m[0], m->m[1], m->m[2]);
  return out;
}

// Only three elements of one row change. Neither this nor the other two axis setters restores unit
// length or right angles, so a caller replacing one axis has to keep the three consistent.
CMatrix* C3DMath::MatrixSetAxisZ(CMatrix* m, const CVector3* v) {
  m->m[8] = v->x;
  m->m[9] = v->y;
  m->m[10] = v->z;
  return m;
}

CMatrix* C3DMath::MatrixSetAxisY(CMatrix* m, const CVector3* v) {
  m->m[4] = v->x;
  m->m[5] = v->y;
  m->m[6] = v->z;
  return m;
}

CMatrix* C3DMath::MatrixSetAxisX(CMatrix* m, const CVector3* v) {
  m->m[0] = v->x;
  m->m[1] = v->y;
  m->m[2] = v->z;
  return m;
}

CVector3* C3DMath::MatrixToEulerVector(CVector3* out, const CMatrix* m) {
  f32 x, y, z;
  MatrixToEuler(m, &x, &y, &z);
  out->Set(x, y, z);
  return out;
}

f32 C3DMath::MatrixGetYaw(const CMatrix* m) { return Yaw(*m); }

void C3DMath::MatrixToEuler(const CMatrix* m, f32* x, f32* y, f32* z) {
  const f32 yaw = Yaw(*m);
  CMatrix r;
  SetIdentity(&r);
  // Builds the turn by -yaw. Applied to the Y and X axes it cancels the last factor of Rz x Rx x
  // Ry, leaving Rz x Rx, from which pitch and roll can be read.
  RotateRows(&r, 0, 2, std::cos(-yaw), -std::sin(-yaw));
  const CVector3 axisY = TransformCoord({m->m[4], m->m[5], m->m[6]}, r);
  const CVector3 axisX = TransformCoord({m->m[0], m->m[1], m->m[2]}, r);
  *y = yaw;
  *x = AtanRatio(axisY.z, axisY.y);
  // The roll is taken as 90 degrees minus an arctangent, with half a turn added when the X axis
  // points to negative y. It therefore counts upwards from 0: without pitch, an X axis of (0, 1,
  // 0) gives 90 degrees and (0, -1, 0) gives 270, not -90.
  f32 roll = kPi / 2.0f - AtanRatio(axisX.x, axisX.y);
  if (axisX.y < 0.0f) roll += kPi;
  *z = roll;
}

Result C3DMath::TriangleWindingTest(const CVector3* p0, const CVector3* p1, const CVector3* p2,
                                    const CVector3* /*unused*/, i32 mode) {
  if (mode == 0) return eOK;
  // Only the z of the cross product matters, twice the signed area on screen. For (0, 0), (1, 0),
  // (0, 1) it is 1, so mode 1 keeps the triangle and mode 2 culls it.
  const CVector3 n = Cross3(Sub3(*p0, *p1), Sub3(*p0, *p2));
  const bool front = n.z > 0.0f;
  if (mode == 2) return front ? eFailed : eOK;
  return front ? eOK : eFailed;
}

f32 C3DMath::IntersectRayTriangle(const CVector3* origin, const CVector3* direction,
                                  const CVector3* a, const CVector3* b, const CVector3* c,
                                  f32* u, f32* v) {
  const CVector3 dir = Normalized3(*direction);
  const CVector3 e1 = Sub3(*b, *a), e2 = Sub3(*c, *a);
  const CVector3 p = Cross3(dir, e2);
  f32 det = Dot3(e1, p);
  CVector3 t;
  // Flipping t together with det makes both faces give the same signs below. The bounds are
  // checked against det first, so the division is done only for a hit; on a miss u and v are left
  // untouched.
  if (det > 0.0f) {
    t = Sub3(*origin, *a);
  } else {
    t = Sub3(*a, *origin);
    det = -det;
  }
  if (det < 0.0001f) return 0.0f;  // parallel to the plane (or a zero direction)
  const f32 uu = Dot3(t, p);
  if (uu < 0.0f || uu > det) return 0.0f;
  const CVector3 q = Cross3(t, e1);
  const f32 vv = Dot3(dir, q);
  if (vv < 0.0f || uu + vv > det) return 0.0f;
  const f32 inv = 1.0f / det;
  if (u) *u = uu * inv;
  if (v) *v = vv * inv;
  // The hit point is a + u * e1 + v * e2. For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and a
  // ray from (0.25, 0.25, -2) along +Z, det is 1 after the flip, u and v are 0.25 and the distance
  // is 2.
  return Dot3(e2, q) * inv;
}

bool C3DMath::CircleTriangleOverlap2D(f32 cx, f32 cy, f32 radius, f32 x0, f32 y0, f32 x1,
                                      f32 y1, f32 x2, f32 y2) {
  const f32 vx[3] = {x0, x1, x2}, vy[3] = {y0, y1, y2};
  const f32 r2 = radius * radius;
  for (int i = 0; i < 3; ++i) {
    const f32 dx = cx - vx[i], dy = cy - vy[i];
    if (dx * dx + dy * dy <= r2) return true;
  }
  // No corner lies in the circle, but its centre may still be inside the triangle. That needs a
  // non-negative cross product for each edge, which assumes corners running from +X towards +Y,
  // such as (0, 0), (4, 0), (0, 4).
  bool inside = true;
  for (int i = 0; i < 3 && inside; ++i) {
    const int n = (i + 1) % 3;
    const f32 ex = vx[n] - vx[i], ey = vy[n] - vy[i];
    inside = ex * (cy - vy[i]) - ey * (cx - vx[i]) >= 0.0f;
  }
  if (inside) return true;
  for (int i = 0; i < 3; ++i) {
    const int n = (i + 1) % 3;
    const f32 ex = vx[n] - vx[i], ey = vy[n] - vy[i];
    const f32 dx = cx - vx[i], dy = cy - vy[i];
    const f32 k = dx * ex + dy * ey;
    const f32 e2 = ex * ex + ey * ey;
    // The foot of the perpendicular must lie strictly between the edge's ends, and the squared
    // distance to the line must not exceed r2. Multiplying through by e2 avoids a division, so an
    // edge of no length just fails k > 0. For edge (0, 0) to (4, 0), centre (2, -1) and radius 1,
    // 64 >= 16 * (5 - 1) holds: touching counts.
    if (k > 0.0f && k < e2 && k * k >= e2 * (dx * dx + dy * dy - r2)) return true;
  }
  return false;
}

// The four row calls add up to a full product only while out is not b; otherwise each later call
// reads rows already replaced. MatrixMultiply copies b for that case.
CMatrix* C3DMath::MatrixMultiplyRow0(CMatrix* out, const CMatrix* a, const CMatrix* b) {
  MultiplyRow(out, *a, *b, 0);
  return out;
}

CMatrix* C3DMath::MatrixMultiplyRow1(CMatrix* out, const CMatrix* a, const CMatrix* b) {
  MultiplyRow(out, *a, *b, 1);
  return out;
}

CMatrix* C3DMath::MatrixMultiplyRow2(CMatrix* out, const CMatrix* a, const CMatrix* b) {
  MultiplyRow(out, *a, *b, 2);
  return out;
}

CMatrix* C3DMath::MatrixMultiplyRow3(CMatrix* out, const CMatrix* a, const CMatrix* b) {
  MultiplyRow(out, *a, *b, 3);
  return out;
}
