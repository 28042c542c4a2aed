// C3DEngineGL: the OpenGL renderer module. It owns the window's GL context
// (through the platform GL layer), the view and, through the base, every
// render resource, which are the GL classes of this folder. The registry
// creates it with Create3DEngineGL; the world loads, drives and releases it.
#pragma once

#include "engine/3d/Engine3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/modules/opengl/GLContext.h"
#include "engine/modules/opengl/GLLocal.h"
#include "engine/modules/opengl/GLStateCache.h"

// The device block, published in SharedInfos as m_p3DDeviceInfos; the
// resource classes reach the context and the entry points only through it.
struct GLDeviceInfos {
  HWND m_hWnd;              // recorded by SetDisplayMode
  HDC m_hDC;                // of the window
  HGLRC m_hRC;
  GLContextBlock m_Context; // entry points and the version and multitexture flags
  CGLStateCache m_States;   // what the draws last sent to the context
};

class C3DEngineGL : public C3DEngine {
 public:
  explicit C3DEngineGL(SharedInfos* shared);
  ~C3DEngineGL() override;

  Result Load(HWND window) override;
  Result Release() override;
  Result SetDisplayMode(HWND window, u16 width, u16 height, u8 fullscreen, u8 colorDepth,
                        u8 rebuild) override;
  Result CloseDisplay(u8 rebuild) override;
  Result LightInit(u32 light) override;
  Result PointSpriteInit() override;
  Result FogingInit() override;
  Result BeginScene() override;
  Result EndScene() override;
  void Clear() override;
  C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) override;
  C3DObjectIndex* CreateObjectIndex(u32 indexCount, u32 kind) override;
  C3DTexture* CreateTexture(u32 textureFlags, u32 samplerFlags) override;
  C3DShader* CreateShader(u32 shaderFlags, u32 unused) override;
  C3DStencilShadow* CreateStencilShadow(u32 casterCount, ColorARGB shadowColor) override;
  Result CheckStencilCaps() override { return eOK; }

  GLDeviceInfos* GetDeviceInfos() { return &m_Device; }

 private:
  Result SetupPixelFormat(HWND window);

  GLDeviceInfos m_Device;
};

// The device block of the renderer that runs for this SharedInfos.
inline GLDeviceInfos* GLDevice(SharedInfos* shared) {
  return static_cast<GLDeviceInfos*>(shared->m_p3DDeviceInfos);
}

// The state cache of that renderer; null when none runs.
inline CGLStateCache* GLStates(SharedInfos* shared) {
  GLDeviceInfos* d = GLDevice(shared);
  return d ? &d->m_States : nullptr;
}

// The registry's create callback; OpenGLModule.h registers it.
CPlatformModule* Create3DEngineGL(SharedInfos* shared);
