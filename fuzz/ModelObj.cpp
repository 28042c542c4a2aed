// Wavefront OBJ models: imported from a file and built into a mesh on the
// null renderer with smooth normals.
#include "fuzz/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzModelFile("model.obj", data, size);
  return 0;
}
