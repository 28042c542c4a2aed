/*
 * Turns images in memory into managed Direct3D textures and sets up the texture stages that draw
 * with them. Create picks a format from the depth, makes the texture, and converts the image row
 * by row through CopyTexelRow before the base's Create runs. Apply translates render, sampler and
 * texture flags into device states, while Bind changes nothing but the texture of a stage.
 * CopyFromScreen refills an existing texture from the render target.
 */
#include "engine/modules/direct3d8/TextureDX81.h"

#include "engine/3d/ObjectTypes.h"
#include "engine/core/SharedInfos.h"
#include "engine/modules/direct3d8/EngineDX81.h"

// An 8-bit image shares the two-byte format with 16-bit ones, as CopyTexelRow widens each of its
// texels to luminance and alpha.
D3DFORMAT TextureFormatOf(u8 bpp) {
  switch (bpp) {
    case 8:
    case 16: return D3DFMT_A8L8;
    case 24: return D3DFMT_X8R8G8B8;
    case 32: return D3DFMT_A8R8G8B8;
    default: return D3DFMT_UNKNOWN;
  }
}

void CopyTexelRow(u8 bpp, bool alpha, const u8* in, u8* out, u32 width) {
  for (u32 x = 0; x < width; ++x) {
    switch (bpp) {
      case 8:
        // An alpha picture (a font's coverage) is white seen through its
        // values, as the GL renderer's alpha texture is; any other is opaque grey.
        out[0] = alpha ? 255 : in[0];
        out[1] = alpha ? in[0] : 255;
        in += 1, out += 2;
        break;
      case 16:
        out[0] = in[0];
        out[1] = in[1];
        in += 2, out += 2;
        break;
      case 24:
        // X8R8G8B8 lies in memory as blue, green, red, unused, so red and blue change places; the
        // fourth byte is filled with 255.
        out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255;
        in += 3, out += 4;
        break;
      default:
        out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3];
        in += 4, out += 4;
        break;
    }
  }
}

C3DTextureDX81::~C3DTextureDX81() { ReleaseTexture(); }

void C3DTextureDX81::ReleaseTexture() {
  if (m_pTexture) m_pTexture->Release();
  m_pTexture = nullptr;
}

Result C3DTextureDX81::Release() {
  if (Failed(C3DTexture::Release())) return eFailed;
  ReleaseTexture();
  return eOK;
}

// Each failing path of Create from the format check on ends here, since the size and depth were
// already stored at its start.
Result C3DTextureDX81::FailCreate() {
  ReleaseTexture();
  m_BitsPerPixel = 0;
  m_Width = 0;
  m_Height = 0;
  return eFailed;
}

// An 8-bit image is converted according to sampler flag 0x40 as it stands now, so that flag has to
// be set before this call.
Result C3DTextureDX81::Create(u16 width, u16 height, u8 bpp, const u8* pixels, const char16_t* name) {
  m_BitsPerPixel = bpp;
  m_Width = width;
  m_Height = height;
  ReleaseTexture();
  const D3DFORMAT format = TextureFormatOf(bpp);
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  // Null pixels pass only when a side is 0, for then no texel is read.
  if (format == D3DFMT_UNKNOWN || !d || (!pixels && width != 0 && height != 0)) return FailCreate();
  if (FAILED(D3DXCreateTexture(d, width, height, 1, 0, format, D3DPOOL_MANAGED, &m_pTexture))) {
    m_pTexture = nullptr;
    return FailCreate();
  }
  // D3DX may make the texture smaller than asked (the device's largest
  // size); the picture's rows would then run past its rows.
  D3DSURFACE_DESC desc;
  // A larger texture is accepted; the copy then fills only its first width by height texels.
  if (FAILED(m_pTexture->GetLevelDesc(0, &desc)) || desc.Width < width || desc.Height < height) return FailCreate();
  D3DLOCKED_RECT locked;
  if (FAILED(m_pTexture->LockRect(0, &locked, nullptr, 0))) return FailCreate();
  const size_t rowBytes = static_cast<size_t>(width) * (bpp / 8);
  u8* bits = static_cast<u8*>(locked.pBits);
  for (u32 r = 0; r < height; ++r) {
    // The last image row goes first: with a height of 4, texture row 0 reads image row 3. Texture
    // rows advance by the pitch, which may exceed the bytes of a row.
    CopyTexelRow(bpp, (m_SamplerFlags & 0x40) != 0, pixels + (height - 1 - r) * rowBytes, bits + static_cast<size_t>(r) * locked.Pitch, width);
  }
  if (FAILED(m_pTexture->UnlockRect(0))) return FailCreate();
  return C3DTexture::Create(width, height, bpp, pixels, name);
}

void C3DTextureDX81::Apply(u32 rf, u32 stage) {
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  if (!d) return;
  const u32 sf = m_SamplerFlags;
  // Blending and alpha test go together and need all three: render flag 0x8, sampler flag 0x40 and
  // the global alpha switch.
  const DWORD blend = (rf & 0x8) && (sf & 0x40) && m_pSharedInfos->m_bAlpha;
  d->SetRenderState(D3DRS_ALPHATESTENABLE, blend);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
  if (sf & 0x80) {
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    if (rf & eRenderConstantColor) {
      DWORD factor = 0;
      d->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
      // Additive blending with factors of one ignores the source alpha, so the constant's alpha is
      // moved into its colour as a grey: 0x80FF0000 becomes 0xFF808080 and adds about half the
      // texture.
      d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u | (factor >> 24) * 0x010101u);
    }
  } else {
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
  auto ts = [&](D3DTEXTURESTAGESTATETYPE type, DWORD value) { d->SetTextureStageState(stage, type, value); };
  ts(D3DTSS_COLORARG0, D3DTA_CURRENT);
  ts(D3DTSS_ALPHAARG0, D3DTA_CURRENT);
  ts(D3DTSS_COLORARG1, D3DTA_TEXTURE);
  ts(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  // The constant colour takes precedence over the sampler flags that choose between the two
  // diffuse modes below.
  if (rf & eRenderConstantColor) {
    ts(D3DTSS_COLOROP, D3DTOP_MODULATE);
    ts(D3DTSS_COLORARG2, D3DTA_TFACTOR);
    ts(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    ts(D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  } else if ((sf & 0x100) || !(sf & 0x200)) {
    ts(D3DTSS_COLOROP, D3DTOP_MODULATE);
    ts(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    ts(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    ts(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  } else {
    // Adds the texture times the inverted diffuse colour to the current colour, which is argument
    // 0 set above: black diffuse adds the full texture, white adds none.
    ts(D3DTSS_COLOROP, D3DTOP_MULTIPLYADD);
    ts(D3DTSS_COLORARG2, D3DTA_DIFFUSE | D3DTA_COMPLEMENT);
    ts(D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    ts(D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  }
  ts(D3DTSS_ADDRESSU, (m_TextureFlags & eTextureRepeatU) ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
  ts(D3DTSS_ADDRESSV, (m_TextureFlags & eTextureRepeatV) ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
  ts(D3DTSS_MINFILTER, (sf & 0x1) ? D3DTEXF_POINT : D3DTEXF_LINEAR);
  // The first match wins: 0x8 gives point, then 0x10 linear, then 0x20 anisotropic unless 0x400 is
  // set as well. Without a match it stays linear. The minifying filter does not follow this
  // choice.
  DWORD filter = D3DTEXF_LINEAR;
  if (sf & 0x8) {
    filter = D3DTEXF_POINT;
  } else if (sf & 0x10) {
    filter = D3DTEXF_LINEAR;
  } else if ((sf & 0x20) && !(sf & 0x400)) {
    filter = D3DTEXF_ANISOTROPIC;
  }
  ts(D3DTSS_MAGFILTER, filter);
  ts(D3DTSS_MIPFILTER, filter);
  d->SetTexture(stage, m_pTexture);
}

void C3DTextureDX81::Bind(u32 stage) {
  if (IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos)) d->SetTexture(stage, m_pTexture);
}

// The arguments are ignored: the whole render target is scaled into level 0.
Result C3DTextureDX81::CopyFromScreen(u8, u8, u8, u32) {
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  if (!d || !m_pTexture) return eFailed;
  IDirect3DSurface8* target = nullptr;
  IDirect3DSurface8* level = nullptr;
  bool ok = SUCCEEDED(d->GetRenderTarget(&target)) && SUCCEEDED(m_pTexture->GetSurfaceLevel(0, &level));
  ok = ok && SUCCEEDED(D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, target, nullptr, nullptr,
                                                  D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER, 0));
  // Both getters add a reference that must be given back; a pointer is still null when its getter
  // failed or was skipped.
  if (level) level->Release();
  if (target) target->Release();
  return ok ? eOK : eFailed;
}
