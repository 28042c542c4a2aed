// The built-in shapes of C3DObject::CreatePrimitive. Every builder checks its
// counts first, so a refused block leaves the mesh as it was; then it
// re-creates the mesh, writes vertices, indices and subsets and unlocks.
#include <cmath>
#include <vector>

#include "engine/3d/ObjectPrivate.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/3d/Primitives.h"
#include "engine/core/Math3D.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr f32 kPi = 3.14159265358979f;

// Larger tables could be neither drawn nor held by a 32-bit program; the
// limit also keeps every count computed below inside u32.
constexpr u64 kMaxTableSize = 0x1000000;

// All three pointers are borrowed. CreatePrimitive fills this on its stack, so nothing may keep a
// Shape after that call.
struct Shape {
  C3DObjectPrivate* mesh;
  SharedInfos* shared;
  u32* creationFlags;  // the mesh's own flag word
  u32 cullMode;        // the one the render flags choose
};

bool Fits(u64 vertices, u64 indices) {
  return vertices <= kMaxTableSize && indices <= kMaxTableSize;
}

// Counts from a block are checked one by one before they are multiplied, so
// that no product can wrap.
bool InRange(u64 count) { return count != 0 && count <= kMaxTableSize; }

// Builders whose normals are their own turn automatic normals off first.
Result Begin(const Shape& s, bool ownNormals, u32 subsets, u64 vertices, u64 indices) {
  if (ownNormals) *s.creationFlags &= ~(eCreateFaceNormals | eCreateSmoothNormals);
  // Create comes before Lock, so a failure returns with nothing locked here and the builder may
  // simply leave. After eOK the mesh is locked, and the builder must end with Finish, which
  // unlocks it.
  if (Failed(s.mesh->Create(subsets, static_cast<u32>(vertices), static_cast<u32>(indices)))) {
    return eFailed;
  }
  s.mesh->Lock();
  return eOK;
}

// A failing rebuild must not be reported as a finished shape.
Result Finish(const Shape& s) { return Failed(s.mesh->Unlock(1)) ? eFailed : eOK; }

// Members a builder leaves unset reach the mesh as zero. Shapes rely on this for an unknown axis,
// texture mode or box variant.
struct Vertex {
  CVector3 p = {0, 0, 0};
  CVector2 uv = {0, 0};
  CVector3 n = {0, 0, 0};
};

void Put(const Shape& s, u32 i, const Vertex& v, ColorARGB color, ColorARGB second) {
  s.mesh->SetVertex(i, v.p.x, v.p.y, v.p.z, color, v.uv.x, v.uv.y, v.n.x, v.n.y, v.n.z, second);
}

// Moves position on by three, so calls in a row fill the index table without gaps. The order a, b,
// c is the winding that culling judges, so swapping two arguments turns the triangle over.
void PutTriangle(const Shape& s, u32* position, u32 a, u32 b, u32 c) {
  s.mesh->SetIndex((*position)++, a);
  s.mesh->SetIndex((*position)++, b);
  s.mesh->SetIndex((*position)++, c);
}

// Normal of the plane a disc, grid or ring disc lies in; false for an axis
// value without one.
bool AxisNormal(u32 axis, CVector3* n) {
  switch (axis) {
    case ePrimitiveAxisXY: n->Set(0, 0, -1); return true;
    case ePrimitiveAxisYZ: n->Set(1, 0, 0); return true;
    case ePrimitiveAxisXZ: n->Set(0, 1, 0); return true;
    default: return false;
  }
}

// Vertices are laid out as n north pole copies, n - 1 rings of n + 1, then n south pole copies.
// Poles are repeated because each slice has its own u there. A ring's last vertex repeats the
// first position with u = 1. For n = 3 that is 3 + 2 * 4 + 3 = 14 vertices and 36 indices.
Result BuildSphere(const Shape& s, PrimitiveSphere* b, bool half) {
  // The clamped value goes back into the caller's block. At the limit of 255 there are 254 * 256 +
  // 510 = 65534 vertices, so every index still fits 16 bits.
  const u32 n = b->m_Segments < 3 ? 3 : (b->m_Segments > 255 ? 255 : b->m_Segments);
  b->m_Segments = n;
  const u32 vertices = (n - 1) * (n + 1) + 2 * n;
  const u32 indices = 6 * n * (n - 1);
  if (Failed(Begin(s, true, 1, vertices, indices))) return eFailed;
  const f32 r = b->m_Radius, fn = static_cast<f32>(n);
  const u32 south = n * (n + 1) - 1;
  // Rings count from 1. The - 1 is there because n + 1 vertices a ring follow only n pole copies:
  // ring(1, 0) is n.
  auto ring = [n](u32 j, u32 k) { return (n + 1) * j - 1 + k; };
  for (u32 k = 0; k < n; ++k) {
    Vertex v;
    v.uv = {k / fn, 0};
    v.p.Set(0, r, 0);
    v.n.Set(0, 1, 0);
    Put(s, k, v, b->m_Color, b->m_SecondColor);
    v.uv = {k / fn, 1};
    v.p.Set(0, -r, 0);
    v.n.Set(0, -1, 0);
    Put(s, south + k, v, b->m_Color, b->m_SecondColor);
  }
  // A half sphere spreads the same n slices over half a turn. With side at -1 its z is not
  // negative, apart from rounding: theta stays between 0 and pi, and cos(phi) is negative on the
  // rings.
  const f32 thetaStep = (half ? kPi : 2 * kPi) / fn;
  const f32 side = half ? -1.0f : 1.0f;
  f32 phi = kPi / 2;
  for (u32 j = 1; j < n; ++j) {
    phi += kPi / fn;
    f32 theta = 0;
    for (u32 k = 0; k <= n; ++k, theta += thetaStep) {
      Vertex v;
      v.n.Set(side * std::cos(theta) * std::cos(phi), std::sin(phi),
              side * std::sin(theta) * std::cos(phi));
      v.p.Set(r * v.n.x, r * v.n.y, r * v.n.z);
      v.uv = {k / fn, j / fn};
      Put(s, ring(j, k), v, b->m_Color, b->m_SecondColor);
    }
  }
  u32 at = 0;
  // Caps take one triangle a slice and each band between two rings takes two: n + 2n(n - 2) + n =
  // 2n(n - 1) triangles, which fills the 6n(n - 1) indices exactly.
  for (u32 k = 0; k < n; ++k) PutTriangle(s, &at, k, ring(1, k + 1), ring(1, k));
  for (u32 j = 1; j + 1 < n; ++j) {
    for (u32 k = 0; k < n; ++k) {
      PutTriangle(s, &at, ring(j, k), ring(j + 1, k + 1), ring(j + 1, k));
      PutTriangle(s, &at, ring(j, k), ring(j, k + 1), ring(j + 1, k + 1));
    }
  }
  for (u32 k = 0; k < n; ++k) PutTriangle(s, &at, ring(n - 1, k), ring(n - 1, k + 1), south + k);
  s.mesh->SetSubset(0, 0, vertices, 0, indices, indices / 3, ePrimTriangleList, s.cullMode,
                    kNoSubset);
  return Finish(s);
}

// A fan around vertex 0. The rim has n + 1 points, the last in the first one's place, because a
// fan does not close by itself: n = 8 gives 10 vertices, 10 indices and 8 triangles.
Result BuildDisc(const Shape& s, PrimitiveDisc* b) {
  // The sum is made in u64, as a count near the u32 limit would wrap to a small one and pass.
  if (!Fits(static_cast<u64>(b->m_Segments) + 2, static_cast<u64>(b->m_Segments) + 2)) {
    return eFailed;
  }
  const u32 n = b->m_Segments < 3 ? 3 : b->m_Segments;
  b->m_Segments = n;
  if (Failed(Begin(s, true, 1, n + 2, n + 2))) return eFailed;
  CVector3 normal = {0, 0, 0};
  const bool axisKnown = AxisNormal(b->m_Axis, &normal);
  const bool textured = b->m_TextureMode == 0 || b->m_TextureMode == 1;
  const f32 rho = b->m_Diameter / 2, h = b->m_Height / 2;
  Vertex centre;
  centre.p.Set(0, h, 0);
  centre.uv = {0.5f, 0.5f};
  centre.n = normal;
  Put(s, 0, centre, b->m_Color, b->m_SecondColor);
  const f32 step = 2 * kPi / static_cast<f32>(n);
  f32 theta = step;
  for (u32 k = 1; k <= n + 1; ++k, theta += step) {
    Vertex v;
    v.n = normal;
    const f32 sn = rho * std::sin(theta), cs = rho * std::cos(theta);
    if (axisKnown) {
      switch (b->m_Axis) {
        case ePrimitiveAxisXY: v.p.Set(sn, cs, -h); break;
        case ePrimitiveAxisYZ: v.p.Set(-h, cs, sn); break;
        default: v.p.Set(sn, -h, cs); break;
      }
    }
    if (textured) {
      // The quarter turn makes u follow the sine and v fall as the cosine rises. With a scale of
      // 1, theta = pi/2 gives (1, 0.5) and a full turn gives (0.5, 0).
      v.uv = {b->m_UScale * 0.5f * std::cos(theta - kPi / 2) + 0.5f,
              b->m_VScale * 0.5f * std::sin(theta - kPi / 2) + 0.5f};
    }
    Put(s, k, v, b->m_Color, b->m_SecondColor);
  }
  s.mesh->FillIndicesIdentity();
  s.mesh->SetSubset(0, 0, n + 2, 0, n + 2, n, ePrimTriangleFan, s.cullMode, kNoSubset);
  return Finish(s);
}

// m_Columns and m_Rows count cells, so each direction needs one vertex more: 2 by 2 cells give 9
// vertices, 8 triangles and 24 indices.
Result BuildGrid(const Shape& s, const PrimitiveGrid* b) {
  const u64 a = b->m_Columns, c = b->m_Rows;
  if (!InRange(a) || !InRange(c)) return eFailed;
  const u64 vertices = (a + 1) * (c + 1), indices = 6 * a * c;
  if (!Fits(vertices, indices)) return eFailed;
  if (Failed(Begin(s, true, 1, vertices, indices))) return eFailed;
  CVector3 normal = {0, 0, 0};
  const bool axisKnown = AxisNormal(b->m_Axis, &normal);
  const f32 fa = static_cast<f32>(a), fc = static_cast<f32>(c);
  const f32 cellW = b->m_Width / fa, cellL = b->m_Depth / fc;
  const u32 row = static_cast<u32>(a + 1);
  auto at = [row](u32 i, u32 r) { return i + row * r; };
  for (u32 r = 0; r <= c; ++r) {
    for (u32 i = 0; i <= a; ++i) {
      Vertex v;
      v.n = normal;
      // sx grows with the column while t falls with the row, so row 0 lies at +m_Depth / 2 and has
      // v = 0.
      const f32 sx = i * cellW - b->m_Width / 2, t = b->m_Depth / 2 - r * cellL;
      if (axisKnown) {
        switch (b->m_Axis) {
          case ePrimitiveAxisXY: v.p.Set(sx, t, 0); break;
          case ePrimitiveAxisYZ: v.p.Set(0, t, sx); break;
          default: v.p.Set(sx, 0, t); break;
        }
      }
      v.uv = {i / fa * b->m_UScale, r / fa * b->m_VScale};
      Put(s, at(i, r), v, b->m_Color, b->m_SecondColor);
    }
  }
  u32 p = 0;
  for (u32 i = 0; i < a; ++i) {
    for (u32 r = 0; r < c; ++r) {
      PutTriangle(s, &p, at(i, r + 1), at(i, r), at(i + 1, r));
      PutTriangle(s, &p, at(i, r + 1), at(i + 1, r), at(i + 1, r + 1));
    }
  }
  s.mesh->SetSubset(0, 0, static_cast<u32>(vertices), 0, static_cast<u32>(indices),
                    static_cast<u32>(2 * a * c), ePrimTriangleList, s.cullMode, kNoSubset);
  return Finish(s);
}

// Per variant, per vertex: signs of the half sizes, then which texture value
// (A or B) goes to u and to v. The normal is the face's.
constexpr char kBoxCorners[3][24][6] = {
    {"-++BA", "--+BB", "+++AA", "+-+AB", "++-BA", "+--BB", "-+-AA", "---AB",
     "+++BA", "+-+BB", "++-AA", "+--AB", "-++AA", "-+-BA", "--+AB", "---BB",
     "--+AB", "---AA", "+-+BB", "+--BA", "-++AA", "+++BA", "-+-AB", "++-BB"},
    {"-++AB", "--+AA", "+++BB", "+-+BA", "++-BA", "+--BB", "-+-AA", "---AB",
     "+++AA", "+-+BA", "++-AB", "+--BB", "-++BA", "-+-BB", "--+AA", "---AB",
     "--+AA", "---BA", "+-+AB", "+--BB", "-++AB", "+++AA", "-+-BB", "++-BA"},
    {"++-BA", "+--BB", "+++AA", "+-+AB", "-++BA", "--+BB", "-+-AA", "---AB",
     "+++BA", "+-+BB", "-++AA", "--+AB", "++-AA", "-+-BA", "+--AB", "---BB",
     "+--AA", "---BA", "+-+AB", "--+BB", "++-AA", "+++BA", "-+-AB", "-++BB"},
};
constexpr f32 kBoxNormals[3][6][3] = {
    {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}},
    {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}},
};

// Each face has four vertices of its own, since normals and texture values belong to a face and
// not to a corner. It also has its own subset, so that SetSubsetTexture can give each face another
// texture.
Result BuildBox(const Shape& s, const PrimitiveBox* b) {
  if (Failed(Begin(s, true, 6, 24, 24))) return eFailed;
  // Indices are relative to the subset's base vertex, so each face uses 0 to 3. Face 2 has base 8,
  // and its index 3 means vertex 11.
  for (u32 p = 0; p < 24; ++p) s.mesh->SetIndex(p, p % 4);
  const u32 variant = b->m_Variant;
  for (u32 i = 0; i < 24; ++i) {
    Vertex v;
    if (variant < 3) {
      const char* c = kBoxCorners[variant][i];
      // The entry "-++BA" puts the corner at (-m_HalfX, m_HalfY, m_HalfZ) with u = m_TextureB and
      // v = m_TextureA.
      auto sign = [c](int k) { return c[k] == '+' ? 1.0f : -1.0f; };
      auto value = [c, b](int k) { return c[k] == 'A' ? b->m_TextureA : b->m_TextureB; };
      const f32* n = kBoxNormals[variant][i / 4];
      v.p.Set(sign(0) * b->m_HalfX, sign(1) * b->m_HalfY, sign(2) * b->m_HalfZ);
      v.uv = {value(3), value(4)};
      v.n.Set(n[0], n[1], n[2]);
    }
    Put(s, i, v, b->m_Color, b->m_SecondColor);
  }
  for (u32 f = 0; f < 6; ++f) {
    s.mesh->SetSubset(f, 4 * f, 4, 4 * f, 4, 2, ePrimTriangleStrip, s.cullMode, kNoSubset);
  }
  return Finish(s);
}

Result BuildAxes(const Shape& s, const PrimitiveAxes* b) {
  if (Failed(Begin(s, false, 1, 6, 6))) return eFailed;
  const f32 l = b->m_Length;
  const ColorARGB colors[3] = {b->m_ColorX, b->m_ColorY, b->m_ColorZ};
  for (u32 axis = 0; axis < 3; ++axis) {
    Vertex origin, tip;
    tip.p.Set(axis == 0 ? l : 0, axis == 1 ? l : 0, axis == 2 ? l : 0);
    Put(s, 2 * axis, origin, colors[axis], 0);
    Put(s, 2 * axis + 1, tip, colors[axis], 0);
  }
  s.mesh->FillIndicesIdentity();
  s.mesh->SetSubset(0, 0, 6, 0, 6, 3, ePrimLineList, s.cullMode, kNoSubset);
  return Finish(s);
}

// m_Subtype is either the frustum marker or, for a cone, the number of sides itself; InRange
// refuses 0. Both shapes are fans from an apex with the first rim point repeated at the end, so a
// cone of 12 sides has 14 vertices.
Result BuildGizmo(const Shape& s, const PrimitiveGizmo* b) {
  const bool frustum = b->m_Subtype == kGizmoFrustum;
  const u64 n = frustum ? 4 : b->m_Subtype;
  const u64 count = frustum ? 6 : n + 2;
  if (!InRange(n) || !Fits(count, count)) return eFailed;
  if (Failed(Begin(s, false, 1, count, count))) return eFailed;
  // The apex lies at -o and the rim at d - o, so m_Offset slides the whole shape along z and its
  // depth stays d.
  const f32 o = b->m_Offset, d = b->m_Distance, z = d - o;
  Vertex apex;
  apex.p.Set(0, 0, -o);
  Put(s, 0, apex, b->m_ApexColor, 0);
  if (frustum) {
    const f32 e = std::tan(b->m_Angle) * d;
    // A view without a height has no aspect ratio; keep the base square.
    const u16 vw = s.shared->m_VirtualWidth, vh = s.shared->m_VirtualHeight;
    const f32 f = vh != 0 ? e * static_cast<f32>(vw) / static_cast<f32>(vh) : e;
    // The angles are 135, 225, 315, 405 and 495 degrees: four corners, and the first again to
    // close the fan.
    for (u32 k = 1; k <= 5; ++k) {
      const f32 alpha = static_cast<f32>(2 * k + 1) * kPi / 4;
      Vertex v;
      v.p.Set(e * std::cos(alpha), f * std::sin(alpha), z);
      Put(s, k, v, b->m_BaseColor, 0);
    }
  } else {
    // The radius grows linearly with the angle, without the tangent used above: an angle of 0.5 at
    // distance 10 gives 2.5.
    const f32 rho = b->m_Angle * d * 0.5f;
    const f32 step = 2 * kPi / static_cast<f32>(n);
    f32 theta = step;
    for (u32 k = 1; k <= n + 1; ++k, theta += step) {
      const f32 alpha = theta + kPi / 2;
      Vertex v;
      v.p.Set(rho * std::cos(alpha), rho * std::sin(alpha), z);
      Put(s, k, v, b->m_BaseColor, 0);
    }
  }
  s.mesh->FillIndicesIdentity();
  s.mesh->SetSubset(0, 0, static_cast<u32>(count), 0, static_cast<u32>(count),
                    static_cast<u32>(n), ePrimTriangleFan, s.cullMode, kNoSubset);
  return Finish(s);
}

// Makes random heights, smooths them in a raw model and loads that into the mesh, instead of going
// through Begin and Finish. The normals come last, as they need the final heights in the loaded
// mesh.
Result BuildHeightField(const Shape& s, const PrimitiveHeightField* b) {
  const u64 n = b->m_Cells, p = n + 1;
  // The index limit is the tighter one: 1672 cells a side need 16773504 indices and pass, while
  // 1673 are refused.
  if (!InRange(n) || !Fits(p * p, 6 * n * n)) return eFailed;
  const u32 vertices = static_cast<u32>(p * p), indices = static_cast<u32>(6 * n * n);
  C3DObjectRaw raw(s.shared);
  if (Failed(raw.Create(1, vertices, indices))) {
    raw.Release();
    return eFailed;
  }
  Model3dx& m = *raw.GetModel();
  auto at = [p](u64 i, u64 j) { return static_cast<u32>(i + p * j); };
  const f32 fn = static_cast<f32>(n), cell = b->m_Size / fn, half = b->m_Size / 2;
  for (u32 i = 0; i <= n; ++i) {
    for (u32 j = 0; j <= n; ++j) {
      // One draw per vertex, i outside and j inside, so another loop order would turn the same
      // random state into another field. Draws of 0.55 and above become peaks of 100, the others
      // 0.
      const f64 draw = RandomNext(s.shared) / 4294967296.0;
      const u32 v = at(i, j);
      m.m_Positions[v] = {i * cell - half, draw >= 0.55 ? 100.0f : 0.0f, j * cell - half};
      m.m_TexCoords[v] = {i / fn * b->m_UScale, (1 - j / fn) * b->m_VScale};
      m.m_Colors[v] = m.m_SecondColors[v] = 0xFFFFFFFFu;
    }
  }
  // Both indices wrap at p, so a neighbour past one border is read from the other side. The result
  // is a reference, so the same lambda also writes heights.
  auto h = [&](u64 i, u64 j) -> f32& { return m.m_Positions[at(i % p, j % p)].y; };
  // Smoothing works in place: each vertex sees the new values of neighbours already visited, so a
  // separate target buffer would change the field. Nine samples are weighted by 0.1, so a pass
  // also lowers the heights: nine of 100 give 90.
  for (int pass = 0; pass < 2; ++pass) {
    for (u64 i = 0; i <= n; ++i) {
      for (u64 j = 0; j <= n; ++j) {
        f32 sum = 0;
        for (u64 di = 0; di < 3; ++di) {
          // Adding p - 1 before di reaches i - 1, i and i + 1 without going below zero in unsigned
          // arithmetic.
          for (u64 dj = 0; dj < 3; ++dj) sum += h(i + p - 1 + di, j + p - 1 + dj);
        }
        const f32 value = 0.1f * sum;
        h(i, j) = value;
        // The far borders repeat the near ones so that the field tiles.
        if (j == n) h(i, 0) = value;
        if (i == n) h(0, j) = value;
        if (i == n && j == n) h(0, 0) = h(n, 0) = h(0, n) = value;
      }
    }
  }
  const f32 lo = b->m_HeightA, hi = b->m_HeightB;
  // Turns the field over: a smoothed 0 becomes hi, 50 becomes lo, and larger values go beyond lo.
  // With lo = 0 and hi = 10, 25 becomes 5.
  for (CVector3& pos : m.m_Positions) pos.y = hi - 0.02f * (hi - lo) * pos.y;
  u32 k = 0;
  for (u32 i = 0; i < n; ++i) {
    for (u32 j = 0; j < n; ++j) {
      const u32 tri[6] = {at(i, j + 1), at(i + 1, j), at(i, j),
                          at(i + 1, j + 1), at(i + 1, j), at(i, j + 1)};
      for (u32 t : tri) m.m_Indices[k++] = t;
    }
  }
  if (b->m_KeepEdges == 0) {
    // This comes after the heights are mapped, so the border lies at y = 0 itself, whatever
    // m_HeightA and m_HeightB are.
    for (u64 i = 0; i <= n; ++i) h(i, 0) = h(i, n) = h(0, i) = h(n, i) = 0;
  }
  m.m_Groups[0] = {0, 0, vertices, 0, indices, static_cast<u32>(2 * n * n), ePrimTriangleList, 1};
  const Result loaded = s.mesh->LoadFromRaw(&raw, nullptr, nullptr, nullptr);
  raw.Release();
  if (Failed(loaded)) return eFailed;

  C3DObjectPrivate* mesh = s.mesh;
  C3DMath* math = s.shared->m_pMath;
  mesh->Lock();
  mesh->ComputeFaceNormals();
  // Opposite borders meet when the field is tiled: give them one normal.
  auto share = [&](u32 v1, u32 v2) {
    CVector3 a, c;
    mesh->GetVertexNormal(&a, v1);
    mesh->GetVertexNormal(&c, v2);
    CVector3 mean = {(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f, (a.z + c.z) * 0.5f};
    math->Vec3Normalize(&mean, &mean);
    mesh->SetVertexNormal(v1, &mean);
    mesh->SetVertexNormal(v2, &mean);
  };
  for (u64 i = 0; i <= n; ++i) share(at(i, 0), at(i, n));
  for (u64 j = 0; j <= n; ++j) share(at(0, j), at(n, j));
  // In a tiled field all four corners fall on one point, so they need one normal between them and
  // not just equal pairs.
  const u32 corners[4] = {at(0, 0), at(0, n), at(n, 0), at(n, n)};
  CVector3 sum = {0, 0, 0};
  for (u32 c : corners) {
    CVector3 v;
    mesh->GetVertexNormal(&v, c);
    sum.Set(sum.x + v.x, sum.y + v.y, sum.z + v.z);
  }
  math->Vec3Normalize(&sum, &sum);
  for (u32 c : corners) mesh->SetVertexNormal(c, &sum);
  mesh->Unlock(0);
  return eOK;
}

// n counts the columns of vertices, not the sides: the last column lies on the first to close the
// strip, so 9 segments make 8 sides. Only the side wall is built, without end caps.
Result BuildCylinder(const Shape& s, PrimitiveCylinder* b) {
  const u64 count = 2 * static_cast<u64>(b->m_Segments);
  if (!Fits(count, count)) return eFailed;
  const u32 n = b->m_Segments < 3 ? 3 : b->m_Segments;
  b->m_Segments = n;
  b->m_Built = 1;
  if (Failed(Begin(s, true, 1, 2 * n, 2 * n))) return eFailed;
  const f32 top = b->m_TopDiameter / 2, bottom = b->m_BottomDiameter / 2, h = b->m_Height / 2;
  const f32 last = static_cast<f32>(n - 1), step = 2 * kPi / last;
  for (u32 i = 0; i < n; ++i) {
    const f32 theta = i * step, sn = std::sin(theta), cs = std::cos(theta);
    Vertex up, down;
    up.n.Set(0, 1, 0);
    down.n.Set(0, 1, 0);
    if (b->m_AxisMode == 0 || b->m_AxisMode == 1) {
      up.p.Set(top * sn, h, top * cs);
      down.p.Set(bottom * sn, -h, bottom * cs);
    } else if (b->m_AxisMode == 2) {
      up.p.Set(top * cs, top * sn, h);
      down.p.Set(bottom * cs, bottom * sn, -h);
    }
    if (b->m_TextureMode == 0) {
      // u falls from m_UScale at the first column to 0 at the last, which is why the closing
      // column cannot reuse the first one's vertices.
      const f32 u = (1 - i / last) * b->m_UScale;
      up.uv = {u, 0};
      down.uv = {u, b->m_VValue};
    } else if (b->m_TextureMode == 1) {
      up.uv = {1, 0};
    }
    Put(s, 2 * i, up, b->m_Color, b->m_SecondColor);
    Put(s, 2 * i + 1, down, b->m_Color, b->m_SecondColor);
  }
  s.mesh->FillIndicesIdentity();
  s.mesh->SetSubset(0, 0, 2 * n, 0, 2 * n, 2 * n - 2, ePrimTriangleStrip, s.cullMode, kNoSubset);
  return Finish(s);
}

// The first ring is a fan around the centre and each further ring adds a band of two triangles per
// segment, n(2m - 1) in all: 8 segments and 3 rings give 40 triangles, 120 indices and 33
// vertices.
Result BuildRingDisc(const Shape& s, const PrimitiveRingDisc* b) {
  const u64 n = b->m_Segments, m = b->m_Rings;
  if (!InRange(n) || !InRange(m)) return eFailed;
  const u64 vertices = n * (m + 1) + 1, indices = 3 * n * (2 * m - 1);
  if (!Fits(vertices, indices)) return eFailed;
  if (Failed(Begin(s, true, 1, vertices, indices))) return eFailed;
  CVector3 normal = {0, 0, 0};
  const bool axisKnown = AxisNormal(b->m_Axis, &normal);
  const f32 big = b->m_Diameter, height = b->m_Height, q = b->m_Ratio;
  const f32 step = 2 * kPi / static_cast<f32>(n);
  auto put = [&](u32 index, f32 radius, f32 theta, f32 lift) {
    Vertex v;
    v.n = normal;
    const f32 rho = radius / 2, sn = rho * std::sin(theta), cs = rho * std::cos(theta);
    if (axisKnown) {
      switch (b->m_Axis) {
        case ePrimitiveAxisXY: v.p.Set(sn, cs, lift); break;
        case ePrimitiveAxisYZ: v.p.Set(lift, cs, sn); break;
        default: v.p.Set(sn, lift, cs); break;
      }
    }
    const f32 share = big != 0 ? radius / big : 0;
    v.uv = {share * 0.5f * std::cos(theta - kPi / 2) + 0.5f,
            share * 0.5f * std::sin(theta - kPi / 2) + 0.5f};
    Put(s, index, v, b->m_Color, b->m_SecondColor);
  };
  Vertex centre;
  centre.n = normal;
  centre.uv = {0.5f, 0.5f};
  Put(s, 0, centre, b->m_Color, b->m_SecondColor);
  // The last ring's worth of vertices is never indexed; a copy of the centre
  // keeps bounds and picking inside the shape.
  for (u64 i = n * m + 1; i < vertices; ++i) {
    Put(s, static_cast<u32>(i), centre, b->m_Color, b->m_SecondColor);
  }
  // k wraps at n, so the last segment ends on the ring's first vertex. No doubled seam is needed,
  // because the texture lies flat over the disc and does not jump there.
  auto ring = [n](u64 g, u64 k) { return static_cast<u32>(n * (g - 1) + 1 + k % n); };
  f32 radius = big / static_cast<f32>(m), qPower = 1;
  u32 at = 0;
  for (u64 g = 1; g <= m; ++g) {
    f32 lift = 0;
    if (g > 1) {
      // Each ring covers the fraction q of what is left to the full diameter, and the lift nears
      // m_Height in the same way. With diameter 12, height 4, 3 rings and q = 0.5, the rings are
      // 4, 8 and 10 across and lie at 0, 2 and 3.
      radius += (big - radius) * q;
      qPower *= q;
      lift = height - height * qPower;
    }
    f32 theta = step;
    for (u64 k = 0; k < n; ++k, theta += step) put(ring(g, k), radius, theta, lift);
    for (u64 k = 0; k < n; ++k) {
      if (g == 1) {
        PutTriangle(s, &at, 0, ring(1, k), ring(1, k + 1));
      } else {
        PutTriangle(s, &at, ring(g - 1, k), ring(g, k), ring(g, k + 1));
        PutTriangle(s, &at, ring(g - 1, k + 1), ring(g - 1, k), ring(g, k + 1));
      }
    }
  }
  s.mesh->SetSubset(0, 0, static_cast<u32>(vertices), 0, static_cast<u32>(indices),
                    static_cast<u32>(n * (2 * m - 1)), ePrimTriangleList, s.cullMode, kNoSubset);
  return Finish(s);
}

}  // namespace

// block must point at the parameter struct that belongs to type, as the casts below cannot check
// it. Spheres, discs and cylinders write the segment count they really used back into it.
Result C3DObjectPrivate::CreatePrimitive(u32 type, void* block) {
  if (!block) return eFailed;
  u32 cull = 0;
  // When several cull flags are set, 0 wins over 2, and 2 over 1. Without any of them the mode is
  // 0.
  if (m_RenderFlags & eRenderCull0) {
    cull = 0;
  } else if (m_RenderFlags & eRenderCull2) {
    cull = 2;
  } else if (m_RenderFlags & eRenderCull1) {
    cull = 1;
  }
  const Shape s = {this, m_pSharedInfos, &m_CreationFlags, cull};
  switch (type) {
    case ePrimitiveSphere: return BuildSphere(s, static_cast<PrimitiveSphere*>(block), false);
    case ePrimitiveHalfSphere: return BuildSphere(s, static_cast<PrimitiveSphere*>(block), true);
    case ePrimitiveDisc: return BuildDisc(s, static_cast<PrimitiveDisc*>(block));
    case ePrimitiveGrid: return BuildGrid(s, static_cast<const PrimitiveGrid*>(block));
    case ePrimitiveBox: return BuildBox(s, static_cast<const PrimitiveBox*>(block));
    case ePrimitiveAxes: return BuildAxes(s, static_cast<const PrimitiveAxes*>(block));
    case ePrimitiveGizmo: return BuildGizmo(s, static_cast<const PrimitiveGizmo*>(block));
    case ePrimitiveHeightField:
      return BuildHeightField(s, static_cast<const PrimitiveHeightField*>(block));
    case ePrimitiveCylinder: return BuildCylinder(s, static_cast<PrimitiveCylinder*>(block));
    case ePrimitiveRingDisc: return BuildRingDisc(s, static_cast<const PrimitiveRingDisc*>(block));
    default: return eFailed;
  }
}
