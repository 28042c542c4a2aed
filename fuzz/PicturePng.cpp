// PNG pictures through the texture loaders' three sources. The fuzzer
// cannot guess chunk checksums, so every whole chunk of the input gets its
// right CRC before the input is decoded: mutations then reach the chunks'
// contents instead of ending at the first checksum.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "fuzz/Picture.h"

namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void FixChunkChecksums(std::vector<uint8_t>& png) {
  size_t at = 8;  // after the signature
  while (at + 12 <= png.size()) {
    const uint32_t length = Be32(&png[at]);
    if (length > png.size() - at - 12) break;
    const uLong crc = crc32(crc32(0, nullptr, 0), &png[at + 4], length + 4);
    for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> png(data, data + size);
  FixChunkChecksums(png);
  FuzzPicture(".png", png.data(), png.size());
  return 0;
}
