// C3DTexture: the renderer-independent base of a texture: its two flag
// words, its image size and the name by which the engine finds a shared
// texture again. Each renderer derives its API texture. Made only by
// C3DEngine::CreateTexture and owned by the engine's texture list.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Packer.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;

enum : u32 {
  eTextureShared = 0x1,
  eTextureRepeatU = 0x2,
  eTextureRepeatV = 0x4,
};

class C3DTexture : public CObjectBase {
 public:
  C3DTexture(SharedInfos* shared, u32 textureFlags, u32 samplerFlags)
      : m_pSharedInfos(shared), m_TextureFlags(textureFlags), m_SamplerFlags(samplerFlags) {}
  ~C3DTexture() override;  // frees the name

  virtual Result Init();
  virtual Result Release();  // forgets the image
  virtual void Reserved0() {}
  virtual void Apply(u32 renderFlags, u32 stage);
  virtual void Bind(u32 stage);
  virtual Result CopyFromScreen(u8 subImage, u8 useScreenSize, u8 grey, u32 level);
  virtual void Reserved1(u32, u32, u32) {}
  virtual u32 GetTexel(f32 u, f32 v);
  // The base part stores the name; each renderer makes its texture first.
  virtual Result Create(u16 width, u16 height, u8 bitsPerPixel, const u8* pixels,
                        const char16_t* name);
  virtual Result MakeTextureFromAddress(const u8* data, u32 size, const char16_t* name);
  virtual Result LoadTextureFromPacker(const PackerEntry* entry);
  virtual Result LoadTextureFromFile(const char16_t* path);
  virtual Result Reserved2(u32) { return eFailed; }
  virtual bool IsCreated() const;

  u32 GetTextureFlags() const { return m_TextureFlags; }
  u32 GetSamplerFlags() const { return m_SamplerFlags; }
  u8 GetBitsPerPixel() const { return m_BitsPerPixel; }
  u16 GetWidth() const { return m_Width; }
  u16 GetHeight() const { return m_Height; }
  const char16_t* GetName() const { return m_pName; }

 protected:
  // Replaces the name by the stored form of path (the m_FileNameSkip rule).
  void StorePathName(const char16_t* path);
  // Replaces the name by a plain copy of name.
  void StoreName(const char16_t* name);

  SharedInfos* m_pSharedInfos;
  u32 m_TextureFlags;      // eTexture* bits
  u32 m_SamplerFlags;      // filtering and blending bits
  u8 m_BitsPerPixel = 0;   // 0 while empty
  u16 m_Width = 0;
  u16 m_Height = 0;
  char16_t* m_pName = nullptr;  // owned
};
