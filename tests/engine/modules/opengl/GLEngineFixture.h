// A world running the GL renderer in a window of its own on the test's X
// server, with helpers to build small meshes and textures and to read the
// frame back before it is swapped. Virtual and window sizes may differ.
#pragma once

#include <cstdio>
#include <vector>

#include "engine/3d/Object.h"
#include "engine/3d/ObjectIndex.h"
#include "engine/3d/Texture.h"
#include "engine/3d/View.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/World.h"
#include "engine/modules/opengl/EngineGL.h"
#include "engine/modules/opengl/OpenGLModule.h"
#include "tests/platform/gl/GlWindow.h"

class GLEngineTest : public GlWindowTest {
 protected:
  // Virtual size and the window's size (the screen ratio follows).
  void Open(u16 virtualWidth, u16 virtualHeight, int windowWidth, int windowHeight) {
    m_pParam = new CParamStatic(BuiltinWorldText, BuiltinWorldTextSize);
    world = new CWorld();
    s = world->m_pSharedInfos;
    ASSERT_EQ(world->SetParameters(m_pParam, nullptr, nullptr, nullptr, 0, nullptr, nullptr), eOK);
    ASSERT_EQ(Register3DEngineGL(world), eOK);
    ASSERT_EQ(ValidPlatform(kRendererGL, 0, 0, 0, s), eOK);
    window = MakeWindow(windowWidth, windowHeight);
    ASSERT_NE(window, nullptr);
    s->m_ScreenRatio[0] = static_cast<f32>(windowWidth) / virtualWidth;
    s->m_ScreenRatio[1] = static_cast<f32>(windowHeight) / virtualHeight;
    ASSERT_EQ(world->Load(window, virtualWidth, virtualHeight, 32, 0, 0, 0, 1, u"", 0xFFFF, 0xFFFF), eOK);
    engine = static_cast<C3DEngineGL*>(world->m_p3DEngine);
    ASSERT_NE(engine, nullptr);
    s->m_ClearColor = 0xFF282828u;  // (40, 40, 40)
  }

  void SetUp() override {
    GlWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Open(320, 240, 320, 240);
  }

  void TearDown() override {
    if (world) {
      world->Unload();
      delete world;
    }
    delete m_pParam;
    GlWindowTest::TearDown();
  }

  // The colour at a point of the virtual screen (y downwards).
  u32 At(f32 x, f32 y) const {
    const int wx = static_cast<int>(x * s->m_ScreenRatio[0]);
    const int wy = static_cast<int>(s->m_RealHeight) - 1 - static_cast<int>(y * s->m_ScreenRatio[1]);
    return PixelAt(wx, wy);
  }

  // A screen-space quad (creation flag 0x10) from (x0, y0) to (x1, y1),
  // uv (0, 0) at the top left, one strip subset.
  C3DObject* Sprite(f32 x0, f32 y0, f32 x1, f32 y1, u32 renderFlags, ColorARGB color = 0xFFFFFFFFu,
                    u32 creationFlags = 0x8010) {
    C3DObject* o = engine->CreateObject(creationFlags, renderFlags);
    if (!o || Failed(o->Create(1, 4, 4))) return nullptr;
    o->Lock();
    o->SetVertex(0, x0, y0, 0, color, 0, 0, 0, 0, 0, 0);
    o->SetVertex(1, x1, y0, 0, color, 1, 0, 0, 0, 0, 0);
    o->SetVertex(2, x0, y1, 0, color, 0, 1, 0, 0, 0, 0);
    o->SetVertex(3, x1, y1, 0, color, 1, 1, 0, 0, 0, 0);
    o->FillIndicesIdentity();
    o->SetSubset(0, 0, 4, 0, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
    o->Unlock(1);
    return o;
  }

  // A quad of the scene at depth z facing the camera (normal -z), half size h.
  C3DObject* SceneQuad(u32 creationFlags, u32 renderFlags, f32 z, f32 h, ColorARGB color) {
    C3DObject* o = engine->CreateObject(creationFlags, renderFlags);
    if (!o || Failed(o->Create(1, 4, 4))) return nullptr;
    o->Lock();
    o->SetVertex(0, -h, h, z, color, 0, 0, 0, 0, -1, 0);
    o->SetVertex(1, h, h, z, color, 1, 0, 0, 0, -1, 0);
    o->SetVertex(2, -h, -h, z, color, 0, 1, 0, 0, -1, 0);
    o->SetVertex(3, h, -h, z, color, 1, 1, 0, 0, -1, 0);
    o->FillIndicesIdentity();
    o->SetSubset(0, 0, 4, 0, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
    o->Unlock(1);
    return o;
  }

  // A texture from rows of 32-bit RGBA pixels, first row first.
  C3DTexture* Texture(u16 width, u16 height, const std::vector<u32>& rgba, u32 samplerFlags = 82,
                      u32 textureFlags = 0) {
    std::vector<u8> bytes;
    for (u32 p : rgba) {
      bytes.push_back(static_cast<u8>(p >> 24));
      bytes.push_back(static_cast<u8>(p >> 16));
      bytes.push_back(static_cast<u8>(p >> 8));
      bytes.push_back(static_cast<u8>(p));
    }
    C3DTexture* t = engine->CreateTexture(textureFlags, samplerFlags);
    if (t && Failed(t->Create(width, height, 32, bytes.data(), nullptr))) {
      engine->ReleaseTexture(t);
      return nullptr;
    }
    return t;
  }

  CParam* m_pParam = nullptr;
  CWorld* world = nullptr;
  SharedInfos* s = nullptr;
  C3DEngineGL* engine = nullptr;
  HWND window = nullptr;
};

// Channels of a 0xRRGGBB colour within a tolerance.
inline testing::AssertionResult Near(u32 actual, u32 expected, int tolerance = 3) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>(actual >> shift & 0xFF), e = static_cast<int>(expected >> shift & 0xFF);
    if (a - e > tolerance || e - a > tolerance) {
      char text[64];
      std::snprintf(text, sizeof(text), "%06X is not near %06X", actual, expected);
      return testing::AssertionFailure() << text;
    }
  }
  return testing::AssertionSuccess();
}
