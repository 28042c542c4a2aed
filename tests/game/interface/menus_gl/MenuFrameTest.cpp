// The sample game's main menu and options dialog drawn by the GL renderer
// on the test's X server, in a window half the virtual size, read back at
// chosen pixels before the swap: the frames' body and edge, an icon, the
// item texts, the sliders' bright and dimmed cells. With TRACER_MENU_SHOTS
// set to a folder, each frame is also written there as a PNG to look at.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/Container.h"
#include "engine/3d/Font.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/Packer.h"
#include "engine/services/StringsManager.h"
#include "game/interface/MenuDialog.h"
#include "game/interface/MenuStartup.h"
#include "platform/os/Utf.h"
#include "tests/fixtures/BuiltSample.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"
#include "tests/game/interface/MenuFixture.h"

namespace {

using menu_test::CMenuWorld;

constexpr u32 kClearColour = 0x101010;
constexpr u32 kFrameBody = 0x2A3F66, kFrameShade = 0x18243A, kFrameEdge = 0xC8D2E6;  // the dialog pieces
constexpr u32 kProfileBlue = 0x3070D0;                       // slot 1's badge
constexpr u32 kSliderOn = 0xF0C040;

// The world's text routine over its main font, as the game world's draws.
void DrawWithFont(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style, const char16_t* text,
                  void* user) {
  CVellFont* font = static_cast<CMenuWorld*>(user)->m_pFont;
  if (font) font->DrawText(text, {position[0], position[1], position[2]}, style, color, scale[0], scale[1], nullptr,
                           nullptr, 0);
}

class MenuFrameTest : public GLEngineTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CopyBuiltSample(tmp.Path()));
    m_pParam = new CParamStatic(BuiltinWorldText, BuiltinWorldTextSize);
    host = new CMenuWorld();
    world = host;
    s = world->m_pSharedInfos;
    const std::u16string data = tmp.WideFile("");
    ASSERT_EQ(world->SetParameters(m_pParam, &mainParam, nullptr, tmp.WideFile("Tracer_full_Win32.pak").c_str(), 0,
                                   FindPackerEntry, nullptr),
              eOK);
    host->SetAppInfo(0x2422, u"Tracer", u"Tracer", data.c_str(), 0);
    host->m_PlatformIndex = 0;
    ASSERT_EQ(Register3DEngineGL(world), eOK);
    ASSERT_EQ(ValidPlatform(kRendererGL, 0, 0, 0, s), eOK);
    window = MakeWindow(512, 384);
    ASSERT_NE(window, nullptr);
    s->m_ScreenRatio[0] = s->m_ScreenRatio[1] = 0.5f;
    ASSERT_EQ(world->Load(window, 1024, 768, 32, 0, 0, 0, 1, data.c_str(), 0xFFFF, 0xFFFF), eOK);
    engine = static_cast<C3DEngineGL*>(world->m_p3DEngine);
    ASSERT_NE(engine, nullptr);
    s->m_ClearColor = 0xFF000000u | kClearColour;
    ASSERT_EQ(host->LoadFont(0), eOK);
    host->m_MenuTextStyle = host->m_GameTextStyle = {30, 30, 0xFFFFFFFFu};
    host->m_PopupTextBorder = 200;
    host->m_pfText = DrawWithFont;
    ASSERT_EQ(host->LoadStringsManager(), eOK);
    CStringsManager* strings = host->m_pStringsManager;
    ASSERT_EQ(strings->OnRawSymbols(1, u"strings/"), eOK);
    strings->SetWordWrapSets(1);
    strings->DetectLanguages(1, u"strings/");
    ASSERT_EQ(strings->OnRawLanguage(1, u"strings/", 0), eOK);
    // An audio module with the music at one half, so that a slider shows a value.
    audio = std::make_unique<menu_test::CSilentAudio>(s);
    host->m_pAudioEngine = audio.get();
    sounds = std::make_unique<CSoundsManager>(s);
    music = std::make_unique<CMusicManager>(s);
    music->m_Volume = 0.5f;
    host->m_pSoundsManager = sounds.get();
    host->m_pMusicManager = music.get();
    CMenuDialog* loaded = nullptr;
    ASSERT_EQ(LoadMenuDialogStep(host, host, &loaded), eOK);
    menu.reset(loaded);
    host->m_pMenu = loaded;
    ASSERT_EQ(menu->Load(), eOK);
  }
  void TearDown() override {
    if (menu) menu->Unload();
    menu.reset();
    if (host) {
      host->m_pMenu = nullptr;
      host->m_pAudioEngine = nullptr;
      host->m_pSoundsManager = nullptr;
      host->m_pMusicManager = nullptr;
    }
    GLEngineTest::TearDown();
  }

  // One frame of the dialog, left in the back buffer to be read.
  void Draw(i32 dialog) {
    menu->Open(dialog);
    engine->BeginScene();
    engine->Clear();
    menu->Update();
    menu->Render();
    if (const char* folder = std::getenv("TRACER_MENU_SHOTS")) Shoot(std::string(folder) + "/menu_" + std::to_string(dialog) + ".png");
  }
  void Shoot(const std::string& path) {
    std::vector<u8> rows(512 * 384 * 4), flipped(rows.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 512, 384, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < 384; ++y)
      std::copy_n(&rows[size_t(383 - y) * 512 * 4], 512 * 4, &flipped[size_t(y) * 512 * 4]);
    C3DTextureRaw picture(s);
    picture.CreateCopy(512, 384, 32, flipped.data());
    picture.SaveToPng(Utf8ToUtf16(path.c_str()).c_str());
    picture.Release();
  }
  CVector3 PositionOf(u32 id) {
    CVector3 p{-1, -1, 0};
    if (C3DContainer* c = menu->GetItemContainer()->FindById(id)) c->GetPosition(&p);
    return p;
  }
  f32 HalfWidthOf(u32 id) {
    f32 m[4] = {};
    if (C3DContainer* c = menu->GetItemContainer()->FindById(id)) c->GetMargins(m);
    return m[0];
  }
  // Whether a pixel near the point is much brighter than the frame's body: a glyph.
  bool TextNear(CVector3 at, f32 halfWidth) {
    for (f32 dx = -halfWidth; dx <= halfWidth; dx += 2)
      for (f32 dy = -8; dy <= 8; dy += 2)
        if (((At(at.x + dx, at.y + dy) >> 8) & 0xFF) > 0xC0) return true;
    return false;
  }

  TempFolder tmp;
  // The built-in main text: the main font from the glyph files the sample holds.
  std::string mainText = BuiltinMainText;
  CParamStatic mainParam{mainText.data(), static_cast<u32>(mainText.size())};
  CMenuWorld* host = nullptr;
  std::unique_ptr<CMenuDialog> menu;
  std::unique_ptr<menu_test::CSilentAudio> audio;
  std::unique_ptr<CSoundsManager> sounds;
  std::unique_ptr<CMusicManager> music;
};

TEST_F(MenuFrameTest, MainMenuShowsItsFramedItemsTextsAndProfileIcon) {
  Draw(0);
  const u32 items[] = {0, 4, 5, 7};
  f32 previousY = 0;
  for (u32 id : items) {
    SCOPED_TRACE(id);
    const CVector3 at = PositionOf(id);
    const f32 hw = HalfWidthOf(id);
    ASSERT_GT(hw, 40);
    EXPECT_FLOAT_EQ(at.x, 512);
    EXPECT_GT(at.y, previousY) << "one item a row, top to bottom";
    previousY = at.y;
    EXPECT_TRUE(Near(At(at.x - hw + 18, at.y), kFrameBody)) << std::hex << At(at.x - hw + 18, at.y);
    EXPECT_TRUE(Near(At(at.x + hw - 18, at.y), kFrameBody));
    EXPECT_TRUE(Near(At(at.x - hw + 1, at.y), kFrameEdge, 12)) << std::hex << At(at.x - hw + 1, at.y);
    EXPECT_TRUE(Near(At(at.x - hw + 8, at.y), kFrameShade, 12)) << std::hex << At(at.x - hw + 8, at.y);
    EXPECT_TRUE(Near(At(at.x - hw - 6, at.y), kClearColour)) << "nothing beside the frame";
    EXPECT_TRUE(TextNear(at, 20)) << "the item's text";
  }
  // The main menu sits a little below the middle: its rows centre at 0.6 of the height.
  EXPECT_NEAR((PositionOf(0).y + PositionOf(7).y) / 2, 0.6f * 768, 1);
  // Item 0's left icon: the badge of slot 1.
  const CVector3 icon = PositionOf(0x10000);
  EXPECT_TRUE(Near(At(icon.x + 15, icon.y), kProfileBlue)) << std::hex << At(icon.x + 15, icon.y);
  engine->EndScene();
}

TEST_F(MenuFrameTest, OptionsShowTheSlidersValuesAndTheCloseButton) {
  Draw(4);
  // Music at one half: its first cell bright, its last dimmed.
  const CVector3 first = PositionOf(36000), last = PositionOf(36010);
  EXPECT_TRUE(Near(At(first.x, first.y), kSliderOn, 30)) << std::hex << At(first.x, first.y);
  EXPECT_TRUE(Near(At(last.x, last.y), 0x775F1F, 30)) << std::hex << At(last.x, last.y);
  EXPECT_GT(last.x, first.x);
  // Sound at full: its last cell bright.
  const CVector3 sound = PositionOf(37010);
  EXPECT_TRUE(Near(At(sound.x, sound.y), kSliderOn, 30)) << std::hex << At(sound.x, sound.y);
  // The slider's label sits left of its cells, in the frame's body.
  const CVector3 slider = PositionOf(35);
  EXPECT_TRUE(TextNear({slider.x - 110, slider.y, 0}, 30));
  // The close button, the red badge in the lower right.
  CVector3 close;
  menu->GetNavButton(eNavClose)->GetPosition(&close);
  EXPECT_FLOAT_EQ(close.x, 944);
  EXPECT_TRUE(Near(At(close.x + 20, close.y), 0xC03030, 30)) << std::hex << At(close.x + 20, close.y);
  engine->EndScene();
}

}  // namespace
