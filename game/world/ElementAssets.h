// The ".obj.3dx" mesh of a construction element of the game world, named
// from the data-file prefix, the element's file word and its index
// ("%s_timer_%d.obj.3dx", "%s_labels_%d.obj.3dx" ...).
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;

// out (kMaxPath units) := prefix + "_" + word + "_" + index + suffix, the
// prefix being m_DataPrefix of the game data (empty without one).
Result FormatElementFile(const SharedInfos* shared, const char16_t* word, u32 index, const char16_t* suffix,
                         char16_t* out);
