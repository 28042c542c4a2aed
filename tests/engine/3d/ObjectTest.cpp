#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/ObjectIndex.h"
#include "engine/3d/ObjectRaw.h"
#include "engine/3d/TextureRaw.h"
#include "tests/engine/3d/NullEngineFixture.h"
#include "tests/fixtures/TempFolder.h"

namespace engine3d_test {
namespace {

using ObjectTest = NullEngineFixture;

TEST_F(ObjectTest, CreateChoosesTheIndexKind) {
  struct Case {
    u32 creation, vertices, indices, kind;
  } cases[] = {
      {0x8002, 100, 100, eIndexKind16},
      {0x8002, 70000, 6, eIndexKind32},  // too many vertices for 16-bit indices
      {0x0002, 100, 70000, eIndexKind32},
      {0x10002, 100, 6, eIndexKind32},
  };
  for (const Case& c : cases) {
    C3DObjectNull* mesh = NewMesh(c.creation, 0);
    ASSERT_EQ(mesh->Create(1, c.vertices, c.indices), eOK);
    EXPECT_EQ(mesh->GetIndexTable()->GetKind(), c.kind);
    EXPECT_EQ(engine->ReleaseObject(mesh), eOK);
  }
}

TEST_F(ObjectTest, ColourPointSizeAndMatrixPointer) {
  C3DObjectNull* mesh = NewMesh();
  EXPECT_EQ(mesh->SetAlpha(128), 0x80FFFFFFu);
  mesh->SetPointSize(1.0f);
  EXPECT_EQ(mesh->GetPointSize(), 10.0f);

  CMatrix lent = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  mesh->SetMatrixPointer(&lent);
  const CVector3 step = {5, 0, 0};
  mesh->Translate(&step);
  EXPECT_EQ(lent.m[12], 5.0f);
  EXPECT_EQ(mesh->UseOwnMatrix()->m[12], 0.0f);
}

TEST_F(ObjectTest, SubsetFillingOperations) {
  C3DObjectNull* mesh = NewMesh();
  ASSERT_EQ(mesh->Create(4, 8, 8), eOK);
  mesh->Lock();
  EXPECT_EQ(mesh->FillIndicesIdentity(), 8u);
  EXPECT_EQ(mesh->GetIndex(5), 5u);
  EXPECT_EQ(mesh->SetIndexRun(4, 4), 8u);
  EXPECT_EQ(mesh->GetIndex(7), 3u);
  EXPECT_EQ(mesh->GetIndex(8), 0xFFFFFFFFu);  // past the table
  mesh->SetSubset(3, 0, 8, 0, 8, 2, ePrimTriangleList, 0, kNoSubset);
  u32 order = 99;
  mesh->GetSubsetFields(3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &order);
  EXPECT_EQ(order, 3u);
  mesh->SetSubset(3, 0, 8, 0, 8, 2, ePrimTriangleList, 0, 0);
  mesh->GetSubsetFields(3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &order);
  EXPECT_EQ(order, 0u);
  EXPECT_EQ(mesh->SetCullMode(2), 4u);
  EXPECT_EQ(mesh->GetSubsetCullMode(1), 2u);
  mesh->Unlock(1);
}

// Face normals of a flat quad agree; smooth normals of a cube of 8 shared
// vertices point along the diagonals, of 24 vertices stay flat per face.
TEST_F(ObjectTest, NormalComputations) {
  C3DObjectNull* quad = NewMesh(kMeshCreation | eCreateFaceNormals, 0);
  ASSERT_EQ(quad->Create(1, 4, 6), eOK);
  quad->Lock();
  const f32 p[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (u32 i = 0; i < 4; ++i) quad->SetVertex(i, p[i][0], p[i][1], 0, 0, 0, 0, 0, 0, 0, 0);
  const u32 idx[6] = {0, 1, 2, 0, 2, 3};
  for (u32 i = 0; i < 6; ++i) quad->SetIndex(i, idx[i]);
  quad->SetSubset(0, 0, 4, 0, 6, 2, ePrimTriangleList, 0, kNoSubset);
  quad->Unlock(1);
  for (u32 i = 0; i < 4; ++i) {
    CVector3 n;
    quad->GetVertexNormal(&n, i);
    EXPECT_EQ(std::fabs(n.z), 1.0f);
    CVector3 n0;
    EXPECT_EQ(quad->GetVertexNormal(&n0, 0)->z, n.z);
  }
  EXPECT_EQ(quad->GetCreationFlags() & eCreateFaceNormals, 0u);

  // A cube as 8 shared corners in one subset, or as 24 vertices with one
  // subset per face.
  const u32 faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  const u32 tri[6] = {0, 1, 2, 0, 2, 3};
  auto corner = [](u32 k) {
    return CVector3{(k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f};
  };
  auto cube = [&](bool shared8) {
    C3DObjectNull* c = NewMesh(kMeshCreation | eCreateSmoothNormals, 0);
    EXPECT_EQ(c->Create(shared8 ? 1 : 6, shared8 ? 8 : 24, 36), eOK);
    c->Lock();
    for (u32 f = 0; f < 6; ++f) {
      for (u32 k = 0; k < 6; ++k) c->SetIndex(6 * f + k, shared8 ? faces[f][tri[k]] : tri[k]);
      if (shared8) continue;
      for (u32 k = 0; k < 4; ++k) {
        const CVector3 q = corner(faces[f][k]);
        c->SetVertexPosition(4 * f + k, &q);
      }
      c->SetSubset(f, 4 * f, 4, 6 * f, 6, 2, ePrimTriangleList, 0, kNoSubset);
    }
    if (shared8) {
      for (u32 k = 0; k < 8; ++k) {
        const CVector3 q = corner(k);
        c->SetVertexPosition(k, &q);
      }
      c->SetSubset(0, 0, 8, 0, 36, 12, ePrimTriangleList, 0, kNoSubset);
    }
    c->Unlock(1);
    return c;
  };
  // A shared corner's normal leans to the later of its triangles: the
  // weight scales the running sum, so each triangle outweighs the earlier.
  CVector3 n;
  C3DObjectNull* smooth = cube(true);
  for (u32 k : {0u, 7u}) {
    std::vector<CVector3> around;  // face normals of k's triangles, in index order
    for (u32 t = 0; t < 12; ++t) {
      u32 v[3];
      for (u32 j = 0; j < 3; ++j) v[j] = faces[t / 2][tri[(t % 2) * 3 + j]];
      if (v[0] != k && v[1] != k && v[2] != k) continue;
      const CVector3 a = corner(v[0]), b = corner(v[1]), c = corner(v[2]);
      const CVector3 e{a.x - b.x, a.y - b.y, a.z - b.z}, g{a.x - c.x, a.y - c.y, a.z - c.z};
      around.push_back({e.y * g.z - e.z * g.y, e.z * g.x - e.x * g.z, e.x * g.y - e.y * g.x});
    }
    smooth->GetVertexNormal(&n, k);
    auto dot = [&n](const CVector3& m) { return n.x * m.x + n.y * m.y + n.z * m.z; };
    ASSERT_GE(around.size(), 3u);
    EXPECT_GT(dot(around.back()), dot(around.front())) << k;
    EXPECT_NEAR(dot(n), 1.0f, 1e-5f);
  }
  C3DObjectNull* split = cube(false);
  for (u32 v = 0; v < 24; ++v) {
    split->GetVertexNormal(&n, v);
    EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f, 1e-5f) << v;
  }
}

// Smoothing weighs the running sum: each triangle around a vertex gives
// N = (N + n) x 1/count, so the later of two triangles counts twice as
// much as the earlier one.
TEST_F(ObjectTest, SmoothNormalsWeighTheSumNotOnlyTheNewTerm) {
  C3DObjectNull* mesh = NewMesh(kMeshCreation | eCreateSmoothNormals, 0);
  ASSERT_EQ(mesh->Create(1, 5, 6), eOK);
  mesh->Lock();
  // Vertex 0 is shared by a triangle facing +z, then one facing -x.
  const CVector3 p[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 2, 0}};
  for (u32 i = 0; i < 5; ++i) mesh->SetVertexPosition(i, &p[i]);
  const u32 indices[6] = {0, 1, 2, 0, 3, 4};
  for (u32 i = 0; i < 6; ++i) mesh->SetIndex(i, indices[i]);
  mesh->SetSubset(0, 0, 5, 0, 6, 2, ePrimTriangleList, 0, kNoSubset);
  mesh->Unlock(1);
  const struct {
    u32 vertex;
    CVector3 expected;
  } cases[] = {
      {0, {-2 / std::sqrt(5.0f), 0, 1 / std::sqrt(5.0f)}},  // ((z / 2) - x) / 2, normalised
      {1, {0, 0, 1}},
      {3, {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vertex);
    CVector3 n;
    mesh->GetVertexNormal(&n, c.vertex);
    EXPECT_NEAR(n.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(n.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(n.z, c.expected.z, 1e-5f);
  }
}

TEST_F(ObjectTest, BoundsStartValues) {
  C3DObjectNull* mesh = NewMesh(0x8004, 0);  // two texture-coordinate sets
  ASSERT_EQ(mesh->Create(1, 2, 2), eOK);
  mesh->Lock();
  mesh->SetVertex(0, -1, 2, 3, 0, 0.5f, 0.25f, 0, 0, 1, 0);
  mesh->SetVertex(1, 4, -5, 6, 0, 0.75f, 0.5f, 0, 0, 1, 0);
  const CVector2 zero = {0, 0};
  mesh->SetVertexUV1(0, &zero);
  mesh->SetVertexUV1(1, &zero);
  mesh->Unlock(0);
  CVector3 lo, hi;
  ASSERT_FALSE(Failed(mesh->GetBoundingBox(&lo, &hi, 0)));
  EXPECT_EQ(lo.x, -1.0f);
  EXPECT_EQ(hi.y, 2.0f);
  CVector2 a, b;
  mesh->GetUV1Bounds(&a, &b);
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_EQ(b.x, 1.1754944e-38f);
  mesh->GetUV0Bounds(&a, &b);
  EXPECT_EQ(a.y, 0.25f);
  EXPECT_EQ(b.x, 0.75f);
}

TEST_F(ObjectTest, NormalsLinesOfATriangle) {
  C3DObjectNull* tri = NewMesh();
  ASSERT_EQ(tri->Create(1, 3, 3), eOK);
  tri->Lock();
  for (u32 i = 0; i < 3; ++i) tri->SetVertex(i, static_cast<f32>(i), 0, 0, 0, 0, 0, 0, 0, 1, 0);
  tri->Unlock(0);
  C3DObjectNull* lines = NewMesh();
  C3DObject* sources[1] = {tri};
  ASSERT_FALSE(Failed(lines->CreateNormalsLines(sources, 1, 2.0f, 0xFFFF0000u)));
  EXPECT_EQ(lines->GetVertexCount(), 6u);
  EXPECT_EQ(lines->GetSubsetPrimitiveType(0), static_cast<u32>(ePrimLineList));
  CVector3 top;
  lines->GetVertexPosition(&top, 5);
  EXPECT_EQ(top.x, 2.0f);
  EXPECT_EQ(top.z, 2.0f);
}

// Two overlapping squares: square A (subset 0) at z = 0, square B (subset 1)
// at z = 5, nearer to the eye at z = 10. The first listed triangle wins over
// the nearer one, and the order field changes which is first.
struct PickTest : NullEngineFixture {
  C3DObjectNull* Build() {
    C3DObjectNull* m = NewMesh();
    EXPECT_EQ(m->Create(2, 8, 12), eOK);
    m->Lock();
    for (u32 s = 0; s < 2; ++s) {
      const f32 z = 5.0f * s;
      const f32 c[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
      for (u32 k = 0; k < 4; ++k) m->SetVertex(4 * s + k, c[k][0], c[k][1], z, 0, 0, 0, 0, 0, 1, 0);
      const u32 q[6] = {0, 1, 2, 0, 2, 3};
      for (u32 k = 0; k < 6; ++k) m->SetIndex(6 * s + k, q[k]);
      m->SetSubset(s, 4 * s, 4, 6 * s, 6, 2, ePrimTriangleList, 0, kNoSubset);
    }
    m->Unlock(1);
    return m;
  }
};

TEST_F(PickTest, FirstHitCacheAndUnlock) {
  C3DObjectNull* m = Build();
  const CVector3 eye = {2, 1, 10}, through = {2, 1, -10};
  u32 cache[3] = {0xFFFFFFFFu, 0, 0};
  EXPECT_LT(m->Pick(&eye, &through, cache), 0.0f);
  EXPECT_EQ(cache[0], 0u);
  EXPECT_EQ(cache[1], 1u);
  EXPECT_FALSE(m->IsLocked());

  // A cached triangle is tried first and kept on a hit.
  const CVector3 again = {2.5f, 1, -10};
  EXPECT_LT(m->Pick(&eye, &again, cache), 0.0f);
  EXPECT_EQ(cache[0], 0u);
  EXPECT_FALSE(m->IsLocked());

  // Drawing order swapped: square B is now the first subset walked.
  m->Lock();
  m->SetSubset(0, 0, 4, 0, 6, 2, ePrimTriangleList, 0, 1);
  m->SetSubset(1, 4, 4, 6, 6, 2, ePrimTriangleList, 0, 0);
  m->Unlock(0);
  cache[0] = 0xFFFFFFFFu;
  EXPECT_LT(m->Pick(&eye, &through, cache), 0.0f);
  EXPECT_EQ(cache[0], 4u);

  // The mesh beyond p1 as seen from p0: no hit.
  const CVector3 far0 = {2, 1, 20};
  EXPECT_GE(m->Pick(&far0, &eye, nullptr), 0.0f);
  // Outside both squares: no hit, the cache is cleared.
  const CVector3 outside = {40, 40, -10};
  EXPECT_GE(m->Pick(&eye, &outside, cache), 0.0f);
  EXPECT_EQ(cache[0], 0xFFFFFFFFu);
  EXPECT_FALSE(m->IsLocked());
}

// Records that do not fit the mesh: an index range running past the table
// is walked up to its end only, a triangle naming a vertex past the array
// is skipped, and the matrix moves what is hit.
TEST_F(PickTest, BadRecordsAndTheMatrix) {
  C3DObjectNull* m = Build();
  const CVector3 eye = {2, 1, 10}, through = {2, 1, -10};
  m->Lock();
  m->SetIndex(0, 40);  // the first triangle of square A names vertex 40
  m->SetSubset(0, 0, 4, 0, 6, 2, ePrimTriangleList, 0, kNoSubset);
  m->SetSubset(1, 4, 4, 9, 600, 200, ePrimTriangleList, 0, kNoSubset);  // runs past the 12 indices
  m->Unlock(0);
  u32 cache[3] = {0xFFFFFFFFu, 0, 0};
  // Square A's second triangle (0, 2, 3) misses at (2, 1); square B's range
  // from index 9 holds one whole triangle (0, 2, 3 of B) that misses too.
  EXPECT_GE(m->Pick(&eye, &through, cache), 0.0f);
  const CVector3 upper = {1, 8, -10};
  EXPECT_LT(m->Pick(&eye, &upper, cache), 0.0f);
  EXPECT_EQ(cache[0], 0u);
  EXPECT_EQ(cache[1], 2u);

  // Moved by 100 along x, the squares are hit only there.
  CMatrix moved = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 0, 1}};
  m->SetMatrix(&moved);
  cache[0] = 0xFFFFFFFFu;
  EXPECT_GE(m->Pick(&eye, &upper, cache), 0.0f);
  const CVector3 eyeMoved = {101, 8, 10}, upperMoved = {101, 8, -10};
  EXPECT_LT(m->Pick(&eyeMoved, &upperMoved, cache), 0.0f);
  EXPECT_FALSE(m->IsLocked());
}

// Texture names from a model file stay inside the texture folder.
TEST_F(ObjectTest, LoadFromRawKeepsTextureNamesInsideTheFolder) {
  TempFolder folder;
  {
    C3DTextureRaw picture(shared.get());
    const u8 pixels[4] = {1, 2, 3, 4};
    ASSERT_EQ(picture.CreateCopy(1, 1, 32, pixels), eOK);
    ASSERT_EQ(picture.SaveToPng(folder.WideFile("ok.png").c_str()), eOK);
    picture.Release();
  }
  C3DObjectRaw raw(shared.get());
  ASSERT_EQ(raw.AddGroups(4, ePrimTriangleList, 0, nullptr), eOK);
  for (u32 g = 0; g < 4; ++g) {
    for (int k = 0; k < 3; ++k) raw.AddVertex(g, static_cast<f32>(k), 0, 0, 0, 0, 0, 0, 0, 1, 0);
  }
  ASSERT_EQ(raw.Finish(), eOK);
  raw.SetGroupTexture(0, "ok.png", 1, 82);
  raw.SetGroupTexture(1, "../ok.png", 1, 82);
  raw.SetGroupTexture(2, "/etc/passwd", 1, 82);
  raw.SetGroupTexture(3, "missing.png", 1, 82);

  C3DObjectNull* mesh = NewMesh(kMeshCreation, eRenderTexture0);
  const std::u16string dir = folder.WideFile("");
  EXPECT_EQ(mesh->LoadFromRaw(&raw, nullptr, nullptr, dir.c_str()), static_cast<i32>(0x80000009u));
  EXPECT_NE(mesh->GetSubsetTexture(0, 0), nullptr);
  for (u32 g = 1; g < 4; ++g) EXPECT_EQ(mesh->GetSubsetTexture(g, 0), nullptr);
  EXPECT_EQ(std::u16string(shared->m_ErrorText).rfind(u"Missing file: ", 0), 0u);

  // Without the texture render bits nothing is fetched.
  C3DObjectNull* plain = NewMesh(kMeshCreation, 0);
  EXPECT_EQ(plain->LoadFromRaw(&raw, nullptr, nullptr, dir.c_str()), eOK);
  EXPECT_EQ(plain->GetSubsetTexture(0, 0), nullptr);
  // A builder whose ranges do not fit its arrays is refused.
  raw.GetModel()->m_Groups[3].m_VertexCount = 50;
  EXPECT_EQ(plain->LoadFromRaw(&raw, nullptr, nullptr, nullptr), eFailed);
  raw.Release();
}

}  // namespace
}  // namespace engine3d_test
