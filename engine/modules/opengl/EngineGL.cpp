/*
 * Runs the OpenGL renderer on a window: it sets the pixel format and display mode, keeps the
 * device context and GL context, prepares each frame and makes the GL kinds of the engine's
 * resources. Load goes through SetDisplayMode to get a device context before it creates the GL
 * context, and Release takes these down in reverse. Between them, BeginScene and EndScene enclose
 * each frame. The device block published in the shared infos holds the handles, the entry points
 * and a cache of GL states, which has to be invalidated when GL may have changed without it.
 */
#include "engine/modules/opengl/EngineGL.h"
#include "engine/modules/opengl/OpenGLModule.h"

#include "engine/modules/opengl/GLLocal.h"

#include <new>

#include "engine/core/Log.h"
#include "engine/core/Math3D.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/modules/opengl/ObjectGL.h"
#include "engine/modules/opengl/ObjectIndexGL.h"
#include "engine/modules/opengl/ShaderGL.h"
#include "engine/modules/opengl/StencilShadowGL.h"
#include "engine/modules/opengl/TextureGL.h"
#include "engine/modules/opengl/ViewGL.h"

namespace {

constexpr f32 k255 = 1.0f / 255.0f;

// Turns 0xAARRGGBB into the red, green, blue, alpha order GL takes, each from 0 to 1. 0x80FF4000
// gives 1.0, 0.251, 0.0 and 0.502.
void ChannelsOf(ColorARGB c, GLfloat out[4]) {
  out[0] = (c >> 16 & 0xFF) * k255;
  out[1] = (c >> 8 & 0xFF) * k255;
  out[2] = (c & 0xFF) * k255;
  out[3] = (c >> 24) * k255;
}

// Vertical sync as the settings ask. A display without swap control leaves
// the pacing to the frame loop, which the flag tells.
void ApplySwapInterval(SharedInfos* s) {
  const BOOL set = wglSwapIntervalEXT(s->m_VSync ? 1 : 0);
  // Set only when sync was asked for and refused; a failed call with sync off leaves it 0.
  s->m_bVSyncRefused = (s->m_VSync && !set) ? 1 : 0;
}

}  // namespace

// The block is zeroed, since Load and the destructor tell by null handles what exists. shared must
// not be null.
C3DEngineGL::C3DEngineGL(SharedInfos* shared) : C3DEngine(shared), m_Device() {
  shared->m_p3DDeviceInfos = &m_Device;
}

// Frees what is left when Release did not run or stopped early; after a full Release both handles
// are null and nothing is freed twice.
C3DEngineGL::~C3DEngineGL() {
  if (m_Device.m_hRC) wglDeleteContext(m_Device.m_hRC);
  if (m_Device.m_hDC) ReleaseDC(m_Device.m_hWnd, m_Device.m_hDC);
  if (m_pSharedInfos->m_p3DDeviceInfos == &m_Device) m_pSharedInfos->m_p3DDeviceInfos = nullptr;
}

Result C3DEngineGL::Load(HWND window) {
  SharedInfos* s = m_pSharedInfos;
  if (Failed(SetDisplayMode(window, s->m_VirtualWidth, s->m_VirtualHeight, s->m_Fullscreen, s->m_ColorDepth, 0))) {
    return eFailed;
  }
  // A context kept from an earlier Load is used again. Creating one needs the device context, with
  // its pixel format set, that SetDisplayMode has just stored.
  if (!m_Device.m_hRC) m_Device.m_hRC = wglCreateContext(m_Device.m_hDC);
  // The order matters: GLContextInit comes last because GL can be queried only while a context is
  // current.
  if (!m_Device.m_hRC || !wglMakeCurrent(m_Device.m_hDC, m_Device.m_hRC) ||
      GLContextInit(&m_Device.m_Context) != 0) {
    const ModuleDescriptor* d = FindDescriptor(eRow3D, kRendererGL);
    SetLastErrorF(s, eWindowFailed, u"No compatible %s was found", d ? d->m_LongName : u"OpenGL 1.2");
    WriteLog(s->m_LogPath, 0, u"# C3DEngineGL::Load failed! %s\n", s->m_ErrorText);
    return eWindowFailed;
  }
  // The cache knows nothing of this context yet. It gets the texture unit switch only where
  // multitexture exists, and null otherwise.
  m_Device.m_States.Invalidate(m_Device.m_Context.m_bMultitexture ? m_Device.m_Context.m_Entry.ActiveTextureARB
                                                                  : nullptr);
  ApplySwapInterval(s);

  if (!m_pView) {
    m_pView = new (std::nothrow) C3DViewGL(s);
    if (!m_pView) {
      s->m_LastError = eOutOfMemory;
      return eOutOfMemory;
    }
    if (Failed(m_pView->Init())) return eFailed;
  }
  WriteLog(s->m_LogPath, 0, u"# OpenGL implementation (%S)\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));

  glFogi(GL_FOG_MODE, GL_LINEAR);
  glHint(GL_FOG_HINT, GL_NICEST);
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_POINT_SMOOTH);
  glTexEnvf(GL_POINT_SPRITE, GL_COORD_REPLACE, 1.0f);
  // GL has one limit for both sides of a texture, so width and height get the same value.
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  s->m_MaxTextureWidth = static_cast<u32>(maxSize);
  s->m_MaxTextureHeight = static_cast<u32>(maxSize);
  return eOK;
}

Result C3DEngineGL::Release() {
  // Resources go first, while the context that owns their GL objects is current.
  Result r = C3DEngine::Release();
  CloseDisplay(0);
  // CloseDisplay has already made the context not current. The handle is cleared even when
  // deletion fails, so a later Load creates a new context; the failure shows in the result.
  if (m_Device.m_hRC) {
    if (!wglDeleteContext(m_Device.m_hRC)) r = eFailed;
    m_Device.m_hRC = nullptr;
  }
  return r;
}

// The format belongs to the window, not to this temporary device context, so the one
// SetDisplayMode gets afterwards has it too. The descriptor is a wish: ChoosePixelFormat picks the
// nearest format the driver offers, and 0 means it found none.
Result C3DEngineGL::SetupPixelFormat(HWND window) {
  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof(pfd);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO_DONTCARE;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cRedBits = 8;
  pfd.cRedShift = 16;
  pfd.cGreenBits = 8;
  pfd.cGreenShift = 8;
  pfd.cBlueBits = 8;
  pfd.cBlueShift = 0;
  pfd.cAccumBits = 64;
  pfd.cAccumRedBits = 16;
  pfd.cAccumGreenBits = 16;
  pfd.cAccumBlueBits = 16;
  pfd.cDepthBits = 32;
  pfd.cStencilBits = 8;
  pfd.iLayerType = PFD_MAIN_PLANE;
  HDC dc = GetDC(window);
  if (!dc) return eFailed;
  const int format = ChoosePixelFormat(dc, &pfd);
  const bool set = format != 0 && SetPixelFormat(dc, format, &pfd);
  if (set) DescribePixelFormat(dc, format, sizeof(pfd), &pfd);
  ReleaseDC(window, dc);
  return set ? eOK : eFailed;
}

Result C3DEngineGL::SetDisplayMode(HWND window, u16 width, u16 height, u8 fullscreen, u8 colorDepth, u8 rebuild) {
  SharedInfos* s = m_pSharedInfos;
  m_Device.m_hWnd = window;
  if (!window) {
    s->m_LastError = eNoMainModule;
    return eNoMainModule;
  }
  if (fullscreen) {
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = colorDepth;
    // A refused mode is no error: the flag is cleared and the engine goes on in a window, which
    // the base class is told below.
    if (ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) fullscreen = 0;
  }
  if (Failed(SetupPixelFormat(window))) return eFailed;
  if (m_Device.m_hDC) ReleaseDC(window, m_Device.m_hDC);
  m_Device.m_hDC = GetDC(window);
  if (!m_Device.m_hDC) {
    s->m_LastError = eWindowFailed;
    return eWindowFailed;
  }
  // On the first Load there is no context yet, and Load makes it current itself. On later calls
  // the existing one, with its textures and other objects, moves to the new device context.
  if (m_Device.m_hRC) {
    if (!wglMakeCurrent(m_Device.m_hDC, m_Device.m_hRC)) {
      s->m_LastError = eWindowFailed;
      return eWindowFailed;
    }
    // The interval belongs to the window: a new one starts with the driver's.
    ApplySwapInterval(s);
  }
  return C3DEngine::SetDisplayMode(window, width, height, fullscreen, colorDepth, rebuild);
}

// When the base class fails, the context and the device context stay as they are. Otherwise the
// context is detached before its device context is released.
Result C3DEngineGL::CloseDisplay(u8 rebuild) {
  if (Failed(C3DEngine::CloseDisplay(rebuild))) return eFailed;
  // A null mode brings back the desktop's own display settings.
  if (m_pSharedInfos->m_Fullscreen) ChangeDisplaySettingsW(nullptr, 0);
  if (!wglMakeCurrent(nullptr, nullptr)) return eFailed;
  if (m_Device.m_hDC) ReleaseDC(m_Device.m_hWnd, m_Device.m_hDC);
  m_Device.m_hDC = nullptr;
  return eOK;
}

// Two lights are driven, 0 and 1; a higher index is ignored without an error. The settings are
// also written to: m_Direction is derived here from the type and position.
Result C3DEngineGL::LightInit(u32 index) {
  if (index >= 2) return eOK;
  SharedInfos* s = m_pSharedInfos;
  LightSettings& light = s->m_Lights[index];
  const GLenum id = GL_LIGHT0 + index;
  // Sent for a disabled light too, or one switched off since the last call would go on shining.
  m_Device.m_States.Enable(id, light.m_bEnabled != 0);
  if (!light.m_bEnabled) return eOK;
  const GLfloat ambient[4] = {light.m_Ambient, light.m_Ambient, light.m_Ambient, 1.0f};
  const GLfloat diffuse[4] = {light.m_Diffuse, light.m_Diffuse, light.m_Diffuse, 1.0f};
  const GLfloat specular[4] = {light.m_Specular, light.m_Specular, light.m_Specular, 1.0f};
  glLightfv(id, GL_AMBIENT, ambient);
  glLightfv(id, GL_DIFFUSE, diffuse);
  glLightfv(id, GL_SPECULAR, specular);
  const GLfloat emission[4] = {0, 0, 0, 1};
  // GL multiplies light by material, and both get the same level, so an ambient of 0.5 contributes
  // 0.25. The material is shared by all lights: with both enabled, the one set up last decides it.
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 25.0f);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
  // The factor is 1 / (1 + 0 * d + 0 * d * d), which is 1, so distance does not weaken the light.
  glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
  glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
  glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
  GLfloat position[4];
  // The fourth coordinate tells GL the kind of light: 1 is a point in space, 0 a direction. For
  // type 0 the position is read as a vector towards the light and normalized: (0, 3, 4) becomes
  // (0, 0.6, 0.8).
  if (light.m_Type != 0) {
    light.m_Direction[0] = light.m_Direction[1] = light.m_Direction[2] = 0.0f;
    position[0] = light.m_Position[0];
    position[1] = light.m_Position[1];
    position[2] = light.m_Position[2];
    position[3] = 1.0f;
  } else {
    CVector3 d = {light.m_Position[0], light.m_Position[1], light.m_Position[2]};
    if (s->m_pMath) s->m_pMath->Vec3Normalize(&d, &d);
    light.m_Direction[0] = d.x;
    light.m_Direction[1] = d.y;
    light.m_Direction[2] = d.z;
    position[0] = d.x;
    position[1] = d.y;
    position[2] = d.z;
    position[3] = 0.0f;
  }
  // GL transforms the position by the model-view matrix current at this call, so the view matrix
  // must be loaded before.
  glLightfv(id, GL_POSITION, position);
  return eOK;
}

Result C3DEngineGL::PointSpriteInit() {
  const GLContextBlock& c = m_Device.m_Context;
  // Without version 1.4 the entry points are not called, and points keep their plain size.
  if (!c.m_bVersion14) return eOK;
  const SharedInfos* s = m_pSharedInfos;
  // The three factors a, b, c divide a point's size by the square root of a + b * d + c * d * d.
  // With 0, 0, 0.01 a point at distance 20 is drawn at half size. The limits below then clamp the
  // result.
  c.m_Entry.PointParameterfvARB(GL_POINT_DISTANCE_ATTENUATION_ARB, s->m_PointSpriteAttenuation);
  c.m_Entry.PointParameterfARB(GL_POINT_SIZE_MAX_ARB, s->m_PointSpriteMaxSize);
  c.m_Entry.PointParameterfARB(GL_POINT_SIZE_MIN_ARB, s->m_PointSpriteMinSize);
  return eOK;
}

Result C3DEngineGL::FogingInit() {
  const FogSettings& fog = m_pSharedInfos->m_Fog;
  GLfloat color[4];
  ChannelsOf(fog.m_Color, color);
  glFogfv(GL_FOG_COLOR, color);
  glFogf(GL_FOG_START, fog.m_Start);
  glFogf(GL_FOG_END, fog.m_End);
  glFogf(GL_FOG_DENSITY, fog.m_Density);
  return eOK;
}

Result C3DEngineGL::BeginScene() {
  // Whatever ran between scenes may have set states behind the cache.
  m_Device.m_States.Invalidate();
  Clear();
  glMatrixMode(GL_MODELVIEW);
  // Must come before LightingInit, because light positions go through this matrix. Fog and lights
  // are sent again for each scene, so changed settings show in the next one.
  glLoadMatrixf(m_pSharedInfos->m_matView.m);
  if (m_pView) m_pView->ApplyPerspective();
  FogingInit();
  LightingInit(0xFFFFFFFFu);
  return eOK;
}

Result C3DEngineGL::EndScene() {
  // Shows the finished back buffer; with vertical sync on, this is where the frame can wait for
  // the display.
  SwapBuffers(m_Device.m_hDC);
  return eOK;
}

void C3DEngineGL::Clear() {
  CGLStateCache& states = m_Device.m_States;
  states.Enable(GL_DEPTH_TEST, true);
  states.DepthFunc(GL_LESS);
  // glClear obeys the depth mask: with writes left off by the last drawing, the old depths would
  // stay. Going through the cache keeps it in step with GL.
  states.DepthMask(GL_TRUE);
  GLfloat color[4];
  ChannelsOf(m_pSharedInfos->m_ClearColor, color);
  glClearColor(color[0], color[1], color[2], color[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

C3DObject* C3DEngineGL::CreateObject(u32 creationFlags, u32 renderFlags) {
  SharedInfos* s = m_pSharedInfos;
  C3DObject* object = nullptr;
  // The vertex format in the creation flags picks the class. Unknown formats stop here with
  // eBadFlags, while an object that could not be allocated reaches RegisterObject as null.
  switch (VertexFormatOf(creationFlags)) {
    case eFormatNormalTex1:
      object = new (std::nothrow) C3DObjectGLNormalTex(s, this, creationFlags, renderFlags);
      break;
    case eFormatNormalTex2:
      object = new (std::nothrow) C3DObjectGLNormalTex2(s, this, creationFlags, renderFlags);
      break;
    case eFormatPoint:
      object = new (std::nothrow) C3DObjectGLColor(s, this, creationFlags, renderFlags);
      break;
    case eFormatColorTex:
      object = new (std::nothrow) C3DObjectGLColorTex(s, this, creationFlags, renderFlags);
      break;
    default:
      s->m_LastError = eBadFlags;
      return nullptr;
  }
  return RegisterObject(object);
}

// The first argument is not read. An unknown kind leaves the table null, so RegisterObjectIndex
// gets the same null as when memory runs out.
C3DObjectIndex* C3DEngineGL::CreateObjectIndex(u32, u32 kind) {
  C3DObjectIndex* table = nullptr;
  if (kind == eIndexKind16) {
    table = new (std::nothrow) C3DObjectIndex16GL(m_pSharedInfos);
  } else if (kind == eIndexKind32) {
    table = new (std::nothrow) C3DObjectIndex32GL(m_pSharedInfos);
  }
  return RegisterObjectIndex(table);
}

C3DTexture* C3DEngineGL::CreateTexture(u32 textureFlags, u32 samplerFlags) {
  return RegisterTexture(new (std::nothrow) C3DTextureGL(m_pSharedInfos, textureFlags, samplerFlags));
}

C3DShader* C3DEngineGL::CreateShader(u32 shaderFlags, u32) {
  return RegisterShader(new (std::nothrow) C3DShaderGL(m_pSharedInfos, shaderFlags));
}

// The caster count and the colour are not given to the constructor; they go in through the
// registration.
C3DStencilShadow* C3DEngineGL::CreateStencilShadow(u32 casterCount, ColorARGB shadowColor) {
  return RegisterStencilShadow(new (std::nothrow) C3DStencilShadowGL(m_pSharedInfos, this), casterCount,
                               shadowColor);
}

// ------------------------------------------------------------- registration

CPlatformModule* Create3DEngineGL(SharedInfos* shared) { return new (std::nothrow) C3DEngineGL(shared); }

// Has to be called before the window is created. The result is that of the registration alone.
Result Register3DEngineGL(CWorld* world) {
  // The window that follows must be made with the renderer's pixel format.
  // When the video layer cannot start, creating that window reports it.
  GlPrepareVideo();
  return RegisterModule(world, eRow3D, kRendererGL, Create3DEngineGL);
}
