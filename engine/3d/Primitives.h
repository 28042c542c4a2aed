// Parameter blocks of C3DObject::CreatePrimitive, one per built-in shape.
// Each is a record of 32-bit fields owned by the caller and passed by
// pointer; the sphere, disc and cylinder builders write fields back.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

enum EPrimitiveShape : u32 {
  ePrimitiveSphere = 1,
  ePrimitiveHalfSphere = 2,
  ePrimitiveDisc = 3,        // a cone when the height is not 0
  ePrimitiveGrid = 4,
  ePrimitiveBox = 5,
  ePrimitiveAxes = 6,
  ePrimitiveGizmo = 7,
  ePrimitiveHeightField = 8,
  ePrimitiveCylinder = 9,
  ePrimitiveRingDisc = 10,
};

// Axis values of the disc, grid and ring disc: which plane the shape lies in.
enum : u32 {
  ePrimitiveAxisXY = 0,  // normal (0, 0, -1)
  ePrimitiveAxisYZ = 1,  // normal (1, 0, 0)
  ePrimitiveAxisXZ = 2,  // normal (0, 1, 0)
};

inline constexpr u32 kGizmoFrustum = 4;  // gizmo subtype of the view pyramid

// Types 1 and 2.
struct PrimitiveSphere {
  f32 m_Radius;
  u32 m_Segments;  // clamped to 3 .. 255 and written back
  ColorARGB m_Color;
  ColorARGB m_SecondColor;
};

// Type 3.
struct PrimitiveDisc {
  f32 m_Diameter;
  u32 m_Segments;  // raised to 3 and written back
  f32 m_Height;    // 0: a flat disc
  u32 m_Axis;
  u32 m_TextureMode;  // 0 or 1: projected texture; other: none
  ColorARGB m_Color;
  ColorARGB m_SecondColor;
  f32 m_UScale;
  f32 m_VScale;
};

// Type 4.
struct PrimitiveGrid {
  f32 m_Width;
  f32 m_Depth;
  u32 m_Columns;
  u32 m_Rows;
  u32 m_Axis;
  ColorARGB m_Color;
  ColorARGB m_SecondColor;
  f32 m_UScale;
  f32 m_VScale;  // applied to row / column count
};

// Type 5.
struct PrimitiveBox {
  f32 m_HalfX;
  f32 m_HalfY;
  f32 m_HalfZ;
  u32 m_Variant;  // 0, 1 or 2: face order and texture layout
  ColorARGB m_Color;
  ColorARGB m_SecondColor;
  f32 m_TextureA;  // the two texture coordinate values of every face
  f32 m_TextureB;
};

// Type 6.
struct PrimitiveAxes {
  f32 m_Length;
  ColorARGB m_ColorX;
  ColorARGB m_ColorY;
  ColorARGB m_ColorZ;
};

// Type 7.
struct PrimitiveGizmo {
  u32 m_Subtype;   // kGizmoFrustum, else the segment count of a cone
  f32 m_Offset;    // the apex lies at z = -offset
  f32 m_Distance;  // from the apex to the base
  f32 m_Angle;     // frustum: half the field; cone: base diameter per distance
  ColorARGB m_ApexColor;
  ColorARGB m_BaseColor;
};

// Type 8.
struct PrimitiveHeightField {
  f32 m_Size;
  u32 m_Cells;      // per side
  f32 m_HeightA;
  f32 m_HeightB;
  u32 m_KeepEdges;  // 0: border heights set to 0
  u32 m_Unused[2];
  f32 m_UScale;
  f32 m_VScale;
};

// Type 9.
struct PrimitiveCylinder {
  f32 m_TopDiameter;
  f32 m_BottomDiameter;
  f32 m_Height;
  u32 m_Built;     // set to 1 by the builder
  u32 m_Segments;  // raised to 3 and written back
  u32 m_AxisMode;  // 0 or 1: along y; 2: along z
  u32 m_TextureMode;
  ColorARGB m_Color;
  ColorARGB m_SecondColor;
  f32 m_UScale;
  f32 m_VValue;  // v of the bottom edge
};

// Type 10.
struct PrimitiveRingDisc {
  f32 m_Diameter;
  u32 m_Segments;
  f32 m_Height;  // reached by the outer rings
  f32 m_Ratio;   // growth of radius and height from ring to ring
  u32 m_Rings;
  u32 m_Axis;
  ColorARGB m_Color;
  ColorARGB m_SecondColor;
};
