#include "engine/3d/Engine3D.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"
#include "tests/fixtures/TestWorld.h"

namespace {

// Draws one textured sprite a frame and keeps the colour at the centre as
// it was before the frame was swapped.
class CDrawingWorld : public CTestWorld {
 public:
  void Render() override {
    if (m_pSprite) m_pSprite->Render();
    ++m_Frames;
    u8 p[4] = {};
    glReadPixels(160, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    m_Centre = (u32{p[0]} << 16) | (u32{p[1]} << 8) | p[2];
  }

  C3DObject* m_pSprite = nullptr;
  int m_Frames = 0;
  u32 m_Centre = 0;
};

using FrameLoopTest = GlWindowTest;

void Frames(CWorld& world, int n) {
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(world.Run(), eOK);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

TEST_F(FrameLoopTest, WorldRunsFramesThroughTheFullScreenSwitchAndShutsDown) {
  CParamStatic param(BuiltinWorldText, BuiltinWorldTextSize);
  CDrawingWorld world;
  SharedInfos* s = world.m_pSharedInfos;
  ASSERT_EQ(world.SetParameters(&param, nullptr, nullptr, nullptr, 0, nullptr, nullptr), eOK);
  ASSERT_EQ(Register3DEngineGL(&world), eOK);
  ASSERT_EQ(ValidPlatform(kRendererGL, 0, 0, 0, s), eOK);
  WindowInfo info{};
  ASSERT_EQ(world.CreateAppWindow(320, 240, 0, 0, u"GlTest", u"Frames", &info), eOK);
  ASSERT_EQ(world.Load(info.m_hWnd, 320, 240, 32, 0, 0, 1, 1, u"", 0xFFFF, 0xFFFF), eOK);
  ASSERT_EQ(world.ShowAppWindow(&info), eOK);
  C3DEngine* engine = world.m_p3DEngine;
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(s->m_p3DDeviceInfos, static_cast<C3DEngineGL*>(engine)->GetDeviceInfos());

  const u8 pixels[4] = {0x20, 0xC0, 0x60, 0xFF};
  C3DTexture* texture = engine->CreateTexture(1, 82);
  ASSERT_EQ(texture->Create(1, 1, 32, pixels, u"dot.png"), eOK);
  C3DObject* sprite = engine->CreateObject(0x8010, eRenderStateBlock | eRenderTexture0);
  ASSERT_EQ(sprite->Create(1, 4, 4), eOK);
  sprite->Lock();
  const f32 corners[4][2] = {{0, 0}, {320, 0}, {0, 240}, {320, 240}};
  for (u32 i = 0; i < 4; ++i) sprite->SetVertex(i, corners[i][0], corners[i][1], 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0, 0);
  sprite->FillIndicesIdentity();
  sprite->SetSubset(0, 0, 4, 0, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
  sprite->Unlock(1);
  sprite->SetTexture(texture, 0);
  world.m_pSprite = sprite;

  Frames(world, 150);
  EXPECT_EQ(world.m_Frames, 150);
  EXPECT_EQ(world.m_Centre, 0x20C060u);

  // The switch destroys the window and makes another: the context, with
  // the texture and the sprite's display list, goes on drawing in it.
  ASSERT_EQ(world.SwitchFullscreen(u"GlTest", u"Frames", 1), eOK);
  EXPECT_NE(info.m_hWnd, nullptr);
  EXPECT_EQ(s->m_Fullscreen, 1) << "the server's one mode is larger than the window";
  Frames(world, 100);
  EXPECT_EQ(world.m_Centre, 0x20C060u);
  ASSERT_EQ(world.SwitchFullscreen(u"GlTest", u"Frames", 0), eOK);
  EXPECT_EQ(s->m_Fullscreen, 0);
  Frames(world, 100);
  EXPECT_EQ(world.m_Frames, 350);
  EXPECT_EQ(world.m_Centre, 0x20C060u);

  // The mesh and the texture are still registered: the engine's release gives them back.
  EXPECT_EQ(engine->GetObjectCount(), 1u);
  EXPECT_EQ(engine->GetTextureCount(), 1u);
  world.m_pSprite = nullptr;
  EXPECT_EQ(world.Unload(), eOK);
  EXPECT_EQ(world.m_p3DEngine, nullptr);
  EXPECT_EQ(s->m_p3DDeviceInfos, nullptr);
  world.DestroyAppWindow(&info);
}

TEST_F(FrameLoopTest, LoadWithoutWindowFailsAndReleases) {
  CWorld world;
  SharedInfos* s = world.m_pSharedInfos;
  CPlatformModule* module = Create3DEngineGL(s);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Load(nullptr), eFailed);
  EXPECT_EQ(s->m_LastError, eNoMainModule);
  EXPECT_EQ(module->Release(), eOK);
  DestroyModule(module);
}

}  // namespace
