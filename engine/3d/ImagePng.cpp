#include <png.h>

#include <csetjmp>
#include <cstdlib>

#include "engine/3d/ImageReaders.h"
#include "engine/core/SharedInfos.h"

namespace {

// Every request must be met in full from what the source holds; anything
// else is a truncated picture and goes back to the return point.
void ReadFromSource(png_structp png, png_bytep dst, size_t length) {
  auto* source = static_cast<ImageSource*>(png_get_io_ptr(png));
  if (length > source->Remaining() || !source->Read(dst, static_cast<u32>(length))) {
    png_error(png, "read past the end of the picture");
  }
}

void WriteToFile(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, file) != length) png_error(png, "write failed");
}

void FlushFile(png_structp png) { std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))); }

// Library messages are not shown to the player: a warning is dropped, and
// an error goes back to the reader's return point without a word.
void Warning(png_structp, png_const_charp) {}
void Error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Deflate expands one compressed byte into at most 1,032 bytes: rows that
// need more compressed bytes than the picture has left are refused before
// a buffer is sized by the header's sides. (Interlaced rows and the filter
// byte of each row only add to what the rows need.)
bool RowsCanFit(png_structp png, png_infop info, u32 remaining) {
  constexpr u64 kDeflateMaxRatio = 1032;
  const u64 height = png_get_image_height(png, info);
  const u64 rowBytes = png_get_rowbytes(png, info);
  return height * rowBytes <= (static_cast<u64>(remaining) + 1) * kDeflateMaxRatio + height;
}

// State that must survive a jump back to the return point.
struct ReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  u8* pixels = nullptr;
  png_bytep* rows = nullptr;
};

Result Decode(ReadState* st, ImageSource* source, DecodedImage* out, SharedInfos* shared) {
  if (setjmp(png_jmpbuf(st->png))) return eFailed;

  png_set_read_fn(st->png, source, ReadFromSource);
  png_set_sig_bytes(st->png, 1);
  // The sides are checked against the readers' own limit below, so that a
  // picture too large for any texture is told apart from a damaged one.
  png_set_user_limits(st->png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(st->png, st->info);
  if (Failed(CheckPictureSides(png_get_image_width(st->png, st->info), png_get_image_height(st->png, st->info)))) {
    return ePictureTooLarge;
  }
  if (!RowsCanFit(st->png, st->info, source->Remaining())) return eFailed;

  const int depth = png_get_bit_depth(st->png, st->info);
  const int colour = png_get_color_type(st->png, st->info);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(st->png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(st->png);
  if (png_get_valid(st->png, st->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(st->png);
  if (depth == 16) {
    png_set_strip_16(st->png);
  } else if (depth < 8) {
    png_set_packing(st->png);
  }
  png_set_interlace_handling(st->png);
  png_read_update_info(st->png, st->info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  png_get_IHDR(st->png, st->info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  u32 channels;
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: channels = 1; break;
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    default: return eFailed;
  }
  if (bitDepth != 8 || png_get_rowbytes(st->png, st->info) != width * channels) return eFailed;

  const size_t stride = static_cast<size_t>(width) * channels;
  st->pixels = static_cast<u8*>(std::malloc(stride * height));
  st->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (!st->pixels || !st->rows) {
    if (shared) shared->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  for (png_uint_32 i = 0; i < height; ++i) st->rows[i] = st->pixels + (height - 1 - i) * stride;
  png_read_image(st->png, st->rows);
  png_read_end(st->png, nullptr);

  out->m_BitsPerPixel = static_cast<u8>(channels * 8);
  out->m_Width = static_cast<u16>(width);
  out->m_Height = static_cast<u16>(height);
  out->m_pPixels = st->pixels;
  st->pixels = nullptr;
  return eOK;
}

}  // namespace

Result ReadPng(ImageSource* source, DecodedImage* out, SharedInfos* shared) {
  u8 first = 0;
  if (!source->Read(&first, 1) || first != 0x89) return eFailed;

  ReadState st;
  st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
  if (!st.png) return eFailed;
  st.info = png_create_info_struct(st.png);
  if (!st.info) {
    png_destroy_read_struct(&st.png, nullptr, nullptr);
    return eFailed;
  }
  const Result r = Decode(&st, source, out, shared);
  png_destroy_read_struct(&st.png, &st.info, nullptr);
  std::free(st.rows);
  std::free(st.pixels);
  return r;
}

namespace {

Result Encode(png_structp png, png_infop info, png_bytep* rows, std::FILE* file, const DecodedImage& image,
              int colourType) {
  if (setjmp(png_jmpbuf(png))) return eFailed;
  png_set_write_fn(png, file, WriteToFile, FlushFile);
  png_set_IHDR(png, info, image.m_Width, image.m_Height, 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(image.m_Width) * (image.m_BitsPerPixel / 8u);
  for (u32 i = 0; i < image.m_Height; ++i) rows[i] = image.m_pPixels + i * stride;
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return eOK;
}

}  // namespace

Result WritePng(std::FILE* file, const DecodedImage& image) {
  int colourType;
  switch (image.m_BitsPerPixel) {
    case 8: colourType = PNG_COLOR_TYPE_GRAY; break;
    case 16: colourType = PNG_COLOR_TYPE_GRAY_ALPHA; break;
    case 24: colourType = PNG_COLOR_TYPE_RGB; break;
    case 32: colourType = PNG_COLOR_TYPE_RGB_ALPHA; break;
    default: return eFailed;
  }
  if (!image.m_pPixels || image.m_Width == 0 || image.m_Height == 0) return eFailed;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
  if (!png) return eFailed;
  png_infop info = png_create_info_struct(png);
  png_infop endInfo = png_create_info_struct(png);
  png_bytep* rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * image.m_Height));
  const Result r = info && endInfo && rows ? Encode(png, info, rows, file, image, colourType) : eFailed;
  std::free(rows);
  png_destroy_info_struct(png, &endInfo);
  png_destroy_write_struct(&png, &info);
  return r;
}
