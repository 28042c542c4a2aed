// Value types and flag words shared by meshes, index tables, model files and
// the renderers: subset records, materials, vertex formats, primitive types.
// Plain data; nobody owns anything here.
#pragma once

#include "engine/core/Types.h"

// Bits of a mesh's creation flags (first argument of CreateObject).
enum : u32 {
  eCreateShared = 0x1,
  eCreateFormatNormalTex1 = 0x2,
  eCreateFormatNormalTex2 = 0x4,
  eCreateFormatPoint = 0x8,
  eCreateFormatColorTex = 0x10,
  eCreateFormatMask = 0x1E,
  eCreateFaceNormals = 0x2000,
  eCreateSmoothNormals = 0x4000,
  eCreateIndex16 = 0x8000,
  eCreateIndex32 = 0x10000,
  eCreateDynamic = 0x20000,
};

// Bits of a mesh's render flags (second argument of CreateObject).
enum : u32 {
  eRenderLights = 0x1,
  eRenderLighting = 0x2,
  eRenderFog = 0x4,
  eRenderAlpha = 0x8,
  eRenderSpecular = 0x10,
  eRenderMaterial = 0x20,
  eRenderCull0 = 0x40,
  eRenderCull1 = 0x80,
  eRenderCull2 = 0x100,
  eRenderStateBlock = 0x400,
  eRenderTexture0 = 0x800,
  eRenderTexture1 = 0x1000,
  eRenderAlwaysAlpha = 0x2000,
  eRenderWireframe = 0x4000,
  eRenderDepthTest = 0x8000,
  eRenderDepthWrite = 0x10000,
  eRenderConstantColor = 0x20000,
};

// The four vertex formats; their layouts are in VertexLayout.h.
enum EVertexFormat : u32 {
  eFormatNone = 0,
  eFormatNormalTex1 = 2,  // 40 bytes: position, normal, colour, specular, uv
  eFormatNormalTex2 = 4,  // 48 bytes: the same with a second uv
  eFormatPoint = 8,       // 16 bytes: position, colour
  eFormatColorTex = 0x10, // 24 bytes: position, colour, uv
};

enum EPrimitiveType : u32 {
  ePrimTriangleStrip = 0,
  ePrimTriangleList = 1,
  ePrimTriangleFan = 2,
  ePrimLineList = 3,
  ePrimLineStrip = 4,
  ePrimPointList = 5,
};

// The format a set of creation flags selects: the first of 2, 4, 8, 0x10.
constexpr EVertexFormat VertexFormatOf(u32 creationFlags) {
  if (creationFlags & eCreateFormatNormalTex1) return eFormatNormalTex1;
  if (creationFlags & eCreateFormatNormalTex2) return eFormatNormalTex2;
  if (creationFlags & eCreateFormatPoint) return eFormatPoint;
  if (creationFlags & eCreateFormatColorTex) return eFormatColorTex;
  return eFormatNone;
}

// One subset of a mesh; also the group record of the model file.
struct SubsetRecord {
  u32 m_Order;           // record drawn in place of this one
  u32 m_BaseVertex;      // added to every index of the subset
  u32 m_VertexCount;     // vertices used from the base vertex
  u32 m_FirstIndex;
  u32 m_IndexCount;
  u32 m_PrimitiveCount;
  u32 m_PrimitiveType;   // EPrimitiveType
  u32 m_CullMode;        // 0, 1 or 2
};

// Material of a subset, 17 floats in file order.
struct SubsetMaterial {
  f32 m_Diffuse[4];
  f32 m_Ambient[4];
  f32 m_Specular[4];
  f32 m_Emissive[4];
  f32 m_Power;
};

inline constexpr SubsetMaterial kDefaultMaterial = {
    {1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 1.0f}, 20.0f};

inline constexpr u32 kNoSubset = 0xFFFFFFFFu;  // "every subset" / "own number"
