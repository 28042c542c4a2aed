// The Direct3D renderer driven by the world's frame loop, through the
// switch to full screen and back, and through a lost device.
#include "engine/3d/Engine3D.h"
#include "platform/d3d8/D3D8TestHooks.h"
#include "tests/engine/modules/direct3d8/RendererFixture.h"
#include "tests/fixtures/SpriteFrameWorld.h"

namespace {

// The centre of the back buffer read before the frame is presented.
class CDrawingWorld : public CSpriteFrameWorld {
 public:
  u32 ReadCentre() override {
    IDirect3DDevice8* d = static_cast<C3DEngineDX81*>(m_p3DEngine)->GetDeviceInfos()->m_pDevice;
    IDirect3DSurface8* target = nullptr;
    D3DLOCKED_RECT locked;
    D3DSURFACE_DESC desc;
    u32 centre = 0;
    if (SUCCEEDED(d->GetRenderTarget(&target)) && SUCCEEDED(target->GetDesc(&desc)) &&
        SUCCEEDED(target->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      const u8* p = static_cast<const u8*>(locked.pBits) + (desc.Height / 2) * locked.Pitch + (desc.Width / 2) * 4;
      centre = (u32{p[2]} << 16) | (u32{p[1]} << 8) | p[0];
      target->UnlockRect();
    }
    if (target) target->Release();
    return centre;
  }
};

using FrameLoopDX81 = GlWindowTest;

TEST_F(FrameLoopDX81, WorldRunsFramesThroughTheFullScreenSwitchAndALostDevice) {
  CDrawingWorld world;
  SharedInfos* s = world.m_pSharedInfos;
  WindowInfo info{};
  ASSERT_TRUE(LoadSpriteFrameWorld(world, Register3DEngineDX81, kRendererDX81, &info));
  C3DEngineDX81* engine = static_cast<C3DEngineDX81*>(world.m_p3DEngine);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(s->m_p3DDeviceInfos, engine->GetDeviceInfos());

  C3DTexture* texture = BuildTexture(engine, 1, 1, {0x20C060FF});
  C3DObject* sprite = BuildSprite(engine, 0, 0, 320, 240, eRenderStateBlock | eRenderTexture0);
  ASSERT_TRUE(texture && sprite);
  sprite->SetTexture(texture, 0);
  world.m_pSprite = sprite;
  RunFrames(world, 30);
  EXPECT_EQ(world.m_Frames, 30);
  EXPECT_EQ(world.m_Centre, 0x20C060u);

  // The switch destroys the window and makes another: the reset device
  // goes on drawing in it with the same texture and vertices.
  ASSERT_EQ(world.SwitchFullscreen(u"GlTest", u"Frames", 1), eOK);
  EXPECT_EQ(s->m_Fullscreen, 1);
  EXPECT_FALSE(engine->GetDeviceInfos()->m_Present.Windowed);
  RunFrames(world, 20);
  EXPECT_EQ(world.m_Centre, 0x20C060u);
  ASSERT_EQ(world.SwitchFullscreen(u"GlTest", u"Frames", 0), eOK);
  EXPECT_EQ(s->m_Fullscreen, 0);
  RunFrames(world, 20);
  EXPECT_EQ(world.m_Frames, 70);
  EXPECT_EQ(world.m_Centre, 0x20C060u);

  // A lost device skips frames until it can be reset; then frames draw again.
  IDirect3DDevice8* device = engine->GetDeviceInfos()->m_pDevice;
  D3D8SetDeviceCondition(device, D3D8DeviceCondition::eLost);
  RunFrames(world, 3);
  EXPECT_EQ(world.m_Frames, 70) << "no frame is drawn while the device is lost";
  D3D8SetDeviceCondition(device, D3D8DeviceCondition::eNotReset);
  RunFrames(world, 3);
  EXPECT_EQ(world.m_Frames, 72) << "the frame that resets the device is skipped";
  EXPECT_EQ(world.m_Centre, 0x20C060u);

  world.m_pSprite = nullptr;
  EXPECT_EQ(world.Unload(), eOK);
  EXPECT_EQ(world.m_p3DEngine, nullptr);
  EXPECT_EQ(s->m_p3DDeviceInfos, nullptr);
  world.DestroyAppWindow(&info);
}

}  // namespace
