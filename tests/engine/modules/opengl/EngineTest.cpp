/*
 * Tests the OpenGL renderer at two levels. The first tests call plain functions with tables of
 * values: version and extension strings, index counts and scissor boxes. The rest use an engine
 * with a window, where they create objects, fill vertices and indices between Lock and Unlock,
 * draw after BeginScene, and read pixels back with At, or compare the stored vertex bytes
 * directly.
 */
#include <cstring>

#include "engine/3d/VertexLayout.h"
#include "engine/modules/opengl/GLContext.h"
#include "engine/modules/opengl/ObjectIndexGL.h"
#include "engine/modules/opengl/ViewGL.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"

namespace {

// The colour At returns where nothing was drawn, in the same red, green, blue order as the other
// expected pixels.
constexpr u32 kBackground = 0x282828;

// The two numbers are compared as integers: "1.10" passes because 10 is at least 4, though as a
// decimal it would be below 1.4. A string without a minor number, or one that does not begin with
// a digit, is refused.
TEST(GLContext, VersionFlagReadsMajorAndMinor) {
  const struct {
    const char* version;
    bool atLeast14;
  } cases[] = {
      {"4.5 (Compatibility Profile) Mesa 22.3.6", true},
      {"2.1.2 NVIDIA 310.44", true},
      {"2.1 Mesa 7.0", true},
      {"1.4.0", true},
      {"1.3.1", false},
      {"1.10", true},
      {"1", false},
      {"OpenGL ES 2.0", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(GLVersionAtLeast14(c.version), c.atLeast14) << (c.version ? c.version : "null");
}

TEST(GLContext, ExtensionsMatchWholeNames) {
  // The longer name comes first on purpose: a search that stops at the first partial match would
  // miss the whole name further on.
  const char* list = "GL_ARB_multitexture_extra GL_EXT_x GL_ARB_multitexture GL_ARB_shader_objects";
  EXPECT_TRUE(GLHasExtension(list, "GL_ARB_multitexture"));
  EXPECT_TRUE(GLHasExtension(list, "GL_ARB_shader_objects"));
  EXPECT_FALSE(GLHasExtension("GL_ARB_multitexture_extra", "GL_ARB_multitexture"));
  // A match must also begin where a name begins, not only end where one ends.
  EXPECT_FALSE(GLHasExtension("XGL_ARB_multitexture", "GL_ARB_multitexture"));
  EXPECT_FALSE(GLHasExtension(nullptr, "GL_ARB_multitexture"));
  EXPECT_FALSE(GLHasExtension(list, ""));
}

// For n primitives, strips and fans need n + 2 indices, triangle lists 3n, line lists 2n, line
// strips n + 1 and points n. A fan of 8 thus takes 10.
TEST(GLIndex, PrimitiveCountsGiveIndexCounts) {
  const struct {
    u32 type, primitives;
    GLenum mode;
    u32 indices;
  } cases[] = {{ePrimTriangleStrip, 2, GL_TRIANGLE_STRIP, 4}, {ePrimTriangleList, 2, GL_TRIANGLES, 6},
               {ePrimTriangleFan, 8, GL_TRIANGLE_FAN, 10},   {ePrimLineList, 3, GL_LINES, 6},
               {ePrimLineStrip, 3, GL_LINE_STRIP, 4},        {ePrimPointList, 5, GL_POINTS, 5}};
  for (const auto& c : cases) {
    GLenum mode = 0;
    u32 n = 0;
    ASSERT_TRUE(PrimitiveDraw(c.type, c.primitives, &mode, &n));
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(n, c.indices);
  }
  GLenum mode;
  u32 n;
  EXPECT_FALSE(PrimitiveDraw(6, 1, &mode, &n));
  // Three times 0x60000000 is 0x120000000, which would wrap to 0x20000000 and pass for a valid
  // count.
  EXPECT_FALSE(PrimitiveDraw(ePrimTriangleList, 0x60000000u, &mode, &n)) << "no count past 32 bits";
}

// Virtual y runs down from the top and GL's runs up from the bottom, so the box starts at
// (virtualHeight - y - h) * ry. In the third row that is (600 - 20 - 40) * 1.28 = 691.2, cut to
// 691. A negative width becomes 0, since GL rejects negative sizes.
TEST(GLView, ScissorIsScaledToWindowPixels) {
  const struct {
    i32 x, y, w, h;
    u16 virtualHeight;
    f32 rx, ry;
    ScissorBox box;
  } cases[] = {
      {0, 0, 100, 50, 768, 1.0f, 1.0f, {0, 718, 100, 50}},
      {100, 100, 200, 100, 480, 0.5f, 0.5f, {50, 140, 100, 50}},
      {10, 20, 30, 40, 600, 1.6f, 1.28f, {16, 691, 48, 51}},
      {0, 0, -5, 10, 100, 1.0f, 1.0f, {0, 90, 0, 10}},
  };
  for (const auto& c : cases) {
    const ScissorBox b = ScissorFromVirtual(c.x, c.y, c.w, c.h, c.virtualHeight, c.rx, c.ry);
    EXPECT_EQ(b.x, c.box.x);
    EXPECT_EQ(b.y, c.box.y);
    EXPECT_EQ(b.width, c.box.width);
    EXPECT_EQ(b.height, c.box.height);
  }
}

using GLMeshTest = GLEngineTest;

// When two format bits are set the lower one decides: 0x6 gives 40 bytes although 0x4 alone gives
// 48, and 0x18 gives 16 although 0x10 alone gives 24.
TEST_F(GLMeshTest, CreationFlagsPickTheVertexFormat) {
  const struct {
    u32 flags;
    u8 stride;
  } cases[] = {{0x6, 40}, {0x4, 48}, {0x18, 16}, {0x10, 24}};
  for (const auto& c : cases) {
    C3DObject* o = engine->CreateObject(c.flags, 0);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->Create(1, 3, 3), eOK);
    u8 stride = 0;
    EXPECT_NE(o->GetVertexData(&stride), nullptr);
    EXPECT_EQ(stride, c.stride) << "creation flags " << c.flags;
    EXPECT_EQ(engine->ReleaseObject(o), eOK);
  }
  // Cleared so that the code read below can only come from the refused call; 0x20 holds none of
  // the format bits above.
  s->m_LastError = 0;
  EXPECT_EQ(engine->CreateObject(0x20, 0), nullptr);
  EXPECT_EQ(s->m_LastError, eBadFlags);
}

TEST_F(GLMeshTest, VerticesAreStoredForGL) {
  C3DObject* o = engine->CreateObject(0x4, 0);
  ASSERT_EQ(o->Create(1, 2, 3), eOK);
  o->SetVertex(1, 1, 2, 3, 0x80FF0000u, 0.5f, 0.25f, 0, 1, 0, 0x11223344u);
  u8 stride = 0;
  // One stride in is vertex 1, the one just set. In this 48-byte format the colour lies at offset
  // 24 and the two UV sets at 32 and 40.
  const u8* v = static_cast<const u8*>(o->GetVertexData(&stride)) + stride;
  const u8 colour[4] = {0xFF, 0x00, 0x00, 0x80};
  EXPECT_EQ(std::memcmp(v + 24, colour, 4), 0) << "colours are the bytes R, G, B, A";
  f32 stored[2];
  std::memcpy(stored, v + 32, 8);
  EXPECT_FLOAT_EQ(stored[1], 0.75f) << "v is stored flipped";
  std::memcpy(stored, v + 40, 8);
  EXPECT_FLOAT_EQ(stored[1], 0.75f) << "SetVertex gives both UV sets";
  // The getters undo the storage form: the colour comes back in ARGB order and v as the 0.25 that
  // was given, not the stored 0.75.
  EXPECT_EQ(o->GetVertexColor(1), 0x80FF0000u);
  EXPECT_EQ(o->GetVertexSpecular(1), 0x11223344u);
  CVector2 uv;
  EXPECT_FLOAT_EQ(o->GetVertexUV0(&uv, 1)->y, 0.25f);
  CVector3 n;
  EXPECT_FLOAT_EQ(o->GetVertexNormal(&n, 1)->y, 1.0f);
  EXPECT_EQ(o->GetVertexColor(2), 0u) << "past the array";

  C3DObject* sprite = engine->CreateObject(0x10, 0);
  ASSERT_EQ(sprite->Create(1, 1, 1), eOK);
  // A normal and a specular are passed although this format has room for neither; they are dropped
  // and read back as zero.
  sprite->SetVertex(0, 1, 2, 3, 0xFF0000FFu, 0, 0, 5, 6, 7, 0xFFu);
  EXPECT_EQ(sprite->GetVertexSpecular(0), 0u) << "the screen format has no specular";
  EXPECT_FLOAT_EQ(sprite->GetVertexNormal(&n, 0)->x, 0.0f);
  EXPECT_FLOAT_EQ(sprite->GetVertexUV1(&uv, 0)->y, 0.0f);
}

// A run of vertices given in blocks (as a model file's vertex table is)
// is stored in GL's form exactly as SetVertex stores each vertex, in every
// format: from separate arrays, from a block in the 40-byte layout itself,
// and from a run without fields, whose vertices are zero.
TEST_F(GLMeshTest, VertexRunsAreStoredAsSetVertexStoresThem) {
  struct Record {
    f32 p[3], n[3];
    ColorARGB color, specular;
    f32 uv[2];
  };
  // The records are read as raw bytes by the layout's offsets, so padding would shift the fields:
  // 12 + 12 + 4 + 4 + 8 is 40.
  static_assert(sizeof(Record) == 40);
  const Record records[3] = {{{1, 2, 3}, {0, 1, 0}, 0x80FF0010u, 0x11223344u, {0.5f, 0.25f}},
                             {{4, 5, 6}, {1, 0, 0}, 0xFF00FF00u, 0x55667788u, {0.125f, 1.0f}},
                             {{7, 8, 9}, {0, 0, 1}, 0x01020304u, 0x99AABBCCu, {0.0f, 0.0f}}};
  const u8* block = reinterpret_cast<const u8*>(records);
  const VertexSource fromBlock = VertexSourceOf(block, VertexLayoutOf(eFormatNormalTex1));
  f32 positions[9], normals[9], uvs[6];
  ColorARGB colors[3], speculars[3];
  // The same values again in one tightly packed array per field, so both sources must lead to
  // equal stored bytes.
  for (u32 i = 0; i < 3; ++i) {
    std::memcpy(positions + 3 * i, records[i].p, 12);
    std::memcpy(normals + 3 * i, records[i].n, 12);
    std::memcpy(uvs + 2 * i, records[i].uv, 8);
    colors[i] = records[i].color;
    speculars[i] = records[i].specular;
  }
  const auto field = [](const void* array, u32 stride) { return VertexField{static_cast<const u8*>(array), stride}; };
  // The sixth field stays empty because the records hold one UV set. The 48-byte format must still
  // get both sets filled from it, as SetVertex does.
  const VertexSource fromArrays = {field(positions, 12), field(normals, 12), field(colors, 4),
                                   field(speculars, 4),  field(uvs, 8),      {}};
  for (u32 creation : {0x2u, 0x4u, 0x8u, 0x10u}) {
    SCOPED_TRACE(creation);
    C3DObject* expected = engine->CreateObject(creation, 0);
    C3DObject* zeros = engine->CreateObject(creation, 0);
    ASSERT_EQ(expected->Create(1, 3, 3), eOK);
    ASSERT_EQ(zeros->Create(1, 3, 3), eOK);
    for (u32 i = 0; i < 3; ++i) {
      const Record& r = records[i];
      expected->SetVertex(i, r.p[0], r.p[1], r.p[2], r.color, r.uv[0], r.uv[1], r.n[0], r.n[1], r.n[2], r.specular);
      // A reference object is needed because a zero vertex is not all zero bytes: a v of 0 is
      // stored flipped, as 1.
      zeros->SetVertex(i, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    u8 stride = 0;
    const u8* want = static_cast<const u8*>(expected->GetVertexData(&stride));
    for (const VertexSource& source : {fromBlock, fromArrays}) {
      C3DObject* o = engine->CreateObject(creation, 0);
      ASSERT_EQ(o->Create(1, 3, 3), eOK);
      o->SetVertices(0, 3, source);
      EXPECT_EQ(std::memcmp(o->GetVertexData(nullptr), want, 3u * stride), 0);
      // Five vertices from index 1 would run to 5, but the array holds three, so only 1 and 2 are
      // written. Vertex 0 must keep its earlier bytes, hence the separate comparisons of one
      // stride and of two.
      o->SetVertices(1, 5, VertexSource{});  // the run is cut at the array's end
      EXPECT_EQ(std::memcmp(o->GetVertexData(nullptr), want, stride), 0);
      EXPECT_EQ(std::memcmp(static_cast<const u8*>(o->GetVertexData(nullptr)) + stride,
                            static_cast<const u8*>(zeros->GetVertexData(nullptr)) + stride, 2u * stride),
                0);
      EXPECT_EQ(engine->ReleaseObject(o), eOK);
    }
    EXPECT_EQ(engine->ReleaseObject(expected), eOK);
    EXPECT_EQ(engine->ReleaseObject(zeros), eOK);
  }
}

TEST_F(GLMeshTest, IndexTablesOfBothKinds) {
  // The creation flags choose the index size: 0x10010 gives four-byte entries here, and 0x28010
  // below gives two-byte ones.
  C3DObject* wide = Sprite(0, 0, 160, 240, eRenderStateBlock, 0xFF0000FFu, 0x10010);
  ASSERT_NE(wide, nullptr);
  u8 size = 0;
  wide->GetIndexData(&size);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(wide->GetIndexTable()->GetKind(), eIndexKind32);
  C3DObject* narrow = Sprite(160, 0, 320, 240, eRenderStateBlock | eRenderConstantColor, 0xFF0000FFu, 0x28010);
  ASSERT_NE(narrow, nullptr);
  narrow->GetIndexData(&size);
  EXPECT_EQ(size, 2);
  // Green is set over blue vertices, so the pixel shows which of the two colours the draw used.
  narrow->SetColor(0xFF00FF00u);
  engine->BeginScene();
  wide->Render();
  narrow->Render();
  EXPECT_EQ(At(80, 120), 0x0000FFu);
  EXPECT_EQ(At(240, 120), 0x00FF00u) << "the constant colour replaces the vertex colours";

  C3DObjectIndex* table = narrow->GetIndexTable();
  // 0xFFFFFFFF is the answer for no entry, both for an unlocked table and for a position past the
  // end.
  EXPECT_EQ(table->GetIndex(1), 0xFFFFFFFFu) << "no entries outside Lock and Unlock";
  table->Lock();
  EXPECT_EQ(table->GetIndex(3), 3u);
  // The table has four entries, 0 to 3, so this write is dropped.
  table->SetIndex(4, 1);
  EXPECT_EQ(table->GetIndex(4), 0xFFFFFFFFu);
  table->Unlock(0);
}

// Indices come from model files: one naming a vertex past the array must
// not make GL read past it.
TEST_F(GLMeshTest, IndicesPastTheVerticesDrawNothing) {
  for (u32 creation : {0x28010u, 0x8010u}) {
    C3DObject* o = engine->CreateObject(creation, eRenderStateBlock);
    ASSERT_EQ(o->Create(1, 3, 6), eOK);
    o->Lock();
    o->SetVertex(0, 0, 0, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0, 0);
    o->SetVertex(1, 320, 0, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0, 0);
    o->SetVertex(2, 0, 240, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0, 0);
    // The first triangle is sound and covers the pixel tested below; the second names vertex 40000
    // of three. That value still fits a two-byte entry, so it is not cut down to a valid index on
    // the way in.
    const u32 indices[6] = {0, 1, 2, 0, 1, 40000};
    for (u32 i = 0; i < 6; ++i) o->SetIndex(i, indices[i]);
    // Three vertices, six indices and two primitives: the counts agree, and only the value of the
    // last index is wrong.
    o->SetSubset(0, 0, 3, 0, 6, 2, ePrimTriangleList, 0, kNoSubset);
    o->Unlock(1);
    engine->BeginScene();
    o->Render();
    const bool dynamic = creation & eCreateDynamic;
    // A dynamic object draws nothing at all once an index is out of range, while the other kind
    // still draws its valid triangle.
    EXPECT_EQ(At(20, 20), dynamic ? kBackground : 0xFFFFFFu) << "creation flags " << creation;
    engine->ReleaseObject(o);
  }
}

TEST_F(GLMeshTest, CommitWithoutRebuildKeepsTheOldPicture) {
  C3DObject* o = Sprite(0, 0, 320, 240, eRenderStateBlock, 0xFFFF0000u);
  ASSERT_NE(o, nullptr);
  o->Lock();
  for (u32 i = 0; i < 4; ++i) o->SetVertexColor(i, 0xFF0000FFu);
  // Unlock(0) keeps the edit in the object's own vertices and leaves what GL draws as it was, so
  // the picture stays red.
  o->Unlock(0);
  engine->BeginScene();
  o->Render();
  EXPECT_EQ(At(160, 120), 0xFF0000u);
  o->Lock();
  // Nothing is changed under this lock. The blue appears because Unlock(1) hands over the vertices
  // edited earlier.
  o->Unlock(1);
  engine->BeginScene();
  o->Render();
  EXPECT_EQ(At(160, 120), 0x0000FFu);
}

TEST_F(GLMeshTest, DisplayModeFailuresAndRefusals) {
  s->m_LastError = 0;
  // The error is both returned and left in the shared state, which is why that was cleared first.
  EXPECT_EQ(engine->SetDisplayMode(nullptr, 320, 240, 0, 32, 0), eNoMainModule);
  EXPECT_EQ(s->m_LastError, eNoMainModule);
  // No display mode of the server is this large: the engine stays windowed.
  EXPECT_EQ(engine->SetDisplayMode(window, 4000, 3000, 1, 32, 0), eOK);
  // A full-screen request that cannot be met still returns eOK, so callers have to read this flag
  // to learn the mode they got.
  EXPECT_EQ(s->m_Fullscreen, 0);
  EXPECT_EQ(engine->SetDisplayMode(window, 320, 240, 0, 32, 0), eOK);
  EXPECT_EQ(engine->CheckStencilCaps(), eOK);
  EXPECT_GE(s->m_MaxTextureWidth, 2048u);
  EXPECT_EQ(s->m_MaxTextureHeight, s->m_MaxTextureWidth);
}

// Runs GlWindowTest::SetUp directly and then opens the engine itself with two sizes that differ by
// a factor of two, so that virtual units and window pixels are not the same.
class GLScaledTest : public GLEngineTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // before the window is used.
    if (HasFatalFailure()) return;
    Open(640, 480, 320, 240);
  }
};

TEST_F(GLScaledTest, ScissorCoversItsVirtualRectangle) {
  // The sprite covers the whole virtual screen, so only the scissor can leave background showing.
  C3DObject* o = Sprite(0, 0, 640, 480, eRenderStateBlock, 0xFFFF0000u);
  ASSERT_NE(o, nullptr);
  engine->BeginScene();
  engine->GetView()->SetScissor(100, 100, 200, 100);
  o->Render();
  engine->GetView()->DisableScissor();
  // The rectangle spans x 100 to 300 and y 100 to 200. Two points lie 10 units inside opposite
  // corners, and four lie 10 units beyond each side, so an unscaled or upside-down box fails at
  // least one of them.
  EXPECT_EQ(At(110, 110), 0xFF0000u);
  EXPECT_EQ(At(290, 190), 0xFF0000u);
  EXPECT_EQ(At(90, 150), kBackground);
  EXPECT_EQ(At(200, 210), kBackground);
  EXPECT_EQ(At(310, 150), kBackground);
  EXPECT_EQ(At(200, 90), kBackground);
  // The scissor must be off again after DisableScissor, or it would clip later draws as well.
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

}  // namespace
