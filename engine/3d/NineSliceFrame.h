// CNineSliceFrame draws a resizable panel from nine textures: four corners,
// four edges and a body, as one mesh of nine quads centred on the frame's
// origin. Layout snaps the sizes to whole pixels and lets the edges and the
// body repeat their textures. Toolbars, speech bubbles and dialogs own one.
#pragma once

#include "engine/3d/Transform.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

class C3DObject;
class C3DTexture;

inline constexpr u32 kNineSliceSubsets = 9;    // upper left, upper edge, upper right, left edge, body, ...
inline constexpr u32 kNineSliceVertices = 36;  // four per subset: top left, top right, bottom left, bottom right

struct NineSliceVertex {
  f32 x, y, u, v;
};

struct NineSliceGeometry {
  NineSliceVertex m_Vertices[kNineSliceVertices];
  f32 m_Left, m_Top, m_Right, m_Bottom;  // the outer rectangle actually used
};

// The frame's quads for a size and border. textureWidth and textureHeight:
// the upper-edge texture's size in pixels, which sets the repeat counts (0:
// no texture, each edge and the body show theirs once). When the border
// leaves no room for the middle row (or column), it vanishes and the outer
// rows (columns) meet in the middle, each keeping the border's size.
NineSliceGeometry LayoutNineSlice(f32 width, f32 height, f32 border, f32 textureWidth, f32 textureHeight);

// The frame: a transform whose matrix places the mesh on the screen.
class CNineSliceFrame : public C3DTransform {
 public:
  explicit CNineSliceFrame(SharedInfos* shared);
  ~CNineSliceFrame() override = default;

  virtual Result Init() { return eOK; }
  // Gives the mesh back to the engine.
  virtual Result Release();
  virtual void Reserved0() {}
  // The mesh in the frame's colour, with the frame's current matrix.
  virtual Result Render();
  virtual void Reserved1(u32) {}
  virtual void Reserved2(u32, u32) {}
  virtual void Reserved3(u32, u32, u32) {}
  virtual void SetAlpha(u32 alpha);
  virtual void SetColor(ColorARGB color);
  // The mesh of nine quads, texture s on subset s: upper left, upper edge,
  // upper right, left edge, body, right edge, lower left, lower edge, lower
  // right. The mesh takes a reference of its own on each texture.
  virtual Result Create(C3DTexture* const textures[kNineSliceSubsets]);

  // Sizes the quads (vertex colour given); returns the outer rectangle
  // (left, top, right, bottom) actually used.
  CVector4 Layout(f32 width, f32 height, f32 border, ColorARGB vertexColor);

  ColorARGB GetColor() const { return m_Color; }
  C3DObject* GetMesh() const { return m_pMesh; }
  f32 GetWidth() const { return m_Width; }
  f32 GetHeight() const { return m_Height; }

 private:
  ColorARGB m_Color = 0xFFFFFFFFu;  // constant colour of the draw
  C3DObject* m_pMesh = nullptr;     // nine subsets; null until Create
  f32 m_Width = 0, m_Height = 0;    // the last size given to Layout
};
