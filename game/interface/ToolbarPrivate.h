// What the toolbar's source files share: its settings sections, the mesh
// flags of its quads, the quad writer, and the texture flags it loads with.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

class C3DObject;
struct SharedInfos;
class CParam;

namespace toolbar_detail {

inline constexpr const char16_t* kToolbarSection = u"TOOLBAR";
inline constexpr const char16_t* kMenubarSection = u"MENUBAR";
inline constexpr u32 kQuadCreation = 0x8010;  // position, colour, uv; 16-bit indices
inline constexpr u32 kTexturedRender = 0xC29;
inline constexpr u32 kColouredRender = 0xC21;
inline constexpr u32 kTextureFlags = 1, kSamplerFlags = 82;

// Quad number subset of a locked mesh: vertices and indices 4 x subset to
// 4 x subset + 3, (left, top), (right, top), (left, bottom), (right,
// bottom), drawn as a two-triangle strip.
void SetQuad(C3DObject* mesh, u32 subset, f32 left, f32 top, f32 right, f32 bottom, f32 u0, f32 v0, f32 u1, f32 v1,
             ColorARGB color);

// A mesh of count quads with its index table filled; null on failure.
C3DObject* CreateQuadMesh(SharedInfos* shared, u32 renderFlags, u32 count);

// 0xFF000000 | R << 16 | G << 8 | B from the three keys name_R, name_G, name_B.
ColorARGB ReadColor(const CParam* param, const char16_t* section, const char16_t* name, i32 r, i32 g, i32 b);

}  // namespace toolbar_detail
