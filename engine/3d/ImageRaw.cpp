/*
 * Takes a headerless picture on the strength of its exact length alone, and fills the output only
 * after the whole read has succeeded, so a failure leaves it untouched.
 */
#include <cstdlib>

#include "engine/3d/ImageReaders.h"

namespace {
constexpr u16 kRawSide = 256;
constexpr u32 kRawBytes = kRawSide * kRawSide * 3;  // 196,608
}  // namespace

Result ReadRaw(ImageSource* source, DecodedImage* out) {
  if (source->Remaining() != kRawBytes) return eFailed;
  u8* pixels = static_cast<u8*>(std::malloc(kRawBytes));
  if (!pixels) return eFailed;
  if (!source->Read(pixels, kRawBytes)) {
    std::free(pixels);
    return eFailed;
  }
  out->m_BitsPerPixel = 24;
  out->m_Width = kRawSide;
  out->m_Height = kRawSide;
  out->m_pPixels = pixels;
  return eOK;
}
