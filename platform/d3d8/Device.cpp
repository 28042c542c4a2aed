/*
 * Presents a Direct3D 8 device on top of an OpenGL context. Open makes the context and the fixed
 * GL objects, then ApplyParameters builds an off-screen framebuffer as the back buffer; Reset goes
 * through the same function. Setters write to the live m_State or, between BeginStateBlock and
 * EndStateBlock, to the block being recorded. Changes to live state are noted by dirty flags,
 * cache flags and serial numbers, so later work can tell what is stale. Present copies the
 * framebuffer to the window, through a gamma lookup when the ramp is not the identity. Code that
 * touches GL directly must invalidate the matching caches.
 */
#include "platform/d3d8/Device.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/win/Display.h"
#include "platform/win/Window.h"

namespace {

// Needs no vertex buffer: the corners come from the two low bits of gl_VertexID. Vertices 0 to 3
// give (-1,-1), (1,-1), (-1,1) and (1,1), the order a triangle strip needs to cover the window,
// and uv maps them to 0..1.
const char* const kGammaVertex =
    "#version 130\nout vec2 uv;\nvoid main() {\n"
    "  vec2 p = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);\n"
    "  uv = p * 0.5 + 0.5;\n  gl_Position = vec4(p, 0.0, 1.0);\n}\n";
// Turns each channel back into its byte and uses that as an index into the ramp. A byte of 128 is
// sampled as 128/255, becomes 128.5 after the scaling and the added half, and truncates to 128.
// texelFetch reads that exact entry, with no filtering between neighbours.
const char* const kGammaFragment =
    "#version 130\nuniform sampler2D uFrame;\nuniform sampler2D uRamp;\nin vec2 uv;\nvoid main() {\n"
    "  ivec3 i = ivec3(texture(uFrame, uv).rgb * 255.0 + 0.5);\n"
    "  gl_FragColor = vec4(texelFetch(uRamp, ivec2(i.r, 0), 0).r, texelFetch(uRamp, ivec2(i.g, 0), 0).g,\n"
    "                      texelFetch(uRamp, ivec2(i.b, 0), 0).b, 1.0);\n}\n";

// Returns a shader the caller must delete, or 0 after printing the log and the source; the failed
// shader is deleted here.
GLuint Compile(const GlFunctions& gl, GLenum kind, const char* source) {
  const GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Generated text that does not compile is a fault of this layer: say why.
    char log[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
    std::fprintf(stderr, "Direct3D layer: a generated shader does not compile: %s\n%s\n", log, source);
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

// The window's pixel format: the back buffer is a framebuffer of the
// device's own, so the window needs colour and a double buffer only.
bool SetDeviceFormat(HDC dc) {
  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof(pfd);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 24;
  pfd.cStencilBits = 8;
  // ChoosePixelFormat gives the nearest format the driver has, not necessarily the one asked for,
  // and 0 when it fails.
  const int format = ChoosePixelFormat(dc, &pfd);
  return format != 0 && SetPixelFormat(dc, format, &pfd);
}

}  // namespace

// Links a program from its two sources with the attribute locations of the
// generated programs; 0 when either stage does not build.
GLuint LinkProgram(const GlFunctions& gl, const char* vertex, const char* fragment) {
  // Both stages are compiled before either result is tested, so one run reports the errors of
  // both.
  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertex);
  const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragment);
  GLuint program = 0;
  if (vs && fs) {
    program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    static const char* const kNames[eAttribCount] = {"aPosition", "aNormal", "aDiffuse",
                                                     "aSpecular", "aTex0",   "aTex1"};
    // Locations take effect at link time, so they must be bound before LinkProgram. The order of
    // kNames has to match the attribute enumeration; binding a name that a shader does not use, as
    // with the gamma program, is no error.
    for (GLuint i = 0; i < eAttribCount; ++i) gl.BindAttribLocation(program, i, kNames[i]);
    gl.LinkProgram(program);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      gl.DeleteProgram(program);
      program = 0;
    }
  }
  // An attached shader is only marked here and lives until its program is deleted, so this is
  // right for the linked case as well as the failed ones.
  if (vs) gl.DeleteShader(vs);
  if (fs) gl.DeleteShader(fs);
  return program;
}

// Makes no GL or window calls, since those can fail; Open does that work and reports the result.
D3DDevice::D3DDevice(D3DDEVTYPE type, DWORD behaviour) : m_Type(type), m_Behaviour(behaviour) {
  for (int i = 0; i < 256; ++i) {
    // Multiplying by 257 repeats the byte in both halves of the word, so the identity ramp spans
    // the full range: 0 gives 0, 128 gives 32896 and 255 gives 65535.
    const WORD v = static_cast<WORD>(i * 257);
    m_Gamma.red[i] = m_Gamma.green[i] = m_Gamma.blue[i] = v;
  }
}

// Mesa's software rasteriser bins every frame into memory it frees when
// the frame is done, some megabytes when the texture changes from draw to
// draw. The C library would hand the top of the heap back to the system
// each time and fault it in again the next frame, which costs more than
// the drawing; the process keeps up to this much free memory instead.
constexpr int kKeptFreeMemory = 64 << 20;

// An early return leaves what was made so far in the members, and the destructor releases it. The
// steps depend on one another: pixel format, context, function pointers, then GL objects.
HRESULT D3DDevice::Open(HWND window, D3DPRESENT_PARAMETERS* p) {
  // A function-local static runs its initialiser once, so the process-wide setting is made by the
  // first device and not repeated by later ones.
  static const bool kept = mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory) != 0;
  (void)kept;
  // The window in the parameters wins over the argument, which serves only when the parameters
  // name none.
  m_Window = p->hDeviceWindow ? p->hDeviceWindow : window;
  if (!m_Window || !IsWindow(m_Window)) return D3DERR_INVALIDCALL;
  m_DC = GetDC(m_Window);
  // The format has to be set before wglCreateContext, because the context takes its format from
  // the device context.
  if (!m_DC || !SetDeviceFormat(m_DC)) return D3DERR_NOTAVAILABLE;
  m_Context = wglCreateContext(m_DC);
  // The context must be current before LoadGlFunctions, as WGL looks up entry points for the
  // current context.
  if (!m_Context || !wglMakeCurrent(m_DC, m_Context) || !LoadGlFunctions(&m_Gl)) return D3DERR_NOTAVAILABLE;
  const GlFunctions& gl = m_Gl;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_MaxTextureSize);
  gl.GenVertexArrays(1, &m_VertexArray);
  // The blit has a vertex array of its own, so the attribute setup of ordinary draws neither
  // affects it nor is disturbed by it.
  gl.GenVertexArrays(1, &m_BlitArray);
  gl.GenSamplers(static_cast<GLsizei>(kD3DStages), m_Samplers);
  gl.BindVertexArray(m_VertexArray);
  // Direct3D takes the flat-shaded colour from the first vertex of a primitive, while GL takes it
  // from the last by default.
  gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  // Lets the vertex shader set the point size; otherwise GL would use the fixed glPointSize value.
  glEnable(GL_PROGRAM_POINT_SIZE);
  // Pixel rows are exchanged without padding whatever their width; the GL default rounds each row
  // up to four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  m_GammaProgram = LinkProgram(gl, kGammaVertex, kGammaFragment);
  if (!m_GammaProgram) return D3DERR_NOTAVAILABLE;
  gl.UseProgram(m_GammaProgram);
  // The units match those bound in DrawGammaBlit. Uniform values are kept by the program, so
  // setting them once is enough.
  gl.Uniform1i(gl.GetUniformLocation(m_GammaProgram, "uFrame"), 0);
  gl.Uniform1i(gl.GetUniformLocation(m_GammaProgram, "uRamp"), 1);
  gl.UseProgram(0);
  glGenTextures(1, &m_GammaTexture);
  glBindTexture(GL_TEXTURE_2D, m_GammaTexture);
  // The default minifying filter expects mipmaps, and without these settings a texture with one
  // level would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Uploads the identity ramp from the constructor and sets m_bGammaIdentity. It must follow the
  // creation of m_GammaTexture, which it fills; the source and the destination of its copy are the
  // same object here.
  SetGammaRamp(D3DSGR_NO_CALIBRATION, &m_Gamma);
  return ApplyParameters(p);
}

// Order matters: GL objects go while the context is current, then the context, then the window's
// device context, and last the display mode is restored.
D3DDevice::~D3DDevice() {
  if (m_Context) {
    MakeCurrent();
    const GlFunctions& gl = m_Gl;
    // A null pointer means the GL functions were not loaded, in which case Open returned before it
    // made any GL object.
    if (gl.DeleteProgram) {
      for (auto& entry : m_Programs) gl.DeleteProgram(entry.second.program);
      if (m_GammaProgram) gl.DeleteProgram(m_GammaProgram);
      CloseBackBuffer();
      gl.DeleteVertexArrays(1, &m_VertexArray);
      gl.DeleteVertexArrays(1, &m_BlitArray);
      gl.DeleteSamplers(static_cast<GLsizei>(kD3DStages), m_Samplers);
      glDeleteTextures(1, &m_GammaTexture);
    }
    wglDeleteContext(m_Context);
  }
  if (m_DC) ReleaseDC(m_Window, m_DC);
  LeaveFullscreen();
}

ULONG D3DDevice::Release() {
  // The count is copied to a local because m_Refs is gone once the object deletes itself.
  const ULONG left = --m_Refs;
  if (left == 0) delete this;
  return left;
}

// Called before GL work so that it reaches this device's context even if another was made current
// in between. The test avoids a needless switch, which would flush the previous context.
void D3DDevice::MakeCurrent() {
  if (m_Context && wglGetCurrentContext() != m_Context) wglMakeCurrent(m_DC, m_Context);
}

void D3DDevice::LeaveFullscreen() {
  // The flag makes sure the mode is restored only if this device changed it, and only once per
  // change.
  if (!m_bFullscreen) return;
  // A null mode returns the display to the settings stored in the registry.
  ChangeDisplaySettingsW(nullptr, 0);
  m_bFullscreen = false;
}

// Expects a current context and no back buffer still open. On success the new framebuffer stays
// bound, so draws go to it. On failure the objects stay in the members for the next
// CloseBackBuffer to delete.
HRESULT D3DDevice::OpenBackBuffer(UINT width, UINT height) {
  const GlFunctions& gl = m_Gl;
  glGenTextures(1, &m_ColorTexture);
  glBindTexture(GL_TEXTURE_2D, m_ColorTexture);
  // Linear filtering matters to DrawGammaBlit, which samples this texture and stretches it when
  // the window and the back buffer differ in size.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Four bytes a pixel (GL's fast path); the back-buffer formats have no
  // alpha, so draws never write it and it stays 1 from every Clear.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  // Depth and stencil share one renderbuffer, attached at the combined attachment point.
  gl.GenRenderbuffers(1, &m_DepthStencil);
  gl.BindRenderbuffer(GL_RENDERBUFFER, m_DepthStencil);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                         static_cast<GLsizei>(height));
  gl.GenFramebuffers(1, &m_Framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_ColorTexture, 0);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthStencil);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The binds above bypass this record of bound textures, so it is cleared to agree with the
  // unbinding.
  m_BoundTextures[0] = m_BoundTextures[1] = 0;
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return D3DERR_OUTOFVIDEOMEMORY;
  return D3D_OK;
}

void D3DDevice::CloseBackBuffer() {
  const GlFunctions& gl = m_Gl;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (m_Framebuffer) gl.DeleteFramebuffers(1, &m_Framebuffer);
  if (m_DepthStencil) gl.DeleteRenderbuffers(1, &m_DepthStencil);
  if (m_ColorTexture) glDeleteTextures(1, &m_ColorTexture);
  // Zeroing the names makes a second call delete nothing; both ApplyParameters and the destructor
  // rely on this function.
  m_Framebuffer = m_DepthStencil = m_ColorTexture = 0;
}

HRESULT D3DDevice::MoveToWindow(HWND window) {
  if (!window || !IsWindow(window)) return D3DERR_INVALIDCALL;
  // The new window is prepared in full before the old device context is released, so on failure
  // m_DC and m_Window still name the old window.
  HDC dc = GetDC(window);
  // The context keeps its objects on another window of the same format.
  if (!dc || !SetDeviceFormat(dc) || !wglMakeCurrent(dc, m_Context)) {
    if (dc) ReleaseDC(window, dc);
    return D3DERR_INVALIDCALL;
  }
  ReleaseDC(m_Window, m_DC);
  m_DC = dc;
  m_Window = window;
  return D3D_OK;
}

// Shared by Open and Reset. Zero sizes and a zero count in *p are replaced by the values used, so
// the caller sees them. On success the back buffer is new and the device state is back at its
// defaults.
HRESULT D3DDevice::ApplyParameters(D3DPRESENT_PARAMETERS* p) {
  // A reset may name another window (the world makes a new one to switch
  // between full screen and a window).
  if (p->hDeviceWindow && p->hDeviceWindow != m_Window) {
    const HRESULT moved = MoveToWindow(p->hDeviceWindow);
    if (FAILED(moved)) return moved;
  }
  if (p->BackBufferCount > 1 || p->MultiSampleType != D3DMULTISAMPLE_NONE || p->SwapEffect < D3DSWAPEFFECT_DISCARD ||
      p->SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) {
    return D3DERR_INVALIDCALL;
  }
  RECT client = {};
  GetClientRect(m_Window, &client);
  // GetClientRect always gives a left and top of 0, so right and bottom are the size. A minimised
  // window has an empty client area, and the lower bound of 1 keeps the textures valid: a width of
  // 0 on an 800-pixel client becomes 800, on an empty one 1.
  if (p->BackBufferWidth == 0) p->BackBufferWidth = static_cast<UINT>(std::max<LONG>(client.right, 1));
  if (p->BackBufferHeight == 0) p->BackBufferHeight = static_cast<UINT>(std::max<LONG>(client.bottom, 1));
  if (p->BackBufferCount == 0) p->BackBufferCount = 1;
  // Tested after the defaults are filled in, so a size taken from the window is checked too. The
  // limit is the texture limit because the colour buffer is a texture.
  if (p->BackBufferWidth > static_cast<UINT>(m_MaxTextureSize) ||
      p->BackBufferHeight > static_cast<UINT>(m_MaxTextureSize)) {
    return D3DERR_INVALIDCALL;
  }
  if (!p->Windowed) {
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    mode.dmPelsWidth = p->BackBufferWidth;
    mode.dmPelsHeight = p->BackBufferHeight;
    // The requested format affects only the display mode; the GL colour buffer has four bytes a
    // pixel either way.
    mode.dmBitsPerPel = p->BackBufferFormat == D3DFMT_R5G6B5 ? 16 : 32;
    // A refused mode returns before the back buffer is touched, so the previous one remains.
    if (ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return D3DERR_NOTAVAILABLE;
    m_bFullscreen = true;
  } else {
    LeaveFullscreen();
  }
  MakeCurrent();
  // The old objects must go first: OpenBackBuffer overwrites their names and they would leak.
  CloseBackBuffer();
  const HRESULT hr = OpenBackBuffer(p->BackBufferWidth, p->BackBufferHeight);
  if (FAILED(hr)) return hr;
  // Stored only after success and after the defaults are filled in, because StartState, Present
  // and Clear take the real back-buffer size from it.
  m_Parameters = *p;
  // A windowed device waits for the vertical retrace only with COPY_VSYNC; a full-screen one waits
  // unless it asked for the immediate interval.
  const bool wait = p->Windowed ? p->SwapEffect == D3DSWAPEFFECT_COPY_VSYNC
                                : p->FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
  // A display without swap control keeps its own pacing.
  wglSwapIntervalEXT(wait ? 1 : 0);
  StartState();
  return D3D_OK;
}

// Returns to default state after Open or Reset. Recorded blocks are dropped, so their tokens fail
// afterwards, while m_PixelShaders is left alone and shader handles stay valid.
void D3DDevice::StartState() {
  ResetDeviceState(&m_State, m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight);
  // Depth testing starts enabled only when the caller asked for an automatic depth buffer.
  m_State.renderStates[D3DRS_ZENABLE] = m_Parameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  // This pointer refers to a block owned by m_Blocks, so it is cleared along with the map or it
  // would dangle.
  m_pRecording = nullptr;
  m_Blocks.clear();
  m_bSamplersDirty = true;
  m_bAttribValid = false;
  m_pProgram = nullptr;
  m_Gl.UseProgram(0);
  m_GlCache.valid = false;
  for (SamplerCache& c : m_SamplerCache) c.valid = false;
  // Both serials move on, so values worked out under an earlier serial no longer match.
  ++m_Serial;
  ++m_WorldSerial;
  Changed();
}

// The heavier of the two kinds of notice: it marks both the program key and the GL state. Changes
// that only feed uniforms raise a serial instead, and Present and Clear mark just the GL state.
void D3DDevice::Changed() {
  m_bKeyDirty = true;
  m_bGlDirty = true;
}

// Picks the render states whose change SetRenderState reports by m_Serial alone. A state added
// here no longer marks the program key or GL state dirty, so it must influence neither; leaving
// one out only costs extra work.
bool IsUniformState(D3DRENDERSTATETYPE state) {
  switch (state) {
    case D3DRS_AMBIENT:
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
    case D3DRS_TEXTUREFACTOR:
    case D3DRS_ALPHAREF:
    case D3DRS_POINTSIZE:
    case D3DRS_POINTSIZE_MIN:
    case D3DRS_POINTSIZE_MAX:
    case D3DRS_POINTSCALE_A:
    case D3DRS_POINTSCALE_B:
    case D3DRS_POINTSCALE_C: return true;
    default: return false;
  }
}

// Polls the window and moves the condition along: minimising a full-screen device makes it lost,
// restoring makes it not reset, and a successful Reset makes it operational. Reset refuses a lost
// device, so after a restore this must be called before Reset can work.
HRESULT D3DDevice::TestCooperativeLevel() {
  if (!m_Parameters.Windowed) {
    const bool minimized = IsIconic(m_Window);
    if (minimized && m_Condition == D3D8DeviceCondition::eOperational) {
      m_Condition = D3D8DeviceCondition::eLost;
      // Remembers the cause, so that restoring the window ends only a loss that came from
      // minimising it.
      m_bLostByMinimize = true;
    } else if (!minimized && m_bLostByMinimize && m_Condition == D3D8DeviceCondition::eLost) {
      m_Condition = D3D8DeviceCondition::eNotReset;
      m_bLostByMinimize = false;
    }
  }
  switch (m_Condition) {
    case D3D8DeviceCondition::eLost: return D3DERR_DEVICELOST;
    case D3D8DeviceCondition::eNotReset: return D3DERR_DEVICENOTRESET;
    default: return D3D_OK;
  }
}

HRESULT D3DDevice::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = {};
  caps->DeviceType = m_Type;
  caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps->RasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE |
                     D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_ZFOG;
  caps->StencilCaps = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_ZERO | D3DSTENCILCAPS_REPLACE | D3DSTENCILCAPS_INCRSAT |
                      D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INVERT | D3DSTENCILCAPS_INCR | D3DSTENCILCAPS_DECR;
  caps->MaxTextureWidth = static_cast<DWORD>(m_MaxTextureSize);
  caps->MaxTextureHeight = static_cast<DWORD>(m_MaxTextureSize);
  caps->MaxSimultaneousTextures = kD3DStages;
  caps->MaxActiveLights = kD3DLights;
  caps->MaxPointSize = 256.0f;
  caps->PixelShaderVersion = 0xFFFF0103u;
  return D3D_OK;
}

HRESULT D3DDevice::Reset(D3DPRESENT_PARAMETERS* p) {
  if (!p) return D3DERR_INVALIDCALL;
  if (m_Condition == D3D8DeviceCondition::eLost) return D3DERR_DEVICELOST;
  // Each pending count makes one call fail: with 2, two calls return D3DERR_DEVICELOST and the
  // third goes on to ApplyParameters.
  if (m_FailingResets > 0) {
    --m_FailingResets;
    m_Condition = D3D8DeviceCondition::eNotReset;
    return D3DERR_DEVICELOST;
  }
  const HRESULT hr = ApplyParameters(p);
  if (FAILED(hr)) {
    // The device stays in the not-reset condition, so the caller may try again, perhaps with other
    // parameters.
    m_Condition = D3D8DeviceCondition::eNotReset;
    return hr;
  }
  m_Condition = D3D8DeviceCondition::eOperational;
  ++m_Resets;
  return D3D_OK;
}

// Expects Present to have bound the window's framebuffer for drawing and turned the scissor test
// off. The fixed state set here is not put back; Present invalidates the GL cache afterwards
// instead.
void D3DDevice::DrawGammaBlit(int width, int height) {
  const GlFunctions& gl = m_Gl;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Without this a wireframe fill mode left by the last draw would show only the edges of the
  // quad.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.UseProgram(m_GammaProgram);
  gl.ActiveTexture(GL_TEXTURE1);
  // Sampler objects override a texture's own filters, so they are unbound to let the nearest
  // filter of the ramp and the linear one of the frame apply.
  gl.BindSampler(1, 0);
  glBindTexture(GL_TEXTURE_2D, m_GammaTexture);
  // Unit 1 is set up first so that unit 0 is the active one when the function ends.
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D, m_ColorTexture);
  gl.BindVertexArray(m_BlitArray);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl.BindVertexArray(m_VertexArray);
  gl.UseProgram(0);
  // The program, textures and samplers were changed behind the caches, so each record is reset and
  // the next draw sets them again.
  m_pProgram = nullptr;
  m_BoundTextures[0] = m_BoundTextures[1] = 0;
  m_bSamplersDirty = true;
  for (SamplerCache& c : m_SamplerCache) c.valid = false;
}

HRESULT D3DDevice::Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion) {
  // Only whole-frame presents to the device's own window are supported.
  if (source || dest || window || dirtyRegion) return D3DERR_INVALIDCALL;
  // A device waiting for a reset is reported as lost as well; TestCooperativeLevel tells the two
  // apart.
  if (TestCooperativeLevel() != D3D_OK) return D3DERR_DEVICELOST;
  MakeCurrent();
  const GlFunctions& gl = m_Gl;
  RECT client = {};
  GetClientRect(m_Window, &client);
  const GLint w = static_cast<GLint>(client.right), h = static_cast<GLint>(client.bottom);
  const GLint bw = static_cast<GLint>(m_Parameters.BackBufferWidth);
  const GLint bh = static_cast<GLint>(m_Parameters.BackBufferHeight);
  // A framebuffer blit is clipped by the scissor rectangle, so the test must be off for the whole
  // window to be written.
  glDisable(GL_SCISSOR_TEST);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A minimised window has an empty client area: the copy is skipped, but the buffers are still
  // swapped.
  if (w > 0 && h > 0) {
    if (m_bGammaIdentity) {
      gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
      // Equal sizes copy pixel for pixel; otherwise the picture is stretched with linear
      // filtering, for example from 640x480 to 1280x960.
      gl.BlitFramebuffer(0, 0, bw, bh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, (w == bw && h == bh) ? GL_NEAREST : GL_LINEAR);
    } else {
      DrawGammaBlit(w, h);
    }
  }
  SwapBuffers(m_DC);
  // Binds the device's framebuffer for reading and drawing again, so the next frame's draws do not
  // land in the window.
  gl.BindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
  m_GlCache.valid = false;
  m_bGlDirty = true;
  return D3D_OK;
}

HRESULT D3DDevice::GetRenderTarget(IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = new (std::nothrow) D3DSurface(nullptr, this);
  return *surface ? D3D_OK : E_OUTOFMEMORY;
}

// The buffer must hold width x height x 4 bytes, and receives the top row first.
void D3DDevice::ReadBackBuffer(BYTE* bgra) {
  MakeCurrent();
  const UINT w = m_Parameters.BackBufferWidth, h = m_Parameters.BackBufferHeight;
  m_Gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
  glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE, bgra);
  // GL's first row is the bottom one.
  const size_t pitch = static_cast<size_t>(w) * 4;
  std::unique_ptr<BYTE[]> row(new (std::nothrow) BYTE[pitch]);
  if (!row) return;
  // Swaps rows from the outside in, stopping at the middle. With a height of 5, rows 0 and 4 and
  // then 1 and 3 change places, and row 2 stays where it is.
  for (UINT y = 0; y < h / 2; ++y) {
    BYTE* a = bgra + y * pitch;
    BYTE* b = bgra + (h - 1 - y) * pitch;
    std::memcpy(row.get(), a, pitch);
    std::memcpy(a, b, pitch);
    std::memcpy(b, row.get(), pitch);
  }
}

HRESULT D3DDevice::BeginScene() {
  // Scenes do not nest: a second BeginScene without an EndScene fails, as does an EndScene with
  // none open.
  if (m_bInScene) return D3DERR_INVALIDCALL;
  m_bInScene = true;
  return D3D_OK;
}

HRESULT D3DDevice::EndScene() {
  if (!m_bInScene) return D3DERR_INVALIDCALL;
  m_bInScene = false;
  return D3D_OK;
}

HRESULT D3DDevice::Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  if ((flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 || (count != 0 && !rects)) {
    return D3DERR_INVALIDCALL;
  }
  // Clearing a lost device does nothing yet reports success, so the caller learns of the loss from
  // Present or TestCooperativeLevel.
  if (m_Condition != D3D8DeviceCondition::eOperational) return D3D_OK;
  MakeCurrent();
  GLbitfield bits = 0;
  if (flags & D3DCLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
  if (flags & D3DCLEAR_ZBUFFER) bits |= GL_DEPTH_BUFFER_BIT;
  if (flags & D3DCLEAR_STENCIL) bits |= GL_STENCIL_BUFFER_BIT;
  // The colour is packed as ARGB, so 0x00FF8000 gives red 1, green about 0.5 and blue 0. Its alpha
  // byte is ignored and 1 is written.
  glClearColor((color >> 16 & 0xFF) / 255.0f, (color >> 8 & 0xFF) / 255.0f, (color & 0xFF) / 255.0f, 1.0f);
  glClearDepth(std::clamp(z, 0.0f, 1.0f));
  glClearStencil(static_cast<GLint>(stencil & 0xFF));
  // glClear obeys the write masks, so masks left by the last draw must be opened or parts of the
  // buffers would keep their old contents.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glEnable(GL_SCISSOR_TEST);
  const D3DVIEWPORT8& v = m_State.viewport;
  const LONG bh = static_cast<LONG>(m_Parameters.BackBufferHeight);
  // Cuts the rectangle to the viewport and clears what is left by means of the scissor, since
  // glClear ignores the viewport.
  auto clearRect = [&](LONG left, LONG top, LONG right, LONG bottom) {
    left = std::max(left, static_cast<LONG>(v.X));
    top = std::max(top, static_cast<LONG>(v.Y));
    right = std::min(right, static_cast<LONG>(v.X + v.Width));
    bottom = std::min(bottom, static_cast<LONG>(v.Y + v.Height));
    // An empty intersection is skipped; a negative width or height would be a GL error.
    if (right <= left || bottom <= top) return;
    // Direct3D counts rows from the top and GL from the bottom. With a back buffer 480 high, a
    // rectangle from 100 to 200 starts at 480 - 200 = 280 and is 100 high.
    glScissor(left, bh - bottom, right - left, bottom - top);
    glClear(bits);
  };
  if (count == 0) {
    clearRect(static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
              static_cast<LONG>(v.Y + v.Height));
  } else {
    for (DWORD i = 0; i < count; ++i) clearRect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
  }
  glDisable(GL_SCISSOR_TEST);
  // The masks and the scissor test were changed directly, so the cached GL state no longer holds.
  m_GlCache.valid = false;
  m_bGlDirty = true;
  return D3D_OK;
}

// ------------------------------------------------------------------ states

HRESULT D3DDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  // While a block is being recorded the value goes into the block and the live state does not
  // change. The other setters follow the same rule.
  DeviceState& target = m_pRecording ? m_pRecording->values : m_State;
  D3DMATRIX* slot = nullptr;
  switch (state) {
    case D3DTS_WORLD: slot = &target.world; break;
    case D3DTS_VIEW: slot = &target.view; break;
    case D3DTS_PROJECTION: slot = &target.projection; break;
    default: return D3DERR_INVALIDCALL;
  }
  if (m_pRecording) {
    *slot = *matrix;
    (state == D3DTS_WORLD ? m_pRecording->hasWorld : state == D3DTS_VIEW ? m_pRecording->hasView
                                                                          : m_pRecording->hasProjection) = true;
    return D3D_OK;
  }
  // An identical matrix returns early, so the serials stay put and nothing is recalculated.
  if (std::memcmp(slot, matrix, sizeof(*slot)) == 0) return D3D_OK;
  *slot = *matrix;
  // The world-view product follows the world and the view; the lights the view.
  if (state != D3DTS_PROJECTION) ++m_WorldSerial;
  // A new world raises only m_WorldSerial, a new projection only m_Serial, and a new view both.
  // Changed is not called, so a matrix alone leaves the program key clean.
  if (state != D3DTS_WORLD) ++m_Serial;
  return D3D_OK;
}

HRESULT D3DDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  // Reads the live state even during recording, so a value just recorded is not seen here; the
  // other getters do the same.
  switch (state) {
    case D3DTS_WORLD: *matrix = m_State.world; return D3D_OK;
    case D3DTS_VIEW: *matrix = m_State.view; return D3D_OK;
    case D3DTS_PROJECTION: *matrix = m_State.projection; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
  }
}

HRESULT D3DDevice::SetViewport(const D3DVIEWPORT8* v) {
  // The sums are made in 64 bits because X = 0xFFFFFFFF with Width = 2 would wrap to 1 in 32 bits
  // and pass. The negated depth comparisons also reject NaN, for which every ordered comparison is
  // false.
  if (!v || v->Width == 0 || v->Height == 0 || static_cast<uint64_t>(v->X) + v->Width > m_Parameters.BackBufferWidth ||
      static_cast<uint64_t>(v->Y) + v->Height > m_Parameters.BackBufferHeight || !(v->MinZ >= 0.0f) ||
      !(v->MaxZ <= 1.0f) || v->MinZ > v->MaxZ) {
    return D3DERR_INVALIDCALL;
  }
  if (m_pRecording) {
    m_pRecording->values.viewport = *v;
    m_pRecording->hasViewport = true;
    return D3D_OK;
  }
  m_State.viewport = *v;
  // The viewport touches both sides: m_Serial covers values worked out from it, and Changed covers
  // the GL state.
  ++m_Serial;
  Changed();
  return D3D_OK;
}

HRESULT D3DDevice::GetViewport(D3DVIEWPORT8* v) {
  if (!v) return D3DERR_INVALIDCALL;
  *v = m_State.viewport;
  return D3D_OK;
}

HRESULT D3DDevice::SetMaterial(const D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  if (m_pRecording) {
    m_pRecording->values.material = *material;
    m_pRecording->hasMaterial = true;
    return D3D_OK;
  }
  m_State.material = *material;
  // There is no comparison with the old material, so each call raises the serial even when nothing
  // differs.
  ++m_Serial;
  return D3D_OK;
}

HRESULT D3DDevice::SetLight(DWORD index, const D3DLIGHT8* light) {
  if (!light || index >= kD3DLights || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) {
    return D3DERR_INVALIDCALL;
  }
  if (m_pRecording) {
    m_pRecording->values.lights[index] = *light;
    // One bit for each light, so index 3 sets 0x08. The mask is eight bits wide, so kD3DLights
    // must not go beyond 8.
    m_pRecording->lightsSet = static_cast<uint8_t>(m_pRecording->lightsSet | 1u << index);
    return D3D_OK;
  }
  m_State.lights[index] = *light;
  ++m_Serial;
  Changed();
  return D3D_OK;
}

HRESULT D3DDevice::LightEnable(DWORD index, BOOL enable) {
  if (index >= kD3DLights) return D3DERR_INVALIDCALL;
  // Reduces any non-zero value to TRUE, so that enabling with 1 and then with 5 counts as no
  // change in the comparison below.
  const BOOL on = enable ? TRUE : FALSE;
  if (m_pRecording) {
    RecordSlot(m_pRecording, eSlotLightOn | index, static_cast<uint32_t>(on));
    return D3D_OK;
  }
  if (m_State.lightEnabled[index] == on) return D3D_OK;
  m_State.lightEnabled[index] = on;
  Changed();
  return D3D_OK;
}

HRESULT D3DDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (state >= kD3DRenderStateCount) return D3DERR_INVALIDCALL;
  if (m_pRecording) {
    // A slot number holds the kind in its high bits and the index below; ApplyBlock and Capture
    // split it again with eSlotKindMask.
    RecordSlot(m_pRecording, eSlotRender | static_cast<uint32_t>(state), value);
    return D3D_OK;
  }
  if (m_State.renderStates[state] == value) return D3D_OK;
  m_State.renderStates[state] = value;
  // These states need fresh uniforms only, so the program key and GL state are left clean.
  if (IsUniformState(state)) {
    ++m_Serial;
    return D3D_OK;
  }
  Changed();
  return D3D_OK;
}

HRESULT D3DDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (state >= kD3DRenderStateCount || !value) return D3DERR_INVALIDCALL;
  *value = m_State.renderStates[state];
  return D3D_OK;
}

HRESULT D3DDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= kD3DStages || type >= kD3DStageStateCount) return D3DERR_INVALIDCALL;
  if (m_pRecording) {
    // Packs the stage above the low byte: stage 1 with type 5 gives 0x105 beside the kind bits.
    // The type must therefore stay below 256 to come back intact.
    RecordSlot(m_pRecording, eSlotStage | stage << 8 | static_cast<uint32_t>(type), value);
    return D3D_OK;
  }
  if (m_State.stageStates[stage][type] == value) return D3D_OK;
  m_State.stageStates[stage][type] = value;
  // Stage states include the filter and address modes, which live in the sampler objects.
  m_bSamplersDirty = true;
  Changed();
  return D3D_OK;
}

HRESULT D3DDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (stage >= kD3DStages || type >= kD3DStageStateCount || !value) return D3DERR_INVALIDCALL;
  *value = m_State.stageStates[stage][type];
  return D3D_OK;
}

HRESULT D3DDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  if (stage >= kD3DStages) return D3DERR_INVALIDCALL;
  // Every texture of this program comes from a device of this layer.
  D3DTexture* t = static_cast<D3DTexture*>(texture);
  if (m_pRecording) {
    // The pointer is kept in the block's values and the slot merely marks the stage as recorded.
    // No reference is taken here or for the live state, which is why Forget has to clear the
    // pointers.
    m_pRecording->values.textures[stage] = t;
    RecordSlot(m_pRecording, eSlotTexture | stage, 0);
    return D3D_OK;
  }
  if (m_State.textures[stage] == t) return D3D_OK;
  m_State.textures[stage] = t;
  Changed();
  return D3D_OK;
}

HRESULT D3DDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
  if (stream != 0) return D3DERR_INVALIDCALL;
  D3DVertexBuffer* b = static_cast<D3DVertexBuffer*>(buffer);
  DeviceState& target = m_pRecording ? m_pRecording->values : m_State;
  if (m_pRecording) m_pRecording->hasStream = true;
  // The vertex attribute setup depends on the buffer and the stride, so it goes stale only when
  // the live values really change.
  if (!m_pRecording && (target.stream != b || target.streamStride != stride)) m_bAttribValid = false;
  target.stream = b;
  target.streamStride = stride;
  return D3D_OK;
}

HRESULT D3DDevice::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) {
  DeviceState& target = m_pRecording ? m_pRecording->values : m_State;
  if (m_pRecording) m_pRecording->hasIndices = true;
  target.indices = static_cast<D3DIndexBuffer*>(buffer);
  target.baseVertex = baseVertex;
  return D3D_OK;
}

HRESULT D3DDevice::SetVertexShader(DWORD fvf) {
  // Takes a vertex format code, and accepts only untransformed (XYZ) or already transformed
  // (XYZRHW) positions.
  const DWORD position = fvf & D3DFVF_POSITION_MASK;
  if (position != D3DFVF_XYZ && position != D3DFVF_XYZRHW) return D3DERR_INVALIDCALL;
  if (m_pRecording) {
    RecordSlot(m_pRecording, eSlotVertexShader, fvf);
    return D3D_OK;
  }
  if (m_State.vertexShader == fvf) return D3D_OK;
  m_State.vertexShader = fvf;
  // The format fixes where each attribute lies in a vertex, so the attribute setup has to be made
  // again.
  m_bAttribValid = false;
  Changed();
  return D3D_OK;
}

HRESULT D3DDevice::CreatePixelShader(const DWORD* tokens, DWORD* handle) {
  if (!tokens || !handle) return D3DERR_INVALIDCALL;
  PixelShaderProgram program;
  // Translation comes before a handle is taken, so rejected tokens use up no number and leave
  // *handle unchanged.
  if (!TranslatePixelShader(tokens, &program)) return D3DERR_INVALIDCALL;
  const DWORD h = m_NextPixelShader++;
  m_PixelShaders[h] = std::move(program);
  *handle = h;
  return D3D_OK;
}

HRESULT D3DDevice::SetPixelShader(DWORD handle) {
  // Handle 0 means no pixel shader and is accepted without a lookup.
  if (handle != 0 && m_PixelShaders.find(handle) == m_PixelShaders.end()) return D3DERR_INVALIDCALL;
  if (m_pRecording) {
    RecordSlot(m_pRecording, eSlotPixelShader, handle);
    return D3D_OK;
  }
  if (m_State.pixelShader == handle) return D3D_OK;
  m_State.pixelShader = handle;
  Changed();
  return D3D_OK;
}

HRESULT D3DDevice::DeletePixelShader(DWORD handle) {
  if (m_PixelShaders.erase(handle) == 0) return D3DERR_INVALIDCALL;
  // A deleted shader that is in use is unset at once. Blocks may still hold the handle; ApplyBlock
  // replaces it with 0 when it is replayed.
  if (m_State.pixelShader == handle) {
    m_State.pixelShader = 0;
    Changed();
  }
  return D3D_OK;
}

void D3DDevice::SetGammaRamp(DWORD, const D3DGAMMARAMP* ramp) {
  if (!ramp) return;
  m_Gamma = *ramp;
  // Assumes the identity until one entry differs. Present reads this flag to choose between a
  // plain blit and the slower gamma pass.
  m_bGammaIdentity = true;
  WORD texels[256 * 3];
  for (int i = 0; i < 256; ++i) {
    const WORD identity = static_cast<WORD>(i * 257);
    if (ramp->red[i] != identity || ramp->green[i] != identity || ramp->blue[i] != identity) m_bGammaIdentity = false;
    texels[i * 3] = ramp->red[i];
    texels[i * 3 + 1] = ramp->green[i];
    texels[i * 3 + 2] = ramp->blue[i];
  }
  MakeCurrent();
  glBindTexture(GL_TEXTURE_2D, m_GammaTexture);
  // Stored as a 256 by 1 texture with 16 bits a channel, so a table entry is a texel that the
  // gamma shader fetches by index.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, texels);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The upload used the texture binding directly, so the record of bound textures is cleared.
  m_BoundTextures[0] = m_BoundTextures[1] = 0;
}

void D3DDevice::GetGammaRamp(D3DGAMMARAMP* ramp) {
  if (ramp) *ramp = m_Gamma;
}

// ------------------------------------------------------------ state blocks

HRESULT D3DDevice::BeginStateBlock() {
  if (m_pRecording) return D3DERR_INVALIDCALL;
  std::unique_ptr<StateBlock> block(new (std::nothrow) StateBlock());
  if (!block) return E_OUTOFMEMORY;
  // Starting from a copy of the live state fills the parts that are not recorded; only those
  // marked by an entry or a flag are applied later.
  block->values = m_State;
  const DWORD token = m_NextBlock++;
  // The map owns the block and this is a plain pointer to it. Moving the unique_ptr does not move
  // the object, so the pointer stays valid.
  m_pRecording = block.get();
  m_Blocks[token] = std::move(block);
  return D3D_OK;
}

HRESULT D3DDevice::EndStateBlock(DWORD* token) {
  if (!m_pRecording || !token) return D3DERR_INVALIDCALL;
  // Only the pointer was kept while recording, so the token is found by searching for the block
  // that has it.
  for (const auto& entry : m_Blocks) {
    if (entry.second.get() == m_pRecording) *token = entry.first;
  }
  m_pRecording = nullptr;
  return D3D_OK;
}

StateBlock* D3DDevice::Block(DWORD token) {
  const auto found = m_Blocks.find(token);
  // A block still being recorded counts as not found, so it can be neither deleted, applied nor
  // captured before EndStateBlock.
  return found == m_Blocks.end() || found->second.get() == m_pRecording ? nullptr : found->second.get();
}

HRESULT D3DDevice::DeleteStateBlock(DWORD token) {
  if (!Block(token)) return D3DERR_INVALIDCALL;
  m_Blocks.erase(token);
  return D3D_OK;
}

HRESULT D3DDevice::ApplyStateBlock(DWORD token) {
  StateBlock* block = Block(token);
  // Applying during a recording is refused because ApplyBlock works through the setters, which
  // would write into the open block instead of the live state.
  if (!block || m_pRecording) return D3DERR_INVALIDCALL;
  ApplyBlock(*block);
  return D3D_OK;
}

HRESULT D3DDevice::CaptureStateBlock(DWORD token) {
  StateBlock* block = Block(token);
  if (!block || m_pRecording) return D3DERR_INVALIDCALL;
  Capture(block);
  return D3D_OK;
}

// Replays the recorded parts through the public setters, so values that are already set are
// skipped where the setter compares, and the right dirty marks follow.
void D3DDevice::ApplyBlock(const StateBlock& b) {
  for (const StateBlock::Entry& e : b.entries) {
    const uint32_t n = e.slot & ~eSlotKindMask;
    switch (e.slot & eSlotKindMask) {
      case eSlotRender: SetRenderState(static_cast<D3DRENDERSTATETYPE>(n), e.value); break;
      // Undoes the packing of SetTextureStageState: 0x105 gives stage 1 and type 5.
      case eSlotStage: SetTextureStageState(n >> 8, static_cast<D3DTEXTURESTAGESTATETYPE>(n & 0xFF), e.value); break;
      case eSlotTexture: SetTexture(n, b.values.textures[n]); break;
      case eSlotLightOn: LightEnable(n, static_cast<BOOL>(e.value)); break;
      case eSlotVertexShader: SetVertexShader(e.value); break;
      // The shader may have been deleted since the recording; 0 then turns pixel shading off
      // instead of leaving the previous shader in place.
      case eSlotPixelShader: SetPixelShader(m_PixelShaders.count(e.value) ? e.value : 0); break;
      default: break;
    }
  }
  if (b.hasWorld) SetTransform(D3DTS_WORLD, &b.values.world);
  if (b.hasView) SetTransform(D3DTS_VIEW, &b.values.view);
  if (b.hasProjection) SetTransform(D3DTS_PROJECTION, &b.values.projection);
  if (b.hasMaterial) SetMaterial(&b.values.material);
  // The viewport is checked again against the current back buffer, and one that does not fit is
  // dropped without a report.
  if (b.hasViewport) SetViewport(&b.values.viewport);
  if (b.hasStream) SetStreamSource(0, b.values.stream, b.values.streamStride);
  if (b.hasIndices) SetIndices(b.values.indices, b.values.baseVertex);
  for (DWORD i = 0; i < kD3DLights; ++i) {
    if (b.lightsSet & (1u << i)) SetLight(i, &b.values.lights[i]);
  }
}

// Refreshes only what the block already recorded, from the live state; the set of entries and
// flags does not grow.
void D3DDevice::Capture(StateBlock* b) {
  for (StateBlock::Entry& e : b->entries) {
    const uint32_t n = e.slot & ~eSlotKindMask;
    switch (e.slot & eSlotKindMask) {
      case eSlotRender: e.value = m_State.renderStates[n]; break;
      case eSlotStage: e.value = m_State.stageStates[n >> 8][n & 0xFF]; break;
      // Textures are refreshed in the block's values, where ApplyBlock looks for them; the entry's
      // own value is not used.
      case eSlotTexture: b->values.textures[n] = m_State.textures[n]; break;
      case eSlotLightOn: e.value = static_cast<uint32_t>(m_State.lightEnabled[n]); break;
      case eSlotVertexShader: e.value = m_State.vertexShader; break;
      case eSlotPixelShader: e.value = m_State.pixelShader; break;
      default: break;
    }
  }
  DeviceState& v = b->values;
  if (b->hasWorld) v.world = m_State.world;
  if (b->hasView) v.view = m_State.view;
  if (b->hasProjection) v.projection = m_State.projection;
  if (b->hasMaterial) v.material = m_State.material;
  if (b->hasViewport) v.viewport = m_State.viewport;
  if (b->hasStream) {
    v.stream = m_State.stream;
    v.streamStride = m_State.streamStride;
  }
  if (b->hasIndices) {
    v.indices = m_State.indices;
    v.baseVertex = m_State.baseVertex;
  }
  for (DWORD i = 0; i < kD3DLights; ++i) {
    if (b->lightsSet & (1u << i)) v.lights[i] = m_State.lights[i];
  }
}

// A resource that goes is taken out of the state and of every block, so
// nothing draws from it afterwards.
void D3DDevice::Forget(D3DTexture* texture) {
  // The loop binds references to the stored pointers, so setting one to null alters the state
  // itself. A block still being recorded is covered too, since m_Blocks owns it.
  auto scrub = [&](DeviceState& s) {
    for (D3DTexture*& t : s.textures)
      if (t == texture) t = nullptr;
  };
  scrub(m_State);
  for (auto& entry : m_Blocks) scrub(entry.second->values);
  // GL may hand a deleted texture's name to a new texture, and a stale record could then pass for
  // the new one being bound.
  m_BoundTextures[0] = m_BoundTextures[1] = 0;
  Changed();
}

void D3DDevice::Forget(D3DVertexBuffer* buffer) {
  if (m_State.stream == buffer) m_State.stream = nullptr;
  for (auto& entry : m_Blocks)
    if (entry.second->values.stream == buffer) entry.second->values.stream = nullptr;
  // The attribute setup may refer to the buffer that is going, so it must be made again before the
  // next draw.
  m_bAttribValid = false;
}

void D3DDevice::Forget(D3DIndexBuffer* buffer) {
  // Index buffers have no cached setup flag in this class's setters, so clearing the pointers is
  // enough here.
  if (m_State.indices == buffer) m_State.indices = nullptr;
  for (auto& entry : m_Blocks)
    if (entry.second->values.indices == buffer) entry.second->values.indices = nullptr;
}
