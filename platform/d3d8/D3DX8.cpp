/*
 * Creates textures within the device's limits, copies and scales between surfaces, and turns
 * pixel-shader text into tokens. A surface copy reads the whole source into a Picture of B, G, R,
 * A texels, samples it once per destination texel and packs the result into the target's format,
 * so the sampling code needs no knowledge of formats. The file assembler loads the text into
 * memory and hands it to the in-memory one, whose tokens come back in a reference-counted buffer.
 */
#include "platform/d3d8/D3DX8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/d3d8/Device.h"
#include "platform/d3d8/PixelShader.h"
#include "platform/os/Files.h"

namespace {

// Starts with one reference, which belongs to the caller. The private destructor leaves Release as
// the way to free it, and the pointer from GetBufferPointer is good only until then. Sizes are in
// bytes: three tokens give 12.
class CBuffer final : public ID3DXBuffer {
 public:
  explicit CBuffer(std::vector<uint32_t> tokens) : m_Tokens(std::move(tokens)) {}
  ULONG AddRef() override { return ++m_Refs; }
  ULONG Release() override {
    const ULONG left = --m_Refs;
    if (left == 0) delete this;
    return left;
  }
  void* GetBufferPointer() override { return m_Tokens.data(); }
  DWORD GetBufferSize() override { return static_cast<DWORD>(m_Tokens.size() * 4); }

 private:
  ~CBuffer() = default;
  ULONG m_Refs = 1;
  std::vector<uint32_t> m_Tokens;
};

// One texel of a texture format as B, G, R, A and back.
void ToBgra(D3DFORMAT f, const BYTE* in, BYTE out[4]) {
  switch (f) {
    case D3DFMT_A8R8G8B8: std::memcpy(out, in, 4); break;
    case D3DFMT_X8R8G8B8: std::memcpy(out, in, 3), out[3] = 255; break;
    case D3DFMT_A8L8: out[0] = out[1] = out[2] = in[0], out[3] = in[1]; break;
    case D3DFMT_L8: out[0] = out[1] = out[2] = in[0], out[3] = 255; break;
    case D3DFMT_A8: out[0] = out[1] = out[2] = 0, out[3] = in[0]; break;
    case D3DFMT_R5G6B5: {
      const unsigned v = in[0] | in[1] << 8;
      // Multiplying by 255 / 31 stretches five bits over the full byte range: 31 becomes 255 and
      // 16 becomes 131. A plain shift by three would stop at 248.
      out[0] = static_cast<BYTE>((v & 0x1F) * 255 / 31);
      out[1] = static_cast<BYTE>((v >> 5 & 0x3F) * 255 / 63);
      out[2] = static_cast<BYTE>((v >> 11) * 255 / 31);
      out[3] = 255;
      break;
    }
    default: std::memset(out, 0, 4); break;
  }
}

void FromBgra(D3DFORMAT f, const BYTE in[4], BYTE* out) {
  switch (f) {
    case D3DFMT_A8R8G8B8: std::memcpy(out, in, 4); break;
    case D3DFMT_X8R8G8B8: std::memcpy(out, in, 3), out[3] = 255; break;
    // The weights 29, 150 and 77 add up to 256, so after the shift white stays 255 and the sum
    // cannot overflow the byte.
    case D3DFMT_A8L8: out[0] = static_cast<BYTE>((in[0] * 29 + in[1] * 150 + in[2] * 77) >> 8), out[1] = in[3]; break;
    case D3DFMT_L8: out[0] = static_cast<BYTE>((in[0] * 29 + in[1] * 150 + in[2] * 77) >> 8); break;
    case D3DFMT_A8: out[0] = in[3]; break;
    case D3DFMT_R5G6B5: {
      // Dropping the low bits undoes the stretch in ToBgra exactly, for example 131 >> 3 is 16
      // again, so an unscaled copy between two such surfaces loses nothing.
      const unsigned v = (in[2] >> 3) << 11 | (in[1] >> 2) << 5 | in[0] >> 3;
      out[0] = static_cast<BYTE>(v);
      out[1] = static_cast<BYTE>(v >> 8);
      break;
    }
    default: break;
  }
}

struct Picture {
  UINT width = 0, height = 0;
  std::unique_ptr<BYTE[]> bgra;
};

// The whole surface as B, G, R, A rows, top row first.
bool Read(IDirect3DSurface8* surface, Picture* out) {
  D3DSurface* s = static_cast<D3DSurface*>(surface);
  D3DSURFACE_DESC desc;
  if (FAILED(s->GetDesc(&desc))) return false;
  out->width = desc.Width;
  out->height = desc.Height;
  out->bgra.reset(new (std::nothrow) BYTE[static_cast<size_t>(desc.Width) * desc.Height * 4]);
  if (!out->bgra) return false;
  // The back buffer has no texture behind it, so its pixels come through the device.
  if (D3DDevice* device = s->BackBufferDevice()) {
    device->ReadBackBuffer(out->bgra.get());
    return true;
  }
  D3DTexture* t = s->Texture();
  const UINT bytes = FormatBytes(t->Format());
  for (UINT y = 0; y < desc.Height; ++y)
    for (UINT x = 0; x < desc.Width; ++x)
      ToBgra(t->Format(), t->Texels() + static_cast<size_t>(y) * t->Pitch() + static_cast<size_t>(x) * bytes,
             out->bgra.get() + (static_cast<size_t>(y) * desc.Width + x) * 4);
  return true;
}

// Right and bottom are exclusive. Empty and inverted rectangles are refused too, which keeps the
// scale divisions of the surface copy away from zero.
bool Inside(const RECT& r, UINT width, UINT height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= static_cast<LONG>(width) &&
         r.bottom <= static_cast<LONG>(height);
}

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  if (!device || !texture) return D3DERR_INVALIDCALL;
  D3DCAPS8 caps;
  if (FAILED(device->GetDeviceCaps(&caps))) return D3DERR_INVALIDCALL;
  // A size of 0 becomes 1 and one above the limit is cut to it, so the texture can differ from
  // what was asked; callers that depend on the size should read it back.
  width = std::clamp<UINT>(width, 1, caps.MaxTextureWidth);
  height = std::clamp<UINT>(height, 1, caps.MaxTextureHeight);
  return device->CreateTexture(width, height, levels > 1 ? 1 : levels, usage, format, pool, texture);
}

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* dest, const PALETTEENTRY* destPalette, const RECT* destRect,
                                   IDirect3DSurface8* source, const PALETTEENTRY* sourcePalette,
                                   const RECT* sourceRect, DWORD filter, D3DCOLOR colorKey) {
  if (!dest || !source || destPalette || sourcePalette || colorKey != 0) return D3DERR_INVALIDCALL;
  D3DTexture* target = static_cast<D3DSurface*>(dest)->Texture();
  if (!target) return D3DERR_INVALIDCALL;  // the back buffer is not written this way
  Picture from;
  // The source is copied out in full before any texel is written, so source and destination may be
  // the same surface.
  if (!Read(source, &from)) return E_OUTOFMEMORY;
  const RECT s = sourceRect ? *sourceRect : RECT{0, 0, static_cast<LONG>(from.width), static_cast<LONG>(from.height)};
  const RECT d = destRect ? *destRect
                          : RECT{0, 0, static_cast<LONG>(target->Width()), static_cast<LONG>(target->Height())};
  if (!Inside(s, from.width, from.height) || !Inside(d, target->Width(), target->Height())) return D3DERR_INVALIDCALL;
  // Only the low byte picks the filter, so the dither bit has no effect. D3DX_FILTER_NONE samples
  // like point; triangle and box fall to the linear path.
  const bool point = (filter & 0xFF) == D3DX_FILTER_POINT || (filter & 0xFF) == D3DX_FILTER_NONE;
  const float sx = static_cast<float>(s.right - s.left) / static_cast<float>(d.right - d.left);
  const float sy = static_cast<float>(s.bottom - s.top) / static_cast<float>(d.bottom - d.top);
  const UINT bytes = FormatBytes(target->Format());
  // Clamping to the source rectangle, not the surface, keeps neighbours outside the rectangle from
  // bleeding into the edges.
  auto texel = [&](LONG x, LONG y) {
    x = std::clamp(x, s.left, s.right - 1);
    y = std::clamp(y, s.top, s.bottom - 1);
    return from.bgra.get() + (static_cast<size_t>(y) * from.width + static_cast<size_t>(x)) * 4;
  };
  for (LONG y = d.top; y < d.bottom; ++y) {
    for (LONG x = d.left; x < d.right; ++x) {
      // Centre of the destination texel in source texels.
      const float fx = s.left + (static_cast<float>(x - d.left) + 0.5f) * sx - 0.5f;
      const float fy = s.top + (static_cast<float>(y - d.top) + 0.5f) * sy - 0.5f;
      BYTE out[4];
      if (point) {
        std::memcpy(out, texel(static_cast<LONG>(std::lround(fx)), static_cast<LONG>(std::lround(fy))), 4);
      } else {
        // Floor is needed because enlarging gives negative positions: 2 texels onto 4 puts the
        // first at 0.5 * 0.5 - 0.5 = -0.25, so x0 is -1 and ax 0.75, and both neighbours clamp to
        // texel 0. At equal sizes the fractions are 0 and texels pass unchanged.
        const LONG x0 = static_cast<LONG>(std::floor(fx)), y0 = static_cast<LONG>(std::floor(fy));
        const float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
        const BYTE *a = texel(x0, y0), *b = texel(x0 + 1, y0), *c = texel(x0, y0 + 1), *e = texel(x0 + 1, y0 + 1);
        for (int k = 0; k < 4; ++k) {
          const float top = a[k] + (b[k] - a[k]) * ax, bottom = c[k] + (e[k] - c[k]) * ax;
          out[k] = static_cast<BYTE>(std::lround(top + (bottom - top) * ay));
        }
      }
      FromBgra(target->Format(), out,
               target->Texels() + static_cast<size_t>(y) * target->Pitch() + static_cast<size_t>(x) * bytes);
    }
  }
  // The texels were written directly, without LockRect and UnlockRect, so the texture has to be
  // told.
  target->MarkChanged();
  return D3D_OK;
}

HRESULT D3DXAssembleShader(const void* text, UINT length, DWORD, LPD3DXBUFFER* constants, LPD3DXBUFFER* tokens,
                           LPD3DXBUFFER* errors) {
  if (!text || !tokens || constants || errors) return D3DERR_INVALIDCALL;
  *tokens = nullptr;
  std::vector<uint32_t> out;
  // On a failure from here on the caller finds a null token pointer, as it was cleared above.
  if (!AssemblePixelShader(static_cast<const char*>(text), length, &out, nullptr)) return D3DXERR_INVALIDDATA;
  *tokens = new (std::nothrow) CBuffer(std::move(out));
  return *tokens ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT D3DXAssembleShaderFromFileW(LPCWSTR path, DWORD flags, LPD3DXBUFFER* constants, LPD3DXBUFFER* tokens,
                                    LPD3DXBUFFER* errors) {
  if (!path || !tokens) return D3DERR_INVALIDCALL;
  std::FILE* file = OsFileOpen(path, "rb");
  if (!file) return E_FAIL;
  std::string text;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), file)) > 0;) {
    // A shader text is small; a file far past any shader is not one.
    if (text.size() + n > (1u << 20)) {
      std::fclose(file);
      return D3DXERR_INVALIDDATA;
    }
    text.append(chunk, n);
  }
  // fread returns 0 at the end and on an error alike, so the error flag decides, and it must be
  // read before the file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return E_FAIL;
  return D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), flags, constants, tokens, errors);
}
