// The sample game's four mini-game levels drawn by the GL renderer: the
// game world started on the sample with the GL renderer in a window of its
// own on the test's X server, each level's assets loaded, its param
// started and played a few frames, and one frame drawn and read back
// before the swap at chosen pixels. With TRACER_MINIGAME_SHOTS set to a
// folder, each frame is also written there as a PNG to look at.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/3d/TextureRaw.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/modules/opengl/EngineGL.h"
#include "engine/modules/opengl/OpenGLModule.h"
#include "game/minigames/MiniGameJigsaw.h"
#include "game/minigames/MiniGameKinds.h"
#include "game/minigames/MiniGameMatch3.h"
#include "game/minigames/MiniGameShoot.h"
#include "game/minigames/MiniGameSliding.h"
#include "game/world/CommonLevel.h"
#include "game/world/HiddenObjectsWorld.h"
#include "platform/os/Utf.h"
#include "tests/game/world/Bytes.h"
#include "tests/game/world/SampleData.h"
#include "tools/sample/SampleGame.h"
#include "tests/platform/gl/GlWindow.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr u32 kFirstMiniGame = kSampleFirstMiniGame;
// The sample's pictures at chosen places (0xRRGGBB).
constexpr u32 kGemColours[] = {0xE03030, 0x30B040, 0x3070E0, 0xF0D020, 0xA040D0, 0xF08020};
constexpr u32 kKeyRed = 0xD03030, kBullseyeRed = 0xE02020;

bool Near(u32 a, u32 b, int tolerance = 24) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

class MiniGameShots : public GlWindowTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string folder = world_test::SampleFolder().string() + "/";
    data = Utf8ToUtf16(folder.c_str());
    world = new CHiddenObjectsWorld(data.c_str());
    world->LevelKinds().Register(eLevelScene, CreateCommonLevel);
    ASSERT_EQ(RegisterMiniGameKinds(world->LevelKinds()), eOK);
    const std::u16string archive = data + u"Tracer_full_Win32.pak";
    ASSERT_EQ(world->SetParameters(&worldParam, &mainParam, nullptr, archive.c_str(), 0, FindPackerEntry, nullptr), eOK);
    world->m_PlatformIndex = 0;
    world->m_bCharsetFont = 1;
    s = world->m_pSharedInfos;
    ASSERT_EQ(Register3DEngineGL(world), eOK);
    ASSERT_EQ(ValidPlatform(kRendererGL, 0, 0, 0, s), eOK);
    window = MakeWindow(kWidth, kHeight);
    ASSERT_NE(window, nullptr);
    s->m_ScreenRatio[0] = s->m_ScreenRatio[1] = 1.0f;
    char16_t appName[32];
    mainParam.ReadString(u"PATH", u"APP_NAME", u"", appName, 32);
    world->LoadOptions(appName);
    ASSERT_EQ(world->Load(window, kWidth, kHeight, 32, 0, 0, 0, 1, data.c_str(), 0xFFFF, 0xFFFF), eOK);
    engine = static_cast<C3DEngineGL*>(world->m_p3DEngine);
    ASSERT_NE(engine, nullptr);
    s->m_ClearColor = 0xFF000000u;
    s->m_FrameFactor = 1.0;
  }
  void TearDown() override {
    if (world) {
      world->Unload();
      delete world;
    }
    GlWindowTest::TearDown();
  }

  // The level's assets and its param started, then frames of play.
  CLevelBase* Start(u32 k, int frames) {
    CLevelBase* level = world->GetLevel(kFirstMiniGame + k);
    EXPECT_NE(level, nullptr);
    if (!level) return nullptr;
    EXPECT_EQ(level->LoadAssets(), eOK);
    EXPECT_EQ(level->SetMode(eModeStart), eOK);
    for (int i = 0; i < frames; ++i) {
      level->StepCompletion();
      level->Update();
    }
    return level;
  }
  // One frame of the level (or of its goal picture), left in the back
  // buffer to be read.
  void Draw(CLevelBase* level, const char* name, bool preview = false) {
    engine->BeginScene();
    engine->Clear();
    if (preview) {
      level->RenderPreview();
    } else {
      level->Render();
    }
    if (const char* folder = std::getenv("TRACER_MINIGAME_SHOTS")) Shoot(std::string(folder) + "/" + name + ".png");
  }
  void Shoot(const std::string& path) {
    std::vector<u8> rows(size_t{kWidth} * kHeight * 4), flipped(rows.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(&rows[size_t(kHeight - 1 - y) * kWidth * 4], kWidth * 4, &flipped[size_t(y) * kWidth * 4]);
    C3DTextureRaw picture(s);
    picture.CreateCopy(kWidth, kHeight, 32, flipped.data());
    picture.SaveToPng(Utf8ToUtf16(path.c_str()).c_str());
    picture.Release();
  }
  // The colour at a point of the virtual screen (y downwards).
  u32 At(f32 x, f32 y) const { return PixelAt(static_cast<int>(x), kHeight - 1 - static_cast<int>(y)); }
  u32 AtCell(const BoardPlacement& p, u32 column, u32 row, f32 dx = 0, f32 dy = 0) const {
    return At(p.m_Left + (column + 0.5f) * p.m_CellWidth + dx, p.m_Top + (row + 0.5f) * p.m_CellHeight + dy);
  }

  world_test::UserFolderScope user;
  std::u16string data;
  CParamStatic worldParam{BuiltinWorldText, BuiltinWorldTextSize};
  CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
  CHiddenObjectsWorld* world = nullptr;
  SharedInfos* s = nullptr;
  C3DEngineGL* engine = nullptr;
  HWND window = nullptr;
};

TEST_F(MiniGameShots, Match3ShowsEachGemInItsColour) {
  auto* level = static_cast<CMiniGameMatch3*>(Start(0, 60));  // the dealt gems have fallen
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->Board().m_BoardState, eMatch3Idle);
  Draw(level, "match3");
  const CMatch3Board& b = level->Board();
  for (u32 i = 0; i < b.m_Cells.size(); ++i) {
    // A gem's colour a little below its centre, clear of the highlight.
    const u32 seen = AtCell(level->Placement(), i % 8, i / 8, 6, 10);
    EXPECT_TRUE(Near(seen, kGemColours[b.m_Cells[i].m_Kind])) << i << std::hex << " " << seen;
  }
  engine->EndScene();
}

TEST_F(MiniGameShots, SlidingShowsThePiecesWhereTheBoardHasThem) {
  auto* level = static_cast<CMiniGameSliding*>(Start(1, 2));
  ASSERT_NE(level, nullptr);
  Draw(level, "sliding");
  const BoardPlacement& p = level->Placement();
  EXPECT_TRUE(Near(AtCell(p, 0, 1, 0, 30), kKeyRed)) << std::hex << AtCell(p, 0, 1, 0, 30);
  EXPECT_TRUE(Near(AtCell(p, 1, 1, 0, 30), kKeyRed));
  EXPECT_FALSE(Near(AtCell(p, 0, 0), kKeyRed)) << "an empty cell shows the board's panel";
  engine->EndScene();
}

TEST_F(MiniGameShots, ShootShowsTheTargetsThatAreUp) {
  auto* level = static_cast<CMiniGameShoot*>(Start(2, 0));
  ASSERT_NE(level, nullptr);
  CShootGallery& g = level->Gallery();
  // Play until some target is fully shown.
  u32 shown = kFreeSlot;
  for (int i = 0; i < 600 && shown == kFreeSlot; ++i) {
    level->StepCompletion();
    level->Update();
    for (u32 slot = 0; slot < g.m_Slots.size(); ++slot)
      if (g.m_Slots[slot].m_Target != kFreeSlot && g.m_Slots[slot].m_State == eTargetShown) shown = slot;
  }
  ASSERT_NE(shown, kFreeSlot);
  Draw(level, "shoot");
  const u32 target = g.m_Slots[shown].m_Target;
  const ShootPoint& c = g.Centre(target);
  // A bullseye's red ring, or a bomb's black body, where the target is.
  const u32 seen = At(c.m_X + (target % 3 == 2 ? 0 : 30), c.m_Y);
  EXPECT_TRUE(target % 3 == 2 ? Near(seen, 0x202020) : Near(seen, kBullseyeRed)) << std::hex << seen;
  engine->EndScene();
}

TEST_F(MiniGameShots, JigsawShowsTheShuffledPictureInsideTheFrame) {
  auto* level = static_cast<CMiniGameJigsaw*>(Start(3, 2));
  ASSERT_NE(level, nullptr);
  Draw(level, "jigsaw");
  const BoardPlacement& p = level->Placement();
  // Every cell shows a part of the picture, none the panel under the board.
  for (u32 row = 0; row < 4; ++row)
    for (u32 column = 0; column < 4; ++column)
      EXPECT_FALSE(Near(AtCell(p, column, row), 0x201810, 8)) << column << "," << row;
  engine->EndScene();
  // The goal picture puts every piece home: the sun in the upper right, the
  // house's roof on the left (the 512-pixel picture over the 480-unit board).
  Draw(level, "jigsaw_goal", true);
  const f32 k = 480.0f / 512;
  EXPECT_TRUE(Near(At(p.m_Left + 400 * k, p.m_Top + 96 * k), 0xFFE060)) << std::hex << At(p.m_Left + 400 * k, p.m_Top + 96 * k);
  EXPECT_TRUE(Near(At(p.m_Left + 160 * k, p.m_Top + 230 * k), 0xB03020));
  engine->EndScene();
}

}  // namespace
