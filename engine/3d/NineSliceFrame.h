// CNineSliceFrame draws a resizable panel from nine textures: four corners,
// four edges and a body, as one mesh of nine quads centred on the frame's
// origin. Layout snaps the sizes to whole pixels and lets the edges and the
// body repeat their textures. Toolbars, speech bubbles and dialogs own one.
#pragma once

#include "engine/core/Types.h"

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
