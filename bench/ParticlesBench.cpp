// The particle system through the GL renderer against bare OpenGL in the
// same run, on SDL's offscreen driver with Mesa's software rasteriser: a
// frame of 200 particles (fireworks, stars, sparks and pulses on the
// 20-quad atlas, additive, each with its own matrix, colour and alpha)
// against the same quads with the same textures, matrices and colours
// drawn directly. Both frames are read back and compared before timing;
// prints the ratio beside its goal.
#include <benchmark/benchmark.h>

#include "bench/GLFrame.h"
#include "bench/RatioReporter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/3d/Object.h"
#include "engine/3d/ParticulesBase.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/core/Random.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/frame/World.h"
#include "engine/modules/opengl/EngineGL.h"
#include "engine/modules/opengl/OpenGLModule.h"
#include "engine/modules/opengl/TextureGL.h"
#include "platform/gl/GLApi.h"
#include "platform/os/Utf.h"
#include "platform/win/Window.h"

namespace {

constexpr u16 kWidth = 800, kHeight = 600;
constexpr int kParticles = 200;
constexpr double kGoal = 1.25;

// The textures as built-in blocks under their default names.
std::map<std::u16string, std::string>& Blocks() {
  static std::map<std::u16string, std::string> blocks;
  return blocks;
}

Result Lookup(const char16_t* name, StaticResource* out) {
  const auto it = Blocks().find(name);
  if (it == Blocks().end()) return eFailed;
  out->m_pData = it->second.data();
  out->m_Size = static_cast<u32>(it->second.size());
  return eOK;
}

// A 64 x 64 round sprite of one colour, fading to transparent at its rim.
std::string SpritePng(SharedInfos* shared, u32 rgb) {
  std::vector<u8> px;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
      px.insert(px.end(), {u8(rgb), u8(rgb >> 8), u8(rgb >> 16), u8(d2 >= 1024 ? 0 : 255 - d2 / 4)});
    }
  }
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "tracer-particles-bench.png";
  C3DTextureRaw raw(shared);
  raw.CreateCopy(64, 64, 32, px.data());
  raw.SaveToPng(Utf8ToUtf16(path.string().c_str()).c_str());
  raw.Release();
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::filesystem::remove(path);
  return bytes.str();
}

// What the bare program draws for one particle, taken from the atlas as the
// engine drew it.
struct BareQuad {
  GLuint texture;
  u32 quad;
  CMatrix matrix;
  ColorARGB color;
};

// The particles access their manager's list for the capture.
class BenchParticules : public CParticulesBase {
 public:
  using CParticulesBase::CParticulesBase;
  template <typename F>
  void ForEach(F&& f) {
    for (uintptr_t v = m_listParticules.First(); v; v = m_listParticules.Next()) f(reinterpret_cast<CParticule*>(v));
  }
};

struct Scene {
  CParamStatic param{BuiltinWorldText, BuiltinWorldTextSize};
  CWorld world;
  SharedInfos* s = world.m_pSharedInfos;
  C3DEngineGL* engine = nullptr;
  HWND window = nullptr;
  BenchParticules* particules = nullptr;
  std::vector<BareQuad> bare;
  f32 corners[kParticuleQuads][4][4];  // x, y, u, v of each atlas vertex (v as GL stores it)

  Scene() {
    UseOffscreenGL();
    world.SetParameters(&param, nullptr, nullptr, nullptr, 0, nullptr, nullptr);
    Register3DEngineGL(&world);
    ValidPlatform(kRendererGL, 0, 0, 0, s);
    window = LoadInOffscreenWindow(&world, u"ParticlesBench", kWidth, kHeight);
    engine = static_cast<C3DEngineGL*>(world.m_p3DEngine);
    s->m_FrameFactor = 1.0;
    RandomSeed(s, 5489);
    Blocks()[u"firework.png"] = SpritePng(s, 0xFF8020);
    Blocks()[u"star.png"] = SpritePng(s, 0xFFFF60);
    Blocks()[u"pulse.png"] = SpritePng(s, 0x60A0FF);
    s->pfGetResStatic = Lookup;
    particules = new BenchParticules(s);
    particules->SetTextureSource(eResStatic);
    ParticuleQuad specs[kParticuleQuads];
    for (u32 i = 0; i < kParticuleQuads; ++i) specs[i] = {16.0f + 2.0f * i, i % 5};
    if (Failed(particules->Load(specs))) {
      std::fprintf(stderr, "no particle textures\n");
      std::exit(1);
    }
    AddParticles();
    Capture();
  }

  ~Scene() {
    particules->Unload();
    delete particules;
    world.Unload();
    DestroyWindow(window);
  }

  // Fifty of each kind on a grid, aged a few frames so that each shows a
  // different turn, size and alpha.
  void AddParticles() {
    for (int i = 0; i < kParticles; ++i) {
      const CVector3 p{40.0f + (i % 20) * 38.0f, 40.0f + (i / 20) * 55.0f, 0};
      const u32 quad = static_cast<u32>(i) % kParticuleQuads;
      const CVector3 v{0.2f, -0.1f, 0};
      switch (i % 4) {
        case 0: particules->AddFirework(&p, 0, quad, 3, 4.0f, 0xFFFFFFFFu, nullptr); break;
        case 1: particules->AddStar(&p, 1, quad, 3, 4.0f, 0xFFFFC0C0u, nullptr); break;
        case 2: particules->AddSpark(&p, 1, quad, 3, &v, 0.01f, 4.0f, 0xFFC0FFC0u, nullptr); break;
        default: particules->AddPulse(&p, 2, quad, 3, 2.0f, true, 0xFFFFFFFFu, nullptr); break;
      }
    }
    for (int frame = 0; frame < 20; ++frame) particules->Update();
  }

  // One engine draw per particle, keeping the matrix and colour it used.
  void Capture() {
    C3DObject* atlas = particules->GetAtlas();
    engine->BeginScene();
    particules->ForEach([&](CParticule* p) {
      p->Render();
      const C3DTexture* t = particules->GetTexture(p->m_TextureIndex);
      bare.push_back({static_cast<const C3DTextureGL*>(t)->GetTextureName(), p->m_Quad, *atlas->GetMatrix(),
                      atlas->GetColor()});
    });
    for (u32 q = 0; q < kParticuleQuads; ++q) {
      for (u32 k = 0; k < 4; ++k) {
        CVector3 pos{};
        CVector2 uv{};
        atlas->GetVertexPosition(&pos, 4 * q + k);
        atlas->GetVertexUV0(&uv, 4 * q + k);
        corners[q][k][0] = pos.x;
        corners[q][k][1] = pos.y;
        corners[q][k][2] = uv.x;
        corners[q][k][3] = 1.0f - uv.y;
      }
    }
  }

  void DrawOurs() {
    engine->BeginScene();
    particules->Render();
  }

  void DrawBare() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(s->m_matOrtho.m);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (const BareQuad& b : bare) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glLoadMatrixf(b.matrix.m);
      glColor4ub(u8(b.color >> 16), u8(b.color >> 8), u8(b.color), u8(b.color >> 24));
      glBegin(GL_TRIANGLE_STRIP);
      for (const f32* c : corners[b.quad]) {
        glTexCoord2f(c[2], c[3]);
        glVertex3f(c[0], c[1], 0);
      }
      glEnd();
    }
  }

};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void ParticlesOurs(benchmark::State& state) {
  Scene& scene = TheScene();
  TimeFrames(state, [&] { scene.DrawOurs(); });
}

void ParticlesBare(benchmark::State& state) {
  Scene& scene = TheScene();
  TimeFrames(state, [&] { scene.DrawBare(); });
}

BENCHMARK(ParticlesOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(ParticlesBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Scene& scene = TheScene();
  CompareFrames(kWidth, kHeight, [&] { scene.DrawOurs(); }, [&] { scene.DrawBare(); }, 0x000000);
  return RunBenchmarksWithRatios(argc, argv, {{"frame of 200 particles / bare OpenGL", "ParticlesOurs", "ParticlesBare", kGoal}});
}
