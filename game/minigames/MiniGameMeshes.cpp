/*
 * Builds the meshes a board draws with and loads param textures by name. The mesh builders store
 * to *out only on success, and from then on the caller owns the mesh. Atlas quads are centred on
 * the origin and must be moved to their cell when drawn, while the frame and the board quad
 * already hold their place in the scene. Meshes go back through ReleaseBoardMeshes and textures
 * through ReleaseParamTexture.
 */
#include "game/minigames/MiniGameMeshes.h"

#include "engine/3d/AutoLoad.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/core/Packer.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/UiMeshB.h"

namespace {

constexpr u32 kAtlasCreation = 0x28010, kAtlasRender = 0x20C29;
constexpr u32 kSceneCreation = 0x8010, kSceneRender = 0xC29;
constexpr ColorARGB kOpaqueWhite = 0xFFFFFFFFu;

// Null means no engine, no object or a failed Create; in the last case the object is released
// here, so the caller has nothing to clean up.
C3DObject* MakeMesh(SharedInfos* shared, u32 creation, u32 render, u32 subsets, u32 vertices) {
  C3DEngine* engine = Get3DEngine(shared);
  C3DObject* mesh = engine ? engine->CreateObject(creation, render) : nullptr;
  if (!mesh) return nullptr;
  if (Failed(mesh->Create(subsets, vertices, vertices))) {
    engine->ReleaseObject(mesh);
    return nullptr;
  }
  return mesh;
}

// A size of zero or less gives 0, which keeps infinities out of the texture coordinates.
f32 Ratio(f32 v, f32 size) { return size > 0 ? v / size : 0.0f; }

}  // namespace

Result BuildAtlasMesh(SharedInfos* shared, const AtlasGrid& grid, f32 cellWidth, f32 cellHeight, C3DObject** out) {
  const u32 frames = grid.m_Columns * grid.m_Rows;
  // An empty grid stops here, before the divisions by columns and rows below.
  if (frames == 0) return eFailed;
  C3DObject* mesh = MakeMesh(shared, kAtlasCreation, kAtlasRender, frames, frames * 4);
  if (!mesh) return eFailed;
  const f32 du = (grid.m_UvMax.x - grid.m_UvMin.x) / static_cast<f32>(grid.m_Columns);
  const f32 dv = (grid.m_UvMax.y - grid.m_UvMin.y) / static_cast<f32>(grid.m_Rows);
  const f32 hw = cellWidth / 2, hh = cellHeight / 2;
  mesh->Lock();
  // Frames run row by row: with 4 columns, frame 6 is column 2 of row 1, starts at the minimum
  // plus 2 du and 1 dv, and fills vertices 24 to 27.
  for (u32 f = 0; f < frames; ++f) {
    const f32 u0 = grid.m_UvMin.x + static_cast<f32>(f % grid.m_Columns) * du;
    const f32 v0 = grid.m_UvMin.y + static_cast<f32>(f / grid.m_Columns) * dv;
    const bool shown = !grid.m_pMask || grid.m_pMask[f] != 0;
    // A masked frame keeps its subset with a quad of no area.
    const f32 w = shown ? hw : 0.0f, h = shown ? hh : 0.0f;
    const QuadUV uv = {{{u0, v0}, {u0 + du, v0}, {u0, v0 + dv}, {u0 + du, v0 + dv}}};
    PutQuad(mesh, 4 * f, -w, -h, w, h, kOpaqueWhite, uv);
    PutStripSubset(mesh, f, 4 * f, 4);
  }
  mesh->Unlock(1);
  *out = mesh;
  return eOK;
}

Result BuildFrameMesh(SharedInfos* shared, const CVector3& boxMin, const CVector3& boxMax, const f32 area[2],
                      C3DObject** out) {
  C3DObject* mesh = MakeMesh(shared, kSceneCreation, kSceneRender, 1, 10);
  if (!mesh) return eFailed;
  // Outer and inner corners in turn, round the four corners and back to
  // the top-left pair.
  const f32 outer[4][2] = {{0, 0}, {area[0], 0}, {area[0], area[1]}, {0, area[1]}};
  // Both lists go round in the same order from the same corner, so each pair joins matching
  // corners; a different start in one of them would twist the strip.
  const f32 inner[4][2] = {{boxMin.x, boxMin.y}, {boxMax.x, boxMin.y}, {boxMax.x, boxMax.y}, {boxMin.x, boxMax.y}};
  mesh->Lock();
  // Five pairs for four corners: k = 4 wraps to corner 0 and fills vertices 8 and 9, which closes
  // the ring.
  for (u32 k = 0; k < 5; ++k) {
    const f32* o = outer[k % 4];
    const f32* in = inner[k % 4];
    // Texture coordinates are the position as a share of the area: x = 200 in an area 800 wide
    // gives u = 0.25.
    mesh->SetVertex(2 * k, o[0], o[1], 0, kOpaqueWhite, Ratio(o[0], area[0]), Ratio(o[1], area[1]), 0, 0, 0, 0);
    mesh->SetVertex(2 * k + 1, in[0], in[1], 0, kOpaqueWhite, Ratio(in[0], area[0]), Ratio(in[1], area[1]), 0, 0, 0, 0);
  }
  PutStripSubset(mesh, 0, 0, 10);
  mesh->Unlock(1);
  *out = mesh;
  return eOK;
}

Result BuildBoardMesh(SharedInfos* shared, const CVector3& boxMin, const CVector3& boxMax, const f32 area[2],
                      C3DObject** out) {
  // The same mapping as in BuildFrameMesh, so one picture laid over both meshes meets at the edge
  // of the box.
  const QuadUV uv = {{{Ratio(boxMin.x, area[0]), Ratio(boxMin.y, area[1])},
                      {Ratio(boxMax.x, area[0]), Ratio(boxMin.y, area[1])},
                      {Ratio(boxMin.x, area[0]), Ratio(boxMax.y, area[1])},
                      {Ratio(boxMax.x, area[0]), Ratio(boxMax.y, area[1])}}};
  C3DObject* mesh =
      CreateQuadMesh(shared, kSceneCreation, kSceneRender, boxMin.x, boxMin.y, boxMax.x, boxMax.y, kOpaqueWhite, uv);
  if (!mesh) return eFailed;
  *out = mesh;
  return eOK;
}

void ReleaseBoardMeshes(SharedInfos* shared, BoardMeshes* meshes) {
  for (C3DObject** mesh : {&meshes->m_pAtlas, &meshes->m_pFrame, &meshes->m_pBoard}) {
    // The textures belong to the level and the scene; the meshes only wear them.
    if (*mesh) (*mesh)->SetTexture(nullptr, 0);
    ReleaseUiMesh(shared, *mesh);
  }
}

// The old value of *out is overwritten, not released, so a texture held there must go through
// ReleaseParamTexture first.
Result LoadParamTexture(SharedInfos* shared, const char* name, C3DTexture** out) {
  *out = nullptr;
  if (!name || name[0] == '\0') return eOK;
  char16_t wide[kMaxPath] = {};
  // The cast to u8 keeps bytes above 127 from being sign-extended: 0xE9 becomes 0x00E9, not
  // 0xFFE9. The loop stops one short of kMaxPath, so a longer name is cut and the array still ends
  // in zero.
  for (u32 i = 0; i + 1 < kMaxPath && name[i] != '\0'; ++i) wide[i] = static_cast<u8>(name[i]);
  C3DEngine* engine = Get3DEngine(shared);
  C3DTexture* texture = engine ? engine->CreateTexture(1, 82) : nullptr;
  if (!texture) return eFailed;
  if (Failed(AutoLoadTexture(eResPacker, texture, wide, shared))) {
    // The texture object exists before its data is loaded, so a failed load has to give it back.
    engine->ReleaseTexture(texture);
    return eFailed;
  }
  *out = texture;
  return eOK;
}

// The pointer is cleared even when there is no engine, so a second call does nothing.
void ReleaseParamTexture(SharedInfos* shared, C3DTexture** texture) {
  if (!*texture) return;
  if (C3DEngine* engine = Get3DEngine(shared)) engine->ReleaseTexture(*texture);
  *texture = nullptr;
}
