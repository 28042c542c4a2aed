/*
 * Loads and draws a font whose glyph tables are split into pages, with one batch subset and one
 * texture slot for each page. The load methods wrap memory, a packer entry or a file in a stream
 * and pass it to ReadFrom, which opens it, runs ReadCharset and disposes of it. Create must come
 * first, because ReadCharset needs the batch, and SetPageTextures comes after loading, because it
 * checks its count against the page tables.
 */
#include "engine/3d/CharsetFont.h"

#include <new>
#include <utility>

#include "engine/3d/Object.h"
#include "engine/core/DataStream.h"
#include "engine/core/SharedInfos.h"

Result CCharsetFont::Create(u32 creationFlags, u32 maxCharacters) {
  if (maxCharacters == 0) return eFailed;
  m_MaxCharacters = maxCharacters;
  return CreateBatch(creationFlags);
}

Result CCharsetFont::ReadCharset(CDataStream* stream) {
  if (!stream || !m_pBatch) return eFailed;
  CharsetData data;
  if (Failed(ReadCharsetFile(stream, &data))) return eFailed;
  // Taken before the move below, after which the size of data.m_Pages can no longer be relied on.
  const u32 pages = static_cast<u32>(data.m_Pages.size());
  m_Pages = std::move(data.m_Pages);
  m_TextureCount = data.m_TextureCount;
  m_Rects = std::move(data.m_Rects);
  m_Headers = std::move(data.m_Headers);
  m_pBatch->Release();
  return BuildBatchSubsets(pages);
}

// Takes ownership of the stream and deletes it whether or not reading worked. Null means that the
// caller's nothrow new found no memory.
Result CCharsetFont::ReadFrom(CDataStream* stream) {
  if (!stream) {
    if (m_pSharedInfos) m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  Result r = eFailed;
  if (Succeeded(stream->Open())) {
    r = Failed(ReadCharset(stream)) ? eFailed : eOK;
    stream->Close();
  }
  delete stream;
  return r;
}

Result CCharsetFont::MakeFontCharsetFromAddress(const void* data, u32 size) {
  return ReadFrom(new (std::nothrow) CMemoryStream(eStreamRead, data, size));
}

Result CCharsetFont::LoadFontCharsetFromPacker(PackerEntry* entry) {
  if (!entry) return eFailed;
  return ReadFrom(new (std::nothrow) CPackerStream(eStreamRead, &entry->m_File));
}

Result CCharsetFont::LoadFontCharsetFromFile(const char16_t* path) {
  if (!path) return eFailed;
  return ReadFrom(new (std::nothrow) CFileStream(eStreamRead, path));
}

Result CCharsetFont::SetPageTextures(C3DTexture** textures, u32 count) {
  if (count > m_TextureCount || count > m_Pages.size() || (count && !textures) || !m_pBatch) return eFailed;
  for (u32 i = 0; i < count; ++i) m_pBatch->SetSubsetTexture(textures[i], i, 0);
  return eOK;
}

// With 256 codes to a page, code 321 is entry 65 of page 1. A code without a page or a remap entry
// stays as it is.
void CCharsetFont::RemapChars(char16_t* text) {
  for (char16_t* p = text; p && *p; ++p) {
    const u32 page = *p / kGlyphsPerPage, i = *p % kGlyphsPerPage;
    if (page < m_Pages.size() && i < m_Pages[page].m_Remap.size()) *p = m_Pages[page].m_Remap[i];
  }
}

Result CCharsetFont::CreateCopy(CVellFont* other, u32 maxCharacters) {
  auto* from = dynamic_cast<CCharsetFont*>(other);
  if (!from || maxCharacters == 0 || Failed(CreateBatchLike(*from))) return eFailed;
  m_MaxCharacters = maxCharacters;
  m_Pages = from->m_Pages;
  m_TextureCount = from->m_TextureCount;
  m_Rects = from->m_Rects;
  m_Headers = from->m_Headers;
  // The subsets are built from the copied tables and must exist before page textures can be
  // attached to them.
  if (Failed(BuildBatchSubsets(static_cast<u32>(m_Pages.size())))) return eFailed;
  return CopyPageTextures(*from);
}

Result CCharsetFont::Release() {
  if (Failed(CVellFont::Release())) return eFailed;
  m_Pages.clear();
  m_TextureCount = 0;
  return eOK;
}

CVector3 CCharsetFont::DrawTextLine(const char16_t* text, f32 lineStartX, const CVector3& position, u32 flags,
                                    ColorARGB color, f32 sx, f32 sy, const CVector2* pointer, const void* extra,
                                    u32 extraStride) {
  return DrawLine(text, lineStartX, position, flags, color, sx, sy, pointer, extra, extraStride, true);
}
