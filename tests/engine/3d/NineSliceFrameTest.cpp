/*
 * Checks the geometry of a frame cut into nine quads, first through the plain function
 * LayoutNineSlice and then through CNineSliceFrame and the mesh of a test engine. The quads run
 * row by row from the top left, so subset 1 is the upper edge and subset 4 the body. Coordinates
 * are centred on the origin with y growing downwards, and texture coordinates count repeats of the
 * upper-edge texture. In the frame test the order is Create, Layout, Render, Release, with texture
 * reference counts compared before and after.
 */
#include "engine/3d/NineSliceFrame.h"

#include <gtest/gtest.h>

#include "engine/3d/Texture.h"
#include "tests/engine/3d/FontTestEngine.h"

namespace {

struct Quad {
  f32 x0, y0, x1, y1;  // top left and bottom right
  f32 u, v;            // texture coordinates at the bottom right
};

// Reads corners 0 and 3, the top left and the bottom right, which are enough to describe an
// upright rectangle.
Quad QuadOf(const NineSliceGeometry& g, u32 subset) {
  const NineSliceVertex* q = &g.m_Vertices[subset * 4];
  return {q[0].x, q[0].y, q[3].x, q[3].y, q[3].u, q[3].v};
}

// Compares the four corners, so a wrong vertex order shows up even where the rectangle itself is
// right.
void ExpectQuad(const NineSliceGeometry& g, u32 subset, const Quad& e) {
  const NineSliceVertex* q = &g.m_Vertices[subset * 4];
  // Corner order: top left, top right, bottom left, bottom right.
  EXPECT_FLOAT_EQ(q[0].x, e.x0) << subset;
  EXPECT_FLOAT_EQ(q[0].y, e.y0) << subset;
  EXPECT_FLOAT_EQ(q[1].x, e.x1) << subset;
  EXPECT_FLOAT_EQ(q[1].y, e.y0) << subset;
  EXPECT_FLOAT_EQ(q[2].x, e.x0) << subset;
  EXPECT_FLOAT_EQ(q[2].y, e.y1) << subset;
  EXPECT_FLOAT_EQ(q[3].x, e.x1) << subset;
  EXPECT_FLOAT_EQ(q[3].y, e.y1) << subset;
  EXPECT_FLOAT_EQ(q[0].u, 0) << subset;
  EXPECT_FLOAT_EQ(q[0].v, 0) << subset;
  EXPECT_FLOAT_EQ(q[1].u, e.u) << subset;
  EXPECT_FLOAT_EQ(q[2].v, e.v) << subset;
  EXPECT_FLOAT_EQ(q[3].u, e.u) << subset;
  EXPECT_FLOAT_EQ(q[3].v, e.v) << subset;
}

TEST(NineSliceFrame, LayoutOfAllNineQuads) {
  // 200 x 100, border 16, upper-edge texture 32 x 8: inner 168 x 68, so the
  // repeat counts are ceil(5.25 - 0.5) = 5 and ceil(8.5 - 0.5) = 8.
  const NineSliceGeometry g = LayoutNineSlice(200, 100, 16, 32, 8);
  // The horizontal count 5 applies to the middle column and the vertical count 8 to the middle
  // row; the body has both and the corners show their textures once.
  const Quad expected[9] = {
      {-100, -50, -84, -34, 1, 1}, {-84, -50, 84, -34, 5, 1}, {84, -50, 100, -34, 1, 1},
      {-100, -34, -84, 34, 1, 8},  {-84, -34, 84, 34, 5, 8},  {84, -34, 100, 34, 1, 8},
      {-100, 34, -84, 50, 1, 1},   {-84, 34, 84, 50, 5, 1},   {84, 34, 100, 50, 1, 1},
  };
  for (u32 s = 0; s < 9; ++s) ExpectQuad(g, s, expected[s]);
  EXPECT_EQ(g.m_Left, -100);
  EXPECT_EQ(g.m_Top, -50);
  EXPECT_EQ(g.m_Right, 100);
  EXPECT_EQ(g.m_Bottom, 50);
}

TEST(NineSliceFrame, SnappingAndCollapse) {
  // A width of 101 cannot be split evenly, so it runs from -51 to 50. When a side is no longer
  // than twice the border, the frame grows to two borders: height 20 becomes -16 to 16. Equality
  // counts as well, so width 32 leaves no body.
  struct Case {
    const char* what;
    f32 w, h, border;
    f32 left, top, right, bottom;
    f32 bodyX0, bodyY0, bodyX1, bodyY1;  // all zero when the body vanished
  } cases[] = {
      {"odd width: one pixel more on the left", 101, 100, 16, -51, -50, 50, 50, -35, -34, 34, 34},
      {"border rounds half down", 200, 100, 16.5f, -100, -50, 100, 50, -84, -34, 84, 34},
      {"height 20 under a border of 16", 200, 20, 16, -100, -16, 100, 16, 0, 0, 0, 0},
      {"width 20 under a border of 16", 20, 200, 16, -16, -100, 16, 100, 0, 0, 0, 0},
      {"both collapse", 10, 10, 16, -16, -16, 16, 16, 0, 0, 0, 0},
      {"exactly twice the border", 32, 100, 16, -16, -50, 16, 50, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const NineSliceGeometry g = LayoutNineSlice(c.w, c.h, c.border, 32, 32);
    EXPECT_FLOAT_EQ(g.m_Left, c.left) << c.what;
    EXPECT_FLOAT_EQ(g.m_Top, c.top) << c.what;
    EXPECT_FLOAT_EQ(g.m_Right, c.right) << c.what;
    EXPECT_FLOAT_EQ(g.m_Bottom, c.bottom) << c.what;
    const Quad body = QuadOf(g, 4);
    EXPECT_FLOAT_EQ(body.x0, c.bodyX0) << c.what;
    EXPECT_FLOAT_EQ(body.y0, c.bodyY0) << c.what;
    EXPECT_FLOAT_EQ(body.x1, c.bodyX1) << c.what;
    EXPECT_FLOAT_EQ(body.y1, c.bodyY1) << c.what;
  }
  // The collapsed rows meet in the middle, each a border high.
  const NineSliceGeometry g = LayoutNineSlice(200, 20, 16, 32, 32);
  ExpectQuad(g, 0, {-100, -16, -84, 0, 1, 1});
  // The lower edge keeps its inner width of 168, so it still repeats round(5.25) = 5 times.
  ExpectQuad(g, 7, {-84, 0, 84, 16, 5, 1});
  // The middle row has no height left, so its three quads shrink to a point at the origin.
  for (u32 s : {3u, 4u, 5u}) {
    const Quad q = QuadOf(g, s);
    EXPECT_EQ(q.x0 + q.y0 + q.x1 + q.y1 + q.u + q.v, 0.0f);
  }
  // Without an upper-edge texture the edges show their textures once.
  EXPECT_FLOAT_EQ(QuadOf(LayoutNineSlice(200, 100, 16, 0, 0), 4).u, 1.0f);
}

TEST(NineSliceFrame, MeshSubsetsTexturesAndDrawing) {
  // Declared first so that the engine and its textures outlive the frame.
  TestWorld tw;
  C3DTexture* textures[9];
  for (u32 s = 0; s < 9; ++s) {
    textures[s] = tw.engine->CreateTexture(1, 82);
    // The upper edge alone is 32 x 8. The repeat counts checked below are 5 and 8; had a 16 x 16
    // texture been measured they would be 10 and 4.
    textures[s]->Create(s == 1 ? 32 : 16, s == 1 ? 8 : 16, 32, nullptr, nullptr);
  }
  CNineSliceFrame frame(tw.shared);
  ASSERT_EQ(frame.Create(textures), eOK);
  // The cast relies on the test engine creating its meshes as RecordingMesh.
  auto* mesh = static_cast<RecordingMesh*>(frame.GetMesh());
  ASSERT_EQ(mesh->GetSubsetCount(), 9u);
  for (u32 s = 0; s < 9; ++s) {
    SubsetRecord r{};
    mesh->GetSubset(s, &r);
    EXPECT_EQ(r.m_BaseVertex, 4 * s);
    EXPECT_EQ(r.m_FirstIndex, 4 * s);
    EXPECT_EQ(r.m_IndexCount, 4u);
    EXPECT_EQ(r.m_PrimitiveCount, 2u);
    EXPECT_EQ(r.m_PrimitiveType, ePrimTriangleStrip);
    EXPECT_EQ(r.m_CullMode, 1u);
    // Indices count from the subset's base vertex, so the last one is 3 in each quad and not 4 * s
    // + 3.
    EXPECT_EQ(mesh->GetIndex(4 * s + 3), 3u);
    EXPECT_EQ(mesh->GetSubsetTexture(s, 0), textures[s]);
    EXPECT_EQ(tw.engine->GetTextureRefCount(textures[s]), 2);  // the caller keeps its own
  }

  // The returned vector holds left, top, right and bottom in x, y, z and w.
  const CVector4 rect = frame.Layout(200, 100, 16, 0xFF00FF00u);
  EXPECT_EQ(rect.x, -100);
  EXPECT_EQ(rect.y, -50);
  EXPECT_EQ(rect.z, 100);
  EXPECT_EQ(rect.w, 50);
  EXPECT_EQ(frame.GetWidth(), 200);
  CVector3 p{};
  CVector2 uv{};
  ColorARGB c = 0;
  mesh->GetVertex(4 * 4 + 3, &p, &c, &uv, nullptr, nullptr);  // body, bottom right
  EXPECT_EQ(p.x, 84);
  EXPECT_EQ(p.y, 34);
  EXPECT_EQ(uv.x, 5);  // 168 / 32 = 5.25, rounded
  EXPECT_EQ(uv.y, 8);  // 68 / 8 = 8.5, rounded half down
  EXPECT_EQ(c, 0xFF00FF00u);

  // Alpha 128 becomes 0x80 in the frame's own colour, whose other channels are white. The green
  // given to Layout sits in the vertices and is separate from it.
  frame.SetAlpha(128);
  EXPECT_EQ(frame.GetColor(), 0x80FFFFFFu);
  const CVector3 at{300, 200, 0};
  frame.SetPosition(&at);
  ASSERT_EQ(frame.Render(), eOK);
  ASSERT_EQ(mesh->m_Draws.size(), 1u);
  EXPECT_EQ(mesh->m_Draws[0].color, 0x80FFFFFFu);
  // Elements 12 and 13 of the matrix hold the x and y translation, so the position reaches the
  // draw call.
  EXPECT_EQ(mesh->m_Draws[0].matrix.m[12], 300);
  EXPECT_EQ(mesh->m_Draws[0].matrix.m[13], 200);
  EXPECT_EQ(mesh->GetMatrix(), frame.GetMatrix());

  frame.Release();
  EXPECT_EQ(frame.GetMesh(), nullptr);
  // Release gives back the frame's reference on each texture, which leaves the caller's own.
  // Without a mesh, Render then fails with a result code.
  for (C3DTexture* t : textures) EXPECT_EQ(tw.engine->GetTextureRefCount(t), 1);
  EXPECT_EQ(frame.Render(), eFailed);
}

}  // namespace
