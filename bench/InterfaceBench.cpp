// An in-game interface frame through the GL renderer against bare OpenGL in
// the same run, on SDL's offscreen driver with Mesa's software rasteriser:
// the toolbar (band, twelve named items, frame, menubar and its buttons), a
// popup written in its speech bubble and 200 particles, drawn by the
// components, against the same quads and glyphs drawn directly. The bare
// program's draws are taken from one engine frame: the GL renderer's
// screen meshes are made by a thin subclass that, while a capture runs,
// copies each draw's vertices as GL reads them, its textures, matrices and
// blend, alpha and depth states. The bare program then sets a state only
// when it changes. Both frames are read back and compared before timing;
// prints the ratio of the medians of the repetitions beside its goal.
#include <benchmark/benchmark.h>

#include "bench/GLFrame.h"
#include "bench/RatioReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "engine/modules/opengl/ObjectGL.h"
#include "engine/modules/opengl/ObjectIndexGL.h"
#include "engine/modules/opengl/TextureGL.h"
#include "engine/services/StringsManager.h"
#include "game/interface/BubbleText.h"
#include "game/interface/Particules.h"
#include "game/interface/PopupText.h"
#include "game/interface/PopupTextHost.h"
#include "game/interface/Toolbar.h"
#include "game/interface/ToolbarHost.h"
#include "platform/gl/GLApi.h"
#include "platform/gl/Wgl.h"
#include "platform/os/Utf.h"
#include "platform/win/Window.h"
#include "tools/PackWriter.h"

namespace {

constexpr u16 kWidth = 1024, kHeight = 768;
constexpr int kItems = 12;
constexpr int kParticles = 200;
constexpr f32 kToolbarText = 18, kPopupText = 24;
constexpr double kGoal = 1.25;
constexpr ColorARGB kClearColor = 0xFF284060u;
constexpr char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// --- What the bare program draws --------------------------------------------------

struct BareVertex {
  f32 x, y, z;
  u8 rgba[4];
  f32 u, v;
};

// The GL states a draw of the engine ran with.
struct BareState {
  GLboolean blend, alphaTest, depthTest, depthMask, cull, fog, lighting;
  GLint blendSrc, blendDst, alphaFunc, depthFunc, frontFace, texEnv;
  GLfloat alphaRef;
  bool operator==(const BareState&) const = default;
};

struct BareDraw {
  GLfloat projection[16], modelview[16];
  BareState state;
  GLuint texture;  // 0: untextured
  GLenum mode;
  GLint first;
  GLsizei count;
};

struct Capture {
  std::vector<BareVertex> vertices;
  std::vector<BareDraw> draws;
};
Capture* g_pCapture = nullptr;  // set while an engine frame is captured

// A GL screen mesh that, while a capture runs, records what each of its
// draws hands to GL: the depth states once they are applied, everything
// else just before the matrix is popped.
class CCaptureObjectGL : public C3DObjectGL {
 public:
  using C3DObjectGL::C3DObjectGL;
  void Render() override {
    m_Drawn = kAllSubsets;
    C3DObjectGL::Render();
  }
  void RenderSubset(u32 subset) override {
    m_Drawn = subset;
    C3DObjectGL::RenderSubset(subset);
  }
  void ApplyTransform() override {
    C3DObjectGL::ApplyTransform();
    if (!g_pCapture) return;
    m_Depth.depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &m_Depth.depthMask);
    glGetIntegerv(GL_DEPTH_FUNC, &m_Depth.depthFunc);
  }
  void PopMatrix() override {
    if (g_pCapture && m_Drawn != kNone) Record();
    m_Drawn = kNone;
    C3DObjectGL::PopMatrix();
  }

 private:
  static constexpr u32 kAllSubsets = 0xFFFFFFFEu, kNone = 0xFFFFFFFFu;

  void Record() {
    BareDraw d{};
    glGetFloatv(GL_PROJECTION_MATRIX, d.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, d.modelview);
    BareState& st = d.state;
    st = m_Depth;
    st.blend = glIsEnabled(GL_BLEND);
    st.alphaTest = glIsEnabled(GL_ALPHA_TEST);
    st.fog = glIsEnabled(GL_FOG);
    st.lighting = glIsEnabled(GL_LIGHTING);
    glGetIntegerv(GL_BLEND_SRC_RGB, &st.blendSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &st.blendDst);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &st.alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &st.alphaRef);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &st.texEnv);
    const u32 first = m_Drawn == kAllSubsets ? 0 : m_Drawn;
    const u32 last = m_Drawn == kAllSubsets ? m_SubsetCount : m_Drawn + 1;
    for (u32 i = first; i < last; ++i) RecordSubset(i, d);
  }

  void RecordSubset(u32 subset, BareDraw d) {
    const SubsetRecord* own = m_pIndex ? m_pIndex->GetSubset(subset) : nullptr;
    const SubsetRecord* r = GetOrderedSubset(subset);
    C3DObjectIndexGL* table = IndexGL();
    u32 count = 0;
    if (!own || !r || !table || !m_pVertexData || !PrimitiveDraw(r->m_PrimitiveType, r->m_PrimitiveCount, &d.mode, &count))
      return;
    d.state.cull = r->m_CullMode != 0;
    d.state.frontFace = r->m_CullMode == 2 ? GL_CCW : GL_CW;
    const C3DTexture* t = (m_RenderFlags & eRenderTexture0) ? GetSubsetTexture(own->m_Order, 0) : nullptr;
    d.texture = t ? static_cast<const C3DTextureGL*>(t)->GetTextureName() : 0;
    // A compiled list holds the vertex colours; arrays take the constant one.
    const bool constant = (m_RenderFlags & eRenderConstantColor) && !table->GetList(own->m_Order);
    const u8 colour[4] = {u8(m_Color >> 16), u8(m_Color >> 8), u8(m_Color), u8(m_Color >> 24)};
    d.first = static_cast<GLint>(g_pCapture->vertices.size());
    for (u32 k = 0; k < count; ++k) {
      const u32 v = table->IndexAt(r->m_FirstIndex + k) + r->m_BaseVertex;
      BareVertex out{};
      std::memcpy(&out.x, Field(v, m_Layout.position), 12);
      std::memcpy(out.rgba, constant ? colour : Field(v, m_Layout.color), 4);
      std::memcpy(&out.u, Field(v, m_Layout.uv0), 8);
      g_pCapture->vertices.push_back(out);
    }
    d.count = static_cast<GLsizei>(count);
    g_pCapture->draws.push_back(d);
  }

  u32 m_Drawn = kNone;  // the subset being drawn, kAllSubsets for the whole mesh
  BareState m_Depth{};
};

// The GL renderer whose screen meshes can be captured.
class CCaptureEngineGL : public C3DEngineGL {
 public:
  using C3DEngineGL::C3DEngineGL;
  C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) override {
    if (VertexFormatOf(creationFlags) != eFormatColorTex) return C3DEngineGL::CreateObject(creationFlags, renderFlags);
    return RegisterObject(
        new (std::nothrow) CCaptureObjectGL(m_pSharedInfos, this, creationFlags, renderFlags));
  }
};

CPlatformModule* CreateCaptureEngine(SharedInfos* shared) { return new (std::nothrow) CCaptureEngineGL(shared); }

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

  CVellFont* GetMainFont() override { return m_pFont; }
  i32 GetFontType() override { return 0; }
  bool IsDeveloperMode() override { return false; }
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
  void* GetTextUserData() override { return this; }
  bool AreLabelsLoaded() override { return true; }
  u32 GetLabelCount() override { return 1; }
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
  void LayoutBubble(f32 w, f32 h, bool arrowLeft) override { m_pBubble->Layout(w, h, arrowLeft); }
  void SetBubblePosition(f32 x, f32 y) override { m_pBubble->SetPosition(x, y); }
  void RenderBubble(u32 alpha) override { m_pBubble->RenderAlpha(alpha); }
  bool HasBackgroundPicture() override { return false; }
  void RenderBackgroundPicture() override {}
  void RenderBackgroundDarken(u32) override {}

  static void DrawPopupText(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                            const char16_t* text, void* user) {
    static_cast<CBenchWorld*>(user)->m_pFont->DrawText(text, CVector3{position[0], position[1], position[2]}, style,
                                                       color, scale[0], scale[1], nullptr, nullptr, 0);
  }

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
      const u32 c = rgba(x, y);
      px.insert(px.end(), {u8(c >> 24), u8(c >> 16), u8(c >> 8), u8(c)});
    }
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
  auto add = [&](const char* name, u16 size, auto rgba) {
    if (Succeeded(r)) r = AddPicture(&pack, shared, folder, name, size, rgba);
  };
  const char* pieces[] = {"up_left", "up", "up_right", "left", "body", "right", "bottom_left", "bottom", "bottom_right"};
  for (const char* piece : pieces) {
    const std::string p = piece;
    const bool top = p.starts_with("up"), bottom = p.starts_with("bottom");
    const bool left = p.ends_with("left"), right = p.ends_with("right");
    auto frame = [=](u32 x, u32 y) {
      const bool edge = (top && y < 4) || (bottom && y >= 12) || (left && x < 4) || (right && x >= 12);
      return edge ? 0x8090A0FFu : 0x30384060u;
    };
    add(("textures.Desktop/toolbar_" + p + ".png").c_str(), 16, frame);
  }
  add("textures.Desktop/menubar.60x768.png", 16, [](u32, u32 y) { return 0x203048FFu + (y << 8); });
  add("textures/buttons.ingame.png", 64, [](u32 x, u32 y) { return (x / 32 + y / 32) % 2 ? 0xC02020FFu : 0x3050A0FFu; });
  add("textures/buttons.modes.png", 64, [](u32, u32) { return 0x40C080FFu; });
  for (const char* name : {"textures/bubble_up_left.png", "textures/bubble_body.png", "textures/bubble_up_right.png",
                           "textures/bubble_bottom_left.png", "textures/bubble_bottom_right.png",
                           "textures/bubble_arrow.png"})
    add(name, 16, [](u32, u32) { return 0xFFFFF0FFu; });
  auto sprite = [](u32 rgb) {
    return [rgb](u32 x, u32 y) {
      const int dx = static_cast<int>(x) - 32, dy = static_cast<int>(y) - 32, d2 = dx * dx + dy * dy;
      return rgb << 8 | static_cast<u32>(d2 >= 1024 ? 0 : 255 - d2 / 4);
    };
  };
  add("firework.png", 64, sprite(0xFF8020));
  add("star.png", 64, sprite(0xFFFF60));
  add("pulse.png", 64, sprite(0x60A0FF));
  const Result closed = pack.Close();
  return Failed(r) ? r : closed;
}

// --- The scene --------------------------------------------------------------------------

// Short names, so that all twelve items lie on the band at once.
const char16_t* const kNames[kItems] = {u"Key", u"Cup",  u"Hat", u"Owl", u"Pen", u"Fan",
                                        u"Map", u"Bell", u"Jar", u"Dice", u"Ring", u"Axe"};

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
  Capture bare;

  static void Fail(const char* what) {
    std::fprintf(stderr, "interface bench: %s\n", what);
    std::exit(1);
  }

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
    engine = static_cast<C3DEngineGL*>(world->m_p3DEngine);
    s->m_FrameFactor = 1.0;
    s->m_ClearColor = kClearColor;
    RandomSeed(s, 5489);
    LoadFont();
    LoadNames();
    LoadComponents();
    Prepare();
    CaptureFrame();
  }

  ~Scene() {
    for (CComponentBase* c : {static_cast<CComponentBase*>(toolbar.get()), static_cast<CComponentBase*>(popup.get()),
                              static_cast<CComponentBase*>(bubble.get()), static_cast<CComponentBase*>(particules.get())})
      c->Unload();
    world->Unload();
    DestroyWindow(window);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // The main font as the game makes it from a TrueType file.
  void LoadFont() {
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
      offsets.push_back(static_cast<u32>(text.size()));
      text += name;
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
    world->m_pBubble = bubble.get();
    ParticuleQuad specs[kParticuleQuads];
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
    const ToolbarItem* items[kItems] = {};
    u32 shown = 0;
    toolbar->ListItems(items, kItems);
    for (const ToolbarItem* item : items) shown += item && (item->m_Visible & 0xFF) ? 1 : 0;
    if (shown != kItems) Fail("not every item lies on the band");
  }

  void DrawOurs() {
    engine->BeginScene();
    particules->Render();
    toolbar->RenderBand();
    toolbar->RenderItems();
    toolbar->RenderFrame();
    toolbar->RenderMenubarButtons();
    popup->RenderText();
  }

  void CaptureFrame() {
    g_pCapture = &bare;
    DrawOurs();
    g_pCapture = nullptr;
  }

  // Sets a capability to the state a draw needs.
  static void Set(GLenum cap, GLboolean on) {
    if (on) glEnable(cap);
    else glDisable(cap);
  }

  void DrawBare() const {
    glClearColor((kClearColor >> 16 & 0xFF) / 255.0f, (kClearColor >> 8 & 0xFF) / 255.0f, (kClearColor & 0xFF) / 255.0f,
                 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const BareVertex* v = bare.vertices.data();
    glVertexPointer(3, GL_FLOAT, sizeof(BareVertex), &v->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(BareVertex), v->rgba);
    glTexCoordPointer(2, GL_FLOAT, sizeof(BareVertex), &v->u);
    const BareDraw* last = nullptr;
    for (const BareDraw& d : bare.draws) {
      const BareState& st = d.state;
      if (!last || !(st == last->state)) {
        Set(GL_BLEND, st.blend);
        Set(GL_ALPHA_TEST, st.alphaTest);
        Set(GL_DEPTH_TEST, st.depthTest);
        Set(GL_CULL_FACE, st.cull);
        Set(GL_FOG, st.fog);
        Set(GL_LIGHTING, st.lighting);
        glDepthMask(st.depthMask);
        glDepthFunc(static_cast<GLenum>(st.depthFunc));
        glFrontFace(static_cast<GLenum>(st.frontFace));
        glBlendFunc(static_cast<GLenum>(st.blendSrc), static_cast<GLenum>(st.blendDst));
        glAlphaFunc(static_cast<GLenum>(st.alphaFunc), st.alphaRef);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, st.texEnv);
      }
      if (!last || std::memcmp(d.projection, last->projection, sizeof d.projection) != 0) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(d.projection);
        glMatrixMode(GL_MODELVIEW);
      }
      glLoadMatrixf(d.modelview);
      if (!last || d.texture != last->texture) {
        Set(GL_TEXTURE_2D, d.texture != 0);
        if (d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
      }
      glDrawArrays(d.mode, d.first, d.count);
      last = &d;
    }
  }

};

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
  CompareFrames(kWidth, kHeight, [&] { scene.DrawOurs(); }, [&] { scene.DrawBare(); }, kClearColor & 0xFFFFFF);
  return RunBenchmarksWithRatios(argc, argv, {{"frame of the toolbar with 12 items, a popup and 200 particles / bare OpenGL", "InterfaceOurs", "InterfaceBare", kGoal}});
}
