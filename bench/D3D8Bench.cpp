// The Direct3D renderer against the GL renderer in the same run, on SDL's
// offscreen driver with Mesa's software rasteriser: one frame of 500
// textured sprites and 2,000 glyphs, begun, drawn and presented through
// each module. Both draw the same picture (checked before timing); the
// ratio of the frame times is printed beside the goal of 1.3.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/FrameText.h"
#include "bench/RatioReporter.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/frame/World.h"
#include "engine/modules/direct3d8/Direct3D8Module.h"
#include "engine/modules/direct3d8/EngineDX81.h"
#include "engine/modules/opengl/EngineGL.h"
#include "engine/modules/opengl/OpenGLModule.h"
#include "platform/gl/GLApi.h"
#include "platform/win/Window.h"

namespace {

// Both scenes share these constants, so each renderer gets the same work: the window size also
// bounds the sprites' positions and the number of pixels compared.
constexpr u16 kWidth = 800, kHeight = 600;
constexpr int kSprites = 500;
constexpr int kTextures = 8;
constexpr int kGlyphs = 2000;
constexpr u32 kSpriteFlags = eRenderStateBlock | eRenderTexture0 | eRenderAlpha;

// One world on one renderer in an offscreen window, with the sprites and the font.
struct Scene {
  // The world is given this object's address in the constructor. Members are destroyed in reverse
  // order, so param, declared before world, outlives it.
  CParamStatic param{BuiltinWorldText, BuiltinWorldTextSize};
  CWorld world;
  bool gl;
  C3DEngine* engine = nullptr;
  HWND window = nullptr;
  std::vector<C3DObject*> sprites;
  CVellFont* font = nullptr;
  std::u16string text = FrameText(kGlyphs);

  // The order matters: the world gets its parameters, then the renderer's module is registered,
  // then ValidPlatform is asked for that renderer, and only then does Load open it on the window.
  // A failure ends the whole process, because one renderer alone gives no ratio.
  explicit Scene(bool useGL) : gl(useGL) {
    SharedInfos* s = world.m_pSharedInfos;
    world.SetParameters(&param, nullptr, nullptr, nullptr, 0, nullptr, nullptr);
    if (gl) {
      Register3DEngineGL(&world);
    } else {
      Register3DEngineDX81(&world);
    }
    ValidPlatform(gl ? kRendererGL : kRendererDX81, 0, 0, 0, s);
    window = CreateWindowExW(0, u"D3D8Bench", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                             nullptr, nullptr);
    if (!window || Failed(world.Load(window, kWidth, kHeight, 32, 0, 0, 0, 1, u"", 0xFFFF, 0xFFFF))) {
      std::fprintf(stderr, "no %s renderer\n", gl ? "GL" : "Direct3D");
      std::exit(1);
    }
    engine = world.m_p3DEngine;
    std::vector<u8> pixels(64 * 64 * 4);
    std::vector<C3DTexture*> textures;
    for (int t = 0; t < kTextures; ++t) {
      // Smooth pictures: Direct3D samples half a texel off GL, which only
      // noise would turn into different colours.
      for (size_t y = 0; y < 64; ++y)
        for (size_t x = 0; x < 64; ++x) {
          // At most 63 * 4 = 252 and 7 * 32 = 224, so no channel wraps. Alpha falls from 255 at
          // the left edge to 129 at the right, which keeps blending at work over the whole sprite.
          u8* p = &pixels[(y * 64 + x) * 4];
          p[0] = static_cast<u8>(x * 4);
          p[1] = static_cast<u8>(y * 4);
          p[2] = static_cast<u8>(t * 32);
          p[3] = static_cast<u8>(255 - x * 2);
        }
      C3DTexture* texture = engine->CreateTexture(1, 82);
      texture->Create(64, 64, 32, pixels.data(), nullptr);
      textures.push_back(texture);
    }
    for (int i = 0; i < kSprites; ++i) {
      // The remainders keep a whole 64-pixel sprite inside the window: x stays below 736 and y
      // below 536. Sprite 20 lands at 740 % 736 = 4 and 1060 % 536 = 524.
      const f32 x = static_cast<f32>((i * 37) % (kWidth - 64)), y = static_cast<f32>((i * 53) % (kHeight - 64));
      C3DObject* o = engine->CreateObject(0x8010, kSpriteFlags);
      o->Create(1, 4, 4);
      o->Lock();
      // Corners in strip order: top left, top right, bottom left, bottom right. The four vertices
      // give the two triangles that SetSubset names, 0-1-2 and 1-2-3.
      o->SetVertex(0, x, y, 0, 0xFFFFFFFFu, 0, 0, 0, 0, 0, 0);
      o->SetVertex(1, x + 64, y, 0, 0xFFFFFFFFu, 1, 0, 0, 0, 0, 0);
      o->SetVertex(2, x, y + 64, 0, 0xFFFFFFFFu, 0, 1, 0, 0, 0, 0);
      o->SetVertex(3, x + 64, y + 64, 0, 0xFFFFFFFFu, 1, 1, 0, 0, 0, 0);
      o->FillIndicesIdentity();
      o->SetSubset(0, 0, 4, 0, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
      o->Unlock(1);
      // Each sprite takes a reference of its own, so the loop below can give back the ones from
      // CreateTexture while the sprites go on using the textures.
      engine->AddTextureReference(textures[i % kTextures]);
      o->SetTexture(textures[i % kTextures], 0);
      sprites.push_back(o);
    }
    for (C3DTexture* t : textures) engine->ReleaseTexture(t);
    font = new CVellFont(s);
    font->Create(eFontScreen, kGlyphs + 64);
    if (Failed(font->LoadFontTTFFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16, 2))) {
      std::fprintf(stderr, "no font\n");
      std::exit(1);
    }
  }

  ~Scene() {
    // Both scenes live in one process, so the other one's context may be current here, and GL
    // objects are deleted in whichever context is current. The font goes before the world whose
    // shared data it was built on, and the window goes last.
    MakeCurrent();
    font->Release();
    delete font;
    world.Unload();
    DestroyWindow(window);
  }

  // The GL renderer draws on whatever context is current; the Direct3D
  // device makes its own current at every call.
  void MakeCurrent() {
    if (gl) {
      // The cast holds only for a scene built with gl true.
      const GLDeviceInfos* d = static_cast<C3DEngineGL*>(engine)->GetDeviceInfos();
      wglMakeCurrent(d->m_hDC, d->m_hRC);
    }
  }

  // Leaves the scene open: Frame and Picture call EndScene themselves, which lets Picture read the
  // frame in between.
  void Draw() {
    engine->BeginScene();
    for (C3DObject* o : sprites) o->Render();
    font->DrawText(text.c_str(), CVector3{8, 8, 0}, 0, 0xFFFFFFFFu, 16, 16, nullptr, nullptr, 0);
  }

  void Frame() {
    Draw();
    engine->EndScene();
    // Waits until the rasteriser is done, so an iteration's time holds the drawing itself and not
    // just the queuing of commands.
    glFinish();
  }

  // The drawn frame before it is presented, 0xRRGGBB, top row first.
  std::vector<u32> Picture() {
    MakeCurrent();
    Draw();
    std::vector<u32> out(static_cast<size_t>(kWidth) * kHeight);
    if (gl) {
      std::vector<u8> rgba(out.size() * 4);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      for (size_t y = 0; y < kHeight; ++y)
        for (size_t x = 0; x < kWidth; ++x) {
          // glReadPixels returns the bottom row first, so row 0 of the result comes from row 599
          // of the buffer.
          const u8* p = &rgba[((kHeight - 1 - y) * kWidth + x) * 4];
          out[y * kWidth + x] = (u32{p[0]} << 16) | (u32{p[1]} << 8) | p[2];
        }
    } else {
      IDirect3DSurface8* target = nullptr;
      D3DLOCKED_RECT locked;
      IDirect3DDevice8* d = static_cast<C3DEngineDX81*>(engine)->GetDeviceInfos()->m_pDevice;
      // The surface is read as four bytes a pixel in the order blue, green, red, with the top row
      // first. Rows are Pitch bytes apart, which may be more than width * 4. If either call fails,
      // the picture stays all zero.
      if (SUCCEEDED(d->GetRenderTarget(&target)) && SUCCEEDED(target->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        for (size_t y = 0; y < kHeight; ++y)
          for (size_t x = 0; x < kWidth; ++x) {
            const u8* p = static_cast<const u8*>(locked.pBits) + y * locked.Pitch + x * 4;
            out[y * kWidth + x] = (u32{p[2]} << 16) | (u32{p[1]} << 8) | p[0];
          }
        target->UnlockRect();
      }
      // GetRenderTarget adds a reference, which has to be given back even when the lock failed.
      if (target) target->Release();
    }
    // Comes after the reading, since the back buffer's contents need not survive presenting.
    engine->EndScene();
    return out;
  }
};

// Index 0 is the GL scene and 1 the Direct3D one. They are pointers so that main can build them
// after setting the environment and registering the window class.
Scene* g_Scenes[2] = {};

void FrameThrough(benchmark::State& state, int which) {
  Scene& scene = *g_Scenes[which];
  // Done once, outside the timed loop: the benchmark that ran before may have left the other
  // scene's context current.
  scene.MakeCurrent();
  for (auto _ : state) scene.Frame();
}

void FrameD3D8(benchmark::State& state) { FrameThrough(state, 1); }
void FrameGL(benchmark::State& state) { FrameThrough(state, 0); }

BENCHMARK(FrameD3D8)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameGL)->Unit(benchmark::kMillisecond);

// Share of the pixels whose channels differ by more than 8 between the two frames.
double Difference(const std::vector<u32>& a, const std::vector<u32>& b) {
  // Both pictures must have the same size and not be empty. The shifts 0, 8 and 16 pick blue,
  // green and red, and the break counts a pixel once however many channels differ. 0x102030
  // against 0x10203A differs by 10 in blue and counts; against 0x102038 it differs by 8 and does
  // not.
  size_t off = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift = 0; shift <= 16; shift += 8) {
      const int d = static_cast<int>(a[i] >> shift & 0xFF) - static_cast<int>(b[i] >> shift & 0xFF);
      if (d > 8 || d < -8) {
        ++off;
        break;
      }
    }
  }
  return static_cast<double>(off) / static_cast<double>(a.size());
}

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before the first window is made, as SDL and Mesa read these variables when they
  // start up.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"D3D8Bench";
  RegisterClassW(&wc);
  g_Scenes[0] = new Scene(true);
  g_Scenes[1] = new Scene(false);
  // C++ leaves open which of the two Picture calls runs first, so each one has to select its own
  // context.
  const double difference = Difference(g_Scenes[0]->Picture(), g_Scenes[1]->Picture());
  std::printf("pixels that differ between the two frames: %.2f%%\n", difference * 100.0);
  // A share, not a percentage: 0.05 of the 480,000 pixels is 24,000.
  if (difference > 0.05) {
    std::fprintf(stderr, "the renderers do not draw the same frame\n");
    return 1;
  }
  const int code = RunBenchmarksWithRatios(
      argc, argv, {{"frame of sprites and glyphs through Direct3D 8 / through GL", "FrameD3D8", "FrameGL", 1.3}});
  // The scenes must outlive the benchmark run, which reaches them through g_Scenes.
  delete g_Scenes[1];
  delete g_Scenes[0];
  return code;
}
