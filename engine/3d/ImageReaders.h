// Decoders and the PNG encoder behind C3DTextureRaw. Each reader takes a
// bounded byte source (a memory block, or an open file limited to a size) and
// fills a DecodedImage whose buffer comes from the C runtime's allocator.
// Only C3DTextureRaw calls them; tests and the benchmark reach them directly.
#pragma once

#include <cstdio>

#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;

// Bytes a reader may consume: either a memory block or a file positioned at
// the picture's first byte. Never reads more than m_Size bytes in all.
struct ImageSource {
  const u8* m_pData = nullptr;  // memory form; null for the file form
  std::FILE* m_File = nullptr;  // file form
  u32 m_Size = 0;               // bytes the picture may take
  u32 m_Offset = 0;             // bytes consumed so far

  static ImageSource FromMemory(const void* data, u32 size);
  static ImageSource FromFile(std::FILE* file, u32 size);

  u32 Remaining() const { return m_Size - m_Offset; }
  bool IsMemory() const { return m_pData != nullptr || m_File == nullptr; }
  // All n bytes or nothing consumed from the caller's view: false when fewer
  // remain (or the file ends early).
  bool Read(void* dst, u32 n);
  // Up to n bytes; the count actually read.
  u32 ReadSome(void* dst, u32 n);
};

// A decoded picture: rows packed, channels R, G, B, A (grey: one byte; grey
// and alpha: two). The pixels belong to whoever takes them.
struct DecodedImage {
  u8 m_BitsPerPixel = 0;
  u16 m_Width = 0;
  u16 m_Height = 0;
  u8* m_pPixels = nullptr;
};

// The largest picture side the readers accept: four times the 2,048 texels
// of the largest textures of the cards the game was made for, so a picture
// the renderer must shrink to its limit still loads, while a decoded
// picture stays within 256 MiB. A larger side is refused with
// ePictureTooLarge before any pixel buffer is allocated.
inline constexpr u32 kMaxPictureSide = 8192;

// ePictureTooLarge when either side is above kMaxPictureSide, else eOK.
inline Result CheckPictureSides(u32 width, u32 height) {
  return width > kMaxPictureSide || height > kMaxPictureSide ? ePictureTooLarge : eOK;
}

// PNG of any colour type, expanded to 8 bits per channel; the picture's top
// row lands in the last buffer row. A picture whose compressed rows cannot
// fit the bytes left, or that ends before its last row, is refused.
Result ReadPng(ImageSource* source, DecodedImage* out, SharedInfos* shared);
// JPEG; bottomUp puts the picture's top row in the last buffer row (the
// file and archive forms), otherwise the top row comes first (memory form).
// A picture whose data ends before its last row is refused.
Result ReadJpeg(ImageSource* source, bool bottomUp, DecodedImage* out, SharedInfos* shared);
// Uncompressed or run-length encoded true-colour TGA, 24 or 32 bits; rows in
// the order the file stores them.
Result ReadTga(ImageSource* source, DecodedImage* out, SharedInfos* shared);
// Headerless 256 x 256 RGB; the source must hold exactly 196,608 bytes.
Result ReadRaw(ImageSource* source, DecodedImage* out);

// Writes 8-bit grey, grey and alpha, RGB or RGBA; the buffer's first row is
// the file's top row.
Result WritePng(std::FILE* file, const DecodedImage& image);
