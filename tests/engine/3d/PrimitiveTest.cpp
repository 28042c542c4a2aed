/*
 * Checks the geometry that CreatePrimitive writes into a mesh: counts, subsets, positions,
 * normals, texture coordinates, indices and colours. A test fills a parameter block, passes it
 * with its type number, then reads the mesh back through small getters and compares it with values
 * worked out by hand. The block travels both ways, since a successful build writes clamped segment
 * counts back into it. Several tests build shape after shape in one mesh, so a reading must be
 * taken before the next build. Height fields also draw from the shared random generator, which is
 * reseeded before builds are compared.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/3d/ObjectIndex.h"
#include "engine/3d/Primitives.h"
#include "engine/core/Random.h"
#include "tests/engine/3d/NullEngineFixture.h"

namespace engine3d_test {
namespace {

using PrimitiveTest = NullEngineFixture;

// Leaves room for the rounding of sines and cosines in f32. Heights that must match bit for bit
// are compared with EXPECT_EQ instead.
constexpr f32 kTol = 1e-4f;

// A macro rather than a function, so a failure is reported at the line of the caller. The argument
// is copied into v_ first, which makes a call such as Pos(mesh, 5) run once and not three times,
// and the do/while lets the macro stand as the single statement of a loop without braces.
#define EXPECT_VEC3(v, ex, ey, ez)  \
  do {                              \
    const CVector3 v_ = (v);        \
    EXPECT_NEAR(v_.x, (ex), kTol);  \
    EXPECT_NEAR(v_.y, (ey), kTol);  \
    EXPECT_NEAR(v_.z, (ez), kTol);  \
  } while (0)

#define EXPECT_UV(v, eu, ev)       \
  do {                             \
    const CVector2 v_ = (v);       \
    EXPECT_NEAR(v_.x, (eu), kTol); \
    EXPECT_NEAR(v_.y, (ev), kTol); \
  } while (0)

// The getter fills p and hands back a pointer. Dereferencing it in the return copies the vector
// out before p goes away, so callers can nest the call in an expression; Nrm and Uv work the same
// way.
CVector3 Pos(C3DObject* m, u32 i) {
  CVector3 p;
  return *m->GetVertexPosition(&p, i);
}
CVector3 Nrm(C3DObject* m, u32 i) {
  CVector3 n;
  return *m->GetVertexNormal(&n, i);
}
CVector2 Uv(C3DObject* m, u32 i) {
  CVector2 uv;
  return *m->GetVertexUV0(&uv, i);
}
// The numbers come back as stored, in order, so a comparison also pins the winding of the
// triangles. They are not shifted by a subset's base vertex.
std::vector<u32> Indices(C3DObject* m, u32 first, u32 count) {
  std::vector<u32> out;
  for (u32 k = 0; k < count; ++k) out.push_back(m->GetIndex(first + k));
  return out;
}

// The expected counts follow from the segment count n. A sphere has n vertices at each pole and n
// - 1 rings of n + 1, so n = 3 gives 3 + 2 * 4 + 3 = 14 vertices and 6 * 3 * 2 = 36 indices. At
// the upper clamp of 255 the same sum gives 65534.
TEST_F(PrimitiveTest, CountsSubsetsAndClampsOfEveryShape) {
  PrimitiveSphere sphereLow = {1, 2, 0xFF00FF00u, 0x11u}, sphereHigh = {1, 300, 0, 0};
  PrimitiveSphere half = {1, 4, 0, 0};
  PrimitiveDisc disc = {2, 8, 0, ePrimitiveAxisXZ, 0, 0xFF00FF00u, 0x11u, 1, 1};
  PrimitiveDisc discLow = {2, 1, 0, ePrimitiveAxisXZ, 0, 0, 0, 1, 1};
  PrimitiveGrid grid = {4, 2, 2, 1, ePrimitiveAxisXZ, 0xFF00FF00u, 0x11u, 1, 1};
  PrimitiveBox box = {1, 1, 1, 0, 0xFF00FF00u, 0x11u, 0, 1};
  PrimitiveAxes axes = {1, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  PrimitiveGizmo frustum = {kGizmoFrustum, 0, 1, 0.5f, 1, 2};
  PrimitiveGizmo cone = {5, 0, 1, 0.5f, 1, 2};
  PrimitiveHeightField field = {8, 4, 0, 10, 1, {0, 0}, 1, 1};
  PrimitiveCylinder cylinder = {2, 2, 2, 0, 1, 0, 0, 0xFF00FF00u, 0x11u, 1, 1};
  PrimitiveRingDisc rings = {4, 4, 1, 0.5f, 2, ePrimitiveAxisXZ, 0xFF00FF00u, 0x11u};
  // usedVertices counts the distinct indices of subset 0, which can be fewer than the mesh holds.
  // The box uses 4 of its 24 because each face is a subset of its own, and the ring disc uses 9 of
  // 13: the centre and two rings of four.
  struct Case {
    const char* name;
    u32 type;
    void* block;
    u32 vertices, indices, subsets, primitiveType, primitives, usedVertices;
    ColorARGB color = 0;  // of every vertex; 0: not checked
  } cases[] = {
      {"sphere n=2", ePrimitiveSphere, &sphereLow, 14, 36, 1, ePrimTriangleList, 12, 14, 0xFF00FF00u},
      {"sphere n=300", ePrimitiveSphere, &sphereHigh, 65534, 388620, 1, ePrimTriangleList,
       129540, 65534},
      {"half sphere", ePrimitiveHalfSphere, &half, 23, 72, 1, ePrimTriangleList, 24, 23},
      {"disc", ePrimitiveDisc, &disc, 10, 10, 1, ePrimTriangleFan, 8, 10, 0xFF00FF00u},
      {"disc n=1", ePrimitiveDisc, &discLow, 5, 5, 1, ePrimTriangleFan, 3, 5},
      {"grid 2x1", ePrimitiveGrid, &grid, 6, 12, 1, ePrimTriangleList, 4, 6, 0xFF00FF00u},
      {"box", ePrimitiveBox, &box, 24, 24, 6, ePrimTriangleStrip, 2, 4, 0xFF00FF00u},
      {"axes", ePrimitiveAxes, &axes, 6, 6, 1, ePrimLineList, 3, 6},
      {"frustum", ePrimitiveGizmo, &frustum, 6, 6, 1, ePrimTriangleFan, 4, 6},
      {"cone", ePrimitiveGizmo, &cone, 7, 7, 1, ePrimTriangleFan, 5, 7},
      {"height field", ePrimitiveHeightField, &field, 25, 96, 1, ePrimTriangleList, 32, 25},
      {"cylinder n=1", ePrimitiveCylinder, &cylinder, 6, 6, 1, ePrimTriangleStrip, 4, 6, 0xFF00FF00u},
      {"ring disc", ePrimitiveRingDisc, &rings, 13, 36, 1, ePrimTriangleList, 12, 9, 0xFF00FF00u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    C3DObjectNull* mesh = NewMesh();
    // ASSERT stops the test here, because the readings below mean nothing on a mesh that was not
    // built.
    ASSERT_EQ(mesh->CreatePrimitive(c.type, c.block), eOK);
    EXPECT_FALSE(mesh->IsLocked());
    EXPECT_EQ(mesh->GetVertexCount(), c.vertices);
    EXPECT_EQ(mesh->GetIndexTable()->GetIndexCount(), c.indices);
    ASSERT_EQ(mesh->GetSubsetCount(), c.subsets);
    SubsetRecord r = {};
    mesh->GetSubset(0, &r);
    EXPECT_EQ(r.m_Order, 0u);
    EXPECT_EQ(r.m_PrimitiveType, c.primitiveType);
    EXPECT_EQ(r.m_PrimitiveCount, c.primitives);
    // With one subset, its record has to span the whole mesh. The box is left out, as its first
    // subset covers one face out of six.
    if (c.subsets == 1) {
      EXPECT_EQ(r.m_VertexCount, c.vertices);
      EXPECT_EQ(r.m_IndexCount, c.indices);
    }
    // Every index stays inside the subset's vertices; count the ones used.
    std::set<u32> used;
    // The index is compared with the subset's own vertex count, so it is relative to the base
    // vertex of the subset. ASSERT_LT ends the test at the first bad index instead of reporting
    // thousands of them for the large sphere.
    for (u32 k = 0; k < r.m_IndexCount; ++k) {
      const u32 v = mesh->GetIndex(r.m_FirstIndex + k);
      ASSERT_LT(v, r.m_VertexCount) << "index " << k;
      used.insert(v);
    }
    EXPECT_EQ(used.size(), c.usedVertices);
    if (c.color != 0) {
      EXPECT_EQ(mesh->GetVertexColor(1), c.color);
      EXPECT_EQ(mesh->GetVertexSpecular(1), 0x11u);
    }
  }
  // Clamping is visible to the caller: the requests for 2, 300, 1 and 1 segments read back as 3,
  // 255, 3 and 3 in the blocks themselves.
  EXPECT_EQ(sphereLow.m_Segments, 3u);
  EXPECT_EQ(sphereHigh.m_Segments, 255u);
  EXPECT_EQ(discLow.m_Segments, 3u);
  EXPECT_EQ(cylinder.m_Segments, 3u);
  EXPECT_EQ(cylinder.m_Built, 1u);
}

// The large values are picked so that a size computed in 32 bits would wrap to something small. A
// disc needs n + 2 vertices, and 0xFFFFFFFF + 2 wraps to 1; a cylinder needs 2n, and 0x80000000
// doubled wraps to 0; a field of 0xFFFFFFFF cells would have 0 points per side. Such a request has
// to fail rather than build a tiny mesh.
TEST_F(PrimitiveTest, RefusedBlocksLeaveTheMeshAsItWas) {
  PrimitiveGrid zeroColumns = {1, 1, 0, 1, 0, 0, 0, 1, 1};
  PrimitiveGrid huge = {1, 1, 70000, 70000, 0, 0, 0, 1, 1};
  PrimitiveDisc wideDisc = {1, 0xFFFFFFFFu, 0, 0, 0, 0, 0, 1, 1};
  PrimitiveCylinder wideCylinder = {1, 1, 1, 0, 0x80000000u, 0, 0, 0, 0, 1, 1};
  PrimitiveRingDisc noRings = {1, 4, 1, 0.5f, 0, 0, 0, 0};
  PrimitiveRingDisc noSegments = {1, 0, 1, 0.5f, 2, 0, 0, 0};
  PrimitiveHeightField noCells = {1, 0, 0, 1, 1, {0, 0}, 1, 1};
  PrimitiveHeightField tooManyCells = {1, 0xFFFFFFFFu, 0, 1, 1, {0, 0}, 1, 1};
  PrimitiveGizmo noSegmentsCone = {0, 0, 1, 1, 0, 0};
  PrimitiveSphere sphere = {1, 3, 0, 0};
  struct Case {
    const char* name;
    u32 type;
    void* block;
  } cases[] = {
      {"type 0", 0, &sphere},
      {"type 11", 11, &sphere},
      {"no block", ePrimitiveSphere, nullptr},
      {"grid of 0 columns", ePrimitiveGrid, &zeroColumns},
      {"grid too large", ePrimitiveGrid, &huge},
      {"disc too large", ePrimitiveDisc, &wideDisc},
      {"cylinder too large", ePrimitiveCylinder, &wideCylinder},
      {"ring disc of 0 rings", ePrimitiveRingDisc, &noRings},
      {"ring disc of 0 segments", ePrimitiveRingDisc, &noSegments},
      {"height field of 0 cells", ePrimitiveHeightField, &noCells},
      {"height field too large", ePrimitiveHeightField, &tooManyCells},
      {"cone of 0 segments", ePrimitiveGizmo, &noSegmentsCone},
  };
  // The mesh starts out as a valid set of axes, so that a refusal has something to spoil. Vertex
  // 5, the tip of the z axis at length 2, stands for its contents.
  C3DObjectNull* mesh = NewMesh(kMeshCreation | eCreateFaceNormals, 0);
  PrimitiveAxes axes = {2, 1, 2, 3};
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveAxes, &axes), eOK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Flags are part of the state to keep: a successful sphere build clears eCreateFaceNormals, so
    // a refusal must come before any such change.
    const u32 flags = mesh->GetCreationFlags();
    EXPECT_EQ(mesh->CreatePrimitive(c.type, c.block), eFailed);
    EXPECT_EQ(mesh->GetVertexCount(), 6u);
    EXPECT_EQ(mesh->GetIndexTable()->GetIndexCount(), 6u);
    EXPECT_EQ(mesh->GetCreationFlags(), flags);
    EXPECT_VEC3(Pos(mesh, 5), 0, 0, 2);
  }
  // A refused block is left alone too: the segment count is not clamped and m_Built stays 0, while
  // a successful cylinder sets it to 1.
  EXPECT_EQ(wideDisc.m_Segments, 0xFFFFFFFFu);
  EXPECT_EQ(wideCylinder.m_Built, 0u);
}

TEST_F(PrimitiveTest, CullModeFollowsTheRenderFlags) {
  struct Case {
    // cull is expected of the sphere and of each box face, fieldCull of the height field. The two
    // differ when no cull flag is set, 0 against 1, and when flags 1 and 2 are both set, 2 against
    // 1.
    u32 renderFlags, cull, fieldCull;
  } cases[] = {
      {0, 0, 1},
      {eRenderCull0 | eRenderCull1 | eRenderCull2, 0, 0},
      {eRenderCull1, 1, 1},
      {eRenderCull2, 2, 2},
      {eRenderCull1 | eRenderCull2, 2, 1},  // the model loader ranks 1 first
  };
  PrimitiveSphere sphere = {1, 4, 0, 0};
  PrimitiveBox box = {1, 1, 1, 0, 0, 0, 0, 1};
  PrimitiveHeightField field = {4, 2, 0, 1, 1, {0, 0}, 1, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderFlags);
    C3DObjectNull* mesh = NewMesh(kMeshCreation, c.renderFlags);
    ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveSphere, &sphere), eOK);
    EXPECT_EQ(mesh->GetSubsetCullMode(0), c.cull);
    ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveBox, &box), eOK);
    for (u32 f = 0; f < 6; ++f) EXPECT_EQ(mesh->GetSubsetCullMode(f), c.cull);
    ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveHeightField, &field), eOK);
    EXPECT_EQ(mesh->GetSubsetCullMode(0), c.fieldCull);
  }
}

TEST_F(PrimitiveTest, SpheresKeepTheirOwnNormals) {
  // Automatic face normals asked for at creation must not replace the
  // builder's normals.
  C3DObjectNull* mesh = NewMesh(kMeshCreation | eCreateFaceNormals, 0);
  // With n = 4 the vertices lie as follows: 0 to 3 at the north pole, rings of five starting at 4,
  // 9 and 14, and 19 to 22 at the south pole. A pole vertex is repeated per segment so that each
  // can carry its own u, such as 3 / 4 for vertex 3.
  PrimitiveSphere sphere = {2, 4, 0xFF112233u, 0x44u};
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveSphere, &sphere), eOK);
  EXPECT_EQ(mesh->GetCreationFlags() & eCreateFaceNormals, 0u);
  const f32 h = 0.70710678f;
  EXPECT_VEC3(Pos(mesh, 0), 0, 2, 0);
  EXPECT_VEC3(Nrm(mesh, 0), 0, 1, 0);
  EXPECT_UV(Uv(mesh, 3), 0.75f, 0);
  EXPECT_VEC3(Pos(mesh, 4), -2 * h, 2 * h, 0);  // ring 1, first vertex
  EXPECT_VEC3(Nrm(mesh, 4), -h, h, 0);
  EXPECT_UV(Uv(mesh, 4), 0, 0.25f);
  EXPECT_VEC3(Nrm(mesh, 10), 0, 0, -1);  // ring 2 (the equator), theta pi/2
  EXPECT_UV(Uv(mesh, 10), 0.25f, 0.5f);
  EXPECT_VEC3(Pos(mesh, 13), Pos(mesh, 9).x, Pos(mesh, 9).y, Pos(mesh, 9).z);  // ring closes
  EXPECT_VEC3(Pos(mesh, 22), 0, -2, 0);
  EXPECT_UV(Uv(mesh, 22), 0.75f, 1);
  EXPECT_EQ(mesh->GetVertexColor(10), 0xFF112233u);
  EXPECT_EQ(mesh->GetVertexSpecular(10), 0x44u);
  // The top cap takes 4 triangles, or 12 indices, so index 12 opens the first quad between rings 1
  // and 2. The bottom cap fills the last 12 of the 72, and its final triangle starts at 69.
  EXPECT_EQ(Indices(mesh, 0, 3), (std::vector<u32>{0, 5, 4}));
  EXPECT_EQ(Indices(mesh, 12, 6), (std::vector<u32>{4, 10, 9, 4, 5, 10}));
  EXPECT_EQ(Indices(mesh, 69, 3), (std::vector<u32>{17, 18, 22}));

  // The half sphere has the same vertex layout, but its rings turn through pi instead of two pi.
  // Vertex 10 is therefore at pi / 4 here, and vertex 13 ends opposite the ring's start instead of
  // on top of it.
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveHalfSphere, &sphere), eOK);
  EXPECT_VEC3(Nrm(mesh, 10), h, 0, h);  // theta pi/4 on the half turn
  EXPECT_VEC3(Nrm(mesh, 13), -1, 0, 0);  // theta pi closes the half ring
}

TEST_F(PrimitiveTest, DiscGridAndCylinderVertices) {
  const f32 h = 0.70710678f;
  C3DObjectNull* mesh = NewMesh();
  // The size is a diameter: 2 puts the rim at distance 1. The rim starts one step in, at 2 pi / 8,
  // not at angle 0, and vertex 9 repeats vertex 1 to close the fan.
  PrimitiveDisc disc = {2, 8, 0, ePrimitiveAxisXZ, 0, 0, 0, 1, 1};
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveDisc, &disc), eOK);
  EXPECT_VEC3(Pos(mesh, 0), 0, 0, 0);
  EXPECT_UV(Uv(mesh, 0), 0.5f, 0.5f);
  EXPECT_VEC3(Pos(mesh, 1), h, 0, h);
  EXPECT_UV(Uv(mesh, 1), 0.5f + 0.5f * h, 0.5f - 0.5f * h);
  EXPECT_VEC3(Pos(mesh, 9), h, 0, h);
  for (u32 i = 0; i < 10; ++i) EXPECT_VEC3(Nrm(mesh, i), 0, 1, 0);

  PrimitiveDisc cone = {2, 4, 2, ePrimitiveAxisXY, 7, 0, 0, 1, 1};
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveDisc, &cone), eOK);
  EXPECT_VEC3(Pos(mesh, 0), 0, 1, 0);
  EXPECT_VEC3(Pos(mesh, 1), 1, 0, -1);
  EXPECT_VEC3(Nrm(mesh, 1), 0, 0, -1);
  EXPECT_UV(Uv(mesh, 1), 0, 0);  // unknown texture mode

  // Vertices run row by row, three to a row here, so p0 and p5 are opposite corners. A 4 x 2 grid
  // centred on the origin puts them at distances 2 and 1 along the two axes of its plane.
  struct GridCase {
    u32 axis;
    CVector3 p0, p5, n;
  } grids[] = {
      {ePrimitiveAxisXY, {-2, 1, 0}, {2, -1, 0}, {0, 0, -1}},
      {ePrimitiveAxisYZ, {0, 1, -2}, {0, -1, 2}, {1, 0, 0}},
      {ePrimitiveAxisXZ, {-2, 0, 1}, {2, 0, -1}, {0, 1, 0}},
  };
  for (const GridCase& g : grids) {
    SCOPED_TRACE(g.axis);
    PrimitiveGrid grid = {4, 2, 2, 1, g.axis, 0, 0, 1, 3};
    ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveGrid, &grid), eOK);
    EXPECT_VEC3(Pos(mesh, 0), g.p0.x, g.p0.y, g.p0.z);
    EXPECT_VEC3(Pos(mesh, 5), g.p5.x, g.p5.y, g.p5.z);
    EXPECT_VEC3(Nrm(mesh, 5), g.n.x, g.n.y, g.n.z);
    EXPECT_UV(Uv(mesh, 5), 1, 1.5f);  // v runs to rows / columns x V scale
    EXPECT_EQ(Indices(mesh, 0, 12), (std::vector<u32>{3, 0, 1, 3, 1, 4, 4, 1, 2, 4, 2, 5}));
  }

  // The count of 3 is the number of vertex pairs around the side, with the closing pair included.
  // The angles are 0, pi and two pi, so pair 2 (vertices 4 and 5) falls on pair 0. Even vertices
  // lie on the first rim and odd ones on the second, with diameters 2 and 4.
  PrimitiveCylinder cylinder = {2, 4, 2, 0, 3, 0, 0, 0, 0, 1, 0.5f};
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveCylinder, &cylinder), eOK);
  EXPECT_VEC3(Pos(mesh, 0), 0, 1, 1);
  EXPECT_VEC3(Pos(mesh, 2), 0, 1, -1);  // theta pi
  EXPECT_VEC3(Pos(mesh, 3), 0, -1, -2);
  EXPECT_VEC3(Pos(mesh, 4), 0, 1, 1);  // back at the start
  EXPECT_UV(Uv(mesh, 2), 0.5f, 0);
  EXPECT_UV(Uv(mesh, 3), 0.5f, 0.5f);
  EXPECT_VEC3(Nrm(mesh, 3), 0, 1, 0);
  cylinder.m_AxisMode = 2;
  cylinder.m_TextureMode = 1;
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveCylinder, &cylinder), eOK);
  EXPECT_VEC3(Pos(mesh, 2), -1, 0, 1);
  EXPECT_VEC3(Pos(mesh, 3), -2, 0, -1);
  EXPECT_UV(Uv(mesh, 2), 1, 0);
  EXPECT_UV(Uv(mesh, 3), 0, 0);
}

TEST_F(PrimitiveTest, BoxVariantsAxesAndGizmos) {
  C3DObjectNull* mesh = NewMesh();
  // The sizes 1, 2, 3 are half extents, so corners lie at plus or minus those values, and 4 and 5
  // are the low and high texture coordinates. Dividing a vertex number by 4 gives its face: vertex
  // 19 belongs to face 4.
  struct BoxCase {
    u32 variant, vertex;
    CVector3 p;
    CVector2 uv;
    CVector3 n;
  } boxes[] = {
      {0, 0, {-1, 2, 3}, {5, 4}, {0, 0, 1}},
      {0, 19, {1, -2, -3}, {5, 4}, {0, -1, 0}},
      {1, 13, {-1, 2, -3}, {5, 5}, {-1, 0, 0}},
      {2, 23, {-1, 2, 3}, {5, 5}, {0, -1, 0}},
      {2, 10, {-1, 2, 3}, {4, 4}, {-1, 0, 0}},
      {7, 4, {0, 0, 0}, {0, 0}, {0, 0, 0}},  // unknown variant
  };
  for (const BoxCase& c : boxes) {
    SCOPED_TRACE(c.vertex);
    PrimitiveBox box = {1, 2, 3, c.variant, 0, 0, 4, 5};
    ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveBox, &box), eOK);
    EXPECT_VEC3(Pos(mesh, c.vertex), c.p.x, c.p.y, c.p.z);
    EXPECT_UV(Uv(mesh, c.vertex), c.uv.x, c.uv.y);
    EXPECT_VEC3(Nrm(mesh, c.vertex), c.n.x, c.n.y, c.n.z);
  }
  // The mesh still holds the last case, the unknown variant. Its subset records and indices must
  // be complete even though its vertices are zero. Each face restarts its indices at 0 and relies
  // on m_BaseVertex to reach its own four vertices.
  for (u32 f = 0; f < 6; ++f) {
    SubsetRecord r = {};
    mesh->GetSubset(f, &r);
    EXPECT_EQ(r.m_BaseVertex, 4 * f);
    EXPECT_EQ(r.m_FirstIndex, 4 * f);
    EXPECT_EQ(r.m_Order, f);
    EXPECT_EQ(Indices(mesh, 4 * f, 4), (std::vector<u32>{0, 1, 2, 3}));
  }

  // Each axis owns two vertices, origin then tip, so the origin is stored three times in three
  // colours. Vertex 2 is the green origin of the y axis.
  PrimitiveAxes axes = {5, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveAxes, &axes), eOK);
  EXPECT_VEC3(Pos(mesh, 1), 5, 0, 0);
  EXPECT_VEC3(Pos(mesh, 2), 0, 0, 0);
  EXPECT_VEC3(Pos(mesh, 3), 0, 5, 0);
  EXPECT_VEC3(Pos(mesh, 5), 0, 0, 5);
  EXPECT_EQ(mesh->GetVertexColor(2), 0xFF00FF00u);
  EXPECT_EQ(mesh->GetVertexColor(5), 0xFF0000FFu);

  const f32 h = 0.70710678f, ratio = 1024.0f / 768.0f;
  // The apex is at z = -0.5 and the base 2 further on, at 1.5. Half the width is 2 * 0.7071, and
  // the height is that times the screen ratio 1024 / 768. Vertex 5 repeats corner 1 to close the
  // fan.
  PrimitiveGizmo frustum = {kGizmoFrustum, 0.5f, 2, 0.78539816f, 0xFFu, 0xEEu};
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveGizmo, &frustum), eOK);
  EXPECT_VEC3(Pos(mesh, 0), 0, 0, -0.5f);
  EXPECT_EQ(mesh->GetVertexColor(0), 0xFFu);
  EXPECT_VEC3(Pos(mesh, 1), -2 * h, 2 * ratio * h, 1.5f);
  EXPECT_VEC3(Pos(mesh, 3), 2 * h, -2 * ratio * h, 1.5f);
  EXPECT_VEC3(Pos(mesh, 5), Pos(mesh, 1).x, Pos(mesh, 1).y, 1.5f);
  EXPECT_EQ(mesh->GetVertexColor(5), 0xEEu);

  // For a cone the first field is the segment count itself. Eight segments give rim vertices 1 to
  // 8, and vertex 9 closes the fan on vertex 1.
  PrimitiveGizmo cone = {4 + 4, 0.5f, 2, 1, 0, 0};  // 8 segments
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveGizmo, &cone), eOK);
  EXPECT_VEC3(Pos(mesh, 2), -1, 0, 1.5f);  // theta pi/2
  EXPECT_VEC3(Pos(mesh, 9), Pos(mesh, 1).x, Pos(mesh, 1).y, 1.5f);

  // A view without a height must not spread the frustum to infinity.
  shared->m_VirtualHeight = 0;
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveGizmo, &frustum), eOK);
  // With no virtual height the ratio falls back to 1, so the y extent equals the x extent instead
  // of being 4 / 3 of it.
  EXPECT_VEC3(Pos(mesh, 1), -2 * h, 2 * h, 1.5f);
}

TEST_F(PrimitiveTest, RingDiscRisesRingByRing) {
  C3DObjectNull* mesh = NewMesh();
  PrimitiveRingDisc rings = {4, 4, 1, 0.5f, 2, ePrimitiveAxisXZ, 0, 0};
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveRingDisc, &rings), eOK);
  EXPECT_VEC3(Pos(mesh, 0), 0, 0, 0);
  EXPECT_UV(Uv(mesh, 0), 0.5f, 0.5f);
  EXPECT_VEC3(Pos(mesh, 1), 1, 0, 0);  // radius 2, theta pi/2
  EXPECT_UV(Uv(mesh, 1), 0.75f, 0.5f);
  EXPECT_VEC3(Pos(mesh, 5), 1.5f, 0.5f, 0);  // radius 3, lifted by H - H q
  EXPECT_VEC3(Nrm(mesh, 5), 0, 1, 0);
  // The rings have no closing vertex. The last triangle of the inner fan wraps from 4 back to 1,
  // and the last quad of the band, at 12 + 3 * 6 = 30, joins vertices 4 and 8 to 1 and 5.
  EXPECT_EQ(Indices(mesh, 0, 12), (std::vector<u32>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));
  EXPECT_EQ(Indices(mesh, 12, 6), (std::vector<u32>{1, 5, 6, 2, 1, 6}));
  EXPECT_EQ(Indices(mesh, 30, 6), (std::vector<u32>{4, 8, 5, 1, 4, 5}));
  rings.m_Axis = ePrimitiveAxisXY;
  ASSERT_EQ(mesh->CreatePrimitive(ePrimitiveRingDisc, &rings), eOK);
  EXPECT_VEC3(Pos(mesh, 5), 1.5f, 0, 0.5f);
  EXPECT_VEC3(Nrm(mesh, 5), 0, 0, -1);
}

struct Field {
  std::vector<CVector3> positions, normals;
};

// Copies the vertices out, because the next build in the same mesh overwrites them. The check is
// EXPECT because ASSERT macros only work in functions returning void.
Field BuildField(C3DObjectNull* mesh, PrimitiveHeightField* block) {
  Field f;
  EXPECT_EQ(mesh->CreatePrimitive(ePrimitiveHeightField, block), eOK);
  for (u32 i = 0; i < mesh->GetVertexCount(); ++i) {
    f.positions.push_back(Pos(mesh, i));
    f.normals.push_back(Nrm(mesh, i));
  }
  return f;
}

TEST_F(PrimitiveTest, HeightFieldIsSeededAndTiles) {
  constexpr u32 n = 8, p = n + 1;
  PrimitiveHeightField block = {16, n, 2, 10, 1, {0, 0}, 2, 3};
  C3DObjectNull* mesh = NewMesh();
  RandomSeed(shared.get(), 77);
  const Field a = BuildField(mesh, &block);
  // One draw per vertex, nothing more.
  const u32 next = RandomNext(shared.get());
  RandomSeed(shared.get(), 77);
  for (u32 k = 0; k < p * p; ++k) RandomNext(shared.get());
  EXPECT_EQ(RandomNext(shared.get()), next);

  RandomSeed(shared.get(), 77);
  const Field b = BuildField(mesh, &block);
  RandomSeed(shared.get(), 78);
  const Field c = BuildField(mesh, &block);
  bool differs = false;
  for (u32 v = 0; v < p * p; ++v) {
    EXPECT_EQ(a.positions[v].y, b.positions[v].y);
    differs |= a.positions[v].y != c.positions[v].y;
  }
  EXPECT_TRUE(differs);

  auto at = [](u32 i, u32 j) { return i + p * j; };
  bool varied = false;
  // Opposite edges must agree exactly in height, or tiles laid side by side would show cracks, and
  // in normal, or the lighting would show a seam. varied guards against a flat field passing by
  // accident.
  for (u32 k = 0; k <= n; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(a.positions[at(k, 0)].y, a.positions[at(k, n)].y);
    EXPECT_EQ(a.positions[at(0, k)].y, a.positions[at(n, k)].y);
    EXPECT_VEC3(a.normals[at(k, 0)], a.normals[at(k, n)].x, a.normals[at(k, n)].y,
                a.normals[at(k, n)].z);
    EXPECT_VEC3(a.normals[at(0, k)], a.normals[at(n, k)].x, a.normals[at(n, k)].y,
                a.normals[at(n, k)].z);
    varied |= a.positions[at(k, 0)].y != a.positions[at(k, 1)].y;
  }
  EXPECT_TRUE(varied);
  EXPECT_VEC3(a.normals[at(0, 0)], a.normals[at(n, n)].x, a.normals[at(n, n)].y,
              a.normals[at(n, n)].z);
  EXPECT_NEAR(a.positions[at(3, 5)].x, 3 * 2.0f - 8, kTol);
  EXPECT_NEAR(a.positions[at(3, 5)].z, 5 * 2.0f - 8, kTol);
  EXPECT_UV(Uv(mesh, at(2, 6)), 2.0f / 8 * 2, (1 - 6.0f / 8) * 3);
  EXPECT_EQ(mesh->GetVertexColor(at(2, 6)), 0xFFFFFFFFu);
  // Vertices are numbered with i running fastest, but cells with j running fastest. Cell 8 * 1 + 2
  // = 10 therefore has i = 1 and j = 2, and its six indices start at 60.
  EXPECT_EQ(Indices(mesh, 6 * (n * 1 + 2), 6),
            (std::vector<u32>{at(1, 3), at(2, 2), at(1, 2), at(2, 3), at(2, 2), at(1, 3)}));

  // Without m_KeepEdges the border is pulled down to exactly 0, even though the height range is 2
  // to 10.
  block.m_KeepEdges = 0;
  const Field flat = BuildField(mesh, &block);
  for (u32 k = 0; k <= n; ++k) {
    EXPECT_EQ(flat.positions[at(k, 0)].y, 0.0f);
    EXPECT_EQ(flat.positions[at(k, n)].y, 0.0f);
    EXPECT_EQ(flat.positions[at(0, k)].y, 0.0f);
    EXPECT_EQ(flat.positions[at(n, k)].y, 0.0f);
  }

  block.m_KeepEdges = 1;
  // Equal limits leave the random draw no room, so each height is exactly 4. m_KeepEdges has to be
  // on again, or the border would still be 0.
  block.m_HeightA = block.m_HeightB = 4;
  const Field level = BuildField(mesh, &block);
  for (const CVector3& pos : level.positions) EXPECT_EQ(pos.y, 4.0f);
  EXPECT_VEC3(level.normals[at(4, 4)], 0, 1, 0);
}

}  // namespace
}  // namespace engine3d_test
