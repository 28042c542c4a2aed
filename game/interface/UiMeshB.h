// The mesh work the hints, stars and effects share: screen quads with
// their corner texture coordinates, and giving a mesh back to the engine
// that made it.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

struct SharedInfos;
class C3DObject;

// Texture coordinates of a quad's four corners in vertex order: (x0, y0),
// (x1, y0), (x0, y1), (x1, y1).
struct QuadUV {
  CVector2 m_Corner[4];
};

inline constexpr QuadUV kQuadUVStraight = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
// The picture turned a quarter: its top row runs down the quad's left side.
inline constexpr QuadUV kQuadUVTurned = {{{1, 0}, {1, 1}, {0, 0}, {0, 1}}};

// Writes the four vertices of a quad from vertex first on, z 0; the mesh
// must be locked.
void PutQuad(C3DObject* mesh, u32 first, f32 x0, f32 y0, f32 x1, f32 y1, ColorARGB color, const QuadUV& uv);
// Subset s as a two-triangle strip over vertices and indices first to
// first + count - 1, drawn without face culling.
void PutStripSubset(C3DObject* mesh, u32 subset, u32 first, u32 count);
// A mesh of one quad in one subset, unlocked and ready to draw; null when
// the engine cannot make it.
C3DObject* CreateQuadMesh(SharedInfos* shared, u32 creationFlags, u32 renderFlags, f32 x0, f32 y0, f32 x1, f32 y1,
                          ColorARGB color, const QuadUV& uv);
// Gives the mesh (with its textures) back to the engine; mesh becomes null.
void ReleaseUiMesh(SharedInfos* shared, C3DObject*& mesh);
