// C3DStencilShadowDX81: draws the shadow volumes its base builds into the
// stencil buffer (front faces add, back faces take away) and multiplies
// the pixels whose count is not zero by the shadow colour with a quad over
// the virtual screen, kept in a managed vertex buffer. Made by
// C3DEngineDX81::CreateStencilShadow, owned by the engine's shader list.
#pragma once

#include "engine/3d/StencilShadow.h"
#include "engine/modules/direct3d8/D3D8Local.h"

class C3DStencilShadowDX81 : public C3DStencilShadow {
 public:
  using C3DStencilShadow::C3DStencilShadow;
  ~C3DStencilShadowDX81() override;

  Result Init(u32 casterCount, ColorARGB shadowColor) override;
  Result Release() override;
  void Render(u32 casterIndex) override;

 private:
  void ReleaseQuad();

  IDirect3DVertexBuffer8* m_pQuad = nullptr;  // four pretransformed vertices, null = none
};
