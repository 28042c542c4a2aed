// One in-game frame through the GL renderer on the test's X server: the
// flashlight over the scene, a burst of sparks in the dark, the toolbar
// with three named items on its band, the menubar and its buttons, the
// hint gauge and a popup written in its speech bubble, all drawn together
// and read back at chosen points before the swap; then the brightness
// pass over the same frame. The font draws every character as a solid box
// of its scale, so a text's place is a box of its colour.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/Font.h"
#include "engine/core/Random.h"
#include "engine/services/Brightness.h"
#include "engine/services/StringsManager.h"
#include "game/interface/BubbleText.h"
#include "game/interface/Flashlight.h"
#include "game/interface/Hint.h"
#include "game/interface/PopupText.h"
#include "game/interface/PopupTextHost.h"
#include "game/interface/Toolbar.h"
#include "game/interface/ToolbarHost.h"
#include "tests/game/interface/ParticulesProbe.h"
#include "tests/game/interface/UiFixture.h"
#include "tests/game/interface/UiGLFixture.h"

namespace {

constexpr u32 kScene = 0x808080;      // the clear colour stands for the scene
constexpr u32 kBand = 0x0000A0;       // the toolbar's band, from the edited main text
constexpr u32 kFrame = 0x606060;      // the outer quarter of each border piece of the band's frame
constexpr u32 kMenubar = 0x805020;
constexpr u32 kButtons = 0x20C0C0;
constexpr u32 kGauge = 0x00FF00;
constexpr u32 kSpark = 0x40FF40;
constexpr f32 kTextSize = 20;         // toolbar and popup characters: 20 x 20 units
constexpr CVector3 kLight = {512, 300, 0};
constexpr f32 kLightRadius = 192;     // 24 of the picture's 64 pixels over 512 units
constexpr CVector3 kBurst = {850, 200, 0};

// A glyph table whose every code is a box as wide as the x scale and as
// high as the y scale: 0.1 of a 100 x 10 atlas at character size 10.
std::string BoxGlyphFile() {
  std::string s;
  auto put = [&s](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
  const u16 version = 2;
  put(&version, 2);
  const f32 rect[4] = {0.0f, 0.0f, 0.1f, 1.0f};
  for (u32 code = 32; code < 288; ++code) put(rect, sizeof rect);
  const u8 size[4] = {10, 0, 0, 0};
  const f32 atlas[2] = {100.0f, 10.0f};
  put(size, 4);
  put(atlas, sizeof atlas);
  return s;
}

bool Refuse(HWND, const u16*) { return false; }

// The game world as the components see it: their hosts, a box font, the
// strings of the items' names, the bubble the popup writes in and one
// label on the left that anchors the popup's page.
class InterfaceWorld : public ui_test::CHostWorld, public CToolbarHost, public CPopupTextHost {
 public:
  CVellFont* GetMainFont() override { return m_pBoxFont; }
  i32 GetFontType() override { return 1; }
  bool IsDeveloperMode() override { return false; }
  // Texts of the hint gauge and of the popup are drawn with the box font,
  // their style naming the font's alignment flags.
  void DrawText(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                const char16_t* text) override {
    if (m_pBoxFont)
      m_pBoxFont->DrawText(text, CVector3{position[0], position[1], position[2]}, style, color, scale[0], scale[1],
                           nullptr, nullptr, 0);
  }

  // CToolbarHost
  u32 GetTextureSource() override { return eResPacker; }
  void GetToolbarTextSize(f32* width, f32* height) override { *width = *height = kTextSize; }
  bool HasObjectiveMessage() override { return true; }
  bool IsZoomFixed() override { return false; }
  void ShowObjective() override {}
  void Skip() override {}
  void RequestZoomToggle() override {}
  void OpenPauseMenu() override {}
  void DrawObjectPicture(u16, u16, const CMatrix*) override {}

  // CPopupTextHost
  u16 GetPopupTextBorder() override { return 200; }
  u16 GetPopupTextStyle() override { return eTextScreenCenterX | eTextScreenCenterY; }
  TextDrawFunction GetTextDrawFunction() override { return DrawPopupText; }
  void* GetTextUserData() override { return this; }
  bool AreLabelsLoaded() override { return true; }
  u32 GetLabelCount() override { return 1; }
  bool GetLabel(u32 index, PopupLabel* out) override {
    if (index != 0) return false;
    *out = m_Label;
    return true;
  }
  void RenderLabel(i32, f32) override {}
  void GetNavigationButtons(f32* next, f32* previous, f32* button) override {
    *next = 900;
    *previous = 100;
    *button = 100;
  }
  void PlayClickSound() override {}
  void LayoutBubble(f32 w, f32 h, bool arrowLeft) override { m_pBubble->Layout(w, h, arrowLeft); }
  void SetBubblePosition(f32 x, f32 y) override { m_pBubble->SetPosition(x, y); }
  void RenderBubble(u32 alpha) override { m_pBubble->RenderAlpha(alpha); }
  bool HasBackgroundPicture() override { return false; }
  void RenderBackgroundPicture() override {}
  void RenderBackgroundDarken(u32) override {}

  static void DrawPopupText(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                            const char16_t* text, void* user) {
    static_cast<InterfaceWorld*>(user)->DrawText(position, color, scale, style, text);
  }

  CVellFont* m_pBoxFont = nullptr;
  CBubbleText* m_pBubble = nullptr;
  PopupLabel m_Label = {100, {-250, 120, 0}, 1};  // left of the middle, relative to the screen centre
};

class InterfaceFrameTest : public UiGLTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // The band in a colour of its own, so that it shows over the dark.
    const std::string line = "TOOLBAR_HEIGHT_SIMPLE_TEXTS_COLOR_B      = 0";
    mainText.replace(mainText.find(line), line.size(), "TOOLBAR_HEIGHT_SIMPLE_TEXTS_COLOR_B = 160");
    mainParam = std::make_unique<CParamStatic>(mainText.data(), static_cast<u32>(mainText.size()));
    WriteArchive();
    host = new InterfaceWorld();
    host->m_PlatformIndex = kDesktopPlatformIndex;
    OpenManagedWorld(host, mainParam.get(), tmp.WideFile("ui.pak"), 0xFF000000u | kScene);
    if (HasFatalFailure()) return;
    RandomSeed(s, 5489);
    LoadFont();
    LoadStrings();
    LoadComponents();
  }

  // Solid pictures for everything but the gauge sheet (its left half, the
  // pictures of the first columns, green), the flashlight (clear within its
  // circle, black round it) and the band's frame (grey on the outer quarter
  // of each border piece, else clear).
  void WriteArchive() {
    SharedInfos* scratch = &m_Scratch;
    auto solid = [&](u32 argb) { return ui_test::SolidPng(tmp, scratch, 8, 8, argb); };
    const std::string white = solid(0xFFFFFFFFu), spark = solid(0xFF000000u | kSpark);
    std::vector<std::pair<std::string, std::string>> entries = {
        {"textures/timer.png",
         ui_test::PicturePng(tmp, scratch, 64, 64, [](u32 x, u32) { return x < 32 ? 0xFF00FF00u : 0xFFFF00FFu; })},
        {"textures/hint.png", solid(0xFF404040u)},
        {"textures/flashlight.png", ui_test::PicturePng(tmp, scratch, 64, 64, [](u32 x, u32 y) {
           return std::hypot(x - 31.5f, y - 31.5f) < 24.0f ? 0x00000000u : 0xFF000000u;
         })},
        {"textures.Desktop/menubar.60x768.png", solid(0xFF000000u | kMenubar)},
        {"textures/buttons.ingame.png", solid(0xFF000000u | kButtons)},
        {"textures/buttons.modes.png", solid(0xFF000000u | kButtons)},
        {"textures.Desktop/toolbar_body.png", solid(0x00000000u)},
        {"firework.png", spark},
        {"star.png", spark},
        {"pulse.png", spark},
        {"box.png", white}};
    for (const std::string piece : {"up_left", "up", "up_right", "left", "right", "bottom_left", "bottom", "bottom_right"}) {
      const bool top = piece.starts_with("up"), bottom = piece.starts_with("bottom");
      const bool left = piece.ends_with("left"), right = piece.ends_with("right");
      entries.push_back({"textures.Desktop/toolbar_" + piece + ".png",
                         ui_test::PicturePng(tmp, scratch, 8, 8, [=](u32 x, u32 y) {
                           const bool edge = (top && y < 2) || (bottom && y >= 6) || (left && x < 2) || (right && x >= 6);
                           return edge ? 0xFF000000u | kFrame : 0x00000000u;
                         })});
    }
    for (const char* name : {"textures/bubble_up_left.png", "textures/bubble_body.png", "textures/bubble_up_right.png",
                             "textures/bubble_bottom_left.png", "textures/bubble_bottom_right.png",
                             "textures/bubble_arrow.png"})
      entries.push_back({name, white});
    tmp.Write("ui.pak", TestArchive(entries));
  }

  void LoadFont() {
    font = std::make_unique<CVellFont>(s);
    ASSERT_EQ(font->Create(eFontScreen, 256), eOK);
    const std::string glyphs = BoxGlyphFile();
    ASSERT_EQ(font->MakeGlyphDataFromAddress(glyphs.data(), static_cast<u32>(glyphs.size())), eOK);
    ASSERT_EQ(FindPackerEntry(u"box.png", &s->m_Packer), eOK);
    ASSERT_EQ(font->LoadGlyphTextureFromPacker(&s->m_Packer), eOK);
    host->m_pBoxFont = font.get();
  }

  // The language's own entries name the items: "AAAA", "BBB", "CCCCC".
  void LoadStrings() {
    auto* strings = new CStringsManager(s);
    host->m_pStringsManager = strings;
    ASSERT_EQ(strings->OnRawSymbols(1, u""), eOK);
    const std::u16string text = std::u16string(u"AAAA") + u'\0' + u"BBB" + u'\0' + u"CCCCC" + u'\0';
    strings->m_pText = std::make_unique<char16_t[]>(text.size());
    std::copy(text.begin(), text.end(), strings->m_pText.get());
    strings->m_pOffsets = std::make_unique<u32[]>(3);
    const u32 offsets[3] = {0, 5, 9};
    std::copy(offsets, offsets + 3, strings->m_pOffsets.get());
    strings->m_Count = 3;
    strings->m_CommonCount = 0;
  }

  void LoadComponents() {
    toolbar = std::make_unique<CToolbar>(s, host);
    hint = std::make_unique<CHint>(s);
    light = std::make_unique<CFlashlight>(s);
    bubble = std::make_unique<CBubbleText>(s);
    popup = std::make_unique<CPopupText>(s, host);
    particules = std::make_unique<ProbeParticules>(s);
    host->m_pBubble = bubble.get();
    ASSERT_EQ(toolbar->Load(), eOK);
    ASSERT_EQ(hint->Load(), eOK);
    ASSERT_EQ(light->Load(), eOK);
    ASSERT_EQ(bubble->Load(), eOK);
    ASSERT_EQ(popup->Load(kTextSize, kTextSize), eOK);
    ParticuleQuad specs[kParticuleQuads];
    for (u32 i = 0; i < kParticuleQuads; ++i) specs[i] = {i < 4 ? 16.0f : 10.0f + 5 * ((i - 4) / 4), 0};
    ASSERT_EQ(particules->Load(specs), eOK);
  }

  void TearDown() override {
    for (CComponentBase* c : {static_cast<CComponentBase*>(toolbar.get()), static_cast<CComponentBase*>(hint.get()),
                              static_cast<CComponentBase*>(light.get()), static_cast<CComponentBase*>(popup.get()),
                              static_cast<CComponentBase*>(bubble.get()), static_cast<CComponentBase*>(particules.get())})
      if (c) c->Unload();
    if (font) font->Release();
    GLEngineTest::TearDown();
  }

  // The components' frame steps, n times.
  void Step(int n) {
    for (int i = 0; i < n; ++i) {
      toolbar->Update();
      light->Update();
      particules->Update();
      popup->Update(0, 0);
    }
  }

  // The frame in the game's order: the scene under the flashlight, the
  // sparks, the toolbar, the gauge, the popup; the managed world's passes last.
  void DrawFrame() {
    engine->BeginScene();
    light->Render();
    particules->Render();
    toolbar->RenderBand();
    toolbar->RenderItems();
    toolbar->RenderFrame();
    toolbar->UpdateMenubarButtons();
    toolbar->RenderMenubarButtons();
    hint->RenderTimer(0);
    popup->RenderText();
    world->Render();
  }

  TempFolder tmp;
  SharedInfos m_Scratch{};
  std::string mainText{BuiltinMainText, BuiltinMainTextSize};
  std::unique_ptr<CParamStatic> mainParam;
  InterfaceWorld* host = nullptr;
  std::unique_ptr<CVellFont> font;
  std::unique_ptr<CToolbar> toolbar;
  std::unique_ptr<CHint> hint;
  std::unique_ptr<CFlashlight> light;
  std::unique_ptr<CBubbleText> bubble;
  std::unique_ptr<CPopupText> popup;
  std::unique_ptr<ProbeParticules> particules;
};

// Each channel scaled by the brightness ramp of that level, held to 255.
u32 Brightened(u32 colour, u32 level) {
  u32 out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const u32 c = (colour >> shift & 0xFF) * (level + 128) / 255;
    out |= (c > 255 ? 255 : c) << shift;
  }
  return out;
}

TEST_F(InterfaceFrameTest, ToolbarHintPopupFlashlightAndSparksInOneFrame) {
  toolbar->m_bShown = 1;
  toolbar->m_VisibleLimit = 10;
  for (u32 key = 0; key < 3; ++key) toolbar->AddItem(key, 1, static_cast<u16>(key), {50, 40}, false);
  light->OnPointerDown(kLight.x, kLight.y);
  light->OnPointerUp(kLight.x, kLight.y);
  particules->ExplodeAround(&kBurst, 1, 4, 2, 1.0f, 0, nullptr);
  popup->SetText(-1, u"\\L=1\\HHHHHHHHHH");
  popup->LayoutPage(false);
  Step(12);
  ASSERT_EQ(toolbar->GetItemCount(), 3u);
  ASSERT_EQ(popup->GetAnchor(), 0);
  ASSERT_EQ(popup->GetState(), ePopupShown);

  DrawFrame();
  // The band along the bottom right of the menubar, 45 units high: the
  // names in white boxes of 20 units a character from x = 80, 40 apart.
  const struct {
    f32 x, y;
    u32 colour;
    const char* what;
  } points[] = {
      {kLight.x, kLight.y, kScene, "the scene in the light"},
      {kLight.x + kLightRadius + 30, kLight.y, 0x000000, "the dark round the light"},
      {1000, 30, 0x000000, "the dark frame out to the screen's edge"},
      {90, 745, 0xFFFFFF, "the first item's first character"},
      {150, 745, 0xFFFFFF, "its last"},
      {180, 745, kBand, "the gap after it"},
      {230, 745, 0xFFFFFF, "the second item"},
      {280, 745, kBand, "after the second item's three characters"},
      {390, 745, 0xFFFFFF, "the third item's last character"},
      {420, 745, kBand, "the band past the items"},
      {800, 725, kFrame, "the frame's upper edge"},
      {1020, 745, kFrame, "its right edge"},
      {10, 100, kMenubar, "the menubar"},
      {30, 467, kButtons, "the objective button"},
      {30, 645, kButtons, "the pause button"},
      {10, 738, kGauge, "gauge picture 0"},
  };
  for (const auto& p : points) EXPECT_TRUE(Near(At(p.x, p.y), p.colour)) << p.what << " at " << p.x << "," << p.y;

  // The page in black boxes in the middle of its white bubble, which sits
  // round the label's point (250 left of and 120 below the screen centre).
  const f32 bx = 512 - 250, by = 384 + 120;
  EXPECT_TRUE(Near(At(bx, by), 0x000000)) << "the page's text";
  EXPECT_TRUE(Near(At(bx - 90, by), 0x000000)) << "its first character";
  EXPECT_TRUE(Near(At(bx, by - 22), 0xFFFFFF)) << "the bubble above the text";
  EXPECT_TRUE(Near(At(bx - 118, by), 0xFFFFFF)) << "the bubble left of the text";

  // Every spark in the dark that no other spark overlaps shows its texture
  // added with its own alpha at its centre.
  const std::vector<CParticuleSpark*> sparks = particules->Sparks();
  ASSERT_GE(sparks.size(), 15u);
  int checked = 0;
  for (const CParticuleSpark* a : LoneSparks(sparks, [](f32 x, f32 y) {
         return x > 2 && x < 1022 && y > 2 && y < 700 && std::hypot(x - kLight.x, y - kLight.y) > kLightRadius + 40;
       })) {
    const f32 x = a->m_Position.x, y = a->m_Position.y;
    EXPECT_TRUE(Near(At(x, y), Additive(0, kSpark, ParticuleAlphaByte(a->m_Alpha)), 4)) << "spark at " << x << "," << y;
    ++checked;
  }
  EXPECT_GE(checked, 3);
  engine->EndScene();

  // Where the display refuses the ramp, the frame's last pass brightens
  // or darkens everything drawn before it.
  ASSERT_EQ(host->LoadBrightnessManager(), eOK);
  host->m_pBrightnessManager->pfWriteRamp = Refuse;
  for (u16 level : {255, 0}) {
    SCOPED_TRACE(level);
    ASSERT_EQ(host->m_pBrightnessManager->SetBrightness(level), eOK);
    ASSERT_EQ(host->m_pBrightnessManager->m_bInFrame, 1);
    DrawFrame();
    for (const auto& p : points)
      EXPECT_TRUE(Near(At(p.x, p.y), Brightened(p.colour, level))) << p.what << " at " << p.x << "," << p.y;
    engine->EndScene();
  }
}

}  // namespace
