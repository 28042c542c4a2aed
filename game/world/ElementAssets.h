// The mesh files of the game world's construction elements, named from the
// data-file prefix, the element's file word and its index
// ("%s_level_%d.obj.3dx", "%s_timer_%d.obj.3dx" ...), and the base of the
// elements drawn from one such mesh (the timer, the labels).
#pragma once

#include "engine/3d/ClickableElement.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;

// out (kMaxPath units) := prefix + "_" + word + "_" + index + suffix, the
// prefix being m_DataPrefix of the game data (empty without one).
Result FormatElementFile(const SharedInfos* shared, const char16_t* word, u32 index, const char16_t* suffix,
                         char16_t* out);

// An element whose assets are its ".obj.3dx" mesh in the visible mesh.
class CSingleMeshElement : public CClickableElement {
 public:
  CSingleMeshElement(SharedInfos* shared, u16 index, CElementHost* host, const char16_t* fileWord)
      : CClickableElement(shared, index, host), m_pFileWord(fileWord) {}

  Result LoadAssets() override;    // the mesh, then the loaded flag
  Result UnloadAssets() override;  // the loaded flag cleared, both meshes released

 private:
  const char16_t* m_pFileWord;  // "timer", "labels"
};
