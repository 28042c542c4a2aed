/*
 * Runs a world through whole frames in a real GL window, with one textured sprite that covers the
 * screen. ReadCentre supplies the pixel that the test compares with the texel before and after
 * each full-screen switch. Mesh and texture stay registered with the engine until Unload releases
 * them. A second test takes the module alone through a failed load and its release.
 */
#include "engine/3d/Engine3D.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"
#include "tests/fixtures/SpriteFrameWorld.h"

namespace {

// The centre of the frame read before the swap.
class CDrawingWorld : public CSpriteFrameWorld {
 public:
  u32 ReadCentre() override {
    u8 p[4] = {};
    glReadPixels(160, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    // Red goes to the high byte and alpha is dropped, so the bytes 0x20, 0xC0, 0x60, 0xFF give
    // 0x20C060.
    return (u32{p[0]} << 16) | (u32{p[1]} << 8) | p[2];
  }
};

using FrameLoopTest = GlWindowTest;

TEST_F(FrameLoopTest, WorldRunsFramesThroughTheFullScreenSwitchAndShutsDown) {
  CDrawingWorld world;
  SharedInfos* s = world.m_pSharedInfos;
  WindowInfo info{};
  ASSERT_TRUE(LoadSpriteFrameWorld(world, Register3DEngineGL, kRendererGL, &info));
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
  // White vertices leave the texel's colour as it is, and with a single texel the corners can
  // share the same uv.
  for (u32 i = 0; i < 4; ++i) sprite->SetVertex(i, corners[i][0], corners[i][1], 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0, 0);
  sprite->FillIndicesIdentity();
  sprite->SetSubset(0, 0, 4, 0, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
  sprite->Unlock(1);
  sprite->SetTexture(texture, 0);
  world.m_pSprite = sprite;

  RunFrames(world, 150);
  EXPECT_EQ(world.m_Frames, 150);
  EXPECT_EQ(world.m_Centre, 0x20C060u);

  // The switch destroys the window and makes another: the context, with
  // the texture and the sprite's display list, goes on drawing in it.
  ASSERT_EQ(world.SwitchFullscreen(u"GlTest", u"Frames", 1), eOK);
  EXPECT_NE(info.m_hWnd, nullptr);
  EXPECT_EQ(s->m_Fullscreen, 1) << "the server's one mode is larger than the window";
  RunFrames(world, 100);
  EXPECT_EQ(world.m_Centre, 0x20C060u);
  ASSERT_EQ(world.SwitchFullscreen(u"GlTest", u"Frames", 0), eOK);
  EXPECT_EQ(s->m_Fullscreen, 0);
  RunFrames(world, 100);
  // 150 + 100 + 100: the frame count runs on through both switches.
  EXPECT_EQ(world.m_Frames, 350);
  EXPECT_EQ(world.m_Centre, 0x20C060u);

  // The mesh and the texture are still registered: the engine's release gives them back.
  EXPECT_EQ(engine->GetObjectCount(), 1u);
  EXPECT_EQ(engine->GetTextureCount(), 1u);
  // Unload frees the sprite, so the world must not keep a pointer to it.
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
  // A failed load still needs its Release before the module is destroyed.
  EXPECT_EQ(module->Release(), eOK);
  DestroyModule(module);
}

}  // namespace
