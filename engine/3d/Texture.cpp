/*
 * Tracks an image's size, depth and name but holds no pixels, and gives do-nothing answers to the
 * drawing calls. The three load forms share one helper that decodes first and only then calls the
 * virtual Release and Create, so a derived texture's overrides receive the pixels and a failed
 * decode leaves the present image untouched.
 */
#include "engine/3d/Texture.h"

#include "engine/core/StoredName.h"
#include "engine/3d/TextureRaw.h"

C3DTexture::~C3DTexture() { delete[] m_pName; }

Result C3DTexture::Init() { return eOK; }

// Keeps m_pName, so a later Create with a null name leaves the texture under its old name.
Result C3DTexture::Release() {
  m_BitsPerPixel = 0;
  m_Width = 0;
  m_Height = 0;
  return eOK;
}

void C3DTexture::Apply(u32, u32) {}

void C3DTexture::Bind(u32) {}

Result C3DTexture::CopyFromScreen(u8, u8, u8, u32) { return eFailed; }

u32 C3DTexture::GetTexel(f32, f32) { return 0; }

Result C3DTexture::Create(u16 width, u16 height, u8 bitsPerPixel, const u8*,
                          const char16_t* name) {
  m_Width = width;
  m_Height = height;
  m_BitsPerPixel = bitsPerPixel;
  if (name) StorePathName(name);
  return eOK;
}

void C3DTexture::StoreName(const char16_t* name) {
  delete[] m_pName;
  m_pName = DuplicateWide(name);
}

void C3DTexture::StorePathName(const char16_t* path) {
  StoreName(StoredNameOf(m_pSharedInfos, path));
}

namespace {

// Decodes through a temporary picture, empties the texture, then creates it
// from the pixels; the picture is freed on every path.
template <typename Decode>
Result LoadThroughPicture(C3DTexture* texture, SharedInfos* shared, const char16_t* name,
                          Decode decode) {
  // The picture's destructor does not free its pixels, which is why each return below calls
  // Release first.
  C3DTextureRaw picture(shared);
  if (Failed(decode(picture))) {
    picture.Release();
    return eFailed;
  }
  if (Failed(texture->Release())) {
    picture.Release();
    return eFailed;
  }
  // An override of Create must copy or upload the pixels before it returns, because their buffer
  // is freed right after.
  const Result r = texture->Create(picture.Width(), picture.Height(), picture.BitsPerPixel(),
                                   picture.Pixels(), name);
  picture.Release();
  return r;
}

}  // namespace

Result C3DTexture::MakeTextureFromAddress(const u8* data, u32 size, const char16_t* name) {
  return LoadThroughPicture(this, m_pSharedInfos, name, [&](C3DTextureRaw& p) {
    return p.MakeFromAddress(data, size, name);
  });
}

Result C3DTexture::LoadTextureFromPacker(const PackerEntry* entry) {
  // Checked here because the entry's name is read before the picture can make its own null test.
  if (!entry) return eFailed;
  return LoadThroughPicture(this, m_pSharedInfos, entry->m_EntryName, [&](C3DTextureRaw& p) {
    return p.LoadFromPacker(const_cast<PackerEntry*>(entry));
  });
}

Result C3DTexture::LoadTextureFromFile(const char16_t* path) {
  return LoadThroughPicture(this, m_pSharedInfos, path,
                            [&](C3DTextureRaw& p) { return p.LoadFromFile(path); });
}

bool C3DTexture::IsCreated() const { return m_BitsPerPixel != 0 || m_Width != 0 || m_Height != 0; }
