// C3DTextureDX81: a Direct3D texture of one level in the managed pool,
// filled from an image in memory (rows turned upside down, texels in the
// byte order of the Direct3D format), applied per mesh subset and stage
// with the blending, addressing and filtering its flag words ask for. Made
// by C3DEngineDX81::CreateTexture, owned by the engine's texture list.
#pragma once

#include "engine/3d/Texture.h"
#include "engine/modules/direct3d8/D3D8Local.h"

class C3DTextureDX81 : public C3DTexture {
 public:
  using C3DTexture::C3DTexture;
  ~C3DTextureDX81() override;

  Result Init() override { return eOK; }
  Result Release() override;
  void Apply(u32 renderFlags, u32 stage) override;
  void Bind(u32 stage) override;
  Result CopyFromScreen(u8 subImage, u8 useScreenSize, u8 grey, u32 level) override;
  Result Create(u16 width, u16 height, u8 bitsPerPixel, const u8* pixels, const char16_t* name) override;

  IDirect3DTexture8* GetTexture() const { return m_pTexture; }

 private:
  void ReleaseTexture();
  // A failed Create leaves neither a texture nor a size.
  Result FailCreate();

  IDirect3DTexture8* m_pTexture = nullptr;  // null = none
};

// The Direct3D format of an image depth; D3DFMT_UNKNOWN for a depth other
// than 8, 16, 24 and 32.
D3DFORMAT TextureFormatOf(u8 bitsPerPixel);
// One image row into a texture row of the format (width texels); alpha: the
// texture has sampler flag 0x40, which makes an 8-bit picture its alpha.
void CopyTexelRow(u8 bitsPerPixel, bool alpha, const u8* image, u8* texture, u32 width);
