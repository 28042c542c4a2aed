/*
 * Draws small scenes through the GL renderer and compares single pixels with colours worked out in
 * advance. A test builds meshes and textures with the fixture's helpers, calls BeginScene, draws,
 * and reads with At while the frame is not yet swapped. Light settings have to be in place before
 * BeginScene, which hands them to GL. Comparisons use Near where blending or lighting may round.
 */
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/3d/Font.h"
#include "engine/3d/NineSliceFrame.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"
#include "tests/fixtures/TempFolder.h"

namespace {

// The fixture's clear colour 0xFF282828 without its alpha, the form in which At returns it.
constexpr u32 kBackground = 0x282828;
constexpr u32 kSpriteFlags = eRenderStateBlock | eRenderTexture0 | eRenderAlpha;

using SceneTest = GLEngineTest;

// Stored row 0 is the bottom of the picture: uv (0, 0) shows the last row.
TEST_F(SceneTest, SpriteShowsItsTextureWithAlpha) {
  // Texels are written as RGBA. Row 0 holds red and green and shows at the bottom; row 1 holds
  // blue and a white with alpha 0 and shows at the top.
  C3DTexture* t = Texture(2, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFF00});
  ASSERT_NE(t, nullptr);
  C3DObject* sprite = Sprite(100, 60, 164, 124, kSpriteFlags);
  ASSERT_NE(sprite, nullptr);
  sprite->SetTexture(t, 0);
  engine->BeginScene();
  sprite->Render();
  // The probes lie 8 pixels in from each corner, well away from the texel borders at x = 132 and y
  // = 92.
  EXPECT_TRUE(Near(At(108, 68), 0x0000FF));
  EXPECT_TRUE(Near(At(156, 68), kBackground)) << "a texel of alpha 0 leaves the background";
  EXPECT_TRUE(Near(At(108, 116), 0xFF0000));
  EXPECT_TRUE(Near(At(156, 116), 0x00FF00));
  EXPECT_EQ(At(90, 90), kBackground);
  EXPECT_EQ(At(170, 90), kBackground);
  engine->EndScene();
}

TEST_F(SceneTest, AdditiveSpriteFadesWithItsConstantColour) {
  C3DTexture* t = Texture(1, 1, {0xC86400FF}, 210);
  C3DObject* sprite = Sprite(0, 0, 320, 240, kSpriteFlags | eRenderConstantColor);
  ASSERT_NE(sprite, nullptr);
  sprite->SetTexture(t, 0);
  EXPECT_TRUE(sprite->GetCreationFlags() & eCreateDynamic);
  // Expected is the background plus the texel times alpha: at 0x80 red gives 40 + 200 x 128 / 255
  // = 140 (0x8C) and green 40 + 50 = 90 (0x5A), while blue stays at 40 (0x28).
  const struct {
    u32 alpha;
    u32 expected;
  } cases[] = {{0x80, 0x8C5A28}, {0x40, 0x5A4128}, {0x00, kBackground}};
  for (const auto& c : cases) {
    sprite->SetAlpha(c.alpha);
    // BeginScene has to clear the frame here, or each pass would add to the sum of the one before.
    engine->BeginScene();
    sprite->Render();
    EXPECT_TRUE(Near(At(160, 120), c.expected)) << "alpha " << c.alpha;
  }
}

// Directional lights from the camera side; the vertex colour is the
// material: the global ambient 0.2 plus each light's diffuse.
TEST_F(SceneTest, LitMeshAddsBothLights) {
  for (LightSettings& l : s->m_Lights) {
    l.m_bEnabled = 1;
    l.m_Type = 0;
    l.m_Position[0] = l.m_Position[1] = 0;
    l.m_Position[2] = -5000;
    l.m_Ambient = l.m_Specular = 0;
  }
  s->m_Lights[0].m_Diffuse = 0.5f;
  s->m_Lights[1].m_Diffuse = 0.25f;
  const u32 rf = eRenderStateBlock | eRenderLights | eRenderLighting | eRenderMaterial | eRenderDepthTest |
                 eRenderDepthWrite;
  C3DObject* quad = SceneQuad(0x8002, rf, 200, 50, 0xFFFFFFFF);
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->GetVertexData(nullptr) != nullptr, true);
  engine->BeginScene();
  GLfloat position[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_FLOAT_EQ(position[2], -1.0f) << "a directional light is handed over normalised";
  EXPECT_FLOAT_EQ(position[3], 0.0f);
  quad->Render();
  // 0.2 + 0.5 + 0.25 = 0.95, and 0.95 x 255 = 242 (0xF2).
  EXPECT_TRUE(Near(At(160, 120), 0xF2F2F2));
  EXPECT_EQ(At(5, 5), kBackground);

  s->m_Lights[1].m_bEnabled = 0;
  // The disabled light reaches GL with the next BeginScene; what remains is 0.2 + 0.5 = 0.7, or
  // about 179 (0xB3).
  engine->BeginScene();
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  quad->Render();
  EXPECT_TRUE(Near(At(160, 120), 0xB3B3B3));
}

// The point size shrinks with distance once the point parameters are set:
// 100 / sqrt(0.0004 x 100^2) = 50 pixels.
TEST_F(SceneTest, PointSpriteTakesTheAttenuatedSize) {
  ASSERT_TRUE(engine->GetDeviceInfos()->m_Context.m_bVersion14) << "Mesa's version string sets the flag";
  s->m_PointSpriteAttenuation[0] = 0;
  s->m_PointSpriteAttenuation[1] = 0;
  s->m_PointSpriteAttenuation[2] = 0.0004f;
  s->m_PointSpriteMaxSize = 100;
  engine->PointSpriteInit();
  C3DObject* points = engine->CreateObject(0x8008, eRenderStateBlock);
  ASSERT_NE(points, nullptr);
  points->SetPointSize(1.0f);
  ASSERT_EQ(points->Create(1, 1, 1), eOK);
  points->Lock();
  points->SetVertex(0, 0, 0, 100, 0xFF00FF00, 0, 0, 0, 0, 0, 0);
  points->FillIndicesIdentity();
  points->SetSubset(0, 0, 1, 0, 1, 1, ePrimPointList, 0, kNoSubset);
  points->Unlock(1);
  engine->BeginScene();
  points->Render();
  EXPECT_EQ(At(160, 120), 0x00FF00u);
  // Half of 50 is 25 pixels, so 20 from the centre is inside the point and 30 is outside.
  EXPECT_EQ(At(160 + 20, 120), 0x00FF00u);
  EXPECT_EQ(At(160 + 30, 120), kBackground);
  EXPECT_EQ(At(160, 120 - 30), kBackground);
}

TEST_F(SceneTest, SecondStageModulatesTheFirst) {
  C3DTexture* first = Texture(1, 1, {0xFF8000FF}, 2);
  C3DTexture* second = Texture(1, 1, {0x808080FF}, 2);
  ASSERT_TRUE(first && second);
  // The one flag eRenderTexture1 covers both stages. The vertices are white, so the result is the
  // product of the two texels: 255 x 128 / 255 = 128 (0x80) and 128 x 128 / 255 = 64 (0x40).
  C3DObject* quad = SceneQuad(0x8004, eRenderStateBlock | eRenderTexture1, 200, 50, 0xFFFFFFFF);
  ASSERT_NE(quad, nullptr);
  quad->SetSubsetTexture(first, 0, 0);
  quad->SetSubsetTexture(second, 0, 1);
  engine->BeginScene();
  quad->Render();
  EXPECT_TRUE(Near(At(160, 120), 0x804000));
}

TEST_F(SceneTest, WireframeDrawsEdgesWithoutTexture) {
  C3DTexture* t = Texture(1, 1, {0x0000FFFF});
  C3DObject* sprite = Sprite(100, 60, 164, 124, eRenderStateBlock | eRenderTexture0 | eRenderWireframe, 0xFFFFFF00);
  ASSERT_NE(sprite, nullptr);
  sprite->SetTexture(t, 0);
  engine->BeginScene();
  sprite->Render();
  // This point is off both diagonals of the sprite, so the edge shared by the two triangles cannot
  // cross it.
  EXPECT_EQ(At(120, 70), kBackground) << "the inside stays empty";
  // The edge at x = 100 lies between pixel columns 99 and 100, and rasterisation may light either.
  const bool edge = At(100, 90) == 0xFFFF00u || At(99, 90) == 0xFFFF00u;
  EXPECT_TRUE(edge) << "the left edge is a yellow line, not blue";
  GLint mode[2];
  glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_LINE);
}

// Linear fog from 100 to 300: a quad at 200 takes half of the fog colour,
// only when both the mesh's render flag and the world's fog are on.
TEST_F(SceneTest, FogBlendsByDistance) {
  s->m_Fog.m_Color = 0xFFFF0000u;
  s->m_Fog.m_Start = 100;
  s->m_Fog.m_End = 300;
  // Halfway through the range the factor is (300 - 200) / (300 - 100) = 0.5: red keeps 255, green
  // and blue fall from 255 to 128 (0x80).
  const struct {
    u32 renderFlags;
    u8 fogOn;
    u32 expected;
  } cases[] = {{eRenderStateBlock | eRenderFog, 1, 0xFF8080}, {eRenderStateBlock, 1, 0xFFFFFF},
               {eRenderStateBlock | eRenderFog, 0, 0xFFFFFF}};
  for (const auto& c : cases) {
    s->m_Fog.m_bEnabled = c.fogOn;
    C3DObject* quad = SceneQuad(0x8002, c.renderFlags, 200, 50, 0xFFFFFFFF);
    ASSERT_NE(quad, nullptr);
    engine->BeginScene();
    quad->Render();
    EXPECT_TRUE(Near(At(160, 120), c.expected)) << "render flags " << c.renderFlags << ", fog " << int{c.fogOn};
    engine->ReleaseObject(quad);
  }
}

// The strip's triangles run clockwise on the screen.
TEST_F(SceneTest, CullModesKeepTheirFrontFaces) {
  // Mode 2 removes clockwise triangles and leaves the clear colour; 0 and 1 both keep them.
  const struct {
    u32 mode;
    bool shown;
  } cases[] = {{0, true}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    C3DObject* sprite = Sprite(0, 0, 320, 240, eRenderStateBlock, 0xFF00FF00u);
    ASSERT_NE(sprite, nullptr);
    sprite->SetCullMode(c.mode);
    engine->BeginScene();
    sprite->Render();
    EXPECT_EQ(At(160, 120), c.shown ? 0x00FF00u : kBackground) << "cull mode " << c.mode;
    engine->ReleaseObject(sprite);
  }
}

// Callers that draw parts of a subset bracket RenderRange with BeginSubset and EndSubset.
TEST_F(SceneTest, SubsetRangesDrawBetweenBeginAndEnd) {
  C3DTexture* t = Texture(1, 1, {0xFF00FFFF});
  for (u32 creation : {0x8010u, 0x28010u}) {
    C3DObject* sprite = Sprite(0, 0, 320, 240, kSpriteFlags, 0xFFFFFFFFu, creation);
    ASSERT_NE(sprite, nullptr);
    // The sprite's release takes a texture reference with it; the extra one keeps the texture
    // alive for the next pass, and the test's own goes after the loop.
    engine->AddTextureReference(t);
    sprite->SetTexture(t, 0);
    engine->BeginScene();
    // Whatever BeginSubset pushes on the matrix stack EndSubset must pop, or the stack would grow
    // with the draws.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    sprite->BeginSubset(0);
    sprite->RenderRange(0, 0, 2, -1, -1);
    sprite->EndSubset(0);
    GLint after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, depth);
    EXPECT_EQ(At(160, 120), 0xFF00FFu) << "creation flags " << creation;
    engine->ReleaseObject(sprite);
  }
  engine->ReleaseTexture(t);
}

// The main font's two desktop kinds at the built-in sizes (30, spacing 3):
// rasterised at start-up, and the glyph files written from it (type 1).
TEST_F(SceneTest, TextInBothMainFontKinds) {
  TempFolder tmp;
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", tmp.File("EFFLB.TTF"));
  const std::u16string ttf = tmp.WideFile("EFFLB.TTF");
  CVellFont writer(s);
  ASSERT_EQ(writer.Create(eFontScreen, 64), eOK);
  ASSERT_EQ(writer.MakeGlyphFilesFromTTF(ttf.c_str(), 30, 3), eOK);
  // The file names carry texture size, font size and spacing. The height comes from the glyph
  // header, which has to be read before Release.
  const std::string stem =
      "EFFLB.TTF.1024x" + std::to_string(static_cast<int>(writer.GetGlyphHeader()->m_TextureHeight)) + ".30.3";
  writer.Release();

  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "TrueType" : "glyph files");
    CVellFont font(s);
    ASSERT_EQ(font.Create(eFontScreen, 64), eOK);
    if (kind == 0) {
      ASSERT_EQ(font.LoadFontTTFFromFile(ttf.c_str(), 30, 3), eOK);
    } else {
      ASSERT_EQ(font.LoadFontGlyphFromFile(tmp.WideFile(stem + ".png").c_str(), tmp.WideFile(stem + ".glyph").c_str()),
                eOK);
    }
    const CVector3 size = font.MeasureText(u"HIH", 30, 30);
    ASSERT_GT(size.x, 20);
    engine->BeginScene();
    font.DrawText(u"HIH", CVector3{40, 40, 0}, 0, 0xFFFF0000u, 30, 30, nullptr, nullptr, 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < 240; y += 2) {
      for (int x = 0; x < 320; x += 2) {
        const u32 c = At(x, y);
        // Blended edge pixels count too: half red over the background is about (147, 20, 20). The
        // background itself fails on its red of 0x28.
        const bool red = (c >> 16) > 0x80 && (c & 0xFFFF) < 0x3030;
        const bool in = x >= 38 && x <= 42 + size.x && y >= 38 && y <= 42 + size.y;
        (in ? inside : outside) += red;
      }
    }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
    font.Release();
  }
}

TEST_F(SceneTest, NineSliceFrameShowsEachPart) {
  // One colour for each part, row by row from the top left; the shift by 8 below drops the alpha.
  const u32 colours[kNineSliceSubsets] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF, 0xFFFFFFFF,
                                          0x00FFFFFF, 0xFF00FFFF, 0x808080FF, 0x800000FF};
  C3DTexture* textures[kNineSliceSubsets];
  for (u32 i = 0; i < kNineSliceSubsets; ++i) textures[i] = Texture(1, 1, {colours[i]});
  CNineSliceFrame frame(s);
  ASSERT_EQ(frame.Create(textures), eOK);
  for (C3DTexture* t : textures) engine->ReleaseTexture(t);  // the mesh holds its own
  frame.Layout(200, 100, 20, 0xFFFFFFFF);
  const CVector3 centre = {160, 120, 0};
  frame.SetPosition(&centre);
  engine->BeginScene();
  frame.Render();
  // Around (160, 120) the 200 x 100 frame covers x 60 to 260 and y 70 to 170. The outer probes lie
  // 5 pixels inside its edges, within the 20 pixel border.
  const struct {
    f32 x, y;
    u32 part;
  } probes[] = {{65, 75, 0}, {160, 75, 1}, {255, 75, 2}, {65, 120, 3}, {160, 120, 4},
                {255, 120, 5}, {65, 165, 6}, {160, 165, 7}, {255, 165, 8}};
  for (const auto& p : probes) {
    EXPECT_TRUE(Near(At(p.x, p.y), colours[p.part] >> 8, 2)) << "part " << p.part;
  }
  EXPECT_EQ(At(40, 120), kBackground);
  frame.Release();
}

}  // namespace
