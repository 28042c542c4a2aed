// The classes behind the Direct3D 8 interfaces: the device with its GL
// context, back-buffer framebuffer, program cache and state blocks; vertex
// and index buffers kept in memory and copied into GL buffers when they
// change; managed textures with their texels in memory; surfaces of a
// texture level or of the back buffer. Private to the layer.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/d3d8/D3D8TestHooks.h"
#include "platform/d3d8/DeviceState.h"
#include "platform/d3d8/FixedFunction.h"
#include "platform/d3d8/GlFunctions.h"
#include "platform/d3d8/PixelShader.h"
#include "platform/gl/Wgl.h"

class D3DDevice;

// Bytes per element of a texture format; 0 for a format the layer does not keep.
UINT FormatBytes(D3DFORMAT format);

// The bytes of a vertex or index buffer, kept in memory. A static buffer
// is copied into a GL buffer at the first draw after it changed; a dynamic
// one (D3DUSAGE_DYNAMIC) is drawn from the bytes themselves, so a buffer
// rewritten every frame is never copied twice.
template <class Interface>
class D3DBuffer : public Interface {
 public:
  D3DBuffer(D3DDevice* device, UINT length, DWORD usage, GLenum target);
  ULONG AddRef() override { return ++m_Refs; }
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** device) override;
  // The whole span must lie inside the buffer; one lock at a time.
  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
  HRESULT Unlock() override;

  bool Allocate();  // false when the bytes cannot be had
  // Where GL reads the bytes: a GL buffer refreshed when they changed and
  // offset 0, or no buffer (0) and the bytes' own address.
  struct Source {
    GLuint buffer;
    const BYTE* base;
  };
  Source Upload();
  UINT Length() const { return m_Length; }
  const BYTE* Bytes() const { return m_Bytes.get(); }

 protected:
  virtual ~D3DBuffer();
  bool Dirty() const { return m_bDirty || (!m_bClient && !m_Buffer); }

  D3DDevice* m_pDevice;

 private:
  ULONG m_Refs = 1;
  std::unique_ptr<BYTE[]> m_Bytes;
  UINT m_Length;
  DWORD m_Usage;
  GLenum m_Target;  // GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER
  bool m_bClient;   // drawn from the bytes
  GLuint m_Buffer = 0;
  bool m_bDirty = true;
  bool m_bLocked = false;
};

class D3DVertexBuffer final : public D3DBuffer<IDirect3DVertexBuffer8> {
 public:
  D3DVertexBuffer(D3DDevice* device, UINT length, DWORD usage)
      : D3DBuffer(device, length, usage, GL_ARRAY_BUFFER) {}

 private:
  ~D3DVertexBuffer() override;
};

class D3DIndexBuffer final : public D3DBuffer<IDirect3DIndexBuffer8> {
 public:
  D3DIndexBuffer(D3DDevice* device, UINT length, DWORD usage, D3DFORMAT format)
      : D3DBuffer(device, length, usage, GL_ELEMENT_ARRAY_BUFFER), m_Format(format) {}

  Source UploadIndices();  // Upload, finding the largest entry when the bytes changed
  UINT ElementSize() const { return m_Format == D3DFMT_INDEX32 ? 4 : 2; }
  UINT Count() const { return Length() / ElementSize(); }
  // The largest of count entries from first (the buffer must hold them).
  UINT RangeMax(UINT first, UINT count) const;
  UINT MaxIndex() const { return m_MaxIndex; }  // of the whole buffer as last uploaded

 private:
  ~D3DIndexBuffer() override;
  D3DFORMAT m_Format;
  UINT m_MaxIndex = 0;
};

class D3DSurface;

class D3DTexture final : public IDirect3DTexture8 {
 public:
  D3DTexture(D3DDevice* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool);
  ULONG AddRef() override { return ++m_Refs; }
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** device) override;
  DWORD GetLevelCount() override { return 1; }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  bool Allocate();
  GLuint Name();  // the GL texture, uploaded when the texels changed
  UINT Width() const { return m_Width; }
  UINT Height() const { return m_Height; }
  D3DFORMAT Format() const { return m_Format; }
  UINT Pitch() const { return m_Width * FormatBytes(m_Format); }
  BYTE* Texels() { return m_Texels.get(); }
  void MarkChanged() { m_bDirty = true; }
  void DropGl();

 private:
  ~D3DTexture();
  D3DDevice* m_pDevice;
  ULONG m_Refs = 1;
  UINT m_Width, m_Height;
  D3DFORMAT m_Format;
  D3DPOOL m_Pool;
  std::unique_ptr<BYTE[]> m_Texels;  // row 0 first, rows of Pitch() bytes
  GLuint m_Name = 0;
  bool m_bDirty = true;
  bool m_bLocked = false;
};

// Level 0 of a texture (texture set) or the device's back buffer.
class D3DSurface final : public IDirect3DSurface8 {
 public:
  D3DSurface(D3DTexture* texture, D3DDevice* device);
  ULONG AddRef() override { return ++m_Refs; }
  ULONG Release() override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

  D3DTexture* Texture() const { return m_pTexture; }
  D3DDevice* BackBufferDevice() const { return m_pTexture ? nullptr : m_pDevice; }

 private:
  ~D3DSurface();
  D3DTexture* m_pTexture;  // counted; null for the back buffer
  D3DDevice* m_pDevice;    // counted for the back buffer
  ULONG m_Refs = 1;
  std::unique_ptr<BYTE[]> m_ReadBack;  // the back buffer as read at LockRect
  bool m_bLocked = false;
};

// One linked program of the cache with its uniform locations.
struct GlProgram {
  GLuint program = 0;
  GLint worldView, projection, normalMatrix, screen, pixelCentre, material, ambient;
  GLint lightDiffuse, lightSpecular, lightAmbient, lightPosition, lightDirection, lightAttenuation;
  GLint fog, point, pointScale, textureFactor, fogColor, alphaReference;
  unsigned serial = 0;       // the uniform values it holds; 0: none yet
  unsigned worldSerial = 0;  // the world-view matrices it holds
};

// What the device last handed to GL, so a draw calls GL only for what
// changed; not valid after anything else touched GL's state.
struct GlStateCache {
  bool valid = false;
  GLint viewport[4];
  float depthRange[2];
  GLenum frontFace;  // 0: no culling
  GLenum polygonMode;
  GLenum depthFunc;  // 0: no depth test
  GLboolean depthMask;
  GLenum blendSource, blendDest;  // blendSource 0: no blending
  GLenum stencilFunc;             // 0: no stencil test
  GLint stencilRef;
  GLuint stencilMask, stencilWriteMask;
  GLenum stencilOps[3];
  DWORD colorMask;
  bool pointSprite;
};

// The sampler parameters of one stage as GL has them.
struct SamplerCache {
  bool valid = false;
  GLint wrapS, wrapT, minFilter, magFilter;
  DWORD border;
};

// Uniform values worked out from the state once per change.
struct UniformValues {
  float worldView[16], projection[16], normalMatrix[9];
  float screen[4], pixelCentre[2];
  float material[5][4], ambient[4];
  float lightDiffuse[kD3DLights][4], lightSpecular[kD3DLights][4], lightAmbient[kD3DLights][4];
  float lightPosition[kD3DLights][4], lightDirection[kD3DLights][4], lightAttenuation[kD3DLights][4];
  float fog[4], point[4], pointScale[4], textureFactor[4], fogColor[4];
  float alphaReference;
};

// Render states whose values reach the programs as uniforms.
bool IsUniformState(D3DRENDERSTATETYPE state);

class D3DDevice final : public IDirect3DDevice8 {
 public:
  D3DDevice(D3DDEVTYPE type, DWORD behaviour);
  // Opens the context and the back buffer on the window.
  HRESULT Open(HWND window, D3DPRESENT_PARAMETERS* parameters);

  ULONG AddRef() override { return ++m_Refs; }
  ULONG Release() override;
  HRESULT TestCooperativeLevel() override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT BeginStateBlock() override;
  HRESULT EndStateBlock(DWORD* token) override;
  HRESULT ApplyStateBlock(DWORD token) override;
  HRESULT CaptureStateBlock(DWORD token) override;
  HRESULT DeleteStateBlock(DWORD token) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                               UINT primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** buffer) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** texture) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) override;
  HRESULT SetVertexShader(DWORD fvf) override;
  HRESULT CreatePixelShader(const DWORD* tokens, DWORD* handle) override;
  HRESULT SetPixelShader(DWORD handle) override;
  HRESULT DeletePixelShader(DWORD handle) override;
  void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override;
  void GetGammaRamp(D3DGAMMARAMP* ramp) override;

  // For the resources and surfaces of this device.
  void MakeCurrent();
  const GlFunctions& Gl() const { return m_Gl; }
  void Forget(D3DTexture* texture);
  void Forget(D3DVertexBuffer* buffer);
  void Forget(D3DIndexBuffer* buffer);
  UINT BackBufferWidth() const { return m_Parameters.BackBufferWidth; }
  UINT BackBufferHeight() const { return m_Parameters.BackBufferHeight; }
  D3DFORMAT BackBufferFormat() const { return m_Parameters.BackBufferFormat; }
  // The back buffer as B, G, R, A rows, top row first, into width x height x 4 bytes.
  void ReadBackBuffer(BYTE* bgra);

  // Test hooks.
  D3D8DeviceCondition m_Condition = D3D8DeviceCondition::eOperational;
  bool m_bLostByMinimize = false;  // the full-screen window was minimized
  UINT m_FailingResets = 0;
  UINT m_Resets = 0;

 private:
  ~D3DDevice();
  HRESULT OpenBackBuffer(UINT width, UINT height);
  void CloseBackBuffer();
  HRESULT ApplyParameters(D3DPRESENT_PARAMETERS* parameters);
  HRESULT MoveToWindow(HWND window);
  void LeaveFullscreen();
  void StartState();
  void Changed();  // any state change: GL state, program and uniforms follow at the next draw
  HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, GLuint vertexBuffer, const BYTE* vertexBase, UINT stride,
               UINT vertexCount, bool indexed, UINT startVertexOrIndex);
  bool PrepareProgram(bool points);
  void ApplyGlState();
  void BindTextures();
  void ComputeUniforms();
  void ComputeWorldUniforms();
  void UploadUniforms(GlProgram* program);
  void SetAttributes(GLuint buffer, const BYTE* base, DWORD fvf, UINT stride);
  GlProgram* ProgramFor(const ProgramKey& key);
  void DrawGammaBlit(int width, int height);
  StateBlock* Block(DWORD token);
  void Capture(StateBlock* block);
  void ApplyBlock(const StateBlock& block);

  ULONG m_Refs = 1;
  D3DDEVTYPE m_Type;
  DWORD m_Behaviour;
  HWND m_Window = nullptr;
  HDC m_DC = nullptr;
  HGLRC m_Context = nullptr;
  GlFunctions m_Gl = {};
  D3DPRESENT_PARAMETERS m_Parameters = {};
  bool m_bFullscreen = false;  // this device changed the display mode
  bool m_bInScene = false;

  GLuint m_Framebuffer = 0, m_ColorTexture = 0, m_DepthStencil = 0;
  GLuint m_VertexArray = 0, m_BlitArray = 0;
  GLuint m_Samplers[kD3DStages] = {};
  GLuint m_GammaTexture = 0, m_GammaProgram = 0;
  GLint m_MaxTextureSize = 0;
  D3DGAMMARAMP m_Gamma = {};
  bool m_bGammaIdentity = true;

  DeviceState m_State = {};
  StateBlock* m_pRecording = nullptr;
  std::unordered_map<DWORD, std::unique_ptr<StateBlock>> m_Blocks;
  DWORD m_NextBlock = 1;

  std::unordered_map<DWORD, PixelShaderProgram> m_PixelShaders;
  DWORD m_NextPixelShader = 1;

  std::unordered_map<ProgramKey, GlProgram, ProgramKeyHash> m_Programs;
  GlProgram* m_pProgram = nullptr;  // in use
  bool m_bKeyDirty = true;          // the program must be looked up again
  bool m_bPointsKey = false;        // the current program was chosen for points
  bool m_bGlDirty = true;           // render states must reach GL again
  bool m_bSamplersDirty = true;
  unsigned m_Serial = 1;            // of the uniform values of the state
  unsigned m_ValuesSerial = 0;      // of m_Values
  unsigned m_WorldSerial = 1;       // of the world and view transforms
  unsigned m_WorldValuesSerial = 0; // of m_Values' world-view matrices
  GlStateCache m_GlCache;
  SamplerCache m_SamplerCache[kD3DStages];
  UniformValues m_Values = {};
  GLuint m_BoundTextures[kD3DStages] = {};
  GLuint m_AttribBuffer = 0;        // the attribute set-up in place
  const BYTE* m_AttribBase = nullptr;
  DWORD m_AttribFvf = 0;
  UINT m_AttribStride = 0;
  bool m_bAttribValid = false;
};
