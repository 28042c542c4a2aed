/*
 * Exercises the path from window to context on real X11 windows: choose a pixel format, set it on
 * the window's device context, create a context, make it current, draw, swap and delete. The
 * fixture makes and destroys the windows, while the tests release the contexts and device contexts
 * they take. Order matters throughout, since the GL calls, the entry point lookup and the screen's
 * gamma ramp need a current context.
 */
#include "tests/platform/gl/GlWindow.h"

namespace {

using WglTest = GlWindowTest;

// Makes a context on a window with the renderer's format; null on failure.
HGLRC ContextOn(HDC dc) {
  // The format has to be set on the window before wglCreateContext, which builds the context for
  // that format. ChoosePixelFormat answers 0 when it refuses the request, so 0 never reaches
  // SetPixelFormat.
  const PIXELFORMATDESCRIPTOR pfd = RendererFormat();
  const int format = ChoosePixelFormat(dc, &pfd);
  if (format == 0 || !SetPixelFormat(dc, format, &pfd)) return nullptr;
  return wglCreateContext(dc);
}

TEST_F(WglTest, ContextHasTheRendererFormat) {
  HWND w = MakeWindow(64, 48);
  ASSERT_NE(w, nullptr);
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  HGLRC rc = ContextOn(dc);
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(wglGetCurrentContext(), nullptr) << "creating a context does not make it current";
  EXPECT_EQ(wglGetProcAddress("glActiveTextureARB"), nullptr) << "no entry points without a current context";
  ASSERT_TRUE(wglMakeCurrent(dc, rc));
  EXPECT_EQ(wglGetCurrentContext(), rc);
  EXPECT_NE(wglGetProcAddress("glActiveTextureARB"), nullptr);

  GLint red = 0, depth = 0, stencil = 0;
  GLboolean doubleBuffer = GL_FALSE;
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
  EXPECT_EQ(red, 8);
  // The request asks for 32 depth bits and the context has 24, so the chosen format is the
  // supported one and not an exact match.
  EXPECT_EQ(depth, 24);
  EXPECT_EQ(stencil, 8);
  EXPECT_TRUE(doubleBuffer);
  EXPECT_NE(std::strstr(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "Compatibility"), nullptr);

  PIXELFORMATDESCRIPTOR described{};
  EXPECT_EQ(DescribePixelFormat(dc, 1, sizeof(described), &described), 1);
  EXPECT_EQ(described.cStencilBits, 8);
  EXPECT_EQ(described.dwFlags & PFD_NEED_PALETTE, 0u);

  // The pixel is read before the swap because the contents of the back buffer are undefined after
  // it. Green arrives as bytes 0, 255, 0, which PixelAt packs to 0x00FF00.
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(PixelAt(10, 10), 0x00FF00u);
  EXPECT_TRUE(SwapBuffers(dc));

  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_TRUE(wglDeleteContext(rc));
  EXPECT_EQ(ReleaseDC(w, dc), 1);
}

TEST_F(WglTest, RequestsOutsideTheOneFormatAreRefused) {
  HWND w = MakeWindow(32, 32);
  ASSERT_NE(w, nullptr);
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  struct Case {
    const char* what;
    void (*change)(PIXELFORMATDESCRIPTOR&);
  };
  const Case cases[] = {
      {"colour index", [](PIXELFORMATDESCRIPTOR& p) { p.iPixelType = PFD_TYPE_COLORINDEX; }},
      {"no OpenGL", [](PIXELFORMATDESCRIPTOR& p) { p.dwFlags &= ~PFD_SUPPORT_OPENGL; }},
      {"16 stencil bits", [](PIXELFORMATDESCRIPTOR& p) { p.cStencilBits = 16; }},
      {"auxiliary buffers", [](PIXELFORMATDESCRIPTOR& p) { p.cAuxBuffers = 2; }},
  };
  for (const Case& c : cases) {
    PIXELFORMATDESCRIPTOR pfd = RendererFormat();
    c.change(pfd);
    EXPECT_EQ(ChoosePixelFormat(dc, &pfd), 0) << c.what;
  }
  const PIXELFORMATDESCRIPTOR pfd = RendererFormat();
  EXPECT_EQ(ChoosePixelFormat(nullptr, &pfd), 0);
  EXPECT_FALSE(SetPixelFormat(dc, 2, &pfd));
  EXPECT_EQ(DescribePixelFormat(dc, 2, sizeof(pfd), nullptr), 0);
  EXPECT_EQ(wglCreateContext(nullptr), nullptr);
  // A null device context is legal together with a null context, as the release call; with a
  // non-null context it must fail.
  EXPECT_FALSE(wglMakeCurrent(nullptr, reinterpret_cast<HGLRC>(1)));
  EXPECT_FALSE(SwapBuffers(nullptr));

  HWND child = CreateWindowExW(0, u"GlTest", u"", WS_CHILD | WS_VISIBLE, 0, 0, 8, 8, w, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetDC(child), nullptr) << "a child window has no GL surface";
  ReleaseDC(w, dc);
}

// The full-screen switch destroys the window and makes a new one: the
// context and its objects must survive on the new window.
TEST_F(WglTest, ContextMovesToANewWindowWithItsObjects) {
  HWND first = MakeWindow(40, 30);
  ASSERT_NE(first, nullptr);
  HDC dc = GetDC(first);
  HGLRC rc = ContextOn(dc);
  ASSERT_NE(rc, nullptr);
  ASSERT_TRUE(wglMakeCurrent(dc, rc));
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  ReleaseDC(first, dc);
  DestroyWindow(first);

  HWND second = MakeWindow(50, 20);
  ASSERT_NE(second, nullptr);
  dc = GetDC(second);
  // A pixel format belongs to a window, so the new one needs it set before the old context can be
  // made current there.
  const PIXELFORMATDESCRIPTOR pfd = RendererFormat();
  ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
  ASSERT_TRUE(wglMakeCurrent(dc, rc));
  EXPECT_TRUE(glIsTexture(texture));
  glViewport(0, 0, 50, 20);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Pixel (49, 19) is the last column and top row of the 50 x 20 window and lies outside the first
  // one's 40 columns, so reading blue there shows that the surface has the new size.
  EXPECT_EQ(PixelAt(49, 19), 0x0000FFu);
  glDeleteTextures(1, &texture);
  EXPECT_TRUE(wglDeleteContext(rc));
  EXPECT_EQ(wglGetCurrentContext(), nullptr) << "deleting the current context releases it";
  ReleaseDC(second, dc);
}

TEST_F(WglTest, SwapIntervalAndGammaRampFollowTheDisplay) {
  HWND w = MakeWindow(16, 16);
  ASSERT_NE(w, nullptr);
  HDC dc = GetDC(w);
  HGLRC rc = ContextOn(dc);
  ASSERT_NE(rc, nullptr);
  WORD ramp[3][256] = {};
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(GetDeviceGammaRamp(screen, ramp)) << "the screen stands for the current context's window";
  ASSERT_TRUE(wglMakeCurrent(dc, rc));
  // Xvfb has no swap control: the request is refused and swapping still works.
  EXPECT_FALSE(wglSwapIntervalEXT(1));
  EXPECT_TRUE(SwapBuffers(dc));

  ASSERT_TRUE(GetDeviceGammaRamp(screen, ramp));
  EXPECT_EQ(ramp[0][0], 0);
  EXPECT_EQ(ramp[2][255], 0xFFFF);
  // Green gets half the usual slope: the largest entry is 255 * 128 = 32640, which fits a WORD,
  // and entry 200 is 25600. A display may refuse the ramp, so it is read back just when setting it
  // succeeded.
  for (int i = 0; i < 256; ++i) ramp[1][i] = static_cast<WORD>(i * 128);
  if (SetDeviceGammaRamp(dc, ramp)) {
    WORD back[3][256] = {};
    ASSERT_TRUE(GetDeviceGammaRamp(dc, back));
    EXPECT_EQ(back[1][200], 200 * 128);
  }
  EXPECT_FALSE(SetDeviceGammaRamp(dc, nullptr));
  EXPECT_FALSE(GetDeviceGammaRamp(nullptr, ramp));
  wglDeleteContext(rc);
  ReleaseDC(nullptr, screen);
  ReleaseDC(w, dc);
}

}  // namespace
