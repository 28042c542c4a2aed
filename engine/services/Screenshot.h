// A full-screen copy of the last frame that fades out over a screen change:
// the world captures the frame just before it switches screens, and the
// copy is drawn over the new screen with an alpha that falls every frame.
// Created and owned by the managed world; its mesh and texture belong to
// the 3D engine and are given back by Unload. The brightness pass uses one
// as its copy of the frame.
#pragma once

#include "engine/core/ComponentBase.h"

class C3DObject;
class C3DTexture;

// What a frame copy needs of the window and the renderer: the capture
// texture's size and the part of it the image fills.
struct ScreenCopyLayout {
  u32 m_TextureWidth, m_TextureHeight;
  f32 m_UMax;  // the image fills u 0 to m_UMax
  f32 m_VMin;  // and v m_VMin to 1
};

// For a real window size and the orientation at load; powerOfTwo when the
// renderer copies the screen into power-of-two textures (the GL kinds).
ScreenCopyLayout LayoutScreenCopy(u16 width, u16 height, u32 orientation, bool powerOfTwo);

class CScreenshot : public CComponentBase {
 public:
  explicit CScreenshot(SharedInfos* shared);
  ~CScreenshot() override;  // Unload

  using CComponentBase::Load;  // the protocol's Load does nothing: 0
  Result Unload() override;    // gives back the mesh and the texture; 0
  void Update() override;      // the fade
  void Render() override;      // the copy at the current alpha, when not 0

  // Makes the texture and the four-quad mesh for the current window size.
  // eFailed when the texture, its pixels or the mesh cannot be made.
  virtual Result Load(u32 flags);
  // Draws the quad of the view's orientation with alpha 0 to 255.
  void RenderAlpha(i32 alpha);
  // Copies the frame into the texture (the four values go to the
  // texture's CopyFromScreen), ticks the frame timer and starts the fade.
  void Capture(u8 subImage, u8 useScreenSize, u8 grey, u32 level);
  // Capture without the timer and the fade: loads again when the window
  // size changed, then copies. False when there is nothing to copy into.
  bool CopyFrame(u8 subImage, u8 useScreenSize, u8 grey, u32 level);

  u32 m_LoadFlags = 1024;     // the flags of the last Load
  u16 m_Width = 0;            // real window size at the last Load
  u16 m_Height = 0;
  f32 m_Alpha = 0.0f;         // 0 to 1; 0 draws nothing
  f32 m_FadeSpeed = 0.0f;     // [TEXTURES] SCREENSHOT_FADE_RATIO_SPEED
  C3DObject* m_pMesh = nullptr;
  C3DTexture* m_pTexture = nullptr;

  // Set by the creator before Load.
  u8 m_bPowerOfTwo = 0;       // the renderer copies into power-of-two textures
  u32 m_SamplerFlags = 82;    // of the capture texture: linear, alpha
};
