/*
 * Turns encoded image bytes into one block of packed pixels, and can write such a block out as
 * PNG. The three load forms differ mainly in the ImageSource they build: each runs Decode, which
 * picks a reader by name and takes over its buffer, then Finish, which applies the power-of-two
 * rule and shrinks the picture to the limits in SharedInfos. Buffers change hands without copying
 * and are released with free, so they must come from malloc.
 */
#include "engine/3d/TextureRaw.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/3d/ImageReaders.h"
#include "engine/core/Log.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"
#include "platform/os/Files.h"

namespace {

enum class Reader { eNone, eTga, ePng, eJpeg, eRaw };

// The first listed extension found anywhere in the name decides, so
// "intro.png.jpg" is read as PNG.
Reader ChooseReader(const char16_t* name) {
  // A picture in memory needs a name too: without one no reader is chosen and Decode fails.
  if (!name) return Reader::eNone;
  // Only the two spellings given are tried, so "wall.Png" matches neither and finds no reader.
  auto has = [name](const char16_t* lower, const char16_t* upper) {
    return WStrStr(name, lower) != nullptr || WStrStr(name, upper) != nullptr;
  };
  if (has(u".tga", u".TGA")) return Reader::eTga;
  if (has(u".png", u".PNG")) return Reader::ePng;
  if (has(u".jpg", u".JPG")) return Reader::eJpeg;
  if (has(u".raw", u".RAW")) return Reader::eRaw;
  return Reader::eNone;
}

}  // namespace

Result C3DTextureRaw::Release() {
  // The sides and depth keep their values, so a null Pixels() is what shows that the picture is
  // gone. A second call does no harm, since free accepts null.
  std::free(m_pPixels);
  m_pPixels = nullptr;
  return eOK;
}

Result C3DTextureRaw::CreateCopy(u16 width, u16 height, u8 bitsPerPixel, const u8* pixels) {
  m_Width = width;
  m_Height = height;
  m_BitsPerPixel = bitsPerPixel;
  // Counts whole bytes per pixel: 64 by 32 at 24 bits takes 64 * 32 * 3 = 6144 bytes. An empty
  // picture still asks for one byte, because malloc(0) may return null and would pass for a
  // failure.
  const size_t bytes = static_cast<size_t>(width) * height * (bitsPerPixel / 8u);
  u8* copy = static_cast<u8*>(std::malloc(bytes ? bytes : 1));
  if (!copy) return eFailed;
  // Null pixels give a buffer of the right size with its contents unset.
  if (pixels && bytes) std::memcpy(copy, pixels, bytes);
  // The old buffer goes only after the copy, so pixels may point into it.
  std::free(m_pPixels);
  m_pPixels = copy;
  return eOK;
}

Result C3DTextureRaw::Attach(u16 width, u16 height, u8 bitsPerPixel, u8* pixels) {
  m_Width = width;
  m_Height = height;
  m_BitsPerPixel = bitsPerPixel;
  // Attaching the buffer already held changes only its description; freeing it here would leave
  // m_pPixels dangling.
  if (m_pPixels != pixels) std::free(m_pPixels);
  m_pPixels = pixels;
  return eOK;
}

Result C3DTextureRaw::Decode(ImageSource* source, const char16_t* name) {
  DecodedImage image;
  Result r;
  switch (ChooseReader(name)) {
    case Reader::eTga: r = ReadTga(source, &image, m_pSharedInfos); break;
    case Reader::ePng: r = ReadPng(source, &image, m_pSharedInfos); break;
    case Reader::eJpeg: r = ReadJpeg(source, !source->IsMemory(), &image, m_pSharedInfos); break;
    case Reader::eRaw: r = ReadRaw(source, &image); break;
    default: r = eFailed; break;
  }
  if (r == ePictureTooLarge) {
    if (m_pSharedInfos) m_pSharedInfos->m_LastError = ePictureTooLarge;
    WriteLog(m_pSharedInfos ? m_pSharedInfos->m_LogPath : nullptr, 1,
             u"# C3DTextureRaw picture larger than %d pixels a side refused : \"%s\"\n", kMaxPictureSide,
             name ? name : u"N/A texture name");
  }
  if (Failed(r)) {
    // A failed decode leaves no picture behind, so its sides read as 0.
    std::free(m_pPixels);
    m_pPixels = nullptr;
    m_Width = m_Height = 0;
    m_BitsPerPixel = 0;
    return r;
  }
  // The reader's buffer becomes this picture's own, and any earlier one is freed by Attach.
  Attach(image.m_Width, image.m_Height, image.m_BitsPerPixel, image.m_pPixels);
  return eOK;
}

Result C3DTextureRaw::Finish(Result decoded, Result notPowerOfTwo, const char16_t* name) {
  // A picture too large for any texture keeps its own code: it is not a
  // picture of the wrong shape.
  if (decoded == ePictureTooLarge) return decoded;
  // With the rule on, a failed decode also ends here: its sides are 0, which is no power of two,
  // so the caller gets notPowerOfTwo instead of the reader's code. With the rule off,
  // ShrinkToLimits returns at once on the null pixels and the reader's code comes back unchanged.
  if (m_pSharedInfos && m_pSharedInfos->m_PowerOfTwoTextures &&
      (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height))) {
    m_pSharedInfos->m_LastError = notPowerOfTwo;
    return notPowerOfTwo;
  }
  ShrinkToLimits(name);
  return decoded;
}

Result C3DTextureRaw::MakeFromAddress(const void* data, u32 size, const char16_t* name) {
  ImageSource source = ImageSource::FromMemory(data, size);
  return Finish(Decode(&source, name), eNotPowerOfTwoMemory, name);
}

Result C3DTextureRaw::LoadFromPacker(PackerEntry* entry) {
  if (!entry) return eFailed;
  ImageSource source = ImageSource::FromFile(entry->m_File, entry->m_EntrySize);
  return Finish(Decode(&source, entry->m_EntryName), eNotPowerOfTwo, entry->m_EntryName);
}

Result C3DTextureRaw::LoadFromFile(const char16_t* path) {
  // A null path is reported like a file that does not open.
  std::FILE* file = path ? OsFileOpen(path, "rb") : nullptr;
  if (!file) {
    if (m_pSharedInfos) m_pSharedInfos->m_LastError = eCannotRead;
    return eCannotRead;
  }
  u32 size = 0;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long end = std::ftell(file);
    // ftell reports failure as -1, which the end > 0 test catches; a length beyond 32 bits also
    // becomes 0 instead of being cut to a wrong smaller number.
    size = end > 0 && static_cast<unsigned long>(end) <= 0xFFFFFFFFul ? static_cast<u32>(end) : 0;
  }
  std::fseek(file, 0, SEEK_SET);
  ImageSource source = ImageSource::FromFile(file, size);
  const Result decoded = Decode(&source, path);
  // Decode has finished with the file whether it succeeded or not, so one close serves both
  // outcomes.
  std::fclose(file);
  return Finish(decoded, eNotPowerOfTwo, path);
}

void C3DTextureRaw::ShrinkToLimits(const char16_t* name) {
  if (!m_pSharedInfos || !m_pPixels) return;
  const u32 maxWidth = m_pSharedInfos->m_MaxTextureWidth;
  const u32 maxHeight = m_pSharedInfos->m_MaxTextureHeight;
  // With all four sides powers of two, each side divides exactly by its new length, so the
  // averaging blocks cover the picture with no remainder. Otherwise the picture keeps its size.
  if (!IsPowerOfTwo(maxWidth) || !IsPowerOfTwo(maxHeight) || !IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) {
    return;
  }
  const u8 shift = m_pSharedInfos->m_TextureQualityShift;
  // Each quality step halves both sides, then the limits clamp them separately, so the proportions
  // can change. A 1024 by 512 picture with shift 1 and limits of 256 becomes 512 by 256, then 256
  // by 256, giving blocks of fx = 4 by fy = 2. Sides have 16 bits, so a shift of 16 or more leaves
  // 0, and the test avoids shifting by more than the type allows.
  u32 newWidth = shift < 16 ? m_Width >> shift : 0;
  u32 newHeight = shift < 16 ? m_Height >> shift : 0;
  if (maxWidth < newWidth || maxHeight < newHeight) {
    newWidth = newWidth < maxWidth ? newWidth : maxWidth;
    newHeight = newHeight < maxHeight ? newHeight : maxHeight;
  }
  // A shift that leaves no pixel keeps one, so the block covers the side.
  if (newWidth == 0) newWidth = 1;
  if (newHeight == 0) newHeight = 1;
  const u32 fx = static_cast<u32>(std::ceil(static_cast<f64>(m_Width) / newWidth));
  const u32 fy = static_cast<u32>(std::ceil(static_cast<f64>(m_Height) / newHeight));
  if (fx == 1 && fy == 1) return;

  WriteLog(m_pSharedInfos->m_LogPath, 0, u"# C3DTextureRaw resized texture from %dx%d to %dx%d : \"%s\"\n",
           m_Width, m_Height, newWidth, newHeight, name ? name : u"N/A texture name");

  const u32 bpp = m_BitsPerPixel / 8u;
  if (bpp < 1 || bpp > 4) return;
  u8* shrunk = static_cast<u8*>(std::malloc(static_cast<size_t>(newWidth) * newHeight * bpp));
  if (!shrunk) return;  // the picture stays as it is, only larger than the renderer likes
  const size_t srcStride = static_cast<size_t>(m_Width) * bpp;
  const u32 area = fx * fy;
  u8* dst = shrunk;
  for (u32 i = 0; i < newHeight; ++i) {
    for (u32 j = 0; j < newWidth; ++j) {
      for (u32 c = 0; c < bpp; ++c) {
        // Each channel is averaged by itself and the division rounds down: values 10 and 13 in a
        // block of two give 23 / 2 = 11.
        u32 sum = 0;
        for (u32 dy = 0; dy < fy; ++dy) {
          // Points at channel c in the block's leftmost pixel on row dy. With fx = 4, fy = 2 and 3
          // bytes per pixel, block i = 1, j = 2 starts at row 2, byte 24.
          const u8* src = m_pPixels + (static_cast<size_t>(fy) * i + dy) * srcStride + static_cast<size_t>(fx) * j * bpp + c;
          for (u32 dx = 0; dx < fx; ++dx) sum += src[dx * bpp];
        }
        *dst++ = static_cast<u8>(sum / area);
      }
    }
  }
  // The old pixels are the source of every average, so they can go only once the loops are done.
  std::free(m_pPixels);
  m_pPixels = shrunk;
  m_Width = static_cast<u16>(newWidth);
  m_Height = static_cast<u16>(newHeight);
}

Result C3DTextureRaw::SaveToPng(const char16_t* path) {
  if (!path || (!WStrStr(path, u".png") && !WStrStr(path, u".PNG"))) return eFailed;
  std::FILE* file = OsFileOpen(path, "wb");
  if (!file) {
    if (m_pSharedInfos) m_pSharedInfos->m_LastError = eCannotWrite;
    return eCannotWrite;
  }
  DecodedImage image{m_BitsPerPixel, m_Width, m_Height, m_pPixels};
  const Result r = WritePng(file, image);
  // fclose writes out what is still buffered, so its failure means an incomplete file and
  // outweighs a good result from WritePng.
  if (std::fclose(file) != 0) return eFailed;
  return r;
}
