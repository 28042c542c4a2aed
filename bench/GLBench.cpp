// The GL renderer against bare OpenGL in the same run, on SDL's offscreen
// driver with Mesa's software rasteriser: a frame of 500 textured sprites
// and 2,000 glyphs through the engine against the same quads with the same
// textures drawn directly, and the upload of a 2048 x 2048 picture through
// C3DTextureGL against a bare gluBuild2DMipmaps. Both frames are read back
// and compared before timing; prints the ratio of each pair.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/FrameText.h"
#include "bench/GLFrame.h"
#include "bench/RatioReporter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/World.h"
#include "engine/modules/opengl/EngineGL.h"
#include "engine/modules/opengl/OpenGLModule.h"
#include "engine/modules/opengl/TextureGL.h"
#include "platform/gl/GLApi.h"
#include "platform/win/Window.h"

namespace {

constexpr u16 kWidth = 800, kHeight = 600;
constexpr int kSprites = 500;
constexpr int kTextures = 8;
constexpr int kGlyphs = 2000;
constexpr u32 kSpriteFlags = eRenderStateBlock | eRenderTexture0 | eRenderAlpha;

// A sprite's top left and bottom right corners in the same units as the engine's vertices, kept so
// that DrawBare can repeat them.
struct Quad {
  f32 x0, y0, x1, y1;
};

// The world, its GL renderer in an offscreen window, the sprites, the font
// and, for the bare program, the same quads and the glyph vertices.
struct Scene {
  CParamStatic param{BuiltinWorldText, BuiltinWorldTextSize};
  CWorld world;
  C3DEngineGL* engine = nullptr;
  HWND window = nullptr;
  std::vector<C3DTexture*> textures;
  std::vector<C3DObject*> sprites;
  std::vector<Quad> quads;
  CVellFont* font = nullptr;
  std::u16string text = FrameText(kGlyphs);
  std::vector<u8> glyphVertices;  // the font's batch after one draw, 24 bytes a vertex
  u32 glyphVertexCount = 0;

  // Sets the environment and registers the window class itself, so the first call of TheScene can
  // come from anywhere. The variables must be set before the window is created, and the module
  // registered before Load.
  Scene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    SharedInfos* s = world.m_pSharedInfos;
    world.SetParameters(&param, nullptr, nullptr, nullptr, 0, nullptr, nullptr);
    Register3DEngineGL(&world);
    ValidPlatform(kRendererGL, 0, 0, 0, s);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"GlBench";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, u"GlBench", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                             nullptr, nullptr);
    if (!window || Failed(world.Load(window, kWidth, kHeight, 32, 0, 0, 0, 1, u"", 0xFFFF, 0xFFFF))) {
      std::fprintf(stderr, "no GL renderer\n");
      std::exit(1);
    }
    engine = static_cast<C3DEngineGL*>(world.m_p3DEngine);
    s->m_ClearColor = 0;  // the bare frame's clear colour
    std::vector<u8> pixels(64 * 64 * 4);
    for (int t = 0; t < kTextures; ++t) {
      // The product wraps to a byte, which gives each texture its own pattern. Each fourth byte,
      // the alpha, gets 255 more, which modulo 256 is one less: with t = 0 and i = 3, 9 + 255 =
      // 264 is stored as 8.
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u8>(i * (t + 3) + (i % 4 == 3 ? 255 : 0));
      C3DTexture* texture = engine->CreateTexture(1, 82);
      texture->Create(64, 64, 32, pixels.data(), nullptr);
      textures.push_back(texture);
    }
    for (int i = 0; i < kSprites; ++i) {
      // The remainders keep the 64-pixel sprite within the window, with x below 736 and y below
      // 536. The same corners go to the quad and to the engine's object, so both sides draw at the
      // same places.
      const f32 x = static_cast<f32>((i * 37) % (kWidth - 64)), y = static_cast<f32>((i * 53) % (kHeight - 64));
      const Quad q = {x, y, x + 64, y + 64};
      quads.push_back(q);
      C3DObject* o = engine->CreateObject(0x8010, kSpriteFlags);
      o->Create(1, 4, 4);
      o->Lock();
      o->SetVertex(0, q.x0, q.y0, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0, 0);
      o->SetVertex(1, q.x1, q.y0, 0, 0xFFFFFFFFu, 1, 0, 0, 0, 0, 0);
      o->SetVertex(2, q.x0, q.y1, 0, 0xFFFFFFFFu, 0, 1, 0, 0, 0, 0);
      o->SetVertex(3, q.x1, q.y1, 0, 0xFFFFFFFFu, 1, 1, 0, 0, 0, 0);
      o->FillIndicesIdentity();
      o->SetSubset(0, 0, 4, 0, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
      o->Unlock(1);
      // Taken for the sprite before it is handed the texture. The reference from CreateTexture
      // stays with the textures list, which TextureNames reads later.
      engine->AddTextureReference(textures[i % kTextures]);
      o->SetTexture(textures[i % kTextures], 0);
      sprites.push_back(o);
    }
    font = new CVellFont(s);
    font->Create(eFontScreen, kGlyphs + 64);
    if (Failed(font->LoadFontTTFFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16, 2))) {
      std::fprintf(stderr, "no font\n");
      std::exit(1);
    }
    // Drawn once only to fill the font's batch. The vertices are copied right after, so the bare
    // side draws the glyph layout the engine worked out and spends no time on layout itself.
    DrawText();
    u8 stride = 0;
    const u8* batch = static_cast<const u8*>(font->GetBatch()->GetVertexData(&stride));
    glyphVertexCount = font->GetBatch()->GetVertexCount();
    // A copy, so DrawBare does not depend on what later draws do to the font's batch. The stride
    // reported here has to be the 24 bytes that DrawBare assumes.
    glyphVertices.assign(batch, batch + static_cast<size_t>(glyphVertexCount) * stride);
  }

  ~Scene() {
    // The font is released while the world it was built on is still loaded, and the window goes
    // after the renderer that draws in it. The scene is a function's static, so this runs at
    // program exit.
    font->Release();
    delete font;
    world.Unload();
    DestroyWindow(window);
  }

  void DrawText() { font->DrawText(text.c_str(), CVector3{8, 8, 0}, 0, 0xFFFFFFFFu, 16, 16, nullptr, nullptr, 0); }

  // Stops short of EndScene, just as DrawBare stops short of a buffer swap, so neither function
  // presents its frame.
  void DrawOurs() {
    engine->BeginScene();
    for (C3DObject* o : sprites) o->Render();
    DrawText();
  }

  // Shares one context with the engine, whose draws leave their own state behind. Each state the
  // quads rely on is therefore set again here, whatever ran before.
  void DrawBare(const std::vector<GLuint>& names, GLuint atlas) const {
    const SharedInfos* s = world.m_pSharedInfos;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    // The engine's own projection, so equal coordinates fall on equal pixels in both frames.
    glLoadMatrixf(s->m_matOrtho.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    for (int i = 0; i < kSprites; ++i) {
      const Quad& q = quads[i];
      glBindTexture(GL_TEXTURE_2D, names[i % kTextures]);
      glBegin(GL_TRIANGLE_STRIP);
      // The v here is 1 minus the one given to SetVertex for the same corner: the top left is (0,
      // 0) there and (0, 1) here. Without the flip the sprites would show upside down against the
      // engine's.
      glTexCoord2f(0, 1);
      glVertex3f(q.x0, q.y0, 0);
      glTexCoord2f(1, 1);
      glVertex3f(q.x1, q.y0, 0);
      glTexCoord2f(0, 0);
      glVertex3f(q.x0, q.y1, 0);
      glTexCoord2f(1, 0);
      glVertex3f(q.x1, q.y1, 0);
      glEnd();
    }
    glBindTexture(GL_TEXTURE_2D, atlas);
    // An address in ordinary memory, which GL takes as such only while no buffer is bound to
    // GL_ARRAY_BUFFER. It is read during glDrawArrays, so glyphVertices must not change before
    // that returns.
    const u8* v = glyphVertices.data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // With the colour array off, the white set by glColor4f above applies to the glyphs too,
    // matching the white that DrawText passes.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // A vertex is 24 bytes: the position in bytes 0 to 11, four bytes that are skipped, and the
    // texture coordinates in 16 to 23.
    glVertexPointer(3, GL_FLOAT, 24, v);
    glTexCoordPointer(2, GL_FLOAT, 24, v + 16);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(glyphVertexCount));
  }

  // The GL names of the sprites' textures and of the font's page.
  std::vector<GLuint> TextureNames() const {
    std::vector<GLuint> names;
    // The casts here and in AtlasName hold because this scene registers no renderer but GL.
    for (C3DTexture* t : textures) names.push_back(static_cast<C3DTextureGL*>(t)->GetTextureName());
    return names;
  }
  // Page 0 is the one page DrawBare binds for all glyphs, so the whole text has to fit on it.
  GLuint AtlasName() const { return static_cast<C3DTextureGL*>(font->GetPageTexture(0))->GetTextureName(); }
};

// Built at the first call and shared by main and the benchmarks, so there is one window and one
// context.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

void FrameOurs(benchmark::State& state) {
  Scene& scene = TheScene();
  TimeFrames(state, [&] { scene.DrawOurs(); });
}

void FrameBare(benchmark::State& state) {
  Scene& scene = TheScene();
  // Looked up before the timing starts, so that the bare frame is charged for its GL calls alone.
  const std::vector<GLuint> names = scene.TextureNames();
  const GLuint atlas = scene.AtlasName();
  TimeFrames(state, [&] { scene.DrawBare(names, atlas); });
}

// Noise from a linear congruential generator that wraps at 32 bits. The top byte is used because
// the low bits of such a generator repeat quickly; the first value is 1025555898, which gives 61.
// The fixed seed hands both upload benchmarks the same 16 MiB.
std::vector<u8> Picture() {
  std::vector<u8> px(2048u * 2048u * 4u);
  u32 seed = 7;
  for (u8& b : px) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<u8>(seed >> 24);
  }
  return px;
}

void UploadOurs(benchmark::State& state) {
  Scene& scene = TheScene();
  const std::vector<u8> px = Picture();
  for (auto _ : state) {
    C3DTexture* t = scene.engine->CreateTexture(0, 82);
    t->Create(2048, 2048, 32, px.data(), nullptr);
    // Makes the upload finish within its own iteration. Creating and releasing the texture are
    // timed too, as glGenTextures and glDeleteTextures are on the bare side.
    glFinish();
    scene.engine->ReleaseTexture(t);
  }
}

void UploadBare(benchmark::State& state) {
  // Called for its effect alone: the GL calls below need the context that the scene's window
  // brings.
  TheScene();
  const std::vector<u8> px = Picture();
  for (auto _ : state) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Scales the picture down to 1 x 1 and uploads each level, 12 in all from 2048.
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, 2048, 2048, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glFinish();
    glDeleteTextures(1, &name);
  }
}

BENCHMARK(FrameOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameBare)->Unit(benchmark::kMillisecond);
BENCHMARK(UploadOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(UploadBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Scene& scene = TheScene();
  // Runs before the benchmarks, so the times are taken for two frames already compared. Both draws
  // go through the same scene and context.
  CompareFrames(
      kWidth, kHeight, [&] { scene.DrawOurs(); }, [&] { scene.DrawBare(scene.TextureNames(), scene.AtlasName()); },
      0x000000);
  // Each entry divides the first benchmark's time by the second's and carries its goal, so 1.25
  // allows the engine a quarter more than bare GL. The first two entries use the same pair of
  // benchmarks, and the final true marks the one that takes CPU time.
  return RunBenchmarksWithRatios(
      argc, argv,
      {{"GL frame of 500 sprites and 2,000 glyphs / bare OpenGL", "FrameOurs", "FrameBare", 1.25},
       {"GL frame of 500 sprites and 2,000 glyphs, CPU time / bare OpenGL", "FrameOurs", "FrameBare", 1.25, true},
       {"2048 x 2048 upload / bare gluBuild2DMipmaps", "UploadOurs", "UploadBare", 1.1}});
}
