// The Direct3D renderer driven by the world's frame loop, through the
// switch to full screen and back, and through a lost device.
#include "engine/3d/Engine3D.h"
#include "platform/d3d8/D3D8TestHooks.h"
#include "tests/engine/modules/direct3d8/RendererFixture.h"
#include "tests/fixtures/TestWorld.h"

namespace {

// Draws one textured sprite a frame and keeps the colour at the centre of
// the back buffer as it was before the frame was presented.
class CDrawingWorld : public CTestWorld {
 public:
  void Render() override {
    if (m_pSprite) m_pSprite->Render();
    ++m_Frames;
    IDirect3DDevice8* d = static_cast<C3DEngineDX81*>(m_p3DEngine)->GetDeviceInfos()->m_pDevice;
    IDirect3DSurface8* target = nullptr;
    D3DLOCKED_RECT locked;
    D3DSURFACE_DESC desc;
    if (SUCCEEDED(d->GetRenderTarget(&target)) && SUCCEEDED(target->GetDesc(&desc)) &&
        SUCCEEDED(target->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      const u8* p = static_cast<const u8*>(locked.pBits) + (desc.Height / 2) * locked.Pitch + (desc.Width / 2) * 4;
      m_Centre = (u32{p[2]} << 16) | (u32{p[1]} << 8) | p[0];
      target->UnlockRect();
    }
    if (target) target->Release();
  }

  C3DObject* m_pSprite = nullptr;
  int m_Frames = 0;
  u32 m_Centre = 0;
};

using FrameLoopDX81 = GlWindowTest;

void Frames(CWorld& world, int n) {
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(world.Run(), eOK);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

TEST_F(FrameLoopDX81, WorldRunsFramesThroughTheFullScreenSwitchAndALostDevice) {
  CParamStatic param(BuiltinWorldText, BuiltinWorldTextSize);
  CDrawingWorld world;
  SharedInfos* s = world.m_pSharedInfos;
  ASSERT_EQ(world.SetParameters(&param, nullptr, nullptr, nullptr, 0, nullptr, nullptr), eOK);
  ASSERT_EQ(Register3DEngineDX81(&world), eOK);
  ASSERT_EQ(ValidPlatform(kRendererDX81, 0, 0, 0, s), eOK);
  WindowInfo info{};
  ASSERT_EQ(world.CreateAppWindow(320, 240, 0, 0, u"GlTest", u"Frames", &info), eOK);
  ASSERT_EQ(world.Load(info.m_hWnd, 320, 240, 32, 0, 0, 1, 1, u"", 0xFFFF, 0xFFFF), eOK);
  ASSERT_EQ(world.ShowAppWindow(&info), eOK);
  C3DEngineDX81* engine = static_cast<C3DEngineDX81*>(world.m_p3DEngine);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(s->m_p3DDeviceInfos, engine->GetDeviceInfos());

  C3DTexture* texture = BuildTexture(engine, 1, 1, {0x20C060FF});
  C3DObject* sprite = BuildSprite(engine, 0, 0, 320, 240, eRenderStateBlock | eRenderTexture0);
  ASSERT_TRUE(texture && sprite);
  sprite->SetTexture(texture, 0);
  world.m_pSprite = sprite;
  Frames(world, 30);
  EXPECT_EQ(world.m_Frames, 30);
  EXPECT_EQ(world.m_Centre, 0x20C060u);

  // The switch destroys the window and makes another: the reset device
  // goes on drawing in it with the same texture and vertices.
  ASSERT_EQ(world.SwitchFullscreen(u"GlTest", u"Frames", 1), eOK);
  EXPECT_EQ(s->m_Fullscreen, 1);
  EXPECT_FALSE(engine->GetDeviceInfos()->m_Present.Windowed);
  Frames(world, 20);
  EXPECT_EQ(world.m_Centre, 0x20C060u);
  ASSERT_EQ(world.SwitchFullscreen(u"GlTest", u"Frames", 0), eOK);
  EXPECT_EQ(s->m_Fullscreen, 0);
  Frames(world, 20);
  EXPECT_EQ(world.m_Frames, 70);
  EXPECT_EQ(world.m_Centre, 0x20C060u);

  // A lost device skips frames until it can be reset; then frames draw again.
  IDirect3DDevice8* device = engine->GetDeviceInfos()->m_pDevice;
  D3D8SetDeviceCondition(device, D3D8DeviceCondition::eLost);
  Frames(world, 3);
  EXPECT_EQ(world.m_Frames, 70) << "no frame is drawn while the device is lost";
  D3D8SetDeviceCondition(device, D3D8DeviceCondition::eNotReset);
  Frames(world, 3);
  EXPECT_EQ(world.m_Frames, 72) << "the frame that resets the device is skipped";
  EXPECT_EQ(world.m_Centre, 0x20C060u);

  world.m_pSprite = nullptr;
  EXPECT_EQ(world.Unload(), eOK);
  EXPECT_EQ(world.m_p3DEngine, nullptr);
  EXPECT_EQ(s->m_p3DDeviceInfos, nullptr);
  world.DestroyAppWindow(&info);
}

}  // namespace
