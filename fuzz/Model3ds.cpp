// 3DS models: imported from a file through the child-process reader and
// built into a mesh on the null renderer with smooth normals.
#include "fuzz/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzModelFile("model.3ds", data, size);
  return 0;
}
