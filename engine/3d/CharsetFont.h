// CCharsetFont: a CVellFont for character sets beyond 256 codes. Code c
// lies on page c / 256; each page has its own glyph table, header, atlas
// texture, batch subset and a remap table that can replace codes before
// drawing. Read from a ".charset" file; the page textures are loaded by the
// caller and attached with SetPageTextures.
#pragma once

#include <vector>

#include "engine/3d/Font.h"
#include "engine/3d/FontFiles.h"

class CCharsetFont : public CVellFont {
 public:
  explicit CCharsetFont(SharedInfos* shared) : CVellFont(shared) {}
  ~CCharsetFont() override = default;

  Result CreateCopy(CVellFont* other, u32 maxCharacters) override;
  // The batch object and cull mode only; ReadCharset builds the rest.
  Result Create(u32 creationFlags, u32 maxCharacters) override;
  Result Release() override;
  CVector3 DrawTextLine(const char16_t* text, f32 lineStartX, const CVector3& position, u32 flags, ColorARGB color,
                        f32 sx, f32 sy, const CVector2* pointer, const void* extra, u32 extraStride) override;

  virtual Result MakeFontCharsetFromAddress(const void* data, u32 size);
  virtual Result LoadFontCharsetFromPacker(PackerEntry* entry);
  virtual Result LoadFontCharsetFromFile(const char16_t* path);
  // Texture i becomes page i's texture (the batch takes over the caller's
  // reference). More textures than the file announced, or than it has
  // pages, is refused and nothing is set.
  virtual Result SetPageTextures(C3DTexture** textures, u32 count);
  virtual void Reserved(u32) {}
  // In place: a code whose page has a remap entry for it becomes that entry.
  virtual void RemapChars(char16_t* text);
  // Version first; on failure the font keeps what it had.
  virtual Result ReadCharset(CDataStream* stream);

  u32 GetPageCount() const { return static_cast<u32>(m_Pages.size()); }
  u32 GetTextureCount() const { return m_TextureCount; }
  const CharsetPage* GetPage(u32 p) const { return p < m_Pages.size() ? &m_Pages[p] : nullptr; }

 private:
  Result ReadFrom(CDataStream* stream);

  std::vector<CharsetPage> m_Pages;
  u32 m_TextureCount = 0;  // page textures the file announces
};
