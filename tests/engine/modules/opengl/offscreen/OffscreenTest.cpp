// The GL renderer on SDL's offscreen driver: an EGL context without any
// display, where the GLX side of a loader has nothing to load.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/3d/Object.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/core/Param.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/World.h"
#include "engine/modules/opengl/EngineGL.h"
#include "engine/modules/opengl/OpenGLModule.h"
#include "platform/win/Window.h"

namespace {

TEST(GLOffscreen, RendererLoadsAndDrawsOnEGL) {
  // SDL picks its driver when video is initialised, so the variable has to be set before the
  // renderer is registered; the check of the current driver further down fails if it came too
  // late.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  unsetenv("DISPLAY");
  CParamStatic param(BuiltinWorldText, BuiltinWorldTextSize);
  CWorld world;
  SharedInfos* s = world.m_pSharedInfos;
  ASSERT_EQ(world.SetParameters(&param, nullptr, nullptr, nullptr, 0, nullptr, nullptr), eOK);
  ASSERT_EQ(Register3DEngineGL(&world), eOK);
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  ASSERT_EQ(ValidPlatform(kRendererGL, 0, 0, 0, s), eOK);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"GlOffscreen";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, u"GlOffscreen", u"", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(world.Load(window, 64, 64, 32, 0, 0, 1, 1, u"", 0xFFFF, 0xFFFF), eOK);
  auto* engine = static_cast<C3DEngineGL*>(world.m_p3DEngine);
  const GLContextBlock& c = engine->GetDeviceInfos()->m_Context;
  EXPECT_TRUE(c.m_bVersion14);
  EXPECT_TRUE(c.m_bMultitexture);
  EXPECT_TRUE(c.m_bShaderObjects);
  GLint stencil = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  EXPECT_EQ(stencil, 8);

  C3DObject* quad = engine->CreateObject(0x28010, eRenderStateBlock | eRenderConstantColor);
  ASSERT_EQ(quad->Create(1, 4, 4), eOK);
  quad->Lock();
  const f32 corners[4][2] = {{0, 0}, {64, 0}, {0, 64}, {64, 64}};
  // The corners go left to right, row by row, a zigzag that a strip turns into two triangles with
  // the indices simply counting 0 to 3.
  for (u32 i = 0; i < 4; ++i) quad->SetVertex(i, corners[i][0], corners[i][1], 0, 0, 0, 0, 0, 0, 0, 0);
  quad->FillIndicesIdentity();
  quad->SetSubset(0, 0, 4, 0, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
  quad->Unlock(1);
  quad->SetColor(0xFF3366CCu);
  engine->BeginScene();
  quad->Render();
  // Read before EndScene, since a buffer swap leaves the back buffer undefined. The pixel at 32,
  // 32 is the middle of the 64 x 64 window, inside the quad whichever way y runs.
  u8 p[4] = {};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  // The colour was given as ARGB 0xFF3366CC and is read back as RGBA, so byte 0 is the red 0x33.
  EXPECT_EQ(p[0], 0x33);
  EXPECT_EQ(p[1], 0x66);
  EXPECT_EQ(p[2], 0xCC);
  EXPECT_EQ(engine->EndScene(), eOK);
  // The world was loaded on this window, so it is unloaded before the window goes.
  EXPECT_EQ(world.Unload(), eOK);
  DestroyWindow(window);
}

}  // namespace
