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
#include "tests/fixtures/SceneBuilders.h"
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

  C3DObject* Sprite(f32 x0, f32 y0, f32 x1, f32 y1, u32 renderFlags, ColorARGB color = 0xFFFFFFFFu,
                    u32 creationFlags = 0x8010) {
    return BuildSprite(engine, x0, y0, x1, y1, renderFlags, color, creationFlags);
  }
  C3DObject* SceneQuad(u32 creationFlags, u32 renderFlags, f32 z, f32 h, ColorARGB color) {
    return BuildSceneQuad(engine, creationFlags, renderFlags, z, h, color);
  }
  C3DTexture* Texture(u16 width, u16 height, const std::vector<u32>& rgba, u32 samplerFlags = 82,
                      u32 textureFlags = 0) {
    return BuildTexture(engine, width, height, rgba, samplerFlags, textureFlags);
  }

  CParam* m_pParam = nullptr;
  CWorld* world = nullptr;
  SharedInfos* s = nullptr;
  C3DEngineGL* engine = nullptr;
  HWND window = nullptr;
};
