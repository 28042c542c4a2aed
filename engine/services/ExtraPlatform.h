// The cursor and window-corner overlay: a software mouse cursor drawn at
// the pointer and a sprite in the lower-right corner of a window that is
// not full screen, each chosen by a flag of Load. Created and owned by the
// managed world, which draws it in its Render; the mesh and its textures
// belong to the 3D engine until Unload.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/MathTypes.h"

class C3DObject;

enum : u32 {
  eOverlayCursor = 0x1,  // a software mouse cursor
  eOverlayCorner = 0x2,  // the window-corner sprite
};

class CExtraPlatform : public CComponentBase {
 public:
  explicit CExtraPlatform(SharedInfos* shared);
  ~CExtraPlatform() override;  // Unload

  using CComponentBase::Load;  // the protocol's Load does nothing: 0
  Result Unload() override;    // gives back the mesh; 0
  void Render() override;

  // Builds the two quads and loads the textures the flags ask for from the
  // archive. eFailed when the mesh cannot be made or a texture is missing.
  virtual Result Load(u32 flags);

  u32 m_Flags = 0;                 // eOverlay*
  C3DObject* m_pMesh = nullptr;    // subset 0 the cursor, subset 1 the corner
  CMatrix m_matCursor;             // the cursor's place, borrowed by the mesh while it draws
};
