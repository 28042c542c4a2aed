// The D3DX8 helpers the Direct3D module calls: texture creation, a scaled
// copy between surfaces, and the pixel-shader assembler (ps.1.0 to ps.1.3
// text into the tokens CreatePixelShader takes).
#pragma once

#include "platform/d3d8/D3D8.h"

// A block of bytes the assembler hands back.
class ID3DXBuffer : public IUnknown {
 public:
  virtual void* GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;

 protected:
  ~ID3DXBuffer() = default;
};
using LPD3DXBUFFER = ID3DXBuffer*;

enum : DWORD {
  D3DX_FILTER_NONE = 1,
  D3DX_FILTER_POINT = 2,
  D3DX_FILTER_LINEAR = 3,
  D3DX_FILTER_TRIANGLE = 4,
  D3DX_FILTER_BOX = 5,
  D3DX_FILTER_DITHER = 0x80000,
};

// A texture whose size is clamped to the device's largest; levels 0 or 1.
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);

// Scales the source rectangle onto the destination rectangle (null: whole
// surfaces). Palettes must be null and the colour key 0; point filtering
// for D3DX_FILTER_POINT, linear otherwise.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* dest, const PALETTEENTRY* destPalette, const RECT* destRect,
                                   IDirect3DSurface8* source, const PALETTEENTRY* sourcePalette,
                                   const RECT* sourceRect, DWORD filter, D3DCOLOR colorKey);

// Assembles length bytes of shader text. constants and errors must be
// null; D3DXERR_INVALIDDATA for text that is not a shader of this subset.
HRESULT D3DXAssembleShader(const void* text, UINT length, DWORD flags, LPD3DXBUFFER* constants,
                           LPD3DXBUFFER* tokens, LPD3DXBUFFER* errors);
// The same for a file; E_FAIL when it cannot be read.
HRESULT D3DXAssembleShaderFromFileW(LPCWSTR path, DWORD flags, LPD3DXBUFFER* constants, LPD3DXBUFFER* tokens,
                                    LPD3DXBUFFER* errors);
