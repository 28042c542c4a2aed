// A world running either registered renderer (GL or Direct3D 8) in a
// window of its own on the test's X server, and the frame it drew, read
// back before it is presented: GL's back buffer, or the Direct3D back
// buffer through its render-target surface.
#pragma once

#include <vector>

#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/frame/World.h"
#include "engine/modules/direct3d8/Direct3D8Module.h"
#include "engine/modules/direct3d8/EngineDX81.h"
#include "engine/modules/opengl/OpenGLModule.h"
#include "tests/fixtures/SceneBuilders.h"
#include "tests/platform/gl/GlWindow.h"

enum class Renderer { eGL, eDX81 };

inline const char* NameOf(Renderer r) { return r == Renderer::eGL ? "GL" : "DX81"; }

class RendererTest : public GlWindowTest {
 public:
  // Virtual size and the window's size (the screen ratio follows).
  void Open(Renderer r, u16 virtualWidth = 320, u16 virtualHeight = 240, int windowWidth = 320,
            int windowHeight = 240) {
    renderer = r;
    m_pParam = new CParamStatic(BuiltinWorldText, BuiltinWorldTextSize);
    world = new CWorld();
    s = world->m_pSharedInfos;
    ASSERT_EQ(world->SetParameters(m_pParam, nullptr, nullptr, nullptr, 0, nullptr, nullptr), eOK);
    ASSERT_EQ(r == Renderer::eGL ? Register3DEngineGL(world) : Register3DEngineDX81(world), eOK);
    ASSERT_EQ(ValidPlatform(r == Renderer::eGL ? kRendererGL : kRendererDX81, 0, 0, 0, s), eOK);
    window = MakeWindow(windowWidth, windowHeight);
    ASSERT_NE(window, nullptr);
    s->m_ScreenRatio[0] = static_cast<f32>(windowWidth) / virtualWidth;
    s->m_ScreenRatio[1] = static_cast<f32>(windowHeight) / virtualHeight;
    ASSERT_EQ(world->Load(window, virtualWidth, virtualHeight, 32, 0, 0, 0, 1, u"", 0xFFFF, 0xFFFF), eOK);
    engine = world->m_p3DEngine;
    ASSERT_NE(engine, nullptr);
    s->m_ClearColor = 0xFF282828u;  // (40, 40, 40)
  }

  void Close() {
    if (world) {
      world->Unload();
      delete world;
    }
    delete m_pParam;
    world = nullptr;
    m_pParam = nullptr;
    engine = nullptr;
  }

  void TearDown() override {
    Close();
    GlWindowTest::TearDown();
  }

  C3DEngineDX81* DX81() const { return static_cast<C3DEngineDX81*>(engine); }
  IDirect3DDevice8* Device() const { return DX81()->GetDeviceInfos()->m_pDevice; }

  // The frame drawn so far, 0xRRGGBB, top row first; kept for At.
  const std::vector<u32>& ReadFrame() {
    frame.assign(static_cast<size_t>(s->m_RealWidth) * s->m_RealHeight, 0);
    frameWidth = s->m_RealWidth;
    if (renderer == Renderer::eGL) {
      std::vector<u8> rgba(frame.size() * 4);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, s->m_RealWidth, s->m_RealHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      for (size_t y = 0; y < s->m_RealHeight; ++y)
        for (size_t x = 0; x < frameWidth; ++x) {
          const u8* p = &rgba[((s->m_RealHeight - 1 - y) * frameWidth + x) * 4];
          frame[y * frameWidth + x] = (u32{p[0]} << 16) | (u32{p[1]} << 8) | p[2];
        }
      return frame;
    }
    IDirect3DSurface8* target = nullptr;
    D3DLOCKED_RECT locked;
    if (FAILED(Device()->GetRenderTarget(&target)) || FAILED(target->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      ADD_FAILURE() << "the back buffer cannot be read";
      if (target) target->Release();
      return frame;
    }
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    for (size_t y = 0; y < desc.Height && y < s->m_RealHeight; ++y)
      for (size_t x = 0; x < desc.Width && x < frameWidth; ++x) {
        const u8* p = static_cast<const u8*>(locked.pBits) + y * locked.Pitch + x * 4;
        frame[y * frameWidth + x] = (u32{p[2]} << 16) | (u32{p[1]} << 8) | p[0];
      }
    target->UnlockRect();
    target->Release();
    return frame;
  }

  // The colour at a point of the virtual screen (y downwards) of the frame last read.
  u32 At(f32 x, f32 y) const {
    const size_t wx = static_cast<size_t>(x * s->m_ScreenRatio[0]), wy = static_cast<size_t>(y * s->m_ScreenRatio[1]);
    return wy * frameWidth + wx < frame.size() ? frame[wy * frameWidth + wx] : 0xFFFFFFFFu;
  }

  CParam* m_pParam = nullptr;
  CWorld* world = nullptr;
  SharedInfos* s = nullptr;
  C3DEngine* engine = nullptr;
  HWND window = nullptr;
  Renderer renderer = Renderer::eGL;
  std::vector<u32> frame;
  size_t frameWidth = 0;
};
