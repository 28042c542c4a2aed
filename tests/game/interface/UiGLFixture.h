// The GL renderer's fixture with a managed world in place of the plain one:
// the world the interface components find their host and services in,
// loaded on the GL renderer in a 512 x 384 window of the test's X server
// for a 1024 x 768 design screen, over the test's archive and main text.
#pragma once

#include <string>

#include "engine/frame/ManagedWorld.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"

class UiGLTest : public GLEngineTest {
 protected:
  // Call from SetUp after GlWindowTest::SetUp; the fixture owns managed
  // from then on. Textures and data files come from the archive.
  void OpenManagedWorld(CManagedWorld* managed, CParam* mainParam, const std::u16string& archive,
                        ColorARGB clearColor) {
    m_pParam = new CParamStatic(BuiltinWorldText, BuiltinWorldTextSize);
    world = managed;
    s = world->m_pSharedInfos;
    managed->m_AppFlags = 0x2002;
    ASSERT_EQ(world->SetParameters(m_pParam, mainParam, nullptr, archive.c_str(), 0, FindPackerEntry, nullptr), eOK);
    ASSERT_EQ(Register3DEngineGL(world), eOK);
    ASSERT_EQ(ValidPlatform(kRendererGL, 0, 0, 0, s), eOK);
    window = MakeWindow(512, 384);
    ASSERT_NE(window, nullptr);
    s->m_ScreenRatio[0] = s->m_ScreenRatio[1] = 0.5f;
    ASSERT_EQ(world->Load(window, 1024, 768, 32, 0, 0, 0, 1, u"", 0xFFFF, 0xFFFF), eOK);
    engine = static_cast<C3DEngineGL*>(world->m_p3DEngine);
    ASSERT_NE(engine, nullptr);
    s->m_ClearColor = clearColor;
    s->m_FrameFactor = 1.0;
  }
};
