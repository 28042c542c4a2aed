/*
 * Draws two coloured halves with the brightness pass on top and reads pixels back, to check that
 * the pass brightens or darkens the frame by the expected factor when the display does not take a
 * gamma ramp. The ramp functions are replaced through pointers on the manager, which decides
 * whether the pass has work to do. Pixels are read between DrawFrame and EndScene.
 */
#include <gtest/gtest.h>

#include "engine/services/Brightness.h"
#include "platform/win/Gamma.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"

namespace {

constexpr u32 kSpriteFlags = eRenderStateBlock | eRenderConstantColor;

// Makes each ramp write fail, which forces the brightness into the frame.
bool Refuse(HWND, const u16*) { return false; }

bool ReadWindowRamp(HWND window, u16* ramp) { return WinGetWindowGammaRamp(window, ramp) != FALSE; }
bool WriteWindowRamp(HWND window, const u16* ramp) { return WinSetWindowGammaRamp(window, ramp) != FALSE; }

struct BrightnessFrame : GLEngineTest {
  void SetUp() override {
    GLEngineTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so it has to be checked for
    // here.
    if (HasFatalFailure()) return;
    s->m_hWnd = window;
    brightness = new CBrightnessManager(s);
    brightness->m_PlatformIndex = kDesktopPlatformIndex;
    brightness->m_bPowerOfTwo = 1;
    left = Sprite(0, 0, 160, 240, kSpriteFlags);
    right = Sprite(160, 0, 320, 240, kSpriteFlags);
    ASSERT_TRUE(left && right);
    left->SetColor(0xFF808080u);
    right->SetColor(0xFFC04020u);
  }
  void TearDown() override {
    // Null when SetUp stopped early. The manager is unloaded while the engine still exists.
    if (brightness) {
      brightness->Unload();
      delete brightness;
    }
    GLEngineTest::TearDown();
  }
  // One frame of the two halves with the brightness pass last.
  void DrawFrame() {
    engine->BeginScene();
    left->Render();
    right->Render();
    brightness->Render();
  }

  CBrightnessManager* brightness = nullptr;
  C3DObject* left = nullptr;
  C3DObject* right = nullptr;
};

}  // namespace

TEST_F(BrightnessFrame, ThePassScalesTheFrameLikeTheRamp) {
  brightness->pfWriteRamp = Refuse;
  // The factor is (level + 128) / 255, so 127 changes nothing. At level 60 the grey 128 becomes
  // 128 x 188 / 255 = 94, or 0x5E.
  const struct {
    u16 level;
    u32 left, right;
  } cases[] = {
      {127, 0x808080, 0xC04020},
      {0, 0x404040, 0x602010},   // x 128/255
      {60, 0x5E5E5E, 0x8D2F17},  // x 188/255
      {200, 0xA5A5A5, 0xF75229}, // x 328/255
      {255, 0xC0C0C0, 0xFF6030}, // x 383/255, red saturated
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_EQ(brightness->SetBrightness(c.level), eOK);
    ASSERT_EQ(brightness->m_bInFrame, 1);
    DrawFrame();
    EXPECT_TRUE(Near(At(80, 120), c.left));
    EXPECT_TRUE(Near(At(240, 120), c.right));
    // Points near two opposite corners show that the pass covers the whole frame.
    EXPECT_TRUE(Near(At(2, 2), c.left));
    EXPECT_TRUE(Near(At(318, 238), c.right));
    engine->EndScene();
  }
}

TEST_F(BrightnessFrame, TheDisplayEitherTakesTheRampOrTheFrameShowsIt) {
  brightness->pfReadRamp = ReadWindowRamp;
  brightness->pfWriteRamp = WriteWindowRamp;
  ASSERT_EQ(brightness->Load(), eOK);
  ASSERT_EQ(brightness->SetBrightness(0), eOK);
  DrawFrame();
  // The frame changes only when the display refused the ramp.
  EXPECT_TRUE(Near(At(80, 120), brightness->m_bInFrame ? 0x404040 : 0x808080));
  engine->EndScene();
}
