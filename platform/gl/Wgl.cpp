/*
 * Wraps SDL's windows and GL contexts in small heap records that serve as device and rendering
 * contexts. GlPrepareVideo sets the format attributes before a window exists; a window then passes
 * through GetDC, ChoosePixelFormat, SetPixelFormat, wglCreateContext and wglMakeCurrent. The
 * screen's record has no SDL window, so pixel format choice, context creation and swapping refuse
 * it, while the gamma calls turn to the current GL window. The context calls share g_current.
 */
#include "platform/gl/Wgl.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <new>

#include "platform/win/SdlWindow.h"

struct GlDeviceContext {
  HWND window;        // null for the screen
  SDL_Window* sdl;    // null for the screen
};

struct GlRenderContext {
  SDL_GLContext sdl;
};

namespace {

constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

// Tracked here because SDL knows only the inner context, while wglGetCurrentContext has to return
// the wrapper.
HGLRC g_current = nullptr;  // what wglMakeCurrent made current

// SDL stores these attributes globally and reads them at creation, so they shape later windows and
// contexts, not existing ones.
void RequestFormat() {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// The window whose gamma ramp a context stands for.
SDL_Window* GammaWindow(HDC dc) {
  if (!dc) return nullptr;
  // Still null for the screen when no GL window is current; both gamma calls then return FALSE.
  return dc->sdl ? dc->sdl : SDL_GL_GetCurrentWindow();
}

}  // namespace

bool GlPrepareVideo() {
  if (!WinEnsureVideo()) return false;
  RequestFormat();
  return true;
}

HDC GetDC(HWND window) {
  SDL_Window* sdl = nullptr;
  if (window) {
    sdl = WinWindowSdl(window);
    if (!sdl) return nullptr;
  }
  return new (std::nothrow) GlDeviceContext{window, sdl};
}

int ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  delete dc;
  return 1;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* wanted) {
  if (!dc || !dc->sdl || !wanted) return 0;
  if (wanted->iPixelType != PFD_TYPE_RGBA || !(wanted->dwFlags & PFD_SUPPORT_OPENGL)) return 0;
  // Colour and depth sizes are not compared: a request for 32-bit depth also gets format 1, whose
  // real depth DescribePixelFormat reports as 24.
  if (wanted->cStencilBits > kStencilBits || wanted->cAuxBuffers != 0) return 0;
  return 1;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  if (!dc || !dc->sdl || format != 1) return FALSE;
  // Windows made after this one (a full-screen switch) get the same visual.
  RequestFormat();
  return TRUE;
}

int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* out) {
  if (!dc || format != 1) return 0;
  if (out && size >= sizeof(PIXELFORMATDESCRIPTOR)) {
    std::memset(out, 0, sizeof(*out));
    out->nSize = sizeof(PIXELFORMATDESCRIPTOR);
    out->nVersion = 1;
    out->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    out->iPixelType = PFD_TYPE_RGBA;
    out->cColorBits = 24;
    out->cRedBits = 8;
    out->cRedShift = 16;
    out->cGreenBits = 8;
    out->cGreenShift = 8;
    out->cBlueBits = 8;
    out->cBlueShift = 0;
    out->cDepthBits = kDepthBits;
    out->cStencilBits = kStencilBits;
    out->iLayerType = PFD_MAIN_PLANE;
  }
  return 1;
}

HGLRC wglCreateContext(HDC dc) {
  if (!dc || !dc->sdl) return nullptr;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  SDL_GLContext context = SDL_GL_CreateContext(dc->sdl);
  if (!context) return nullptr;
  // SDL makes a new context current as it creates it, so the earlier pair is put back; with none
  // before, two nulls leave nothing current.
  SDL_GL_MakeCurrent(previous ? previousWindow : nullptr, previous);
  HGLRC rc = new (std::nothrow) GlRenderContext{context};
  if (!rc) SDL_GL_DeleteContext(context);
  return rc;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  if (!context) {
    SDL_GL_MakeCurrent(nullptr, nullptr);
    g_current = nullptr;
    return TRUE;
  }
  if (!dc || !dc->sdl || SDL_GL_MakeCurrent(dc->sdl, context->sdl) != 0) return FALSE;
  // Reached only after SDL has switched, so a failed call leaves the previous value standing.
  g_current = context;
  return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
  if (!context) return FALSE;
  // Released first, so g_current is not left pointing at the deleted wrapper.
  if (g_current == context) wglMakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext(context->sdl);
  delete context;
  return TRUE;
}

HGLRC wglGetCurrentContext() { return g_current; }

void* wglGetProcAddress(const char* name) {
  if (!name || !g_current) return nullptr;
  return SDL_GL_GetProcAddress(name);
}

BOOL SwapBuffers(HDC dc) {
  if (!dc || !dc->sdl) return FALSE;
  SDL_GL_SwapWindow(dc->sdl);
  return TRUE;
}

BOOL wglSwapIntervalEXT(int interval) { return SDL_GL_SetSwapInterval(interval) == 0 ? TRUE : FALSE; }

int wglGetSwapIntervalEXT() { return SDL_GL_GetSwapInterval(); }

BOOL GetDeviceGammaRamp(HDC dc, LPVOID ramp) {
  SDL_Window* w = GammaWindow(dc);
  if (!w || !ramp) return FALSE;
  auto* r = static_cast<Uint16*>(ramp);
  // One block of 768 entries: red starts at 0, green at 256 and blue at 512, so entry 300 is green
  // level 44.
  return SDL_GetWindowGammaRamp(w, r, r + 256, r + 512) == 0 ? TRUE : FALSE;
}

BOOL SetDeviceGammaRamp(HDC dc, LPVOID ramp) {
  SDL_Window* w = GammaWindow(dc);
  if (!w || !ramp) return FALSE;
  const auto* r = static_cast<const Uint16*>(ramp);
  return SDL_SetWindowGammaRamp(w, r, r + 256, r + 512) == 0 ? TRUE : FALSE;
}
