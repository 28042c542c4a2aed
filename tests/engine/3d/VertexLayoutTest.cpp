#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/engine/3d/NullEngineFixture.h"

namespace engine3d_test {
namespace {

using VertexLayoutTest = NullEngineFixture;

// The null renderer keeps each format packed as the data model lays it
// out: a vertex written whole lands at these offsets, with the colours as
// little-endian ARGB words and (u, v) as given, and nothing spills into the
// neighbouring vertices.
TEST_F(VertexLayoutTest, NullMeshStoresTheDataModelLayout) {
  struct Case {
    u32 creation;
    u8 stride;
    int normal, color, specular, uv0, uv1;  // -1: the format has no such field
  } cases[] = {
      {0x2, 40, 12, 24, 28, 32, -1},
      {0x4, 48, 12, 24, 28, 32, 40},
      {0x8, 16, -1, 12, -1, -1, -1},
      {0x10, 24, -1, 12, -1, 16, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.creation);
    C3DObjectNull* mesh = NewMesh(c.creation, 0);
    ASSERT_EQ(mesh->Create(1, 3, 3), eOK);
    mesh->SetVertex(1, 1, 2, 3, 0x80FF0010u, 0.5f, 0.25f, 4, 5, 6, 0x11223344u);
    u8 stride = 0;
    const u8* data = static_cast<const u8*>(mesh->GetVertexData(&stride));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(stride, c.stride);

    std::vector<u8> expected(3u * c.stride, 0);
    u8* v = expected.data() + c.stride;
    const f32 p[3] = {1, 2, 3}, n[3] = {4, 5, 6}, uv[2] = {0.5f, 0.25f};
    const u8 color[4] = {0x10, 0x00, 0xFF, 0x80}, specular[4] = {0x44, 0x33, 0x22, 0x11};
    std::memcpy(v, p, 12);
    std::memcpy(v + c.color, color, 4);
    if (c.normal >= 0) std::memcpy(v + c.normal, n, 12);
    if (c.specular >= 0) std::memcpy(v + c.specular, specular, 4);
    if (c.uv0 >= 0) std::memcpy(v + c.uv0, uv, 8);
    if (c.uv1 >= 0) std::memcpy(v + c.uv1, uv, 8);
    EXPECT_EQ(std::memcmp(data, expected.data(), expected.size()), 0);

    CVector2 back{};
    mesh->GetVertexUV1(&back, 1);
    EXPECT_FLOAT_EQ(back.y, c.uv1 >= 0 ? 0.25f : 0.0f);
    EXPECT_EQ(mesh->GetVertexSpecular(1), c.specular >= 0 ? 0x11223344u : 0u);
    EXPECT_EQ(mesh->GetVertexColor(3), 0u) << "past the array";
    EXPECT_EQ(engine->ReleaseObject(mesh), eOK);
  }
}

}  // namespace
}  // namespace engine3d_test
