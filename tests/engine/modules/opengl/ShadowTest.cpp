#include "engine/3d/StencilShadow.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"

namespace {

// A scene of a ground quad and a caster triangle in front of it, with the
// light on the camera's side.
class ShadowTest : public GLEngineTest {
 protected:
  void SetUp() override {
    GLEngineTest::SetUp();
    if (HasFatalFailure()) return;
    s->m_Lights[0].m_Position[0] = 0;
    s->m_Lights[0].m_Position[1] = 0;
    s->m_Lights[0].m_Position[2] = -1;
    ground = SceneQuad(0x8002, eRenderStateBlock | eRenderDepthTest | eRenderDepthWrite, 105, 100, 0xFFC8C8C8u);
    ASSERT_NE(ground, nullptr);
  }

  // One triangle at depth 100, in the screen's centre.
  C3DObject* Caster(bool facingTheLight) {
    C3DObject* o = engine->CreateObject(0x8002, eRenderStateBlock);
    if (!o || Failed(o->Create(1, 3, 3))) return nullptr;
    o->Lock();
    o->SetVertex(0, -20, -20, 100, 0xFFFFFFFFu, 0, 0, 0, 0, -1, 0);
    o->SetVertex(1, facingTheLight ? 20.0f : 0.0f, facingTheLight ? -20.0f : 20.0f, 100, 0xFFFFFFFFu, 0, 0, 0, 0, -1, 0);
    o->SetVertex(2, facingTheLight ? 0.0f : 20.0f, facingTheLight ? 20.0f : -20.0f, 100, 0xFFFFFFFFu, 0, 0, 0, 0, -1, 0);
    o->FillIndicesIdentity();
    o->SetSubset(0, 0, 3, 0, 3, 1, ePrimTriangleList, 0, kNoSubset);
    o->Unlock(1);
    return o;
  }

  C3DStencilShadow* ShadowOf(C3DObject* caster) {
    C3DStencilShadow* shadow = engine->CreateStencilShadow(1, 0x80000000u);
    if (!shadow) return nullptr;
    const CVector3 max = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    const CVector3 min = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    shadow->SetCaster(0, caster, caster->GetMatrix(), &max, &min);
    shadow->Build(0);
    return shadow;
  }

  C3DObject* ground = nullptr;
};

// A light from the left: the shadow falls on the ground to the right of the
// caster, which is drawn too and hides the rest of its shadow.
TEST_F(ShadowTest, ShadowFallsBesideTheDrawnCaster) {
  s->m_Lights[0].m_Position[0] = -1;
  C3DObject* caster = Caster(true);
  C3DStencilShadow* shadow = ShadowOf(caster);
  ASSERT_NE(shadow, nullptr);
  ASSERT_EQ(shadow->GetCaster(0)->m_Side.size(), 18u);
  engine->BeginScene();
  ground->Render();
  caster->Render();
  shadow->Render(0);
  EXPECT_TRUE(Near(At(195, 120), 0x646464)) << "alpha 0x80 keeps half of the ground right of the caster";
  EXPECT_TRUE(Near(At(208, 120), 0xC8C8C8));
  EXPECT_TRUE(Near(At(120, 120), 0xC8C8C8)) << "the ground left of the caster";
  EXPECT_TRUE(Near(At(160, 120), 0xFFFFFF)) << "the caster itself";
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  EXPECT_EQ(engine->ReleaseStencilShadow(shadow), eOK);
}

TEST_F(ShadowTest, CasterWithoutSilhouetteDrawsNothing) {
  C3DObject* caster = Caster(false);
  C3DStencilShadow* shadow = ShadowOf(caster);
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->GetCaster(0)->m_Side.empty());
  engine->BeginScene();
  ground->Render();
  glEnable(GL_BLEND);
  shadow->Render(0);
  EXPECT_TRUE(Near(At(160, 120), 0xC8C8C8));
  EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "states stay untouched";
  shadow->Render(5);  // no such caster
}

}  // namespace
