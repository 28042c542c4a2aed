// The Direct3D 8 layer: the subset of Direct3D 8 that the Direct3D module
// calls, drawn through OpenGL on the device window's GL context. Objects are
// reference counted the COM way (Release at zero frees them); every
// resource holds a reference on the device that made it, so a device whose
// Release answers more than 0 still has resources alive.
//
// The fixed-function pipeline is drawn by GLSL programs generated for each
// combination of states; the back buffer is a framebuffer of its own that
// Present scales onto the window through the gamma ramp. Pixel centres,
// depth range, colour order and winding follow Direct3D.
#pragma once

#include "platform/d3d8/D3D8Types.h"

class IDirect3DDevice8;
class IDirect3DSurface8;

// The COM root of every object of the layer.
class IUnknown {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;  // the references left; 0 frees the object

 protected:
  ~IUnknown() = default;
};

class IDirect3DResource8 : public IUnknown {
 public:
  virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;  // adds a reference

 protected:
  ~IDirect3DResource8() = default;
};

// Vertices in the layout of a flexible vertex format.
class IDirect3DVertexBuffer8 : public IDirect3DResource8 {
 public:
  // size 0 locks from offset to the end. Writes show at the next draw after Unlock.
  virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;

 protected:
  ~IDirect3DVertexBuffer8() = default;
};

// 16- or 32-bit vertex numbers.
class IDirect3DIndexBuffer8 : public IDirect3DResource8 {
 public:
  virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;

 protected:
  ~IDirect3DIndexBuffer8() = default;
};

// A texture level, or the back buffer the device draws into.
class IDirect3DSurface8 : public IUnknown {
 public:
  virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
  // rect null: the whole surface. Row 0 is the top row. The back buffer
  // is read when it is locked and can only be read.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect() = 0;

 protected:
  ~IDirect3DSurface8() = default;
};

// A managed texture: the layer keeps the texels and hands them to GL at
// each UnlockRect, so nothing is lost when the device is reset.
class IDirect3DTexture8 : public IDirect3DResource8 {
 public:
  virtual DWORD GetLevelCount() = 0;
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
  virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) = 0;  // adds a reference
  // Row 0 of level 0 is sampled at v = 0.
  virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect(UINT level) = 0;

 protected:
  ~IDirect3DTexture8() = default;
};
using IDirect3DBaseTexture8 = IDirect3DTexture8;

class IDirect3DDevice8 : public IUnknown {
 public:
  // D3D_OK, D3DERR_DEVICELOST while the device cannot draw, or
  // D3DERR_DEVICENOTRESET once it can be reset.
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
  // New back buffer and display mode, and the device window when the
  // parameters name another; every state goes back to its default and
  // every state block is deleted.
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
  // The rectangles, window override and dirty region must be null.
  virtual HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion) = 0;
  virtual HRESULT GetRenderTarget(IDirect3DSurface8** surface) = 0;  // adds a reference
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  // count 0 and rects null: the whole viewport.
  virtual HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  // Rejected (D3DERR_INVALIDCALL, viewport unchanged) when the rectangle
  // leaves the render target or the depth range leaves 0 .. 1.
  virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
  virtual HRESULT SetLight(DWORD index, const D3DLIGHT8* light) = 0;  // index below 8
  virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  // While recording, the Set calls go into the new block, not the device.
  virtual HRESULT BeginStateBlock() = 0;
  virtual HRESULT EndStateBlock(DWORD* token) = 0;
  virtual HRESULT ApplyStateBlock(DWORD token) = 0;
  // Takes the device's current values of the states the block holds.
  virtual HRESULT CaptureStateBlock(DWORD token) = 0;
  virtual HRESULT DeleteStateBlock(DWORD token) = 0;
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
  // Vertex numbers are the indices plus the base vertex of SetIndices.
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                                       UINT primitiveCount) = 0;
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                  UINT stride) = 0;
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer8** buffer) = 0;
  virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DIndexBuffer8** buffer) = 0;
  // levels 0 or 1: one level; the pool must be D3DPOOL_MANAGED or D3DPOOL_SYSTEMMEM.
  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DTexture8** texture) = 0;
  virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) = 0;  // stream 0
  virtual HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) = 0;
  // A flexible vertex format code selects the fixed-function pipeline.
  virtual HRESULT SetVertexShader(DWORD fvf) = 0;
  // Tokens as D3DXAssembleShader makes them.
  virtual HRESULT CreatePixelShader(const DWORD* tokens, DWORD* handle) = 0;
  virtual HRESULT SetPixelShader(DWORD handle) = 0;  // 0: the texture stages
  virtual HRESULT DeletePixelShader(DWORD handle) = 0;
  virtual void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) = 0;
  virtual void GetGammaRamp(D3DGAMMARAMP* ramp) = 0;

 protected:
  ~IDirect3DDevice8() = default;
};

class IDirect3D8 : public IUnknown {
 public:
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
  // Creates the GL context on the window, the back buffer at the size of
  // the parameters (0: the window's client size) and, full screen, the
  // display mode. D3DERR_NOTAVAILABLE for a device type or vertex
  // processing the layer does not offer, D3DERR_INVALIDCALL for bad
  // parameters.
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD behaviour,
                               D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) = 0;

 protected:
  ~IDirect3D8() = default;
};

// Null for an SDK version other than D3D_SDK_VERSION or without a display.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);

// Starts the video layer with the pixel format the devices use. A window
// takes its format when it is made, so this runs before the device window
// exists; registering the Direct3D renderer does it. False without a display.
bool D3D8PrepareVideo();
