// The meshes and textures a mini-game board draws with: the piece atlas
// (one quad of one cell per frame of a grid laid over the board item's
// texture rectangle), the frame that hides pieces sliding past the board,
// the board quad of the goal picture, and the param textures loaded by
// name. The level class owns what these build and gives it back with
// ReleaseBoardMeshes.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class C3DObject;
class C3DTexture;

struct BoardMeshes {
  C3DObject* m_pAtlas = nullptr;  // pieces: frame f is subset f, vertices 4f to 4f + 3
  C3DObject* m_pFrame = nullptr;  // the background area less the board, scene units
  C3DObject* m_pBoard = nullptr;  // the board item's box, scene units
};

// The grid of frames laid over a texture rectangle.
struct AtlasGrid {
  u32 m_Columns = 0;
  u32 m_Rows = 0;
  CVector2 m_UvMin{};  // the board item's texture rectangle
  CVector2 m_UvMax{};
  const u16* m_pMask = nullptr;  // columns x rows; a frame of value 0 gets no quad (null: every frame)
};

// The atlas: each frame a quad of cellWidth x cellHeight centred on (0, 0).
// eFailed when the engine cannot make it.
Result BuildAtlasMesh(SharedInfos* shared, const AtlasGrid& grid, f32 cellWidth, f32 cellHeight, C3DObject** out);
// The frame (a strip of ten vertices joining the corners of (0, 0)-area to
// those of the box, outer and inner in turn) and the board (the box's
// corners); both take texture coordinates of position / area.
Result BuildFrameMesh(SharedInfos* shared, const CVector3& boxMin, const CVector3& boxMax, const f32 area[2],
                      C3DObject** out);
Result BuildBoardMesh(SharedInfos* shared, const CVector3& boxMin, const CVector3& boxMax, const f32 area[2],
                      C3DObject** out);
void ReleaseBoardMeshes(SharedInfos* shared, BoardMeshes* meshes);

// A param's texture by its 8-bit name, from the archive into a texture made
// here; an empty name loads nothing (eOK, *out null). A failed load stores
// "Missing file: %s" and gives eFailed.
Result LoadParamTexture(SharedInfos* shared, const char* name, C3DTexture** out);
void ReleaseParamTexture(SharedInfos* shared, C3DTexture** texture);
