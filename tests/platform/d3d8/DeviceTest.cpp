// The Direct3D layer on its own: rasterisation by Direct3D's rules (pixel
// centres, colour order, winding, depth range), state blocks, the device
// conditions of the test hooks, the gamma ramp at Present, the assembler.
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d8/D3D8TestHooks.h"
#include "platform/d3d8/D3DX8.h"
#include "tests/platform/gl/GlWindow.h"

namespace {

// The fields follow the order Direct3D fixes for the flags in kScreenFvf: position with rhw,
// diffuse colour, one uv pair, 28 bytes in all. The draw calls pass the raw structs with
// sizeof(ScreenVertex) as the stride, so a field added or moved here needs the matching change in
// the flags.
struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Gives each test its own 64 by 48 window and device. A test draws with Clear and Quad and reads
// the result back through Frame, whose size and row arithmetic are fixed to that window.
class D3D8Device : public GlWindowTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the failure is checked
    // here before a window is asked for.
    if (HasFatalFailure()) return;
    window = MakeWindow(64, 48);
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    // Width and height stay zero, which for a windowed device means the size of the window's
    // client area; Frame relies on the resulting 64 by 48 back buffer.
    params = {};
    params.Windowed = TRUE;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                &params, &device),
              D3D_OK);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Direct3D starts with counterclockwise culling; with it off a shape shows whatever its
    // winding. A Reset brings the default back.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }

  void TearDown() override {
    // Release returns the references that remain. A texture or surface a test kept holds one on
    // the device, so a leak shows up here as a count above 0.
    if (device) {
      EXPECT_EQ(device->Release(), 0u) << "every resource was given back";
    }
    if (d3d) d3d->Release();
    GlWindowTest::TearDown();
  }

  // Depth is cleared to 1.0, the far end, so the first shape drawn afterwards passes the depth
  // test at any z from 0 to 1.
  void Clear(D3DCOLOR color) { device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0); }

  // A quad of pretransformed pixels from (x0, y0) to (x1, y1), uv 0 .. 1.
  void Quad(float x0, float y0, float x1, float y1, float z, D3DCOLOR color) {
    // Strip order is top left, top right, bottom left, bottom right: two triangles sharing a
    // diagonal. An rhw of 1 means no perspective, so uv runs linearly across the quad.
    const ScreenVertex v[4] = {{x0, y0, z, 1, color, 0, 0}, {x1, y0, z, 1, color, 1, 0},
                               {x0, y1, z, 1, color, 0, 1}, {x1, y1, z, 1, color, 1, 1}};
    // In Direct3D 8 this call takes either a shader handle or, as here, a vertex format code for
    // the fixed pipeline.
    device->SetVertexShader(kScreenFvf);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), D3D_OK);
  }

  // The back buffer as D3DCOLOR values, top row first.
  std::vector<D3DCOLOR> Frame() {
    IDirect3DSurface8* target = nullptr;
    D3DLOCKED_RECT locked;
    std::vector<D3DCOLOR> pixels(64 * 48);
    // LockRect is tried only once there is a target. If either call fails the test is marked as
    // failed and the caller still gets 64 * 48 zero pixels to index.
    if (FAILED(device->GetRenderTarget(&target)) || FAILED(target->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      ADD_FAILURE() << "no back buffer";
    } else {
      // Rows are copied one by one because Pitch may be larger than the 256 bytes of 64 four-byte
      // pixels.
      for (int y = 0; y < 48; ++y) std::memcpy(&pixels[y * 64], static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, 256);
      target->UnlockRect();
    }
    // GetRenderTarget added a reference; keeping it would break the count checked in TearDown.
    if (target) target->Release();
    return pixels;
  }

  HWND window = nullptr;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  D3DPRESENT_PARAMETERS params = {};
};

// Direct3D 8 puts pixel centres on whole coordinates and counts left and top edges as inside, so a
// quad from 10 to 20 fills pixels 10 to 19. The probes are two opposite corners and one pixel
// beyond each side.
TEST_F(D3D8Device, PretransformedQuadCoversDirect3DsPixels) {
  Clear(0xFF000000u);
  // The stage passes on its second argument, the vertex colour, so no texture takes part in the
  // result.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  Quad(10, 10, 20, 20, 0.5f, 0xFF2080F0u);
  const std::vector<D3DCOLOR> f = Frame();
  // The top byte is masked off because an X8R8G8B8 target gives it no defined value.
  auto at = [&](int x, int y) { return f[y * 64 + x] & 0xFFFFFFu; };
  EXPECT_EQ(at(10, 10), 0x2080F0u) << "the colour keeps its channels";
  EXPECT_EQ(at(19, 19), 0x2080F0u);
  EXPECT_EQ(at(9, 10), 0u);
  EXPECT_EQ(at(20, 19), 0u);
  EXPECT_EQ(at(19, 20), 0u);
  EXPECT_EQ(at(10, 9), 0u);
}

// Pixel 1 of a quad two pixels wide samples u = 0.5, the edge between the
// two texels: Direct3D's centre blends them.
TEST_F(D3D8Device, PixelCentresSampleTexelCorners) {
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(D3DXCreateTexture(device, 2, 1, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  const D3DCOLOR texels[2] = {0xFF000000u, 0xFFFFFFFFu};
  std::memcpy(locked.pBits, texels, 8);
  texture->UnlockRect(0);
  device->SetTexture(0, texture);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  // Pixel 0 samples u = 0, the outer edge of the black texel. With wrapping, the linear filter
  // would blend in the white texel from the other side and pixel 0 would not be black.
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  Clear(0xFF0000FFu);
  Quad(0, 0, 2, 1, 0, 0xFFFFFFFFu);
  const std::vector<D3DCOLOR> f = Frame();
  // The target was cleared to full blue, so a blue of 0 also proves that the quad covered this
  // pixel.
  EXPECT_EQ(f[0] & 0xFF, 0u);
  // u = 0.5 lies midway between the texel centres at 0.25 and 0.75, so black and white mix to
  // about 0x80; the tolerance of 2 allows for filter precision.
  EXPECT_NEAR(static_cast<int>(f[1] & 0xFF), 0x80, 2);
  // The device holds a reference on a bound texture, so it is unbound before the test gives up its
  // own.
  device->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(D3D8Device, CullModesCullTheirWinding) {
  // Clockwise on the screen (y downwards), then the same corners the other way round.
  const ScreenVertex clockwise[3] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0}, {64, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                                     {0, 48, 0, 1, 0xFFFFFFFFu, 0, 0}};
  // Swapping the last two corners keeps the area and reverses the winding.
  const ScreenVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
  device->SetVertexShader(kScreenFvf);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  // The last mode, 0, is not one of the D3DCULL values; the case pins it to drawing both windings,
  // as D3DCULL_NONE does.
  const struct {
    DWORD mode;
    bool clockwiseShown, counterShown;
  } cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}, {0, true, true}};
  for (const auto& c : cases) {
    device->SetRenderState(D3DRS_CULLMODE, c.mode);
    for (const ScreenVertex* tri : {clockwise, counter}) {
      Clear(0xFF000000u);
      device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(ScreenVertex));
      // Pixel (5, 5) lies well inside the triangle, which fills the upper left half of the target,
      // so one probe tells drawn from culled.
      const bool shown = (Frame()[5 * 64 + 5] & 0xFFFFFF) != 0;
      EXPECT_EQ(shown, tri == clockwise ? c.clockwiseShown : c.counterShown) << "cull mode " << c.mode;
    }
  }
}

TEST_F(D3D8Device, DepthRunsFromZeroToOne) {
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  Clear(0xFF000000u);
  Quad(0, 0, 64, 48, 0.5f, 0xFFFF0000u);
  Quad(0, 0, 32, 48, 0.7f, 0xFF00FF00u);  // behind: hidden
  Quad(32, 0, 64, 48, 0.3f, 0xFF0000FFu);  // in front: shown
  Quad(0, 0, 16, 16, 0.0f, 0xFFFFFFFFu);   // at the near end: kept, not clipped
  const std::vector<D3DCOLOR> f = Frame();
  // At (20, 24) green at 0.7 loses to red at 0.5, at (48, 24) blue at 0.3 wins, and (5, 5) lies in
  // the white square at depth 0.
  EXPECT_EQ(f[24 * 64 + 20] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(f[24 * 64 + 48] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(f[5 * 64 + 5] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(D3D8Device, StateBlocksRecordCaptureAndApply) {
  DWORD value = 0, token = 0;
  device->SetRenderState(D3DRS_ALPHAREF, 10);
  ASSERT_EQ(device->BeginStateBlock(), D3D_OK);
  device->SetRenderState(D3DRS_ALPHAREF, 20);
  device->GetRenderState(D3DRS_ALPHAREF, &value);
  EXPECT_EQ(value, 10u) << "recording leaves the device as it was";
  ASSERT_EQ(device->EndStateBlock(&token), D3D_OK);
  ASSERT_EQ(device->ApplyStateBlock(token), D3D_OK);
  device->GetRenderState(D3DRS_ALPHAREF, &value);
  EXPECT_EQ(value, 20u);
  device->SetRenderState(D3DRS_ALPHAREF, 30);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);  // not in the block
  // Capture refreshes only the states the block recorded. ALPHAREF becomes 30 in the block, while
  // ALPHAFUNC stays outside it and keeps D3DCMP_EQUAL through the later apply.
  ASSERT_EQ(device->CaptureStateBlock(token), D3D_OK);
  device->SetRenderState(D3DRS_ALPHAREF, 40);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_EQUAL);
  device->ApplyStateBlock(token);
  device->GetRenderState(D3DRS_ALPHAREF, &value);
  EXPECT_EQ(value, 30u) << "capture took the current value";
  device->GetRenderState(D3DRS_ALPHAFUNC, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DCMP_EQUAL));
  // Reset takes a pointer it may write through, so it gets a copy and the fixture's parameters
  // stay as they were.
  D3DPRESENT_PARAMETERS p = params;
  ASSERT_EQ(device->Reset(&p), D3D_OK);
  EXPECT_EQ(device->ApplyStateBlock(token), D3DERR_INVALIDCALL) << "a reset deletes every block";
  device->GetRenderState(D3DRS_ALPHAREF, &value);
  EXPECT_EQ(value, 0u) << "and every state is back at its default";
}

TEST_F(D3D8Device, ConditionsOfTheHooks) {
  D3D8SetDeviceCondition(device, D3D8DeviceCondition::eLost);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  D3DPRESENT_PARAMETERS p = params;
  EXPECT_EQ(device->Reset(&p), D3DERR_DEVICELOST) << "a lost device cannot be reset yet";
  D3D8SetDeviceCondition(device, D3D8DeviceCondition::eNotReset);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Makes the next one Reset fail. The device stays in the not-reset state after it, and the
  // second attempt succeeds.
  D3D8FailResets(device, 1);
  EXPECT_EQ(device->Reset(&p), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Reset(&p), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  // Three resets were tried; the one on the lost device and the forced failure are not counted.
  EXPECT_EQ(D3D8ResetCount(device), 1u);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// Present scales the back buffer through the ramp onto the window.
TEST_F(D3D8Device, PresentAppliesTheGammaRamp) {
  D3DGAMMARAMP ramp;
  for (int i = 0; i < 256; ++i) {
    // Multiplying by 257 spreads 8 bits over the ramp's 16: 255 * 257 = 65535, the full range.
    ramp.red[i] = static_cast<WORD>((255 - i) * 257);  // red inverted
    ramp.green[i] = static_cast<WORD>(i * 257);
    ramp.blue[i] = 0;                                   // blue off
  }
  device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
  Clear(0xFF4080FFu);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  // The read binding is changed behind the device's back, so it is saved here and put back after
  // the read.
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(wglGetProcAddress("glBindFramebuffer"));
  // Framebuffer 0 is the window's own, where Present has drawn.
  bind(GL_READ_FRAMEBUFFER, 0);
  // The window's buffer as the blit left it: Mesa's software rasteriser
  // keeps the back buffer's contents through the swap.
  u8 p[4] = {};
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  // The cleared colour has red 0x40, green 0x80 and blue 0xFF; the ramp turns them into 191, 128
  // and 0.
  EXPECT_NEAR(p[0], 255 - 0x40, 1);
  EXPECT_NEAR(p[1], 0x80, 1);
  EXPECT_EQ(p[2], 0);
}

TEST(D3DXAssembler, TakesTheSubsetAndRefusesTheRest) {
  // The accepted texts cover both spellings of the version, a constant, a comment, modifiers and a
  // paired instruction. The refused ones have a vertex shader, version 1.4, a third texture
  // register, a missing operand, an unknown instruction and no text at all.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"ps.1.1\ntex t0\nmul r0, t0, v0\n", true},
      {"ps.1.3\ndef c0, 0.5, 0.5, 0.5, 1\ntex t0\ntex t1\nlrp r0, c0, t0, t1 // halfway\n", true},
      {"ps_1_1\nmad_x2_sat r0.rgb, t0_bx2, v0, -c1\n+mov r0.a, 1-v1.a\n", true},
      {"ps.1.2\ncnd r0, r0.a, v0, v1\n", true},
      {"vs.1.1\nmov oPos, v0\n", false},
      {"ps.1.4\ntexld r0, t0\n", false},
      {"ps.1.1\ntex t2\n", false},
      {"ps.1.1\nmul r0, t0\n", false},
      {"ps.1.1\nfrobnicate r0, v0\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    LPD3DXBUFFER tokens = nullptr;
    const HRESULT hr = D3DXAssembleShader(c.text, static_cast<UINT>(std::strlen(c.text)), 0, nullptr, &tokens, nullptr);
    EXPECT_EQ(SUCCEEDED(hr), c.ok) << c.text;
    // The buffer is released whenever one was handed out, whatever the result code says.
    if (tokens) tokens->Release();
  }
}

}  // namespace
