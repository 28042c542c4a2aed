// Vertex and index buffers, managed textures and surfaces of the device.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/d3d8/Device.h"

namespace {

// The GL forms of a texture format: internal format, pixel format, type.
struct GlFormat {
  // How GL stores the texels; format and type describe the bytes handed over, and the two may
  // differ.
  GLint internal;
  GLenum format, type;
};

// A8R8G8B8 lies in little-endian memory as B, G, R, A, which is GL_BGRA read in bytes. X8R8G8B8
// has the same layout but is stored as RGB, so its fourth byte is dropped and alpha samples as 1.
// A format added here also needs its size in FormatBytes.
bool GlFormatOf(D3DFORMAT f, GlFormat* out) {
  switch (f) {
    case D3DFMT_A8R8G8B8: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE}; return true;
    case D3DFMT_X8R8G8B8: *out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE}; return true;
    case D3DFMT_R5G6B5: *out = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case D3DFMT_A8L8: *out = {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE}; return true;
    case D3DFMT_L8: *out = {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE}; return true;
    case D3DFMT_A8: *out = {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE}; return true;
    default: return false;
  }
}

// The span [offset, offset + size) of a buffer of length bytes; size 0 to the end.
bool Span(UINT length, UINT offset, UINT size, UINT* spanSize) {
  // Comparing size with what is left, instead of offset + size with length, keeps a large size
  // from wrapping around. For length 100 and offset 40, size 0 gives 60 and size 61 is refused.
  // Offset 100 passes with an empty span.
  if (offset > length) return false;
  const UINT rest = length - offset;
  if (size > rest) return false;
  *spanSize = size == 0 ? rest : size;
  return true;
}

}  // namespace

// Bytes per texel. 0 marks a format without support, which CreateTexture turns into
// D3DERR_INVALIDCALL.
UINT FormatBytes(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_A8L8: return 2;
    case D3DFMT_L8:
    case D3DFMT_A8: return 1;
    default: return 0;
  }
}

// ------------------------------------------------------------------ buffers

template <class Interface>
D3DBuffer<Interface>::D3DBuffer(D3DDevice* device, UINT length, DWORD usage, GLenum target)
    : m_pDevice(device), m_Length(length), m_Usage(usage), m_Target(target), m_bClient((usage & D3DUSAGE_DYNAMIC) != 0) {
  // Held until the destructor, so the device outlives its buffers.
  device->AddRef();
}

template <class Interface>
D3DBuffer<Interface>::~D3DBuffer() {
  if (m_Buffer) {
    m_pDevice->MakeCurrent();
    m_pDevice->Gl().DeleteBuffers(1, &m_Buffer);
  }
  // Comes last because this may be the final reference, and deleting the GL buffer above still
  // needs the device.
  m_pDevice->Release();
}

template <class Interface>
bool D3DBuffer<Interface>::Allocate() {
  // The trailing () fills the bytes with zero, and nothrow gives null on failure, which the
  // factories check before they hand the buffer out.
  m_Bytes.reset(new (std::nothrow) BYTE[m_Length]());
  return m_Bytes != nullptr;
}

template <class Interface>
ULONG D3DBuffer<Interface>::Release() {
  // The count is copied because a member can't be read after delete this.
  const ULONG left = --m_Refs;
  if (left == 0) delete this;
  return left;
}

template <class Interface>
HRESULT D3DBuffer<Interface>::GetDevice(IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  m_pDevice->AddRef();
  *device = m_pDevice;
  return D3D_OK;
}

// Hands out a pointer into m_Bytes, the copy in system memory, so locking makes no GL call. A
// second lock before Unlock is refused.
template <class Interface>
HRESULT D3DBuffer<Interface>::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  UINT span;
  if (!data || m_bLocked || !Span(m_Length, offset, size, &span)) return D3DERR_INVALIDCALL;
  *data = m_Bytes.get() + offset;
  m_bLocked = true;
  // The bytes are sent later, in Upload, so several locks before a draw cost one transfer. A
  // read-only lock leaves the flag as it was.
  if (!(flags & D3DLOCK_READONLY)) m_bDirty = true;
  return D3D_OK;
}

template <class Interface>
HRESULT D3DBuffer<Interface>::Unlock() {
  if (!m_bLocked) return D3DERR_INVALIDCALL;
  m_bLocked = false;
  return D3D_OK;
}

// Gives the source for a draw in one of two forms: name 0 with a pointer to the bytes for a
// dynamic buffer, or a GL buffer name with a null pointer for the others. A dirty buffer is sent
// whole, whatever part was locked.
template <class Interface>
typename D3DBuffer<Interface>::Source D3DBuffer<Interface>::Upload() {
  if (m_bClient) {
    m_bDirty = false;
    return {0, m_Bytes.get()};
  }
  const GlFunctions& gl = m_pDevice->Gl();
  if (!m_Buffer) {
    gl.GenBuffers(1, &m_Buffer);
    // A new GL buffer has no storage yet, so the bytes must be sent even if no lock has changed
    // them.
    m_bDirty = true;
  }
  if (m_bDirty) {
    gl.BindBuffer(m_Target, m_Buffer);
    gl.BufferData(m_Target, m_Length, m_Bytes.get(), GL_STATIC_DRAW);
    m_bDirty = false;
  }
  return {m_Buffer, nullptr};
}

// The member templates are defined in this source file, so other files can link to them only
// through these two instantiations.
template class D3DBuffer<IDirect3DVertexBuffer8>;
template class D3DBuffer<IDirect3DIndexBuffer8>;

// A derived destructor runs before that of its base, so the device reference is still held during
// this call.
D3DVertexBuffer::~D3DVertexBuffer() { m_pDevice->Forget(this); }

D3DIndexBuffer::~D3DIndexBuffer() { m_pDevice->Forget(this); }

// Largest index among count entries from entry first, or 0 when count is 0. The range must lie
// within the buffer. With 16-bit entries and first = 2, reading starts 4 bytes in, and the values
// 3, 7, 5 give 7.
UINT D3DIndexBuffer::RangeMax(UINT first, UINT count) const {
  UINT top = 0;
  const BYTE* p = Bytes() + static_cast<size_t>(first) * ElementSize();
  for (UINT i = 0; i < count; ++i) {
    UINT v;
    if (ElementSize() == 4) {
      std::memcpy(&v, p + 4 * static_cast<size_t>(i), 4);
    } else {
      WORD w;
      std::memcpy(&w, p + 2 * static_cast<size_t>(i), 2);
      v = w;
    }
    top = std::max(top, v);
  }
  return top;
}

D3DIndexBuffer::Source D3DIndexBuffer::UploadIndices() {
  // Has to come before Upload, which clears m_bDirty; afterwards a change of the indices would go
  // unnoticed and m_MaxIndex would be stale.
  if (Dirty()) m_MaxIndex = RangeMax(0, Count());
  return Upload();
}

// ----------------------------------------------------------------- texture

D3DTexture::D3DTexture(D3DDevice* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool)
    : m_pDevice(device), m_Width(width), m_Height(height), m_Format(format), m_Pool(pool) {
  device->AddRef();
}

D3DTexture::~D3DTexture() {
  m_pDevice->Forget(this);
  DropGl();
  m_pDevice->Release();
}

bool D3DTexture::Allocate() {
  m_Texels.reset(new (std::nothrow) BYTE[static_cast<size_t>(Pitch()) * m_Height]());
  return m_Texels != nullptr;
}

// Gives up the GL texture but keeps m_Texels. Setting the dirty flag makes the next Name() create
// and fill a new one.
void D3DTexture::DropGl() {
  if (!m_Name) return;
  m_pDevice->MakeCurrent();
  glDeleteTextures(1, &m_Name);
  m_Name = 0;
  m_bDirty = true;
}

ULONG D3DTexture::Release() {
  const ULONG left = --m_Refs;
  if (left == 0) delete this;
  return left;
}

HRESULT D3DTexture::GetDevice(IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  m_pDevice->AddRef();
  *device = m_pDevice;
  return D3D_OK;
}

HRESULT D3DTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level != 0 || !desc) return D3DERR_INVALIDCALL;
  *desc = {m_Format, D3DRTYPE_SURFACE, 0, m_Pool, Pitch() * m_Height, D3DMULTISAMPLE_NONE, m_Width, m_Height};
  return D3D_OK;
}

// Each call makes a new surface object. It holds a reference to the texture and forwards its locks
// there, so two surfaces of one texture share a single lock.
HRESULT D3DTexture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  if (level != 0 || !surface) return D3DERR_INVALIDCALL;
  *surface = new (std::nothrow) D3DSurface(this, nullptr);
  return *surface ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT D3DTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (level != 0 || !locked || m_bLocked) return D3DERR_INVALIDCALL;
  UINT x = 0, y = 0;
  if (rect) {
    // Empty and inverted rectangles are refused along with those that reach outside the texture.
    if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(m_Width) ||
        rect->bottom > static_cast<LONG>(m_Height) || rect->left >= rect->right || rect->top >= rect->bottom) {
      return D3DERR_INVALIDCALL;
    }
    x = static_cast<UINT>(rect->left);
    y = static_cast<UINT>(rect->top);
  }
  locked->Pitch = static_cast<int>(Pitch());
  // The first texel of the rectangle, while Pitch stays that of a full row. In a 4-byte format,
  // left = 8 and top = 2 give 2 * Pitch() + 32.
  locked->pBits = m_Texels.get() + static_cast<size_t>(y) * Pitch() + static_cast<size_t>(x) * FormatBytes(m_Format);
  m_bLocked = true;
  if (!(flags & D3DLOCK_READONLY)) m_bDirty = true;
  return D3D_OK;
}

HRESULT D3DTexture::UnlockRect(UINT level) {
  if (level != 0 || !m_bLocked) return D3DERR_INVALIDCALL;
  m_bLocked = false;
  return D3D_OK;
}

// Returns the GL texture, creating or refilling it first when needed, or 0 for a format GlFormatOf
// does not know. A refill leaves this texture bound on the active unit; the early return leaves
// the binding alone.
GLuint D3DTexture::Name() {
  if (m_Name && !m_bDirty) return m_Name;
  GlFormat f;
  if (!GlFormatOf(m_Format, &f)) return 0;
  if (!m_Name) glGenTextures(1, &m_Name);
  glBindTexture(GL_TEXTURE_2D, m_Name);
  // There is just level 0. Without this limit a minifying filter that uses mipmaps would find the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, f.internal, static_cast<GLsizei>(m_Width), static_cast<GLsizei>(m_Height), 0, f.format,
               f.type, m_Texels.get());
  m_bDirty = false;
  return m_Name;
}

// ----------------------------------------------------------------- surface

D3DSurface::D3DSurface(D3DTexture* texture, D3DDevice* device) : m_pTexture(texture), m_pDevice(device) {
  // One of the two must be set: without a texture, GetDesc and LockRect turn to the device
  // untested.
  if (m_pTexture) m_pTexture->AddRef();
  if (m_pDevice) m_pDevice->AddRef();
}

D3DSurface::~D3DSurface() {
  if (m_pTexture) m_pTexture->Release();
  if (m_pDevice) m_pDevice->Release();
}

ULONG D3DSurface::Release() {
  const ULONG left = --m_Refs;
  if (left == 0) delete this;
  return left;
}

HRESULT D3DSurface::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  if (m_pTexture) return m_pTexture->GetLevelDesc(0, desc);
  const UINT w = m_pDevice->BackBufferWidth(), h = m_pDevice->BackBufferHeight();
  *desc = {m_pDevice->BackBufferFormat(), D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, w * h * 4,
           D3DMULTISAMPLE_NONE, w, h};
  return D3D_OK;
}

// A texture surface passes the lock on. Otherwise the back buffer is copied into m_ReadBack, whole
// surface only. At 640 by 480 the pitch is 2560 and the copy takes 1228800 bytes.
HRESULT D3DSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (m_pTexture) return m_pTexture->LockRect(0, locked, rect, flags);
  if (!locked || m_bLocked || rect) return D3DERR_INVALIDCALL;
  const UINT w = m_pDevice->BackBufferWidth(), h = m_pDevice->BackBufferHeight();
  m_ReadBack.reset(new (std::nothrow) BYTE[static_cast<size_t>(w) * h * 4]);
  if (!m_ReadBack) return E_OUTOFMEMORY;
  m_pDevice->ReadBackBuffer(m_ReadBack.get());
  locked->Pitch = static_cast<int>(w * 4);
  locked->pBits = m_ReadBack.get();
  m_bLocked = true;
  return D3D_OK;
}

HRESULT D3DSurface::UnlockRect() {
  if (m_pTexture) return m_pTexture->UnlockRect(0);
  if (!m_bLocked) return D3DERR_INVALIDCALL;
  m_bLocked = false;
  // Frees the copy, so pBits is no longer valid. Nothing is written to the back buffer.
  m_ReadBack.reset();
  return D3D_OK;
}

// ------------------------------------------------------- device factories

HRESULT D3DDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD, D3DPOOL pool,
                                      IDirect3DVertexBuffer8** buffer) {
  // Refused arguments leave *buffer untouched; it is set to null only once they have passed.
  if (!buffer || length == 0 || pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  D3DVertexBuffer* b = new (std::nothrow) D3DVertexBuffer(this, length, usage);
  if (!b) return E_OUTOFMEMORY;
  if (!b->Allocate()) {
    // Release destroys the half-made buffer and with it gives back the device reference its
    // constructor took.
    b->Release();
    return E_OUTOFMEMORY;
  }
  *buffer = b;
  return D3D_OK;
}

HRESULT D3DDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     IDirect3DIndexBuffer8** buffer) {
  if (!buffer || length == 0 || pool > D3DPOOL_SYSTEMMEM || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
    return D3DERR_INVALIDCALL;
  }
  *buffer = nullptr;
  D3DIndexBuffer* b = new (std::nothrow) D3DIndexBuffer(this, length, usage, format);
  if (!b) return E_OUTOFMEMORY;
  if (!b->Allocate()) {
    b->Release();
    return E_OUTOFMEMORY;
  }
  *buffer = b;
  return D3D_OK;
}

HRESULT D3DDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                 IDirect3DTexture8** texture) {
  // Textures have one level: 0 and 1 are both accepted for levels and lead to the same result. The
  // FormatBytes test comes before Allocate, which needs a known texel size.
  if (!texture || width == 0 || height == 0 || levels > 1 || usage != 0 ||
      (pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM) || FormatBytes(format) == 0 ||
      width > static_cast<UINT>(m_MaxTextureSize) || height > static_cast<UINT>(m_MaxTextureSize)) {
    return D3DERR_INVALIDCALL;
  }
  *texture = nullptr;
  D3DTexture* t = new (std::nothrow) D3DTexture(this, width, height, format, pool);
  if (!t) return E_OUTOFMEMORY;
  if (!t->Allocate()) {
    t->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  *texture = t;
  return D3D_OK;
}
