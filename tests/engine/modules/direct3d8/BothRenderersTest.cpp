// The scenes of the GL renderer's tests, drawn by both renderers: each frame
// shows its expected colours, and where the two renderers' Parts agree the
// two frames match: every channel within kFrameTolerance on all but
// kFrameOutliers of the pixels (edges sampled half a pixel apart and
// antialiased glyph edges are where they differ).
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/3d/Font.h"
#include "engine/3d/NineSliceFrame.h"
#include "engine/3d/StencilShadow.h"
#include "tests/engine/modules/direct3d8/RendererFixture.h"

namespace {

constexpr u32 kBackground = 0x282828;
constexpr u32 kSpriteFlags = eRenderStateBlock | eRenderTexture0 | eRenderAlpha;
constexpr int kFrameTolerance = 8;
constexpr double kFrameOutliers = 0.01;

struct Scene {
  const char* name;
  // Empty when the frames may be compared; otherwise why the Parts make them differ.
  const char* differs;
  std::function<void(RendererTest&)> draw;  // begins the scene, draws, reads the frame, checks it
};

class BothRenderers : public RendererTest {
 protected:
  void Run(const Scene& scene) {
    std::vector<u32> frames[2];
    for (Renderer r : {Renderer::eGL, Renderer::eDX81}) {
      SCOPED_TRACE(NameOf(r));
      Open(r);
      if (HasFatalFailure()) return;
      scene.draw(*this);
      frames[r == Renderer::eGL ? 0 : 1] = frame;
      engine->EndScene();
      Close();
    }
    if (scene.differs[0] || frames[0].size() != frames[1].size() || frames[0].empty()) return;
    size_t outliers = 0;
    for (size_t i = 0; i < frames[0].size(); ++i)
      if (!Near(frames[0][i], frames[1][i], kFrameTolerance)) ++outliers;
    const double share = static_cast<double>(outliers) / static_cast<double>(frames[0].size());
    EXPECT_LE(share, kFrameOutliers) << scene.name << ": " << outliers << " pixels differ between the renderers";
  }
};

void SpriteWithAlpha(RendererTest& t) {
  C3DTexture* tex = BuildTexture(t.engine, 2, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFF00});
  C3DObject* sprite = BuildSprite(t.engine, 100, 60, 164, 124, kSpriteFlags);
  ASSERT_TRUE(tex && sprite);
  sprite->SetTexture(tex, 0);
  t.engine->BeginScene();
  sprite->Render();
  t.ReadFrame();
  EXPECT_TRUE(Near(t.At(108, 68), 0x0000FF));
  EXPECT_TRUE(Near(t.At(156, 68), kBackground)) << "a texel of alpha 0 leaves the background";
  EXPECT_TRUE(Near(t.At(108, 116), 0xFF0000));
  EXPECT_TRUE(Near(t.At(156, 116), 0x00FF00));
  EXPECT_EQ(t.At(90, 90), kBackground);
  EXPECT_EQ(t.At(170, 90), kBackground);
}

void AdditiveFade(RendererTest& t) {
  C3DTexture* tex = BuildTexture(t.engine, 1, 1, {0xC86400FF}, 210);
  C3DObject* sprite = BuildSprite(t.engine, 0, 0, 320, 240, kSpriteFlags | eRenderConstantColor);
  ASSERT_TRUE(tex && sprite);
  sprite->SetTexture(tex, 0);
  const struct {
    u32 alpha;
    u32 expected;
  } cases[] = {{0x00, kBackground}, {0x40, 0x5A4128}, {0x80, 0x8C5A28}};
  for (const auto& c : cases) {
    sprite->SetAlpha(c.alpha);
    t.engine->BeginScene();
    sprite->Render();
    t.ReadFrame();
    EXPECT_TRUE(Near(t.At(160, 120), c.expected)) << "alpha " << c.alpha;
  }
}

// The Direct3D renderer lights with the world's ambient colour where GL
// takes its own 0.2: the scene sets that colour to 0.2.
void LitMesh(RendererTest& t) {
  for (LightSettings& l : t.s->m_Lights) {
    l.m_bEnabled = 1;
    l.m_Type = 0;
    l.m_Position[0] = l.m_Position[1] = 0;
    l.m_Position[2] = -5000;
    l.m_Ambient = l.m_Specular = 0;
  }
  t.s->m_Lights[0].m_Diffuse = 0.5f;
  t.s->m_Lights[1].m_Diffuse = 0.25f;
  t.s->m_AmbientColor = 0xFF333333u;
  const u32 rf = eRenderStateBlock | eRenderLights | eRenderLighting | eRenderMaterial | eRenderDepthTest |
                 eRenderDepthWrite;
  C3DObject* quad = BuildSceneQuad(t.engine, 0x8002, rf, 200, 50, 0xFFFFFFFF);
  ASSERT_NE(quad, nullptr);
  t.engine->BeginScene();
  quad->Render();
  t.ReadFrame();
  EXPECT_TRUE(Near(t.At(160, 120), 0xF2F2F2));
  EXPECT_EQ(t.At(5, 5), kBackground);
  t.s->m_Lights[1].m_bEnabled = 0;
  quad->BuildRenderStates();  // the light switches are part of the mesh's recorded states
  t.engine->BeginScene();
  quad->Render();
  t.ReadFrame();
  EXPECT_TRUE(Near(t.At(160, 120), 0xB3B3B3));
}

// GL attenuates the size with distance (100 / sqrt(0.0004 x 100^2) = 50
// pixels); the Direct3D point format keeps point scaling off and draws the
// mesh's point size, 100 pixels, in the mesh's colour (the texture factor),
// which the scene makes the vertex colour.
void PointSprite(RendererTest& t) {
  t.s->m_PointSpriteAttenuation[0] = 0;
  t.s->m_PointSpriteAttenuation[1] = 0;
  t.s->m_PointSpriteAttenuation[2] = 0.0004f;
  t.s->m_PointSpriteMaxSize = 100;
  t.engine->PointSpriteInit();
  C3DObject* points = t.engine->CreateObject(0x8008, eRenderStateBlock);
  ASSERT_NE(points, nullptr);
  points->SetPointSize(1.0f);
  points->SetColor(0xFF00FF00u);
  ASSERT_EQ(points->Create(1, 1, 1), eOK);
  points->Lock();
  points->SetVertex(0, 0, 0, 100, 0xFF00FF00, 0, 0, 0, 0, 0, 0);
  points->FillIndicesIdentity();
  points->SetSubset(0, 0, 1, 0, 1, 1, ePrimPointList, 0, kNoSubset);
  points->Unlock(1);
  t.engine->BeginScene();
  points->Render();
  t.ReadFrame();
  const f32 half = t.renderer == Renderer::eGL ? 25 : 50;
  EXPECT_EQ(t.At(160, 120), 0x00FF00u);
  EXPECT_EQ(t.At(160 + half - 5, 120), 0x00FF00u);
  EXPECT_EQ(t.At(160 + half + 5, 120), kBackground);
  EXPECT_EQ(t.At(160, 120 - half - 5), kBackground);
}

// GL's second unit modulates the first; the Direct3D stage table makes the
// second stage texture x vertex colour, which replaces the first stage's.
void SecondStage(RendererTest& t) {
  C3DTexture* first = BuildTexture(t.engine, 1, 1, {0xFF8000FF}, 2);
  C3DTexture* second = BuildTexture(t.engine, 1, 1, {0x808080FF}, 2);
  ASSERT_TRUE(first && second);
  C3DObject* quad = BuildSceneQuad(t.engine, 0x8004, eRenderStateBlock | eRenderTexture0 | eRenderTexture1, 200, 50,
                                   0xFFFFFFFF);
  ASSERT_NE(quad, nullptr);
  quad->SetSubsetTexture(first, 0, 0);
  quad->SetSubsetTexture(second, 0, 1);
  t.engine->BeginScene();
  quad->Render();
  t.ReadFrame();
  EXPECT_TRUE(Near(t.At(160, 120), t.renderer == Renderer::eGL ? 0x804000 : 0x808080));
}

// The GL mesh draws wireframe without its texture; the Direct3D mesh
// applies it as ever, so its lines are the texture (blue) times the vertex
// colour (yellow): black.
void Wireframe(RendererTest& t) {
  C3DTexture* tex = BuildTexture(t.engine, 1, 1, {0x0000FFFF});
  C3DObject* sprite =
      BuildSprite(t.engine, 100, 60, 164, 124, eRenderStateBlock | eRenderTexture0 | eRenderWireframe, 0xFFFFFF00);
  ASSERT_NE(sprite, nullptr);
  sprite->SetTexture(tex, 0);
  t.engine->BeginScene();
  sprite->Render();
  t.ReadFrame();
  EXPECT_EQ(t.At(120, 70), kBackground) << "the inside stays empty";
  const u32 line = t.renderer == Renderer::eGL ? 0xFFFF00u : 0x000000u;
  EXPECT_TRUE(t.At(100, 90) == line || t.At(99, 90) == line) << "the left edge is a line of the expected colour";
}

// Linear fog from 100 to 300: a quad at 200 takes half of the fog colour,
// only when both the mesh's render flag and the world's fog are on. The
// Direct3D renderer reads its table mode from the settings (linear here).
void Fog(RendererTest& t) {
  t.s->m_Fog.m_Color = 0xFFFF0000u;
  t.s->m_Fog.m_Start = 100;
  t.s->m_Fog.m_End = 300;
  t.s->m_Fog.m_TableMode = D3DFOG_LINEAR;
  const struct {
    u32 renderFlags;
    u8 fogOn;
    u32 expected;
  } cases[] = {{eRenderStateBlock, 1, 0xFFFFFF}, {eRenderStateBlock | eRenderFog, 0, 0xFFFFFF},
               {eRenderStateBlock | eRenderFog, 1, 0xFF8080}};
  for (const auto& c : cases) {
    t.s->m_Fog.m_bEnabled = c.fogOn;
    C3DObject* quad = BuildSceneQuad(t.engine, 0x8002, c.renderFlags, 200, 50, 0xFFFFFFFF);
    ASSERT_NE(quad, nullptr);
    t.engine->BeginScene();
    quad->Render();
    t.ReadFrame();
    EXPECT_TRUE(Near(t.At(160, 120), c.expected)) << "render flags " << c.renderFlags << ", fog " << int{c.fogOn};
    t.engine->ReleaseObject(quad);
  }
}

// The strip's triangles run clockwise on the screen.
void CullModes(RendererTest& t) {
  const struct {
    u32 mode;
    bool shown;
  } cases[] = {{2, false}, {1, true}, {0, true}};
  for (const auto& c : cases) {
    C3DObject* sprite = BuildSprite(t.engine, 0, 0, 320, 240, eRenderStateBlock, 0xFF00FF00u);
    ASSERT_NE(sprite, nullptr);
    sprite->SetCullMode(c.mode);
    t.engine->BeginScene();
    sprite->Render();
    t.ReadFrame();
    EXPECT_EQ(t.At(160, 120), c.shown ? 0x00FF00u : kBackground) << "cull mode " << c.mode;
    t.engine->ReleaseObject(sprite);
  }
}

// Callers that draw parts of a subset bracket RenderRange with BeginSubset
// and EndSubset; the Direct3D range is a strip of two triangles from vertex 0.
void SubsetRanges(RendererTest& t) {
  C3DTexture* tex = BuildTexture(t.engine, 1, 1, {0xFF00FFFF});
  for (u32 creation : {0x8010u, 0x28010u}) {
    C3DObject* sprite = BuildSprite(t.engine, 0, 0, 320, 240, kSpriteFlags, 0xFFFFFFFFu, creation);
    ASSERT_NE(sprite, nullptr);
    t.engine->AddTextureReference(tex);
    sprite->SetTexture(tex, 0);
    t.engine->BeginScene();
    sprite->BeginSubset(0);
    sprite->RenderRange(0, 0, 2, ePrimTriangleStrip, -1);
    sprite->EndSubset(0);
    t.ReadFrame();
    EXPECT_EQ(t.At(160, 120), 0xFF00FFu) << "creation flags " << creation;
    t.engine->ReleaseObject(sprite);
  }
  t.engine->ReleaseTexture(tex);
}

void Text(RendererTest& t) {
  CVellFont font(t.s);
  ASSERT_EQ(font.Create(eFontScreen, 64), eOK);
  ASSERT_EQ(font.LoadFontTTFFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 30, 3), eOK);
  const CVector3 size = font.MeasureText(u"HIH", 30, 30);
  ASSERT_GT(size.x, 20);
  t.engine->BeginScene();
  font.DrawText(u"HIH", CVector3{40, 40, 0}, 0, 0xFFFF0000u, 30, 30, nullptr, nullptr, 0);
  t.ReadFrame();
  int inside = 0, outside = 0;
  for (int y = 0; y < 240; y += 2) {
    for (int x = 0; x < 320; x += 2) {
      const u32 c = t.At(x, y);
      const bool red = (c >> 16) > 0x80 && (c & 0xFFFF) < 0x3030;
      const bool in = x >= 38 && x <= 42 + size.x && y >= 38 && y <= 42 + size.y;
      (in ? inside : outside) += red;
    }
  }
  // Direct3D samples the atlas at texel corners, so its stems are a little
  // softer and fewer of the probed pixels are pure red.
  EXPECT_GT(inside, t.renderer == Renderer::eGL ? 40 : 15);
  EXPECT_EQ(outside, 0);
  font.Release();
}

void NineSlice(RendererTest& t) {
  const u32 colours[kNineSliceSubsets] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF, 0xFFFFFFFF,
                                          0x00FFFFFF, 0xFF00FFFF, 0x808080FF, 0x800000FF};
  C3DTexture* textures[kNineSliceSubsets];
  for (u32 i = 0; i < kNineSliceSubsets; ++i) textures[i] = BuildTexture(t.engine, 1, 1, {colours[i]});
  CNineSliceFrame nine(t.s);
  ASSERT_EQ(nine.Create(textures), eOK);
  for (C3DTexture* tex : textures) t.engine->ReleaseTexture(tex);
  nine.Layout(200, 100, 20, 0xFFFFFFFF);
  const CVector3 centre = {160, 120, 0};
  nine.SetPosition(&centre);
  t.engine->BeginScene();
  nine.Render();
  t.ReadFrame();
  const struct {
    f32 x, y;
    u32 part;
  } probes[] = {{65, 75, 0}, {160, 75, 1}, {255, 75, 2}, {65, 120, 3}, {160, 120, 4},
                {255, 120, 5}, {65, 165, 6}, {160, 165, 7}, {255, 165, 8}};
  for (const auto& p : probes) EXPECT_TRUE(Near(t.At(p.x, p.y), colours[p.part] >> 8, 2)) << "part " << p.part;
  EXPECT_EQ(t.At(40, 120), kBackground);
  nine.Release();
}

// A ground quad and a caster triangle in front of it, lit from the left:
// the shadow falls right of the caster. GL darkens by the shadow colour's
// alpha (0x80: half); Direct3D multiplies by its colour (black).
void Shadow(RendererTest& t) {
  LightSettings& l = t.s->m_Lights[0];
  l.m_Position[0] = -1;
  l.m_Position[1] = 0;
  l.m_Position[2] = -1;
  C3DObject* ground =
      BuildSceneQuad(t.engine, 0x8002, eRenderStateBlock | eRenderDepthTest | eRenderDepthWrite, 105, 100, 0xFFC8C8C8u);
  C3DObject* caster = t.engine->CreateObject(0x8002, eRenderStateBlock);
  ASSERT_TRUE(ground && caster && Succeeded(caster->Create(1, 3, 3)));
  caster->Lock();
  caster->SetVertex(0, -20, -20, 100, 0xFFFFFFFFu, 0, 0, 0, 0, -1, 0);
  caster->SetVertex(1, 20, -20, 100, 0xFFFFFFFFu, 0, 0, 0, 0, -1, 0);
  caster->SetVertex(2, 0, 20, 100, 0xFFFFFFFFu, 0, 0, 0, 0, -1, 0);
  caster->FillIndicesIdentity();
  caster->SetSubset(0, 0, 3, 0, 3, 1, ePrimTriangleList, 0, kNoSubset);
  caster->Unlock(1);
  C3DStencilShadow* shadow = t.engine->CreateStencilShadow(1, 0x80000000u);
  ASSERT_NE(shadow, nullptr);
  const CVector3 max = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
  const CVector3 min = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
  shadow->SetCaster(0, caster, caster->GetMatrix(), &max, &min);
  shadow->Build(0);
  t.engine->BeginScene();
  ground->Render();
  caster->Render();
  shadow->Render(0);
  t.ReadFrame();
  EXPECT_TRUE(Near(t.At(195, 120), t.renderer == Renderer::eGL ? 0x646464 : 0x000000)) << "the shadow";
  EXPECT_TRUE(Near(t.At(208, 120), 0xC8C8C8));
  EXPECT_TRUE(Near(t.At(120, 120), 0xC8C8C8)) << "the ground left of the caster";
  EXPECT_TRUE(Near(t.At(160, 120), 0xFFFFFF)) << "the caster itself";
  EXPECT_EQ(t.engine->ReleaseStencilShadow(shadow), eOK);
}

TEST_F(BothRenderers, SpriteShowsItsTextureWithAlpha) { Run({"sprite", "", SpriteWithAlpha}); }
TEST_F(BothRenderers, AdditiveSpriteFadesWithItsConstantColour) { Run({"additive", "", AdditiveFade}); }
TEST_F(BothRenderers, LitMeshAddsBothLights) { Run({"lit", "", LitMesh}); }
TEST_F(BothRenderers, PointSpriteSize) { Run({"points", "point scaling", PointSprite}); }
TEST_F(BothRenderers, SecondStage) { Run({"stages", "second stage", SecondStage}); }
TEST_F(BothRenderers, WireframeDrawsEdgesWithoutTexture) { Run({"wireframe", "texture in wireframe", Wireframe}); }
TEST_F(BothRenderers, FogBlendsByDistance) { Run({"fog", "", Fog}); }
TEST_F(BothRenderers, CullModesKeepTheirFrontFaces) { Run({"cull", "", CullModes}); }
TEST_F(BothRenderers, SubsetRangesDrawBetweenBeginAndEnd) { Run({"ranges", "", SubsetRanges}); }
TEST_F(BothRenderers, TextInTheMainFont) { Run({"text", "", Text}); }
TEST_F(BothRenderers, ShadowFallsBesideTheCaster) { Run({"shadow", "shadow colour", Shadow}); }
TEST_F(BothRenderers, NineSliceFrameShowsEachPart) { Run({"nine-slice", "", NineSlice}); }

}  // namespace
