// CVellFont's loaders: the bitmap-grid atlas, the TrueType atlas and the
// pre-built glyph font.
#include <cstdlib>
#include <new>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/FontFiles.h"
#include "engine/3d/FontGrid.h"
#include "engine/3d/FontTrueType.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/3d/TextureRaw.h"
#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr u32 kFontTextureFlags = 1;   // shared
constexpr u32 kFontSamplerFlags = 82;  // linear filtering, alpha
// The glyph picture is always a PNG; a block in memory has no name of its
// own, so this name only picks the reader. The texture itself stays
// without a name, so that it is never shared with another font's atlas.
constexpr char16_t kGlyphPictureReader[] = u"glyph.png";

}  // namespace

// --- Bitmap-grid font -----------------------------------------------------------------

void CVellFont::SetGridHeader() {
  // Width = cell aspect x sx: with char size 1 the header's width is the
  // atlas width measured in cell heights.
  const C3DTexture* atlas = GetPageTexture(0);
  // An atlas without a size counts as 1 x 1, which keeps the division below from being by zero.
  const f32 texWidth = atlas && atlas->GetWidth() ? atlas->GetWidth() : 1.0f;
  const f32 texHeight = atlas && atlas->GetHeight() ? atlas->GetHeight() : 1.0f;
  // For a 512 x 256 atlas with 16 rows the width is 512 / (1/16 x 256) = 32. GlyphWidth then makes
  // a cell 1/16 wide 1/16 x 32 x sx = 2 sx, which matches its 32 x 16 pixels.
  m_Headers[0] = {1, texWidth / (m_GridCellHeight * texHeight), texHeight};
}

Result CVellFont::MakeTextureFromAddress(const CParam* param, const char16_t* name, const void* data, u32 size) {
  // The table is empty before Create, and ReadGridFontRects writes up to index 255, hence the size
  // test.
  if (!param || !m_pBatch || m_Rects.size() < kGlyphsPerPage) return eFailed;
  if (Failed(m_pBatch->MakeTextureFromAddress(kFontTextureFlags, kFontSamplerFlags, data, size, 0, name))) {
    WriteLog(m_pSharedInfos->m_LogPath, 0, u"# CVellFont::MakeTextureFromAddress failed! (\"%s\")\n", name ? name : u"");
    return eFailed;
  }
  // Cells first, then the header: SetGridHeader divides by m_GridCellHeight and reads the size of
  // the atlas just loaded. If the picture failed above, neither has changed.
  m_GridCellHeight = ReadGridFontRects(*param, m_Rects.data());
  SetGridHeader();
  return eOK;
}

Result CVellFont::LoadTextureFromPacker(const CParam* param, const PackerEntry* entry) {
  if (!param || !entry || !m_pBatch || m_Rects.size() < kGlyphsPerPage) return eFailed;
  if (Failed(m_pBatch->LoadTextureFromPacker(kFontTextureFlags, kFontSamplerFlags, entry, 0))) {
    WriteLog(m_pSharedInfos->m_LogPath, 0, u"# CVellFont::LoadTextureFromPacker failed! (\"%s\")\n", entry->m_EntryName);
    return eFailed;
  }
  m_GridCellHeight = ReadGridFontRects(*param, m_Rects.data());
  SetGridHeader();
  return eOK;
}

// The path is required here, unlike the name in MakeTextureFromAddress, which may be null.
Result CVellFont::LoadTextureFromFile(const CParam* param, const char16_t* path) {
  if (!param || !path || !m_pBatch || m_Rects.size() < kGlyphsPerPage) return eFailed;
  if (Failed(m_pBatch->LoadTextureFromFile(kFontTextureFlags, kFontSamplerFlags, path, 0))) {
    WriteLog(m_pSharedInfos->m_LogPath, 0, u"# CVellFont::LoadTextureFromFile failed! (\"%s\")\n", path);
    return eFailed;
  }
  m_GridCellHeight = ReadGridFontRects(*param, m_Rects.data());
  SetGridHeader();
  return eOK;
}

// --- TrueType ---------------------------------------------------------------------------

// A texture of its own for an atlas made here or decoded from a block: it
// has no name, so no other font's atlas is ever shared with it.
Result CVellFont::AttachAtlasTexture(u16 width, u16 height, u8 bitsPerPixel, const u8* pixels) {
  // Precondition: m_pBatch is set, which the TrueType and glyph loaders check before coming here.
  C3DEngine* engine = Engine();
  C3DTexture* texture = engine ? engine->CreateTexture(kFontTextureFlags, kFontSamplerFlags) : nullptr;
  if (!texture) return eFailed;
  const Result r = texture->Create(width, height, bitsPerPixel, pixels, nullptr);
  if (Failed(r)) {
    // The batch has not been touched yet, so on failure it keeps its former texture and only the
    // new one is given back.
    engine->ReleaseTexture(texture);
    return r;
  }
  // The texture's one reference goes to the batch, which gives back the old.
  m_pBatch->ReleaseSubsetTexture(0, 0);
  m_pBatch->SetSubsetTexture(texture, 0, 0);
  return r;
}

// Needs a batch and at least one header, which the callers check. Rects, header and texture must
// come from the same atlas: the rects are fractions of its size, and GlyphWidth multiplies them by
// the header's width.
Result CVellFont::InstallAtlas(const TrueTypeAtlas& atlas, u8 charSize) {
  // Atlas rects start at kAtlasFirstCode, so the index is shifted back; lower codes keep the rects
  // they had.
  for (u32 code = kAtlasFirstCode; code < kGlyphsPerPage; ++code) SetGlyphRect(code, atlas.m_Rects[code - kAtlasFirstCode]);
  m_Headers[0] = {charSize, static_cast<f32>(kAtlasWidth), static_cast<f32>(atlas.m_Height)};
  return AttachAtlasTexture(kAtlasWidth, static_cast<u16>(atlas.m_Height), 8, atlas.m_pCoverage);
}

Result CVellFont::MakeFontTTFFromAddress(const char16_t*, const void* data, u32 size, u8 charSize, u8 spacing) {
  if (!m_pBatch || m_Headers.empty()) return eFailed;
  TrueTypeAtlas atlas;
  const Result built = BuildTrueTypeAtlasFromMemory(data, size, charSize, spacing, &atlas);
  // Running out of memory is reported as such; other build errors become eFailed.
  if (Failed(built)) return built == eOutOfMemory ? eOutOfMemory : eFailed;
  const Result r = InstallAtlas(atlas, charSize);
  // Freed whether or not the atlas could be installed; r carries the outcome.
  FreeTrueTypeAtlas(&atlas);
  return r;
}

// Differs from MakeFontTTFFromAddress only in where the font comes from, so a change to one
// usually belongs in both.
Result CVellFont::LoadFontTTFFromFile(const char16_t* path, u8 charSize, u8 spacing) {
  if (!m_pBatch || m_Headers.empty()) return eFailed;
  TrueTypeAtlas atlas;
  const Result built = BuildTrueTypeAtlasFromFile(path, charSize, spacing, &atlas);
  if (Failed(built)) return built == eOutOfMemory ? eOutOfMemory : eFailed;
  const Result r = InstallAtlas(atlas, charSize);
  FreeTrueTypeAtlas(&atlas);
  return r;
}

// No seek is done here, so m_File must already stand at the entry's first byte, and a second call
// needs it positioned again.
Result CVellFont::LoadFontTTFFromPacker(const PackerEntry* entry, u8 charSize, u8 spacing) {
  if (!entry || !entry->m_File || entry->m_EntrySize == 0) return eFailed;
  u8* bytes = static_cast<u8*>(std::malloc(entry->m_EntrySize));
  if (!bytes) return eFailed;
  Result r = eFailed;
  // A short read leaves the font unchanged and gives eFailed.
  if (std::fread(bytes, 1, entry->m_EntrySize, entry->m_File) == entry->m_EntrySize) {
    r = MakeFontTTFFromAddress(entry->m_EntryName, bytes, entry->m_EntrySize, charSize, spacing);
  }
  std::free(bytes);
  return r;
}

// Needs no batch, so it can run before Create; the font's own rects and texture are left alone.
Result CVellFont::MakeGlyphFilesFromTTF(const char16_t* path, u8 charSize, u8 spacing) {
  if (!path || !m_pSharedInfos) return eFailed;
  TrueTypeAtlas atlas;
  if (Failed(BuildTrueTypeAtlasFromFile(path, charSize, spacing, &atlas))) return eFailed;
  const GlyphHeader header{charSize, static_cast<f32>(kAtlasWidth), static_cast<f32>(atlas.m_Height)};
  // Both file names are built in this one shared buffer, so path must not point into it, and the
  // .glyph name is gone once the .png name is formed.
  char16_t* name = m_pSharedInfos->m_NameBuffer;
  const int width = kAtlasWidth, height = static_cast<int>(atlas.m_Height);
  // A cut name would write beside the wrong file: refused.
  Result r = Format(name, kMaxPath, u"%s.%dx%d.%d.%d.glyph", path, width, height, charSize, spacing) &&
                     Succeeded(WriteGlyphFile(name, atlas.m_Rects, header))
                 ? eOK
                 : eFailed;
  // The picture is written only after the table; if it then fails, the .glyph file stays on disk.
  if (Succeeded(r)) {
    u8* picture = MakeGlyphPicture(atlas);
    C3DTextureRaw raw(m_pSharedInfos);
    if (!picture) {
      r = eFailed;
    } else {
      // From here raw holds the pixels, and the Release below is their only cleanup in this
      // method.
      raw.Attach(kAtlasWidth, static_cast<u16>(atlas.m_Height), 32, picture);
      if (!Format(name, kMaxPath, u"%s.%dx%d.%d.%d.png", path, width, height, charSize, spacing) ||
          Failed(raw.SaveToPng(name))) {
        r = eFailed;
      }
      raw.Release();
    }
  }
  if (!m_Headers.empty()) m_Headers[0] = header;
  FreeTrueTypeAtlas(&atlas);
  return r;
}

// --- Glyph font -------------------------------------------------------------------------

Result CVellFont::ReadGlyphData(CDataStream* stream) {
  // The stream must stand just after the version. ReadGlyphRecords fills rects up to index 255 and
  // the first header, and only after a complete read.
  if (!stream || m_Rects.size() < kGlyphsPerPage || m_Headers.empty()) return eFailed;
  return ReadGlyphRecords(stream, m_Rects.data(), &m_Headers[0]);
}

namespace {

// Opens the stream, checks the version, reads the table, closes and deletes.
Result ReadGlyphStream(CVellFont* font, CDataStream* stream, SharedInfos* shared) {
  // Callers allocate with std::nothrow, so a null stream means that allocation failed.
  if (!stream) {
    if (shared) shared->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  Result r = eFailed;
  if (Succeeded(stream->Open())) {
    u8 version[2];
    // The version is little-endian: bytes 2, 0 give 2. ReadGlyphData is virtual, so a derived font
    // can read the rest in its own way.
    if (stream->Read(version, 1, 2) && (version[0] | version[1] << 8) == kGlyphFileVersion &&
        Succeeded(font->ReadGlyphData(stream))) {
      r = eOK;
    }
    stream->Close();
  }
  // This function owns the stream and deletes it even when Open failed, so callers must not use it
  // afterwards.
  delete stream;
  return r;
}

}  // namespace

Result CVellFont::MakeGlyphTextureFromAddress(const void* data, u32 size) {
  if (!m_pBatch) return eFailed;
  if (!data || size == 0) {
    // As on any mesh: no picture empties the stage.
    m_pBatch->ReleaseSubsetTexture(0, 0);
    return eOK;
  }
  // The decoded picture must outlive AttachAtlasTexture, which is handed its pixels, so its
  // Release comes last and also runs on failure.
  C3DTextureRaw picture(m_pSharedInfos);
  Result r = picture.MakeFromAddress(data, size, kGlyphPictureReader);
  if (Succeeded(r)) r = AttachAtlasTexture(picture.Width(), picture.Height(), picture.BitsPerPixel(), picture.Pixels());
  picture.Release();
  return Failed(r) ? eFailed : eOK;
}

Result CVellFont::LoadGlyphTextureFromPacker(const PackerEntry* entry) {
  // No entry means nothing to change and counts as success, whereas MakeGlyphTextureFromAddress
  // empties the stage for a null block.
  if (!entry) return eOK;
  if (!m_pBatch) return eFailed;
  return Failed(m_pBatch->LoadTextureFromPacker(kFontTextureFlags, kFontSamplerFlags, entry, 0)) ? eFailed : eOK;
}

Result CVellFont::LoadGlyphTextureFromFile(const char16_t* path) {
  if (!m_pBatch || !path) return eFailed;
  return Failed(m_pBatch->LoadTextureFromFile(kFontTextureFlags, kFontSamplerFlags, path, 0)) ? eFailed : eOK;
}

// The smallest accepted size is 2 + 256 x 16 + 12 = 4,110 bytes; anything beyond that is not read.
Result CVellFont::MakeGlyphDataFromAddress(const void* data, u32 size) {
  // The whole ".glyph" file: version, 256 rects and the header.
  if (!data || size < kGlyphFileSize) return eFailed;
  return ReadGlyphStream(this, new (std::nothrow) CMemoryStream(eStreamRead, data, size), m_pSharedInfos);
}

Result CVellFont::LoadGlyphDataFromPacker(PackerEntry* entry) {
  if (!entry) return eFailed;
  // The stream takes the address of m_File itself, so the entry cannot be const as it is in the
  // texture loader.
  return ReadGlyphStream(this, new (std::nothrow) CPackerStream(eStreamRead, &entry->m_File), m_pSharedInfos);
}

Result CVellFont::LoadGlyphDataFromFile(const char16_t* path) {
  if (!path) return eFailed;
  return ReadGlyphStream(this, new (std::nothrow) CFileStream(eStreamRead, path), m_pSharedInfos);
}

Result CVellFont::MakeFontGlyphFromAddress(const void* textureData, u32 textureSize, const void* glyphData,
                                           u32 glyphSize) {
  // Null texture data is no failure here: it empties the stage and the table is still read.
  if (Failed(MakeGlyphTextureFromAddress(textureData, textureSize))) return eFailed;
  return Failed(MakeGlyphDataFromAddress(glyphData, glyphSize)) ? eFailed : eOK;
}

// Either entry may be null to leave that half as it is; with both null nothing changes and the
// result is eOK.
Result CVellFont::LoadFontGlyphFromPacker(const PackerEntry* textureEntry, PackerEntry* glyphEntry) {
  if (textureEntry && Failed(LoadGlyphTextureFromPacker(textureEntry))) return eFailed;
  if (glyphEntry && Failed(LoadGlyphDataFromPacker(glyphEntry))) return eFailed;
  return eOK;
}

// Both paths are required, since the two loaders fail on null, and the table is not opened unless
// the picture loaded.
Result CVellFont::LoadFontGlyphFromFile(const char16_t* texturePath, const char16_t* glyphPath) {
  if (Failed(LoadGlyphTextureFromFile(texturePath))) return eFailed;
  return Failed(LoadGlyphDataFromFile(glyphPath)) ? eFailed : eOK;
}
