// An in-game interface frame through the GL renderer against bare OpenGL in
// the same run, on SDL's offscreen driver with Mesa's software rasteriser:
// the toolbar (band, twelve named items, frame, menubar and its buttons), a
// popup written in its speech bubble and 200 particles, drawn by the
// components, against the same quads and glyphs drawn directly: the bare
// program's draws are one engine frame captured (GLCapture.h). Both frames
// are read back and compared before timing; prints the ratio of the
// medians of the repetitions beside its goal.
#include <benchmark/benchmark.h>

#include "bench/GLCapture.h"
#include "bench/GLFrame.h"
#include "bench/RatioReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/3d/Font.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/Random.h"
#include "engine/frame/ManagedWorld.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/modules/opengl/EngineGL.h"
#include "engine/services/StringsManager.h"
#include "game/interface/BubbleText.h"
#include "game/interface/Particules.h"
#include "game/interface/PopupText.h"
#include "game/interface/PopupTextHost.h"
#include "game/interface/Toolbar.h"
#include "game/interface/ToolbarHost.h"
#include "platform/gl/Wgl.h"
#include "platform/os/Utf.h"
#include "platform/win/Window.h"
#include "tools/PackWriter.h"

namespace {

// Builds one Scene, a function-local static, and draws it in two ways: DrawOurs goes through the
// engine and its components, and DrawBare replays the GL draws recorded from one DrawOurs frame.
// The Scene constructor writes a picture archive, starts the world in an offscreen window, loads
// font, names and components, ages them, and then captures. CBenchWorld is the world and also the
// host that the toolbar and the popup call back for font, text size and bubble. Nothing updates
// the components after Prepare, so timed frames repeat one fixed state. main compares the two
// frames first and then runs the benchmarks on the same Scene.
constexpr u16 kWidth = 1024, kHeight = 768;
constexpr int kItems = 12;
constexpr int kParticles = 200;
constexpr f32 kToolbarText = 18, kPopupText = 24;
constexpr double kGoal = 1.25;
// Alpha in the top byte, then red 0x28, green 0x40, blue 0x60. The engine gets it through
// m_ClearColor and the replay through DrawCaptured, so the two backgrounds agree; a change must
// reach both.
constexpr ColorARGB kClearColor = 0xFF284060u;
constexpr char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// --- The game world the components see ----------------------------------------------

class CBenchWorld : public CManagedWorld, public CToolbarHost, public CPopupTextHost {
 public:
  Result OnStartup(i32) override { return eOK; }
  Result LoadOptions(const char16_t*) override { return eFailed; }
  Result SaveOptions() override { return eOK; }
  void OnTouchBegin(f32, f32, i32) override {}
  void OnTouchMove(f32, f32, i32) override {}
  void OnTouchCancel() override {}
  void OnTouchEnd(f32, f32, i32) override {}
  void OnPinch() override {}
  void OnZoom(f32) override {}

  // Null until Scene::LoadFont has made the font, which is why the components load after it.
  CVellFont* GetMainFont() override { return m_pFont; }
  i32 GetFontType() override { return 0; }
  bool IsDeveloperMode() override { return false; }
  // The pictures come from the pack that WriteArchive fills, so a name looked up by a component
  // must have been added there.
  u32 GetTextureSource() override { return eResPacker; }
  void GetToolbarTextSize(f32* width, f32* height) override { *width = *height = kToolbarText; }
  bool HasObjectiveMessage() override { return true; }
  bool IsZoomFixed() override { return false; }
  void ShowObjective() override {}
  void Skip() override {}
  void RequestZoomToggle() override {}
  void OpenPauseMenu() override {}
  void DrawObjectPicture(u16, u16, const CMatrix*) override {}

  u16 GetPopupTextBorder() override { return 200; }
  u16 GetPopupTextStyle() override { return eTextScreenCenterX | eTextScreenCenterY; }
  TextDrawFunction GetTextDrawFunction() override { return DrawPopupText; }
  // The pointer goes out as void* and DrawPopupText casts it back to CBenchWorld*. With several
  // base classes those two types must match exactly: passing a host base pointer here would give a
  // wrong address after the cast.
  void* GetTextUserData() override { return this; }
  bool AreLabelsLoaded() override { return true; }
  u32 GetLabelCount() override { return 1; }
  // Must agree with GetLabelCount: index 0 is the one label, and any other index fails with *out
  // left untouched.
  bool GetLabel(u32 index, PopupLabel* out) override {
    if (index != 0) return false;
    *out = {300, {-150, 120, 0}, 1};
    return true;
  }
  void RenderLabel(i32, f32) override {}
  void GetNavigationButtons(f32* next, f32* previous, f32* button) override {
    *next = 900;
    *previous = 100;
    *button = 100;
  }
  void PlayClickSound() override {}
  // This and the next two calls forward to the bubble with no null test, so m_pBubble has to be
  // set before the popup can lay out or draw.
  void LayoutBubble(f32 w, f32 h, bool arrowLeft) override { m_pBubble->Layout(w, h, arrowLeft); }
  void SetBubblePosition(f32 x, f32 y) override { m_pBubble->SetPosition(x, y); }
  void RenderBubble(u32 alpha) override { m_pBubble->RenderAlpha(alpha); }
  bool HasBackgroundPicture() override { return false; }
  void RenderBackgroundPicture() override {}
  void RenderBackgroundDarken(u32) override {}

  // Static so that it can be handed out as a plain function pointer; the world arrives through
  // user, as supplied by GetTextUserData.
  static void DrawPopupText(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                            const char16_t* text, void* user) {
    static_cast<CBenchWorld*>(user)->m_pFont->DrawText(text, CVector3{position[0], position[1], position[2]}, style,
                                                       color, scale[0], scale[1], nullptr, nullptr, 0);
  }

  // Borrowed: Scene::bubble owns the object, and LoadComponents sets this pointer.
  CBubbleText* m_pBubble = nullptr;
};

// --- Pictures -------------------------------------------------------------------------

// A picture of size x size pixels whose pixel (x, y) is rgba(x, y).
template <typename Colour>
Result AddPicture(CPackWriter* pack, SharedInfos* shared, const std::filesystem::path& folder, const char* name,
                  u16 size, Colour rgba) {
  std::vector<u8> px;
  for (u32 y = 0; y < size; ++y)
    for (u32 x = 0; x < size; ++x) {
      // The colour is packed with red in the top byte and alpha in the lowest, unlike ColorARGB:
      // 0x3050A0FF becomes the bytes 30 50 A0 FF.
      const u32 c = rgba(x, y);
      px.insert(px.end(), {u8(c >> 24), u8(c >> 16), u8(c >> 8), u8(c)});
    }
  // The same temporary file is overwritten for each picture, so AddFile has to take in its content
  // before the next picture is made.
  const std::u16string path = Utf8ToUtf16((folder / "picture.png").string().c_str());
  C3DTextureRaw raw(shared);
  raw.CreateCopy(size, size, 32, px.data());
  const Result saved = raw.SaveToPng(path.c_str());
  raw.Release();
  return Failed(saved) ? saved : pack->AddFile(name, path.c_str());
}

// Every picture the components read: frames light at their outer edge and
// clear inside, a round sprite for the particles, solid menubar and buttons.
Result WriteArchive(SharedInfos* shared, const std::filesystem::path& folder, const std::u16string& archive) {
  CPackWriter pack;
  Result r = pack.Open(archive.c_str());
  // Remembers the first failure in r and turns the later calls into no-ops, so the list below
  // needs no test after each picture.
  auto add = [&](const char* name, u16 size, auto rgba) {
    if (Succeeded(r)) r = AddPicture(&pack, shared, folder, name, size, rgba);
  };
  const char* pieces[] = {"up_left", "up", "up_right", "left", "body", "right", "bottom_left", "bottom", "bottom_right"};
  for (const char* piece : pieces) {
    const std::string p = piece;
    // The edges come from the piece's name: "up_left" sets top and left, so pixels with x < 4 or y
    // < 4 are light; "body" sets none and is clear throughout.
    const bool top = p.starts_with("up"), bottom = p.starts_with("bottom");
    const bool left = p.ends_with("left"), right = p.ends_with("right");
    auto frame = [=](u32 x, u32 y) {
      const bool edge = (top && y < 4) || (bottom && y >= 12) || (left && x < 4) || (right && x >= 12);
      return edge ? 0x8090A0FFu : 0x30384060u;
    };
    add(("textures.Desktop/toolbar_" + p + ".png").c_str(), 16, frame);
  }
  // Adds the row to the blue byte: 0x48 at the top, 0x57 at row 15. With 16 rows the sum never
  // carries into green.
  add("textures.Desktop/menubar.60x768.png", 16, [](u32, u32 y) { return 0x203048FFu + (y << 8); });
  // Quarters of 32 x 32 pixels in a checkerboard: (0, 0) is blue, (32, 0) and (0, 32) are red,
  // (32, 32) is blue again.
  add("textures/buttons.ingame.png", 64, [](u32 x, u32 y) { return (x / 32 + y / 32) % 2 ? 0xC02020FFu : 0x3050A0FFu; });
  add("textures/buttons.modes.png", 64, [](u32, u32) { return 0x40C080FFu; });
  for (const char* name : {"textures/bubble_up_left.png", "textures/bubble_body.png", "textures/bubble_up_right.png",
                           "textures/bubble_bottom_left.png", "textures/bubble_bottom_right.png",
                           "textures/bubble_arrow.png"})
    add(name, 16, [](u32, u32) { return 0xFFFFF0FFu; });
  auto sprite = [](u32 rgb) {
    return [rgb](u32 x, u32 y) {
      const int dx = static_cast<int>(x) - 32, dy = static_cast<int>(y) - 32, d2 = dx * dx + dy * dy;
      // Alpha falls with the squared distance from the centre: 255 at the centre, 191 at 16 pixels
      // (d2 = 256), 0 at the rim. The corner has d2 = 2048, where 255 - 512 would be negative and
      // spill into the colour bits, hence the cut at 1024.
      return rgb << 8 | static_cast<u32>(d2 >= 1024 ? 0 : 255 - d2 / 4);
    };
  };
  add("firework.png", 64, sprite(0xFF8020));
  add("star.png", 64, sprite(0xFFFF60));
  add("pulse.png", 64, sprite(0x60A0FF));
  // The pack is closed even after a failure, and the earlier error takes precedence over the
  // result of closing.
  const Result closed = pack.Close();
  return Failed(r) ? r : closed;
}

// --- The scene --------------------------------------------------------------------------

// Short names, so that all twelve items lie on the band at once.
const char16_t* const kNames[kItems] = {u"Key", u"Cup",  u"Hat", u"Owl", u"Pen", u"Fan",
                                        u"Map", u"Bell", u"Jar", u"Dice", u"Ring", u"Axe"};

// Owns everything both frames need. Member order matters: the parameter texts precede the world, s
// is read from the world, and the components are destroyed before the world whose SharedInfos they
// were given.
struct Scene {
  CParamStatic worldParam{BuiltinWorldText, BuiltinWorldTextSize};
  CParamStatic mainParam{BuiltinMainText, BuiltinMainTextSize};
  std::filesystem::path folder;
  std::unique_ptr<CBenchWorld> world = std::make_unique<CBenchWorld>();
  SharedInfos* s = world->m_pSharedInfos;
  C3DEngineGL* engine = nullptr;
  HWND window = nullptr;
  std::unique_ptr<CToolbar> toolbar;
  std::unique_ptr<CBubbleText> bubble;
  std::unique_ptr<CPopupText> popup;
  std::unique_ptr<CParticules> particules;
  GLCapture bare;

  // Ends the process with status 1, so the steps after a check may assume that it succeeded.
  static void Fail(const char* what) {
    std::fprintf(stderr, "interface bench: %s\n", what);
    std::exit(1);
  }

  // The order is fixed by what each step uses: the archive must exist before SetParameters names
  // it, the engine's creator must be registered before the window is loaded, and the capture comes
  // last because it draws the finished scene.
  Scene() {
    UseOffscreenGL();
    folder = std::filesystem::temp_directory_path() / "tracer-interface-bench";
    std::filesystem::create_directories(folder);
    const std::u16string archive = Utf8ToUtf16((folder / "ui.pak").string().c_str());
    if (Failed(WriteArchive(s, folder, archive))) Fail("cannot write the pictures");
    world->m_AppFlags = 0x2002;
    if (Failed(world->SetParameters(&worldParam, &mainParam, nullptr, archive.c_str(), 0, FindPackerEntry, nullptr)))
      Fail("no archive");
    GlPrepareVideo();
    RegisterModule(world.get(), eRow3D, kRendererGL, CreateCaptureEngine);
    ValidPlatform(kRendererGL, 0, 0, 0, s);
    window = LoadInOffscreenWindow(world.get(), u"InterfaceBench", kWidth, kHeight);
    // An unchecked cast, valid because the renderer registered and selected above is the GL one.
    engine = static_cast<C3DEngineGL*>(world->m_p3DEngine);
    s->m_FrameFactor = 1.0;
    s->m_ClearColor = kClearColor;
    // A fixed seed, so that what the components draw from this generator repeats from run to run.
    RandomSeed(s, 5489);
    LoadFont();
    LoadNames();
    LoadComponents();
    Prepare();
    CaptureFrame();
  }

  ~Scene() {
    // Components are unloaded while the world and its engine still exist; the window goes after
    // the world. The casts give the list a single pointer type.
    for (CComponentBase* c : {static_cast<CComponentBase*>(toolbar.get()), static_cast<CComponentBase*>(popup.get()),
                              static_cast<CComponentBase*>(bubble.get()), static_cast<CComponentBase*>(particules.get())})
      c->Unload();
    world->Unload();
    DestroyWindow(window);
    std::error_code ec;
    // With the error_code overload a failed removal is reported in ec instead of being thrown out
    // of the destructor, and is then ignored.
    std::filesystem::remove_all(folder, ec);
  }

  // The main font as the game makes it from a TrueType file.
  void LoadFont() {
    // The nothrow form returns null when memory runs out, so the test below sees it before Create
    // is called.
    world->m_pFont = new (std::nothrow) CVellFont(s);
    if (!world->m_pFont || Failed(world->m_pFont->Create(eFontScreen, 1024)) ||
        Failed(world->m_pFont->LoadFontTTFFromFile(Utf8ToUtf16(kFont).c_str(), 30, 3)))
      Fail("no font");
  }

  // The items' names as the language's own entries of the strings manager.
  void LoadNames() {
    auto* strings = new (std::nothrow) CStringsManager(s);
    if (!strings) Fail("out of memory");
    world->m_pStringsManager = strings;
    strings->OnRawSymbols(1, u"");
    std::u16string text;
    std::vector<u32> offsets;
    for (const char16_t* name : kNames) {
      // The offset is taken before the name is appended and counts char16_t units: "Key" is at 0,
      // "Cup" at 4, "Bell" at 28 and "Jar" at 33.
      offsets.push_back(static_cast<u32>(text.size()));
      text += name;
      // Appending a name copies its characters without the terminator, so it is added here;
      // without it, a name read from its offset would run on into the next.
      text += u'\0';
    }
    strings->m_pText = std::make_unique<char16_t[]>(text.size());
    std::copy(text.begin(), text.end(), strings->m_pText.get());
    strings->m_pOffsets = std::make_unique<u32[]>(offsets.size());
    std::copy(offsets.begin(), offsets.end(), strings->m_pOffsets.get());
    strings->m_Count = kItems;
  }

  void LoadComponents() {
    toolbar = std::make_unique<CToolbar>(s, world.get());
    bubble = std::make_unique<CBubbleText>(s);
    popup = std::make_unique<CPopupText>(s, world.get());
    particules = std::make_unique<CParticules>(s);
    // Set before the popup loads, since its bubble calls pass through the world to this pointer.
    world->m_pBubble = bubble.get();
    ParticuleQuad specs[kParticuleQuads];
    // Entries differ in both values: entry 7, for example, gets 30 and 2.
    for (u32 i = 0; i < kParticuleQuads; ++i) specs[i] = {16.0f + 2.0f * i, i % 5};
    if (Failed(toolbar->Load()) || Failed(bubble->Load()) || Failed(popup->Load(kPopupText, kPopupText)) ||
        Failed(particules->Load(specs)))
      Fail("a component did not load");
  }

  // Twelve items shown on the band, a page in the bubble, and fifty of
  // each kind of particle aged a few frames, each at its own turn, size
  // and alpha.
  void Prepare() {
    toolbar->m_bShown = 1;
    toolbar->m_VisibleLimit = kItems;
    for (u32 key = 0; key < kItems; ++key) toolbar->AddItem(key, 1, static_cast<u16>(key), {50, 40}, false);
    popup->SetText(-1, u"\\L=1\\Twelve objects are hidden in this room: find them all before the candle burns out.");
    popup->LayoutPage(false);
    // Twenty columns and ten rows: particle 199 stands at (936, 598), still inside the 1024 x 768
    // frame.
    for (int i = 0; i < kParticles; ++i) {
      const CVector3 p{100.0f + (i % 20) * 44.0f, 40.0f + (i / 20) * 62.0f, 0};
      const u32 quad = static_cast<u32>(i) % kParticuleQuads;
      const CVector3 v{0.2f, -0.1f, 0};
      switch (i % 4) {
        case 0: particules->AddFirework(&p, 0, quad, 3, 4.0f, 0xFFFFFFFFu, nullptr); break;
        case 1: particules->AddStar(&p, 1, quad, 3, 4.0f, 0xFFFFC0C0u, nullptr); break;
        case 2: particules->AddSpark(&p, 1, quad, 3, &v, 0.01f, 4.0f, 0xFFC0FFC0u, nullptr); break;
        default: particules->AddPulse(&p, 2, quad, 3, 2.0f, true, 0xFFFFFFFFu, nullptr); break;
      }
    }
    for (int frame = 0; frame < 20; ++frame) {
      toolbar->Update();
      particules->Update();
      popup->Update(0, 0);
    }
    toolbar->UpdateMenubarButtons();
    // Starts as nulls, so slots that ListItems leaves unfilled count as not shown. Fewer than
    // twelve would mean timing a smaller scene than the printed label says.
    const ToolbarItem* items[kItems] = {};
    u32 shown = 0;
    toolbar->ListItems(items, kItems);
    for (const ToolbarItem* item : items) shown += item && (item->m_Visible & 0xFF) ? 1 : 0;
    if (shown != kItems) Fail("not every item lies on the band");
  }

  // Draw order is part of the result: the particles come first, so the toolbar and popup are drawn
  // after them. It changes no component state by an Update, which lets the capture stand for later
  // frames.
  void DrawOurs() {
    engine->BeginScene();
    particules->Render();
    toolbar->RenderBand();
    toolbar->RenderItems();
    toolbar->RenderFrame();
    toolbar->RenderMenubarButtons();
    popup->RenderText();
  }

  // The leading :: is needed because this member hides the free function of the same name.
  void CaptureFrame() { ::CaptureFrame(&bare, [this] { DrawOurs(); }); }

  void DrawBare() const { DrawCaptured(bare, kClearColor); }
};

// Built at the first call. main makes that call before the benchmarks start, so loading and
// capturing stay out of the timings.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

void InterfaceOurs(benchmark::State& state) {
  Scene& scene = TheScene();
  TimeFrames(state, [&] { scene.DrawOurs(); });
}

void InterfaceBare(benchmark::State& state) {
  Scene& scene = TheScene();
  TimeFrames(state, [&] { scene.DrawBare(); });
}

BENCHMARK(InterfaceOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(InterfaceBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Scene& scene = TheScene();
  std::printf("%zu draws captured\n", scene.bare.draws.size());
  // The mask drops the alpha byte, leaving 0x284060 as the background colour.
  CompareFrames(kWidth, kHeight, [&] { scene.DrawOurs(); }, [&] { scene.DrawBare(); }, kClearColor & 0xFFFFFF);
  // The two names must match the functions registered with BENCHMARK, or the ratio has no timings
  // to use.
  return RunBenchmarksWithRatios(argc, argv, {{"frame of the toolbar with 12 items, a popup and 200 particles / bare OpenGL", "InterfaceOurs", "InterfaceBare", kGoal}});
}
