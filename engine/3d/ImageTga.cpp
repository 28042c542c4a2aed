/*
 * Decodes a TGA in three steps: check the 18-byte header, refuse sizes the source cannot back,
 * then read the pixels and turn their stored blue, green, red order into red, green, blue. Raw
 * pixels are read in one piece and swapped together; run-length data goes packet by packet through
 * ReadRle, which swaps as it writes. The buffer is freed here on a failed read and passes to the
 * output only on success.
 */
#include <cstdlib>
#include <cstring>

#include "engine/3d/ImageReaders.h"
#include "engine/core/SharedInfos.h"

namespace {

// Only these two headers are accepted: no image ID, no colour map, origin 0.
constexpr u8 kHeaderRaw[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr u8 kHeaderRle[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

void SwapRedBlue(u8* pixels, size_t count, u32 bytesPerPixel) {
  for (size_t i = 0; i < count; ++i) {
    u8* p = pixels + i * bytesPerPixel;
    const u8 b = p[0];
    p[0] = p[2];
    p[2] = b;
  }
}

bool ReadRle(ImageSource* source, u8* pixels, size_t pixelCount, u32 bytesPerPixel) {
  size_t written = 0;
  u8 packet[4];
  while (written < pixelCount) {
    u8 header;
    if (!source->Read(&header, 1)) return false;
    const bool run = header >= 128;
    // Both packet kinds hold 1 to 128 pixels: header 130 is a run of 3, header 2 is 3 literal
    // pixels.
    const size_t count = run ? header - 127u : header + 1u;
    if (count > pixelCount - written) return false;  // would run past the picture
    u8* dst = pixels + written * bytesPerPixel;
    if (run) {
      if (!source->Read(packet, bytesPerPixel)) return false;
      for (size_t i = 0; i < count; ++i) std::memcpy(dst + i * bytesPerPixel, packet, bytesPerPixel);
    } else {
      if (!source->Read(dst, static_cast<u32>(count * bytesPerPixel))) return false;
    }
    // A run has only its first pixel swapped; the loop below then copies that pixel over the
    // others, which still hold the stored order.
    SwapRedBlue(dst, run ? 1 : count, bytesPerPixel);
    if (run) {
      for (size_t i = 1; i < count; ++i) std::memcpy(dst + i * bytesPerPixel, dst, bytesPerPixel);
    }
    written += count;
  }
  return true;
}

}  // namespace

Result ReadTga(ImageSource* source, DecodedImage* out, SharedInfos* shared) {
  u8 header[18];
  if (!source->Read(header, sizeof header)) return eFailed;
  const bool rle = std::memcmp(header, kHeaderRle, 12) == 0;
  if (!rle && std::memcmp(header, kHeaderRaw, 12) != 0) return eFailed;
  const u16 width = static_cast<u16>(header[12] | header[13] << 8);
  const u16 height = static_cast<u16>(header[14] | header[15] << 8);
  const u8 bits = header[16];
  if (width == 0 || height == 0 || (bits != 24 && bits != 32)) return eFailed;
  if (Failed(CheckPictureSides(width, height))) return ePictureTooLarge;

  const u32 bytesPerPixel = bits / 8u;
  const size_t pixelCount = static_cast<size_t>(width) * height;
  const size_t bytes = pixelCount * bytesPerPixel;
  // Refuse before allocating what the source cannot hold: raw data needs every
  // byte, and one RLE packet of 1 + bytesPerPixel bytes covers at most 128 pixels.
  const size_t available = source->Remaining();
  if (!rle && available < bytes) return eFailed;
  // For 256 x 256 at 24 bits, 2,043 bytes hold 510 whole packets, and 510 * 128 + 128 = 65,408 is
  // below 65,536, so the picture is refused; 2,044 bytes pass.
  if (rle && available / (1 + bytesPerPixel) * 128 + 128 < pixelCount) return eFailed;

  u8* pixels = static_cast<u8*>(std::malloc(bytes));
  if (!pixels) {
    if (shared) shared->m_LastError = eOutOfMemory;
    return eFailed;
  }
  bool ok;
  if (rle) {
    ok = ReadRle(source, pixels, pixelCount, bytesPerPixel);
  } else {
    // The cast cannot lose bits: sides of at most 8,192 at 4 bytes per pixel give 256 MiB.
    ok = source->Read(pixels, static_cast<u32>(bytes));
    if (ok) SwapRedBlue(pixels, pixelCount, bytesPerPixel);
  }
  if (!ok) {
    std::free(pixels);
    return eFailed;
  }
  out->m_BitsPerPixel = bits;
  out->m_Width = width;
  out->m_Height = height;
  out->m_pPixels = pixels;
  return eOK;
}
