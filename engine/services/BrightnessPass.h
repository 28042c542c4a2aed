// The brightness curve drawn into the frame, for displays that refuse a
// gamma ramp: the last pass of the frame multiplies every pixel by
// (level + 128) / 255, saturating as the ramp does. Below level 127 a black
// quad takes the frame down by its alpha; above it a copy of the frame is
// added onto itself at the alpha of the excess. Owned by the brightness
// manager; its mesh and texture belong to the 3D engine until Release.
#pragma once

#include "engine/core/Types.h"
#include "engine/services/Screenshot.h"

class C3DObject;

// Alpha of the black quad (darkening) and of the added copy (brightening)
// for a level 0 to 255; both 0 at 127.
u32 BrightnessShadeAlpha(u16 level);
u32 BrightnessCopyAlpha(u16 level);

class CBrightnessPass {
 public:
  explicit CBrightnessPass(SharedInfos* shared);
  ~CBrightnessPass();  // Release
  CBrightnessPass(const CBrightnessPass&) = delete;
  CBrightnessPass& operator=(const CBrightnessPass&) = delete;

  // Draws the curve of level over what the frame holds; nothing at 127.
  // powerOfTwo: the renderer copies the screen into power-of-two textures.
  void Render(u16 level, bool powerOfTwo);
  void Release();

  CScreenshot m_Copy;           // the frame, drawn additively
  C3DObject* m_pShade = nullptr;

 private:
  SharedInfos* m_pSharedInfos;
  bool MakeShade();
};
