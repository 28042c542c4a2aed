// C3DView: the renderer's camera and viewport object. It computes the view
// and projection matrices into SharedInfos, where the mesh draws find them,
// and knows the display orientation. Created by the engine's Load, owned and
// deleted by the engine.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;

class C3DView : public CObjectBase {
 public:
  explicit C3DView(SharedInfos* shared) : m_pSharedInfos(shared) {}
  ~C3DView() override = default;

  // Virtual operations, in slot order.
  virtual Result Init();
  virtual Result Release();
  virtual Result UpdateViewMatrix();     // view = camera inverted; eFailed when the math fails
  virtual Result ApplyPerspective();     // renderer: hand the perspective pass to the device
  virtual Result ApplyOrtho();           // renderer: the same for the screen pass
  virtual Result SetGamma();
  virtual Result RecomputeViewMatrix();
  virtual Result BuildProjections();
  virtual Result SetOrientation(i32 orientation);       // exchanges the virtual size for 3 and 4
  virtual f32 SetOrientationAngle(i32 orientation);     // exchanges the real size; returns the angle
  virtual Result ResetViewport();
  virtual Result SetViewport(i32 x, i32 y, i32 width, i32 height);
  virtual Result DisableScissor();
  virtual Result SetScissor(i32 x, i32 y, i32 width, i32 height);  // virtual screen, y down

  i32 GetOrientation() const { return m_Orientation; }
  f32 GetAngle() const { return m_Angle; }
  bool IsSwapped() const { return m_bSwapped != 0; }

 protected:
  SharedInfos* m_pSharedInfos;
  i32 m_Orientation = 1;  // 1 upright to 4
  f32 m_Angle = 0.0f;     // screen rotation of the projections, radians
  u8 m_bSwapped = 0;      // a width and height pair is exchanged for orientation 3 or 4
};
