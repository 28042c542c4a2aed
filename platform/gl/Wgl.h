// The GL context layer: device contexts of windows, the one pixel format the
// renderer uses (RGB 8/8/8, depth 24, stencil 8, double buffer), rendering
// contexts, buffer swap and its interval, and the gamma ramp, over SDL's GL
// support. It stands in for the WGL and GDI calls of the OpenGL renderer,
// which owns every context and device context it obtains here.
#pragma once

#include "platform/os/WinTypes.h"

struct GlDeviceContext;
struct GlRenderContext;
using HDC = GlDeviceContext*;
using HGLRC = GlRenderContext*;

inline constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr DWORD PFD_STEREO = 0x00000002;
inline constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr DWORD PFD_NEED_PALETTE = 0x00000080;
inline constexpr DWORD PFD_STEREO_DONTCARE = 0x80000000;
inline constexpr BYTE PFD_TYPE_RGBA = 0;
inline constexpr BYTE PFD_TYPE_COLORINDEX = 1;
inline constexpr BYTE PFD_MAIN_PLANE = 0;

struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
  BYTE cAlphaBits, cAlphaShift;
  BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask, dwVisibleMask, dwDamageMask;
};

// Starts the video layer and asks SDL for the renderer's pixel format and a
// compatibility context. An X window gets its visual when it is created, so
// this must run before the first GL window; registering the GL renderer
// does it. False when the video layer cannot start.
bool GlPrepareVideo();

// The device context of a top-level window; null for a window without an
// SDL window. A null window gives the screen's context (gamma ramp only).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);  // 1 when dc was released

// The one format this layer offers is number 1: RGBA, 8 bits a colour,
// depth 24, stencil 8, double buffer. 0 when the request cannot be met
// (colour-index, no OpenGL, no window).
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* wanted);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* wanted);
// Fills out with format 1 when it is not null; returns the number of formats (1), 0 for a bad format.
int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* out);

// A context on the window's format; unlike SDL, the current context stays as it was.
HGLRC wglCreateContext(HDC dc);
// A null context releases the current one; the context keeps its objects
// when it is made current on another window of the same format.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
HGLRC wglGetCurrentContext();
// An entry point of the current context; null when the driver has none.
void* wglGetProcAddress(const char* name);

BOOL SwapBuffers(HDC dc);
// 1 waits for the vertical retrace, 0 does not. FALSE when the display has no swap control.
BOOL wglSwapIntervalEXT(int interval);
int wglGetSwapIntervalEXT();

// Ramps are 3 x 256 WORDs (red, green, blue). The screen's context uses the
// window of the current GL context. FALSE when the display refuses.
BOOL GetDeviceGammaRamp(HDC dc, LPVOID ramp);
BOOL SetDeviceGammaRamp(HDC dc, LPVOID ramp);
