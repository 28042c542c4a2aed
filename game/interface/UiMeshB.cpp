/*
 * Builds one-quad meshes and gives them back to the engine. CreateQuadMesh fills the new object
 * between Lock and Unlock through PutQuad and PutStripSubset.
 */
#include "game/interface/UiMeshB.h"

#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"

void PutQuad(C3DObject* mesh, u32 first, f32 x0, f32 y0, f32 x1, f32 y1, ColorARGB color, const QuadUV& uv) {
  // In this corner order the strip's triangles 0-1-2 and 1-2-3 cover the whole quad.
  const f32 xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  for (u32 k = 0; k < 4; ++k)
    mesh->SetVertex(first + k, xs[k], ys[k], 0.0f, color, uv.m_Corner[k].x, uv.m_Corner[k].y, 0, 0, 0, 0);
}

void PutStripSubset(C3DObject* mesh, u32 subset, u32 first, u32 count) {
  // A strip of 4 vertices has 4 - 2 = 2 triangles; a count below 2 would wrap the unsigned
  // subtraction.
  mesh->SetSubset(subset, first, count, first, count, count - 2, ePrimTriangleStrip, 0, kNoSubset);
  mesh->SetIndexRun(first, count);
}

C3DObject* CreateQuadMesh(SharedInfos* shared, u32 creationFlags, u32 renderFlags, f32 x0, f32 y0, f32 x1, f32 y1,
                          ColorARGB color, const QuadUV& uv) {
  C3DEngine* engine = Get3DEngine(shared);
  C3DObject* mesh = engine ? engine->CreateObject(creationFlags, renderFlags) : nullptr;
  if (!mesh) return nullptr;
  if (Failed(mesh->Create(1, 4, 4))) {
    engine->ReleaseObject(mesh);
    return nullptr;
  }
  mesh->Lock();
  PutQuad(mesh, 0, x0, y0, x1, y1, color, uv);
  PutStripSubset(mesh, 0, 0, 4);
  mesh->Unlock(1);
  return mesh;
}

void ReleaseUiMesh(SharedInfos* shared, C3DObject*& mesh) {
  if (!mesh) return;
  if (C3DEngine* engine = Get3DEngine(shared)) engine->ReleaseObject(mesh);
  // Cleared even when there is no engine, so a second call does nothing.
  mesh = nullptr;
}
