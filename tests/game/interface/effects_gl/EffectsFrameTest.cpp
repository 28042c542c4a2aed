// One frame of the GL renderer on the test's X server with the flashlight
// over the scene, the hint gauge and pointer and a speech bubble, read back
// at chosen points before the swap.
#include <cmath>
#include <memory>

#include "game/interface/BubbleText.h"
#include "game/interface/Flashlight.h"
#include "game/interface/Hint.h"
#include "tests/game/interface/UiFixture.h"
#include "tests/game/interface/UiGLFixture.h"

namespace {

using ui_test::CHostWorld;

constexpr u32 kScene = 0x808080;    // the clear colour stands for the scene
constexpr u32 kGreen = 0xFF00FF00u;  // left half of the gauge sheet: pictures of columns 0 and 1
constexpr u32 kMagenta = 0xFFFF00FFu;

class EffectsFrameTest : public UiGLTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    if (HasFatalFailure()) return;
    WriteArchive();
    host = new CHostWorld();
    OpenManagedWorld(host, &mainParam, tmp.WideFile("ui.pak"), 0xFF000000u | kScene);
  }

  // The pictures: a gauge sheet green on its left half and magenta on its
  // right, a grey pointer, a flashlight clear within a circle and black
  // round it, and a white bubble.
  void WriteArchive() {
    SharedInfos* scratch = &m_Scratch;
    const std::string white = ui_test::SolidPng(tmp, scratch, 8, 8, 0xFFFFFFFFu);
    std::vector<std::pair<std::string, std::string>> entries = {
        {"textures/timer.png", ui_test::PicturePng(tmp, scratch, 64, 64,
                                                   [](u32 x, u32) { return x < 32 ? kGreen : kMagenta; })},
        {"textures/hint.png", ui_test::SolidPng(tmp, scratch, 8, 8, 0xFF404040u)},
        {"textures/flashlight.png", ui_test::PicturePng(tmp, scratch, 64, 64, [](u32 x, u32 y) {
           return std::hypot(x - 31.5f, y - 31.5f) < 24.0f ? 0x00000000u : 0xFF000000u;
         })}};
    for (const char* name : {"textures/bubble_up_left.png", "textures/bubble_body.png", "textures/bubble_up_right.png",
                             "textures/bubble_bottom_left.png", "textures/bubble_bottom_right.png",
                             "textures/bubble_arrow.png"})
      entries.push_back({name, white});
    tmp.Write("ui.pak", TestArchive(entries));
  }

  void TearDown() override {
    for (CComponentBase* c : {static_cast<CComponentBase*>(hint.get()), static_cast<CComponentBase*>(light.get()),
                              static_cast<CComponentBase*>(bubble.get())})
      if (c) c->Unload();
    GLEngineTest::TearDown();
  }

  TempFolder tmp;
  SharedInfos m_Scratch{};
  CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
  CHostWorld* host = nullptr;
  std::unique_ptr<CHint> hint;
  std::unique_ptr<CFlashlight> light;
  std::unique_ptr<CBubbleText> bubble;
};

TEST_F(EffectsFrameTest, FlashlightHintAndBubbleDrawnByTheRenderer) {
  hint = std::make_unique<CHint>(s);
  light = std::make_unique<CFlashlight>(s);
  bubble = std::make_unique<CBubbleText>(s);
  ASSERT_EQ(hint->Load(), eOK);
  ASSERT_EQ(light->Load(), eOK);
  ASSERT_EQ(bubble->Load(), eOK);

  // The light comes up where the player pressed, a hint is shown in the
  // dark, the bubble sits below the middle.
  light->OnPointerDown(400, 300);
  for (int i = 0; i < 12; ++i) light->Update();
  const CVector3 at{800, 600, 0};
  hint->ShowPointer(&at, 0, 0, true);
  for (int i = 0; i < 20; ++i) hint->UpdatePointer();
  bubble->Layout(200, 50, true);
  bubble->SetPosition(0, 150);

  auto drawFrame = [&] {
    engine->BeginScene();
    engine->Clear();
    light->Render();
    hint->RenderTimer(0);
    hint->RenderPointer();
    bubble->RenderAlpha(255);
  };
  drawFrame();
  EXPECT_TRUE(Near(At(400, 300), kScene)) << "the scene shows in the light";
  EXPECT_TRUE(Near(At(400 + 230, 300), 0x000000)) << "the light's dark rim";
  EXPECT_TRUE(Near(At(900, 100), 0x000000)) << "the frame round the light";
  EXPECT_TRUE(Near(At(800, 600), 0x404040)) << "the pointer adds its grey";
  EXPECT_TRUE(Near(At(30, 730), 0x00FF00)) << "gauge picture 0 from the left half of the sheet";
  EXPECT_TRUE(Near(At(512, 534), 0xFFFFFF)) << "the bubble's body";
  EXPECT_TRUE(Near(At(400, 534), 0xFFFFFF)) << "the bubble's left edge";
  EXPECT_TRUE(Near(At(480, 610), 0xFFFFFF)) << "the arrow left of the middle";
  EXPECT_TRUE(Near(At(544, 610), 0x000000)) << "nothing right of the middle";
  engine->EndScene();

  // A full gauge shows the right half; a light that went out covers its
  // circle too.
  for (int i = 0; i < 300; ++i) hint->UpdateCharge();
  light->Reset();
  light->Update();
  drawFrame();
  EXPECT_TRUE(Near(At(30, 730), 0xFF00FF)) << "gauge picture 14";
  EXPECT_TRUE(Near(At(400, 300), 0x000000)) << "the light is out";
  engine->EndScene();
}

}  // namespace
