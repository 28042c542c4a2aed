// C3DTextureRaw: a renderer-independent picture in memory. Texture loaders
// create one, let it decode a PNG, JPEG, TGA or RAW picture from memory, an
// archive entry or a file, hand its pixels to the renderer and release it;
// the glyph-file builder wraps its atlas in one to write it as PNG.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Packer.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
struct ImageSource;

class C3DTextureRaw : public CObjectBase {
 public:
  explicit C3DTextureRaw(SharedInfos* shared) : m_pSharedInfos(shared) {}
  // Does not free the pixels: an owner calls Release first.
  ~C3DTextureRaw() override = default;

  virtual Result Init() { return eOK; }
  // Frees the pixel buffer.
  virtual Result Release();
  virtual Result CreateCopy(u16 width, u16 height, u8 bitsPerPixel, const u8* pixels);
  // Takes a buffer from the C runtime's allocator without copying it.
  virtual Result Attach(u16 width, u16 height, u8 bitsPerPixel, u8* pixels);
  // The name (".tga", ".png", ".jpg", ".raw" or in capitals) selects the reader.
  virtual Result MakeFromAddress(const void* data, u32 size, const char16_t* name);
  // Reads at most the entry's size from the archive's file, which sits at
  // the entry's data; the entry's name selects the reader.
  virtual Result LoadFromPacker(PackerEntry* entry);
  virtual Result LoadFromFile(const char16_t* path);
  virtual Result SaveToPng(const char16_t* path);

  // Averages blocks of pixels down to the renderer's maximum texture size.
  void ShrinkToLimits(const char16_t* name);

  u8 BitsPerPixel() const { return m_BitsPerPixel; }
  u16 Width() const { return m_Width; }
  u16 Height() const { return m_Height; }
  const u8* Pixels() const { return m_pPixels; }

 private:
  Result Decode(ImageSource* source, const char16_t* name);
  // The power-of-two rule and the shrink, shared by the three load forms.
  Result Finish(Result decoded, Result notPowerOfTwo, const char16_t* name);

  SharedInfos* m_pSharedInfos;
  u8 m_BitsPerPixel = 0;   // 8 grey, 16 grey and alpha, 24 RGB, 32 RGBA
  u16 m_Width = 0;
  u16 m_Height = 0;
  u8* m_pPixels = nullptr;  // rows packed without padding; owned
};

// True for 1, 2, 4, 8, ...; false for 0.
constexpr bool IsPowerOfTwo(u32 v) { return v != 0 && (v & (v - 1)) == 0; }
