// CBubbleText: the speech bubble the popup texts are written in beside a
// character label: a nine-slice frame sized to the text, with an arrow
// hanging below its middle towards the label. Created and loaded by the
// game world, which owns it; the popups lay it out, place it and draw it.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/Types.h"

class C3DObject;
class CNineSliceFrame;

class CBubbleText : public CComponentBase {
 public:
  explicit CBubbleText(SharedInfos* shared);
  ~CBubbleText() override;  // deletes a frame Unload did not

  Result Load() override;
  Result Unload() override;  // 0

  // Places the frame and the arrow at a point relative to the screen centre.
  virtual void SetPosition(f32 x, f32 y);
  // The arrow, then the frame, at alpha 0 to 255.
  virtual void RenderAlpha(u32 alpha);

  // Sizes the bubble round a text of that size; the arrow points to the
  // left of the middle for a label on the left, else to the right.
  void Layout(f32 textWidth, f32 textHeight, bool arrowLeft);

  f32 m_Border = 0;
  f32 m_ArrowWidth = 0, m_ArrowHeight = 0;
  f32 m_MinWidth = 0, m_MinHeight = 0;
  CNineSliceFrame* m_pFrame = nullptr;
  C3DObject* m_pArrowMesh = nullptr;  // one quad on the frame's matrix
};
