/*
 * Tests the stencil shadow volumes built from small hand-made meshes, then the names that shaders
 * store and the created state of textures. The shadow tests set light 0, fill a mesh, register it
 * as caster 0 and count or inspect the side vertices of the resulting volume. The shadow object
 * has to outlive the readings, since the caster record is fetched from it.
 */
#include <gtest/gtest.h>

#include "engine/3d/Shader.h"
#include "engine/3d/StencilShadow.h"
#include "engine/3d/Texture.h"
#include "tests/engine/3d/NullEngineFixture.h"

namespace engine3d_test {
namespace {

struct ShadowTest : NullEngineFixture {
  // Triangles of a list over the given corners, all in one subset.
  C3DObjectNull* Mesh(const std::vector<CVector3>& corners, const std::vector<u32>& indices,
                      u32 type = ePrimTriangleList, u32 primitives = 0) {
    C3DObjectNull* m = NewMesh();
    EXPECT_EQ(m->Create(1, static_cast<u32>(corners.size()), static_cast<u32>(indices.size())), eOK);
    m->Lock();
    for (u32 i = 0; i < corners.size(); ++i) m->SetVertexPosition(i, &corners[i]);
    for (u32 i = 0; i < indices.size(); ++i) m->SetIndex(i, indices[i]);
    // Dividing by three suits a triangle list only, so a fan has to pass its own count: four
    // indices make two triangles there.
    if (primitives == 0) primitives = static_cast<u32>(indices.size() / 3);
    m->SetSubset(0, 0, static_cast<u32>(corners.size()), 0, static_cast<u32>(indices.size()),
                 primitives, type, 0, kNoSubset);
    m->Unlock(1);
    return m;
  }
  const ShadowCaster* Build(C3DObject* caster) {
    shadow = engine->CreateStencilShadow(1, 0x80000000u);
    EXPECT_NE(shadow, nullptr);
    // The two null pointers stand where the clamping test passes the corners of its box, so these
    // volumes are built without one.
    shadow->SetCaster(0, caster, caster->GetMatrix(), nullptr, nullptr);
    EXPECT_FALSE(Failed(shadow->Build(0)));
    return shadow->GetCaster(0);
  }
  C3DStencilShadow* shadow = nullptr;
};

// The light shines down the z axis; a triangle facing it is lit.
TEST_F(ShadowTest, SilhouetteEdges) {
  shared->m_Lights[0].m_Position[2] = 1.0f;
  // Each silhouette edge adds six side vertices. A lone lit triangle has 3 edges, hence 18. In a
  // list, the edge shared by two lit triangles cancels out, leaving 4 edges and 24. The fan of the
  // same square counts only its rim edges 1-2 and 2-3, hence 12. The lit and unlit triangles
  // differ only in the order of their corners.
  struct Case {
    const char* what;
    std::vector<CVector3> corners;
    std::vector<u32> indices;
    u32 type, primitives;
    size_t sideVertices;
  } cases[] = {
      {"one lit triangle", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}, ePrimTriangleList, 1, 18},
      {"one unlit triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, ePrimTriangleList, 1, 0},
      {"two lit triangles share an edge",
       {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3}, ePrimTriangleList, 2, 24},
      {"a lit fan toggles its rim edges",
       {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 3}, ePrimTriangleFan, 2, 12},
      {"index past the vertices is skipped", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 9},
       ePrimTriangleList, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C3DObjectNull* m = Mesh(c.corners, c.indices, c.type, c.primitives);
    const ShadowCaster* caster = Build(m);
    EXPECT_EQ(caster->m_Side.size(), c.sideVertices);
    EXPECT_EQ(caster->m_Cap.size(), c.sideVertices);
    // Building must also leave the caster's mesh unlocked, even when an index was skipped.
    EXPECT_FALSE(m->IsLocked());
    engine->ReleaseStencilShadow(shadow);
    engine->ReleaseObject(m);
  }
}

TEST_F(ShadowTest, FarPointsAreClampedIntoTheBox) {
  shared->m_Lights[0].m_Position[2] = 1.0f;
  C3DObjectNull* m = Mesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
  shadow = engine->CreateStencilShadow(1, 0);
  const CVector3 hi = {5, 5, 5}, lo = {-5, -5, -2};
  shadow->SetCaster(0, m, m->GetMatrix(), &hi, &lo);
  shadow->Build(0);
  const ShadowCaster* c = shadow->GetCaster(0);
  // Clamping moves points but drops none, so the count is still 18. ASSERT also protects the
  // access to element 2 below.
  ASSERT_EQ(c->m_Side.size(), 18u);
  EXPECT_EQ(c->m_Side[2].z, -2.0f);  // far point pulled from -10 onto the box
  EXPECT_EQ(shadow->Build(5), eFailed);
}

TEST_F(ShadowTest, StoredNamesFollowTheSkipRule) {
  C3DShader* shader = engine->CreateShader(1, 0);
  // A skip of 0 keeps the whole path, -1 keeps what follows the last slash of either kind, and a
  // positive number drops that many leading characters: 5 removes "Data\".
  shared->m_FileNameSkip = 0;
  shader->LoadShaderFromFile(u"Data\\fx\\glow.txt");
  EXPECT_EQ(std::u16string(shader->GetName()), u"Data\\fx\\glow.txt");
  shared->m_FileNameSkip = -1;
  shader->LoadShaderFromFile(u"Data\\fx\\glow.txt");
  EXPECT_EQ(std::u16string(shader->GetName()), u"glow.txt");
  shader->LoadShaderFromFile(u"Data/fx/soft.txt");
  EXPECT_EQ(std::u16string(shader->GetName()), u"soft.txt");
  shared->m_FileNameSkip = 5;
  shader->LoadShaderFromFile(u"Data\\fx\\glow.txt");
  EXPECT_EQ(std::u16string(shader->GetName()), u"fx\\glow.txt");
  EXPECT_EQ(engine->ReleaseShader(shader), eOK);

  C3DTexture* t = engine->CreateTexture(0, 0);
  EXPECT_FALSE(t->IsCreated());
  t->Create(2, 2, 32, nullptr, u"Data\\a.png");
  EXPECT_TRUE(t->IsCreated());
  // Release empties the texture but keeps the object, which still has to be handed back through
  // ReleaseTexture.
  t->Release();
  EXPECT_FALSE(t->IsCreated());
  EXPECT_EQ(engine->ReleaseTexture(t), eOK);
}

}  // namespace
}  // namespace engine3d_test
