/*
 * Tests CBackground, which holds the full-screen layers (logo, abuse, picture, darken), the two
 * loading icons, the logo sequence and its clock. The fixture packs small pictures into an archive
 * in a temporary folder, points the shared infos at a main text, and records draws through a
 * recording engine. A test chooses its text, logo names and archive entries first and then calls
 * the fixture's Load, because the component reads them at that point. Object and texture counts of
 * the engine show whether everything was given back.
 */
#include "game/interface/Background.h"

#include <cstdio>
#include <jpeglib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/Texture.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/Random.h"
#include "engine/core/WideString.h"
#include "tests/engine/3d/FontTestEngine.h"
#include "tests/engine/3d/SubsetRecordingEngine.h"
#include "tests/fixtures/TestWorld.h"

namespace {

// A grey JPEG, as a splash screen.
std::string GreyJpeg(u32 width, u32 height) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error handler has to be in place before jpeg_create_compress, which already reports its
  // own failures through it.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0 the library allocates the memory itself and enlarges it as
  // needed.
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that is set first.
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<u8> row(width, 0x80);
  // jpeg_write_scanlines advances next_scanline, which ends the loop. The same grey row serves for
  // every line.
  while (cinfo.next_scanline < height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Buffer and size are final only after jpeg_finish_compress. Destroying the compressor does not
  // release the buffer, so it is copied and then freed here.
  std::string out(reinterpret_cast<char*>(mem), size);
  std::free(mem);
  return out;
}

// Counts the archive lookups, so that a test sees when a picture is loaded.
int g_Lookups = 0;
// The count is global and carries over between tests, so a test that reads it sets it to 0 first.
Result CountingLookup(const char16_t* name, PackerEntry* entry) {
  ++g_Lookups;
  return FindPackerEntry(name, entry);
}

// A logo name is joined to LOGO_TEXTURE_ to find its key: A leads to logos/a.png. BAD is in the
// archive but is not a picture, and GONE is not in the archive at all. Both random switches are on
// here.
const char kLogoText[] =
    "[LOGOS_INTRO]\r\n"
    "LOGOS_SECONDS_SHOWED = 3.0\r\n"
    "LOGO_TEXTURE_A = logos/a.png\r\n"
    "LOGO_TEXTURE_B = logos/b.png\r\n"
    "LOGO_TEXTURE_C = logos/c.png\r\n"
    "LOGO_TEXTURE_BAD = logos/bad.png\r\n"
    "LOGO_TEXTURE_GONE = logos/gone.png\r\n"
    "[LOADING]\r\n"
    "LOADING_SMALL_ENABLE_RANDOM = 1\r\n"
    "LOADING_BIG_ENABLE_RANDOM = 1\r\n";

// Every picture the component reads under both the built-in names and the
// defaults, in an archive; the main text is the built-in one unless a test
// takes another. The data folder is a temporary one.
struct BackgroundFixture : testing::Test {
  // Declared first and so destroyed last, since the members below use its shared infos and engine.
  SubsetRecordingWorld<CTestWorld> tw;
  SharedInfos* s = tw.shared;
  TempFolder tmp;
  std::unique_ptr<CParamStatic> param;
  // The component keeps a pointer to this array, so Names can change the logos after the
  // constructor has run.
  LogoNames names = {};
  CBackground background{tw.shared};
  std::vector<std::pair<std::string, std::string>> entries;

  BackgroundFixture() {
    // A fixed seed makes the random draws the same in each run.
    RandomSeed(s, 5489);
    const std::string png = PlainPng(s, 4, 4, 0x80FFFFFFu);
    for (const char* name : {"textures/loading_small.png", "textures/loading_big.png", "textures/background.png",
                             "loading_lower_right.png", "loading_centered.png", "dlg_background.png",
                             "logos/a.png", "logos/b.png", "logos/c.png", "textures/picture.png"})
      entries.emplace_back(name, png);
    entries.emplace_back("logos/bad.png", "not a picture");
    std::filesystem::create_directories(tmp.File("data"));
    WStrCopy(s->m_DataPath, tmp.WideFile("data/").c_str());
    s->pfGetResPacker = CountingLookup;
    UseText(BuiltinMainText, BuiltinMainTextSize);
    background.SetLogoNames(&names);
  }
  ~BackgroundFixture() override {
    // Unloading comes first, while the main text and the archive it was loaded from are still
    // there.
    background.Unload();
    s->m_pMainParam = nullptr;
    ClosePacker(&s->m_Packer);
  }
  void UseText(const char* text, u32 size) {
    // The assignment destroys the previous text, so the shared pointer is set anew right after it.
    param = std::make_unique<CParamStatic>(text, size);
    s->m_pMainParam = param.get();
  }
  Result Load() {
    // A test may load several times with other entries, so the old archive is closed before its
    // file is written again.
    ClosePacker(&s->m_Packer);
    tmp.Write("a.pak", TestArchive(entries));
    OpenPacker(&s->m_Packer, tmp.WideFile("a.pak").c_str(), 0);
    return background.Load();
  }
  void Names(const char16_t* a, const char16_t* b, const char16_t* c, const char16_t* d) {
    // Slots are given in order from logo 1 to logo 4. An empty string means that the slot has no
    // logo.
    const char16_t* given[kLogoCount] = {a, b, c, d};
    for (u32 i = 0; i < kLogoCount; ++i) WStrCopy(names[i], given[i]);
  }
  // The cast relies on the engine in tw creating recording meshes. Before a load, or after a
  // failed one, the result is null.
  SubsetRecordingMesh* Screen() const { return static_cast<SubsetRecordingMesh*>(background.GetScreenMesh()); }
  SubsetRecordingMesh* Icons() const { return static_cast<SubsetRecordingMesh*>(background.GetLoadingIcons()); }
  std::u16string LogoPicture() const {
    const C3DTexture* t = background.GetLogoTexture();
    // A missing texture and a texture without a name both give an empty string, so that tests can
    // compare without a null check.
    return t && t->GetName() ? t->GetName() : u"";
  }
};

TEST_F(BackgroundFixture, LoadBuildsTheLayersFromTheBuiltInText) {
  ASSERT_EQ(Load(), eOK);
  EXPECT_EQ(background.GetAbuseColor(), 0xFF100000u);
  SubsetRecordingMesh* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetSubsetCount(), 4u);
  // The mesh sits at the centre of a 1024 x 768 screen, so corners at plus and minus 512 and 384
  // reach exactly its edges.
  EXPECT_FLOAT_EQ(screen->GetMatrix()->m[12], 512);
  EXPECT_FLOAT_EQ(screen->GetMatrix()->m[13], 384);
  const f32 corner[4][2] = {{-512, -384}, {512, -384}, {-512, 384}, {512, 384}};
  const f32 uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (u32 layer = 0; layer < 4; ++layer) {
    for (u32 k = 0; k < 4; ++k) {
      CVector3 p{};
      CVector2 t{};
      // Each layer has four vertices of its own: corner 1 of layer 2 is vertex 9.
      screen->GetVertexPosition(&p, 4 * layer + k);
      screen->GetVertexUV0(&t, 4 * layer + k);
      EXPECT_FLOAT_EQ(p.x, corner[k][0]);
      EXPECT_FLOAT_EQ(p.y, corner[k][1]);
      EXPECT_FLOAT_EQ(t.x, uv[k][0]);
      EXPECT_FLOAT_EQ(t.y, uv[k][1]);
    }
  }
  // Abuse and darken share one texture and differ only in the colour they are drawn with.
  EXPECT_EQ(screen->GetSubsetTexture(eLayerAbuse, 0), background.GetBackgroundTexture());
  EXPECT_EQ(screen->GetSubsetTexture(eLayerDarken, 0), background.GetBackgroundTexture());
  EXPECT_EQ(screen->GetSubsetTexture(eLayerPicture, 0), background.GetPictureTexture());
  EXPECT_EQ(screen->GetSubsetTexture(eLayerLogo, 0), background.GetLogoTexture());
  EXPECT_EQ(std::u16string(background.GetBackgroundTexture()->GetName()), u"background.png") << "stored by file name";
  // Small icon 128 at (930, 674), big icon 256 at (512, 384).
  const struct {
    // Vertices 0 and 3 are opposite corners of the small icon, 4 and 7 those of the big one. For
    // the small icon, 930 - 64 = 866 and 930 + 64 = 994.
    u32 vertex;
    f32 x, y;
  } icons[] = {{0, 866, 610}, {3, 994, 738}, {4, 384, 256}, {7, 640, 512}};
  for (const auto& c : icons) {
    CVector3 p{};
    Icons()->GetVertexPosition(&p, c.vertex);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.vertex;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.vertex;
  }
  EXPECT_EQ(std::u16string(Icons()->GetSubsetTexture(0, 0)->GetName()), u"loading_small.png");
  EXPECT_EQ(std::u16string(Icons()->GetSubsetTexture(1, 0)->GetName()), u"loading_big.png");
  // The built-in text turns the random mirroring off: no draw, no change.
  const u16 index = s->m_RandomIndex;
  background.RandomizeLoadingIcons();
  EXPECT_EQ(s->m_RandomIndex, index);
  EXPECT_EQ(background.GetCurrentLogo(), 2u) << "no logo names";
}

TEST_F(BackgroundFixture, EachDrawingShowsItsLayers) {
  ASSERT_EQ(Load(), eOK);
  struct Drawn {
    bool icons;
    u32 subset;
    ColorARGB color;
    bool operator==(const Drawn&) const = default;
  };
  const ColorARGB iconColor = 0xFFFFFFFFu;  // the icon mesh keeps its own colour
  // Clears both records, draws, and lists the screen layers before the icons. The order within
  // each mesh is checked, but not the order between the two meshes.
  auto run = [&](auto draw) {
    Screen()->m_Draws.clear();
    Icons()->m_Draws.clear();
    draw();
    std::vector<Drawn> out;
    for (const auto& d : Screen()->m_Draws) out.push_back({false, d.subset, d.color});
    for (const auto& d : Icons()->m_Draws) out.push_back({true, d.subset, d.color});
    return out;
  };
  EXPECT_EQ(run([&] { background.RenderLogo(); }), (std::vector<Drawn>{{false, 0, 0xFFFFFFFFu}}));
  EXPECT_EQ(run([&] { background.RenderAbuse(); }), (std::vector<Drawn>{{false, 1, 0xFF100000u}}));
  // The argument becomes the alpha of black: 0x80 gives 0x80000000.
  EXPECT_EQ(run([&] { background.RenderDarken(0x80); }), (std::vector<Drawn>{{false, 3, 0x80000000u}}));
  EXPECT_EQ(run([&] { background.RenderLoading(); }),
            (std::vector<Drawn>{{false, 3, 0xFF000000u}, {true, 1, iconColor}}));
  // The four switches stand for darken, big icon, small icon and picture, in that order.
  EXPECT_TRUE(run([&] { background.RenderLayers(false, false, false, true); }).empty())
      << "no picture before SetPicture";
  EXPECT_EQ(run([&] { background.RenderLayers(true, false, true, true); }),
            (std::vector<Drawn>{{false, 3, 0xFF000000u}, {true, 0, iconColor}}));
  ASSERT_EQ(background.SetPicture(u"textures/picture.png"), eOK);
  // The picture has to come before the darkening, or it would cover it.
  EXPECT_EQ(run([&] { background.RenderLayers(true, true, true, true); }),
            (std::vector<Drawn>{{false, 2, 0xFFFFFFFFu}, {false, 3, 0xFF000000u}, {true, 0, iconColor},
                                {true, 1, iconColor}}));
}

TEST_F(BackgroundFixture, MissingPicturesFailLoadAndLeaveNothing) {
  UseText(kLogoText, sizeof kLogoText - 1);
  Names(u"A", u"", u"", u"GONE");  // logo 4's key names no resource
  // Each case removes entries, so the full list is kept to start from again.
  const auto all = entries;
  const struct {
    const char* missing;  // an entry left out, or null
  } cases[] = {{"loading_lower_right.png"}, {"loading_centered.png"}, {"dlg_background.png"}, {"logos/a.png"},
               {nullptr}};
  for (const auto& c : cases) {
    entries = all;
    // With a null name nothing is removed, and the load fails on logo 4 alone.
    std::erase_if(entries, [&](const auto& e) { return c.missing && e.first == c.missing; });
    EXPECT_EQ(Load(), eFailed) << (c.missing ? c.missing : "logo 4");
    // A load that fails part of the way has to release what it had already created.
    EXPECT_EQ(tw.engine->GetObjectCount(), 0u);
    EXPECT_EQ(tw.engine->GetTextureCount(), 0u);
    EXPECT_EQ(background.GetScreenMesh(), nullptr);
  }
  entries = all;
  Names(u"A", u"", u"", u"");
  EXPECT_EQ(Load(), eOK);
}

TEST_F(BackgroundFixture, LogoSequenceAndAPictureThatDoesNotLoad) {
  UseText(kLogoText, sizeof kLogoText - 1);
  Names(u"", u"A", u"B", u"BAD");
  // BAD passes because loading only needs the resource to exist; it is decoded when its logo is
  // shown.
  ASSERT_EQ(Load(), eOK);
  // Slot 1 has no name, so the sequence starts at logo 2, which has index 1.
  EXPECT_EQ(background.GetCurrentLogo(), 1u);
  EXPECT_EQ(LogoPicture(), u"a.png");
  const struct {
    // The method to call is part of the table, since the steps depend on each other and must run
    // in this order.
    Result (CBackground::*show)();
    Result result;
    u32 current;
    const char16_t* picture;
  } steps[] = {
      {&CBackground::ShowLogo1, eFailed, 1, u"a.png"},  // no name, no splash screen
      {&CBackground::ShowLogo2, eFailed, 1, u"a.png"},  // already current
      {&CBackground::ShowLogo3, eOK, 2, u"b.png"},
      {&CBackground::ShowLogo3, eFailed, 2, u"b.png"},
      {&CBackground::ShowLogo4, eFailed, 3, u"b.png"},  // exists, but is no picture
      {&CBackground::ShowLogo4, eFailed, 3, u"b.png"},  // not tried again
      {&CBackground::ShowLogo2, eOK, 1, u"a.png"},
  };
  for (const auto& step : steps) {
    EXPECT_EQ((background.*step.show)(), step.result) << step.current;
    EXPECT_EQ(background.GetCurrentLogo(), step.current);
    EXPECT_EQ(LogoPicture(), step.picture);
  }
  background.FreeLogo();
  EXPECT_EQ(background.GetLogoTexture(), nullptr);
  // The layer lets go of the texture as well, so that the mesh does not point to a released one.
  EXPECT_EQ(Screen()->GetSubsetTexture(eLayerLogo, 0), nullptr);
  EXPECT_EQ(background.ShowLogo3(), eFailed) << "no logo texture after FreeLogo";
  EXPECT_EQ(tw.engine->GetTextureCount(), 4u) << "icons, background, picture";
}

TEST_F(BackgroundFixture, SplashScreenTakesTheFirstLogosPlaceOnThisPlatform) {
  UseText(kLogoText, sizeof kLogoText - 1);
  Names(u"", u"A", u"B", u"");
  // The size in the file name is compared with the virtual screen, not the size of the picture.
  // The 16 x 16 picture is therefore accepted, and its width of 16 tells it apart from the 4 x 4
  // logos. At 800 x 600 the name no longer fits.
  tmp.Write("data/splashscreen_1_1024x768.jpg", GreyJpeg(16, 16));
  ASSERT_EQ(Load(), eOK);  // the platform is not set: no splash screens
  EXPECT_FALSE(background.HasSplash(1));
  EXPECT_EQ(background.GetCurrentLogo(), 1u);
  background.Unload();

  tw.world.m_PlatformIndex = 0;
  ASSERT_EQ(Load(), eOK);
  // HasSplash counts logos from 1, while GetCurrentLogo counts from 0.
  EXPECT_TRUE(background.HasSplash(1));
  EXPECT_FALSE(background.HasSplash(2));
  EXPECT_EQ(background.GetCurrentLogo(), 0u);
  EXPECT_EQ(background.GetLogoTexture()->GetWidth(), 16);
  EXPECT_EQ(background.ShowLogo1(), eFailed) << "already current";
  EXPECT_EQ(background.ShowLogo2(), eOK);
  EXPECT_EQ(LogoPicture(), u"a.png");
  EXPECT_EQ(background.ShowLogo1(), eOK) << "the splash screen again, although logo 1 has no name";
  EXPECT_EQ(background.GetLogoTexture()->GetWidth(), 16);
  background.Unload();

  // A splash screen of another size belongs to another game.
  s->m_VirtualWidth = 800;
  s->m_VirtualHeight = 600;
  ASSERT_EQ(Load(), eOK);
  EXPECT_FALSE(background.HasSplash(1));
}

TEST_F(BackgroundFixture, LogoClockAtFrameFactorOne) {
  ASSERT_EQ(Load(), eOK);
  // Each update adds one tick, and the result is true only above 90. After 90 updates the clock
  // stands at exactly 90, which is not enough yet.
  for (int update = 1; update <= 90; ++update) ASSERT_FALSE(background.UpdateLogoTimer()) << update;
  EXPECT_TRUE(background.UpdateLogoTimer()) << "the 91st update passes 90 ticks";
  EXPECT_TRUE(background.UpdateLogoTimerLoop());
  // The loop variant sets the clock back to 0 when it reports the end, so another 91 updates are
  // needed.
  EXPECT_FLOAT_EQ(background.GetLogoClock(), 0.0f) << "the loop starts over";
  for (int update = 1; update <= 90; ++update) ASSERT_FALSE(background.UpdateLogoTimerLoop()) << update;
  EXPECT_TRUE(background.UpdateLogoTimerLoop());
  background.UpdateLogoTimer();
  EXPECT_EQ(background.SkipLogo(), eFailed) << "the click goes on";
  // Skipping puts the clock on the limit instead of past it, so the next update is the one that
  // reports the end.
  EXPECT_FLOAT_EQ(background.GetLogoClock(), 90.0f);
  EXPECT_TRUE(background.UpdateLogoTimerLoop());
}

TEST_F(BackgroundFixture, SetPictureLoadsANewNameOnly) {
  ASSERT_EQ(Load(), eOK);
  // Loading looks up pictures too, so the count starts after it.
  g_Lookups = 0;
  EXPECT_EQ(background.SetPicture(u"textures/picture.png"), eOK);
  EXPECT_EQ(background.SetPicture(u"textures/picture.png"), eOK);
  // The second call names the current picture and returns without a lookup.
  EXPECT_EQ(g_Lookups, 1);
  EXPECT_EQ(background.SetPicture(u"logos/a.png"), eOK);
  EXPECT_EQ(g_Lookups, 2);
  EXPECT_EQ(background.SetPicture(u"textures/none.png"), eFailed);
  EXPECT_EQ(background.SetPicture(nullptr), eFailed);
  // A name that is not found, or a null one, fails before the old picture is given up.
  EXPECT_EQ(std::u16string(background.GetPictureTexture()->GetName()), u"a.png") << "the last picture stays";
}

TEST_F(BackgroundFixture, LoadingIconsMirrorOnTheTopBitOfEachDraw) {
  UseText(kLogoText, sizeof kLogoText - 1);
  ASSERT_EQ(Load(), eOK);
  for (int round = 0; round < 8; ++round) {
    auto copy = std::make_unique<SharedInfos>();  // the same draws ahead
    // State and index together are the generator's position. Drawing from the copy predicts the
    // values without moving the real generator.
    std::copy(std::begin(s->m_RandomState), std::end(s->m_RandomState), copy->m_RandomState);
    copy->m_RandomIndex = s->m_RandomIndex;
    // Values in braces are evaluated from left to right, so the small icon gets the first draw and
    // the big one the second.
    const bool mirrored[2] = {(RandomNext(copy.get()) & 0x80000000u) != 0,
                              (RandomNext(copy.get()) & 0x80000000u) != 0};
    background.RandomizeLoadingIcons();
    for (u32 icon = 0; icon < 2; ++icon) {
      CVector2 first{}, second{};
      // The first two vertices of an icon are its upper left and upper right corners. Their u
      // values are 0 and 1, and swapped when the icon is mirrored.
      Icons()->GetVertexUV0(&first, 4 * icon);
      Icons()->GetVertexUV0(&second, 4 * icon + 1);
      EXPECT_FLOAT_EQ(first.x, mirrored[icon] ? 1.0f : 0.0f) << round << "/" << icon;
      EXPECT_FLOAT_EQ(second.x, mirrored[icon] ? 0.0f : 1.0f) << round << "/" << icon;
    }
    // Equal positions show that one call takes one draw for each icon and no more.
    EXPECT_EQ(s->m_RandomIndex, copy->m_RandomIndex);
  }
}

TEST_F(BackgroundFixture, UnloadGivesBackEverything) {
  UseText(kLogoText, sizeof kLogoText - 1);
  Names(u"A", u"", u"", u"");
  ASSERT_EQ(Load(), eOK);
  ASSERT_EQ(background.SetPicture(u"textures/picture.png"), eOK);
  EXPECT_EQ(background.Unload(), eOK);
  EXPECT_EQ(tw.engine->GetObjectCount(), 0u);
  EXPECT_EQ(tw.engine->GetTextureCount(), 0u);
  EXPECT_EQ(background.Unload(), eOK) << "twice is harmless";
  // Both calls have to cope with meshes that are gone.
  background.RenderLogo();  // nothing left to draw with
  background.RandomizeLoadingIcons();
}

TEST(LogoNames, ReadFromTheBuiltInText) {
  const CParamStatic param(BuiltinMainText, BuiltinMainTextSize);
  // Left without a value, so ReadLogoNames has to write the empty names as well.
  LogoNames names;
  ReadLogoNames(&param, u"WIN32", &names);
  EXPECT_EQ(std::u16string(names[0]), u"");
  EXPECT_EQ(std::u16string(names[1]), u"TRACER");
  EXPECT_EQ(std::u16string(names[3]), u"STUDIO");
  ReadLogoNames(&param, u"MACOS", &names);
  // The array still held the WIN32 names, so a platform without a name for this slot has to clear
  // it.
  EXPECT_EQ(std::u16string(names[1]), u"");
}

}  // namespace
