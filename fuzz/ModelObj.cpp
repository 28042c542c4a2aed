// Wavefront OBJ models: imported from a file and built into a mesh on the
// null renderer with smooth normals.
#include <cstdint>

#include "engine/3d/NullEngine.h"
#include "engine/3d/Object.h"
#include "engine/3d/ObjectTypes.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = FuzzScratchFile("model.obj", data, size);
  C3DObject* mesh = FuzzEngine()->CreateObject(eCreateFormatNormalTex1 | eCreateSmoothNormals, 0x800);
  if (!mesh) return 0;
  mesh->LoadFromFile(path.c_str(), nullptr);
  FuzzEngine()->ReleaseObject(mesh);
  return 0;
}
