// The renderer's state cache must never leave GL in another state than the
// draws ask for: after a texture's deletion, and after states changed
// behind the renderer between scenes.
#include "tests/engine/modules/opengl/GLEngineFixture.h"

namespace {

constexpr u32 kSpriteFlags = eRenderStateBlock | eRenderTexture0 | eRenderAlpha;

using StateCacheTest = GLEngineTest;

// A texture deleted while bound leaves its units on texture 0, and GL may
// give its name to the next texture: binding that name must reach GL.
TEST_F(StateCacheTest, ADeletedTextureIsNoLongerTakenAsBound) {
  CGLStateCache& states = engine->GetDeviceInfos()->m_States;
  GLuint name = 0;
  glGenTextures(1, &name);
  states.ActiveTexture(0);
  states.BindTexture(name);
  states.ForgetTexture(name);
  glDeleteTextures(1, &name);
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  states.BindTexture(name);  // the compatibility profile makes the name anew
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), name);
  glDeleteTextures(1, &name);
}

// Whatever ran between two scenes changed states behind the renderer; the
// next scene draws as the first did.
TEST_F(StateCacheTest, StatesChangedBetweenScenesAreSetAgain) {
  C3DObject* sprite = Sprite(0, 0, 320, 240, kSpriteFlags);
  ASSERT_NE(sprite, nullptr);
  C3DTexture* half = Texture(1, 1, {0xFFFFFF80});
  ASSERT_NE(half, nullptr);
  sprite->SetTexture(half, 0);
  engine->BeginScene();
  sprite->Render();
  const u32 first = At(160, 120);
  EXPECT_TRUE(Near(first, 0x949494)) << "white at half alpha over the background";
  engine->EndScene();

  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDepthFunc(GL_NEVER);
  glEnable(GL_DEPTH_TEST);
  engine->BeginScene();
  sprite->Render();
  EXPECT_TRUE(Near(At(160, 120), first));
  engine->EndScene();
}

}  // namespace
