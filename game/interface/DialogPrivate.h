// What the dialog base and the menu dialog's source files share: the
// settings section, the mesh flags of their screen quads and the texture
// flags they load with.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

namespace dialog_detail {

inline constexpr const char16_t* kMenuDialogSection = u"MENU_DIALOG";
inline constexpr u32 kQuadCreation = 0x28010;  // screen quads: position, colour, uv; 16-bit indices
inline constexpr u32 kQuadRender = 0x20C29;    // textured, alpha, constant colour
inline constexpr u32 kTextureFlags = 1, kSamplerFlags = 82;
inline constexpr ColorARGB kWhite = 0xFFFFFFFFu;

}  // namespace dialog_detail
