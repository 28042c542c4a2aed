// C3DStencilShadowGL: draws the shadow volumes its base builds into the
// stencil buffer (front faces add, back faces subtract) and darkens the
// screen where the count is not zero. Made by
// C3DEngineGL::CreateStencilShadow, owned by the engine's shader list.
#pragma once

#include "engine/3d/StencilShadow.h"

class C3DEngine;

class C3DStencilShadowGL : public C3DStencilShadow {
 public:
  C3DStencilShadowGL(SharedInfos* shared, C3DEngine* engine) : C3DStencilShadow(shared), m_pEngine(engine) {}

  void Render(u32 casterIndex) override;

 private:
  C3DEngine* m_pEngine;  // the engine that made it; its view draws the passes
};
