/*
 * Splits a panel into three columns and three rows, and turns the nine cells into quads of one
 * mesh. LayoutNineSlice is pure arithmetic; the class feeds its result to the mesh. Create builds
 * the subsets and textures but writes no positions, so Layout has to follow it before Render has a
 * panel to show, and again after each new Create. Quad numbers, row by row, match the subset
 * numbers, which ties each cell to its texture.
 */
#include "engine/3d/NineSliceFrame.h"

#include <cmath>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"

namespace {

// The nearest whole number, halves rounded down.
f32 Snap(f32 v) { return std::ceil(v - 0.5f); }

// Rounding to a whole count makes the texture end at a tile edge: a span of 100 over 32 pixels
// gives 3 repeats, slightly stretched.
f32 RepeatCount(f32 span, f32 textureSize) { return textureSize > 0 ? Snap(span / textureSize) : 1.0f; }

// Edges of the three bands along one axis: outer a, inner a, inner b,
// outer b. When the inner edges cross, the middle band vanishes and the
// outer bands move out by half the overlap so that they meet.
struct Bands {
  f32 e[4];
  bool middle;
};

Bands MakeBands(f32 outerA, f32 outerB, f32 b) {
  const f32 innerA = outerA + b, innerB = outerB - b;
  if (innerA < innerB) return {{outerA, innerA, innerB, outerB}, true};
  // For outer edges -10 and 10 with border 16, the inner edges are 6 and -6, so d is 6 and the
  // edges become -16, 0, 0, 16.
  const f32 d = (innerA - innerB) / 2;
  return {{outerA - d, outerA - d + b, outerB + d - b, outerB + d}, false};
}

}  // namespace

NineSliceGeometry LayoutNineSlice(f32 width, f32 height, f32 border, f32 textureWidth, f32 textureHeight) {
  const f32 b = Snap(border);
  // Each side is snapped by itself, which keeps odd sizes: width 5 gives -3 and 2, still 5 apart.
  const Bands cols = MakeBands(Snap(-width / 2), Snap(width / 2), b);
  const Bands rows = MakeBands(Snap(-height / 2), Snap(height / 2), b);
  // Repeat counts come from the inner size before any collapse.
  const f32 repeatU = RepeatCount((Snap(width / 2) - b) - (Snap(-width / 2) + b), textureWidth);
  const f32 repeatV = RepeatCount((Snap(height / 2) - b) - (Snap(-height / 2) + b), textureHeight);

  NineSliceGeometry g{};
  for (u32 row = 0; row < 3; ++row) {
    for (u32 col = 0; col < 3; ++col) {
      NineSliceVertex* q = &g.m_Vertices[(row * 3 + col) * 4];
      // The skipped quad keeps its zeroed vertices and covers no area, so the mesh layout stays at
      // 36 vertices.
      if ((row == 1 && !rows.middle) || (col == 1 && !cols.middle)) continue;  // vanished: all zero
      const f32 x0 = cols.e[col], x1 = cols.e[col + 1], y0 = rows.e[row], y1 = rows.e[row + 1];
      const f32 u = col == 1 ? repeatU : 1.0f, v = row == 1 ? repeatV : 1.0f;
      q[0] = {x0, y0, 0, 0};
      q[1] = {x1, y0, u, 0};
      q[2] = {x0, y1, 0, v};
      q[3] = {x1, y1, u, v};
    }
  }
  // After a collapse this rectangle is larger than the size asked for: width 20 with border 16
  // yields 32.
  g.m_Left = cols.e[0];
  g.m_Right = cols.e[3];
  g.m_Top = rows.e[0];
  g.m_Bottom = rows.e[3];
  return g;
}

namespace {
constexpr u32 kFrameCreation = 0x28010;  // screen-space quads
constexpr u32 kFrameRender = 0x20C29;
constexpr u32 kFrameCullMode = 1;
}  // namespace

CNineSliceFrame::CNineSliceFrame(SharedInfos* shared) : C3DTransform(shared) {}

Result CNineSliceFrame::Release() {
  if (m_pMesh) {
    if (C3DEngine* engine = Get3DEngine(m_pSharedInfos)) engine->ReleaseObject(m_pMesh);
    // Clearing the pointer makes a second Release harmless and makes Render fail until the next
    // Create.
    m_pMesh = nullptr;
  }
  return eOK;
}

Result CNineSliceFrame::Render() {
  if (!m_pMesh) return eFailed;
  m_pMesh->SetColor(m_Color);
  m_pMesh->SetMatrixPointer(GetMatrix());
  m_pMesh->Render();
  return eOK;
}

// Replaces the top byte only: alpha 0x80 on 0xFFFFFFFF gives 0x80FFFFFF.
void CNineSliceFrame::SetAlpha(u32 alpha) { m_Color = (alpha << 24) | (m_Color & 0x00FFFFFFu); }

void CNineSliceFrame::SetColor(ColorARGB color) { m_Color = color; }

Result CNineSliceFrame::Create(C3DTexture* const textures[kNineSliceSubsets]) {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  if (!engine) return eFailed;
  if (m_pMesh) Release();
  m_pMesh = engine->CreateObject(kFrameCreation, kFrameRender);
  if (!m_pMesh) return eFailed;
  // A mesh that fails here stays in m_pMesh, so a later Release or Create still returns it to the
  // engine.
  if (Failed(m_pMesh->Create(kNineSliceSubsets, kNineSliceVertices, kNineSliceVertices))) return eFailed;
  m_pMesh->Lock();
  m_pMesh->FillIndicesIdentity();
  for (u32 s = 0; s < kNineSliceSubsets; ++s) {
    // Indices equal vertex numbers, so subset 4, the body, uses 16 to 19 for both; as a strip,
    // four corners make two triangles.
    m_pMesh->SetSubset(s, 4 * s, 4, 4 * s, 4, 2, ePrimTriangleStrip, kFrameCullMode, kNoSubset);
    m_pMesh->SetIndexRun(4 * s, 4);
    // The mesh gives back one reference per filled slot when it goes.
    C3DTexture* texture = textures ? textures[s] : nullptr;
    if (texture && engine->AddTextureReference(texture) == texture) m_pMesh->SetSubsetTexture(texture, s, 0);
  }
  m_pMesh->Unlock(0);
  return eOK;
}

CVector4 CNineSliceFrame::Layout(f32 width, f32 height, f32 border, ColorARGB vertexColor) {
  m_Width = width;
  m_Height = height;
  // Subset 1 is the upper edge. Without a mesh or that texture the sizes are 0, and the rectangle
  // is still computed and returned.
  const C3DTexture* edge = m_pMesh ? m_pMesh->GetSubsetTexture(1, 0) : nullptr;
  const NineSliceGeometry g =
      LayoutNineSlice(width, height, border, edge ? edge->GetWidth() : 0.0f, edge ? edge->GetHeight() : 0.0f);
  if (m_pMesh) {
    m_pMesh->Lock();
    for (u32 i = 0; i < kNineSliceVertices; ++i) {
      const NineSliceVertex& v = g.m_Vertices[i];
      m_pMesh->SetVertex(i, v.x, v.y, 0.0f, vertexColor, v.u, v.v, 0.0f, 0.0f, 0.0f, 0);
    }
    m_pMesh->Unlock(0);
  }
  return CVector4{g.m_Left, g.m_Top, g.m_Right, g.m_Bottom};
}
