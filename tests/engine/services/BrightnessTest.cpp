/*
 * Checks how a brightness level reaches the screen: as a gamma ramp written to the display or,
 * when the display refuses it, as quads drawn into the frame. The manager calls ReadRamp and
 * WriteRamp, which carry no context of their own and find the current FakeDisplay through
 * g_Display. Load saves the desktop's ramp, SetBrightness replaces it, and RestoreGammaRamp or
 * Unload puts it back.
 */
#include "engine/services/Brightness.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/services/ServicesFixture.h"

using services_test::ServiceWorld;
using services_test::SubsetMesh;

namespace {

// A display whose ramp is kept here; it refuses writes while refuse is set.
struct FakeDisplay {
  std::vector<u16> ramp = std::vector<u16>(kGammaRampSize);
  bool refuse = false;
  bool readable = true;
  int writes = 0;
};
FakeDisplay* g_Display = nullptr;

bool ReadRamp(HWND, u16* ramp) {
  if (!g_Display->readable) return false;
  std::copy(g_Display->ramp.begin(), g_Display->ramp.end(), ramp);
  return true;
}

bool WriteRamp(HWND, const u16* ramp) {
  // Refused writes are counted too, so a count of 0 means no write was even tried.
  ++g_Display->writes;
  if (g_Display->refuse) return false;
  g_Display->ramp.assign(ramp, ramp + kGammaRampSize);
  return true;
}

struct BrightnessFixture : ::testing::Test {
  BrightnessFixture() {
    // The identity ramp: i x 257 spreads 0 to 255 over 0 to 65535, the same in each of the three
    // blocks of 256 entries.
    for (u32 i = 0; i < 256; ++i)
      display.ramp[i] = display.ramp[256 + i] = display.ramp[512 + i] = static_cast<u16>(i * 257);
    desktop = display.ramp;
    g_Display = &display;
    brightness.m_PlatformIndex = kDesktopPlatformIndex;
    brightness.pfReadRamp = ReadRamp;
    brightness.pfWriteRamp = WriteRamp;
  }
  ~BrightnessFixture() override { g_Display = nullptr; }

  ServiceWorld w;
  FakeDisplay display;
  std::vector<u16> desktop;
  CBrightnessManager brightness{w.shared};
};

}  // namespace

// The values fit entry x (level + 128), capped at 0xFFFF: level 127 gives 255 x 255 = 65025, level
// 255 gives 171 x 383 = 65493, while 172 x 383 = 65876 no longer fits.
TEST(BrightnessRamp, LevelsAndSaturation) {
  std::vector<u16> ramp(kGammaRampSize);
  const struct {
    u16 level;
    u32 entry;
    u16 value;
  } cases[] = {{127, 1, 255}, {127, 255, 65025}, {0, 255, 32640}, {0, 2, 256},
               {255, 171, 65493}, {255, 172, 0xFFFF}, {255, 255, 0xFFFF}};
  for (const auto& c : cases) {
    BuildBrightnessRamp(c.level, ramp.data());
    EXPECT_EQ(ramp[c.entry], c.value) << c.level << " " << c.entry;
    EXPECT_EQ(ramp[256 + c.entry], c.value);
    EXPECT_EQ(ramp[512 + c.entry], c.value);
  }
}

TEST_F(BrightnessFixture, TheDesktopRampIsSavedAndPutBack) {
  ASSERT_EQ(brightness.Load(), eOK);
  EXPECT_EQ(brightness.m_bSaved, 1);
  // 300 is above the range and is cut to 255. Entry 200 then saturates, where the desktop's ramp
  // has 200 x 257 = 51400, so the two cannot be confused.
  EXPECT_EQ(brightness.SetBrightness(300), eOK);
  EXPECT_EQ(brightness.m_bInFrame, 0);
  EXPECT_EQ(brightness.m_Level, 255);
  EXPECT_EQ(display.ramp[200], 0xFFFF);
  // Deactivation puts the desktop's ramp back, activation the game's again.
  EXPECT_EQ(brightness.RestoreGammaRamp(), eOK);
  EXPECT_EQ(display.ramp, desktop);
  EXPECT_EQ(brightness.SetBrightness(kKeepBrightness), eOK);
  EXPECT_EQ(brightness.m_Level, 255);
  EXPECT_EQ(display.ramp[200], 0xFFFF);
  EXPECT_EQ(brightness.Unload(), eOK);
  EXPECT_EQ(display.ramp, desktop);
}

TEST_F(BrightnessFixture, NothingSavedNothingRestored) {
  display.readable = false;
  EXPECT_EQ(brightness.SaveGammaRamp(), eFailed);
  EXPECT_EQ(brightness.RestoreGammaRamp(), eFailed);
  EXPECT_EQ(display.writes, 0);
}

TEST_F(BrightnessFixture, OtherPlatformsDoNothing) {
  brightness.m_PlatformIndex = 1;
  EXPECT_EQ(brightness.Load(), eOK);
  EXPECT_EQ(brightness.m_bSaved, 0);
  EXPECT_EQ(brightness.SaveGammaRamp(), eFailed);
  EXPECT_EQ(brightness.SetBrightness(40), eFailed);
  EXPECT_EQ(brightness.RestoreGammaRamp(), eFailed);
  EXPECT_EQ(display.writes, 0);
}

TEST_F(BrightnessFixture, ARefusedRampIsDrawnIntoTheFrame) {
  display.refuse = true;
  ASSERT_EQ(brightness.Load(), eOK);
  // Level 127 is neutral. Below it a black quad of alpha 127 - level darkens, so 100 gives 27;
  // above it the frame is added onto itself at alpha level - 127, so 200 gives 73.
  const struct {
    u16 level;
    u32 shadeAlpha;  // black quad, 0: none
    bool copy;       // the frame added onto itself
  } cases[] = {{0, 127, false}, {100, 27, false}, {127, 0, false}, {200, 0, true}, {255, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(brightness.SetBrightness(c.level), eOK);  // the level shows, in the frame
    EXPECT_EQ(brightness.m_bInFrame, 1);
    EXPECT_EQ(BrightnessShadeAlpha(c.level), c.shadeAlpha);
    EXPECT_EQ(BrightnessCopyAlpha(c.level), c.copy ? c.level - 127u : 0u);
    // Either mesh may still be missing, hence the null checks. Old records are cleared so that
    // each level is judged by its own draw.
    if (auto* shade = static_cast<SubsetMesh*>(brightness.m_Pass.m_pShade)) shade->m_Drawn.clear();
    if (auto* copy = static_cast<SubsetMesh*>(brightness.m_Pass.m_Copy.m_pMesh)) copy->m_Drawn.clear();
    brightness.Render();
    auto* shade = static_cast<SubsetMesh*>(brightness.m_Pass.m_pShade);
    auto* copy = static_cast<SubsetMesh*>(brightness.m_Pass.m_Copy.m_pMesh);
    EXPECT_EQ(shade && !shade->m_Drawn.empty(), c.shadeAlpha != 0);
    if (c.shadeAlpha) {
      EXPECT_EQ(shade->m_Drawn[0].color, c.shadeAlpha << 24);  // black at that alpha
    }
    EXPECT_EQ(copy && !copy->m_Drawn.empty(), c.copy);
    if (c.copy) {
      EXPECT_EQ(copy->m_Drawn[0].color >> 24, c.level - 127u);
    }
  }
  // Once the display takes the ramp, the frame is left alone.
  display.refuse = false;
  // Level 0 would need the strongest shade, so an empty draw list shows that the ramp alone does
  // the work.
  EXPECT_EQ(brightness.SetBrightness(0), eOK);
  EXPECT_EQ(brightness.m_bInFrame, 0);
  static_cast<SubsetMesh*>(brightness.m_Pass.m_pShade)->m_Drawn.clear();
  brightness.Render();
  EXPECT_TRUE(static_cast<SubsetMesh*>(brightness.m_Pass.m_pShade)->m_Drawn.empty());
  EXPECT_EQ(brightness.Unload(), eOK);
  EXPECT_EQ(w.engine->GetObjectCount(), 0u);
  EXPECT_EQ(w.engine->GetTextureCount(), 0u);
}
