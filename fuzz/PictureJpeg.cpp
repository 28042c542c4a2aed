// JPEG pictures through the texture loaders' three sources.
#include "fuzz/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPicture(".jpg", data, size);
  return 0;
}
