/*
 * Keeps a copy of the frame in a texture and draws it over later frames with a falling alpha. Load
 * makes the texture and a mesh of four quads; CopyFrame fills the texture and runs Load again when
 * the window size has changed. Capture copies and sets m_Alpha to 1, Update lowers it, and Render
 * passes it on to RenderAlpha, which picks the one quad that suits the current orientation.
 * Texture and mesh come from the 3D engine, so they go back to it in Unload, which the destructor
 * also calls.
 */
#include "engine/services/Screenshot.h"

#include <memory>
#include <new>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/Texture.h"
#include "engine/3d/View.h"
#include "engine/core/Log.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/Timer.h"

namespace {

constexpr u32 kTextureFlags = 1;
constexpr u32 kMeshCreation = 0x28010;  // screen-space quads, 16-bit indices, dynamic
constexpr u32 kMeshRender = 0x20C29;
constexpr u32 kQuads = 4;
constexpr ColorARGB kWhite = 0xFFFFFFFFu;

// Doubles from 1, so 800 gives 1024, 512 stays 512 and 0 gives 1. The sides passed in are 16-bit,
// so the result is at most 65536.
u32 PowerOfTwoAtLeast(u32 side) {
  u32 p = 1;
  while (p < side) p <<= 1;
  return p;
}

struct Corner {
  f32 u, v;
};

// The UV of the four quads in vertex order, for the orientation at load.
void QuadUVs(bool crosswise, f32 umax, f32 vmin, Corner out[kQuads][4]) {
  // Corners follow the strip order that Load uses for x and y: low y first, and low x first within
  // each row. upright1 is upright0 read backwards, a half turn; upright3 is a quarter turn. cross1
  // is likewise the half turn of cross0.
  const Corner upright0[4] = {{0, vmin}, {umax, vmin}, {0, 1}, {umax, 1}};
  const Corner upright1[4] = {{umax, 1}, {0, 1}, {umax, vmin}, {0, vmin}};
  const Corner upright3[4] = {{umax, vmin}, {umax, 1}, {0, vmin}, {0, 1}};
  const Corner cross0[4] = {{0, 1}, {0, vmin}, {umax, 1}, {umax, vmin}};
  const Corner cross1[4] = {{umax, vmin}, {umax, 1}, {0, vmin}, {0, 1}};
  const Corner* quads[kQuads];
  if (crosswise) {
    quads[0] = cross0, quads[1] = cross1, quads[2] = cross0, quads[3] = cross1;
  } else {
    quads[0] = upright0, quads[1] = upright1, quads[2] = upright0, quads[3] = upright3;
  }
  for (u32 q = 0; q < kQuads; ++q)
    for (u32 k = 0; k < 4; ++k) out[q][k] = quads[q][k];
}

}  // namespace

ScreenCopyLayout LayoutScreenCopy(u16 width, u16 height, u32 orientation, bool powerOfTwo) {
  // The texture has exactly the window's size here, so the image fills u and v from 0 to 1.
  if (!powerOfTwo) return {width, height, 1.0f, 0.0f};
  const u32 tw = PowerOfTwoAtLeast(width), th = PowerOfTwoAtLeast(height);
  // In orientations 3 and 4 the window's height runs along u and its width along v. An 800 x 480
  // window gets a 1024 x 512 texture either way: upright, m_UMax is 800/1024 = 0.78125 and m_VMin
  // is 1 - 480/512 = 0.0625; crosswise, they are 0.9375 and 0.21875.
  const bool crosswise = orientation == 3 || orientation == 4;
  const f32 across = crosswise ? static_cast<f32>(height) / static_cast<f32>(th) : static_cast<f32>(width) / tw;
  const f32 down = crosswise ? static_cast<f32>(width) / static_cast<f32>(tw) : static_cast<f32>(height) / th;
  return {tw, th, across, 1.0f - down};
}

CScreenshot::CScreenshot(SharedInfos* shared) : CComponentBase(shared) {}

CScreenshot::~CScreenshot() { Unload(); }

Result CScreenshot::Load(u32 flags) {
  SharedInfos* s = m_pSharedInfos;
  C3DEngine* engine = Get3DEngine(s);
  if (!engine) return eFailed;
  // A repeated Load gives the old pair back first, since the pointers are overwritten below.
  if (m_pMesh || m_pTexture) Unload();
  m_FadeSpeed = s->m_pMainParam ? s->m_pMainParam->ReadFloat(u"TEXTURES", u"SCREENSHOT_FADE_RATIO_SPEED", 0.075f)
                                : 0.075f;
  m_pTexture = engine->CreateTexture(kTextureFlags, m_SamplerFlags);
  if (!m_pTexture) return eFailed;
  m_LoadFlags = flags;
  m_Width = s->m_RealWidth;
  m_Height = s->m_RealHeight;

  const u32 orientation = s->m_Orientation;
  const ScreenCopyLayout layout = LayoutScreenCopy(m_Width, m_Height, orientation, m_bPowerOfTwo != 0);
  // Three bytes for each 24-bit pixel. The product is 64-bit because two sides of 65536 would
  // overflow 32 bits.
  const u64 bytes = static_cast<u64>(layout.m_TextureWidth) * layout.m_TextureHeight * 3;
  // Stays null when a side does not fit the 16-bit parameters of Create (a window side above 32768
  // rounds up to 65536) or when memory runs out; both then take the failure branch below. The
  // pixels are zeroed, so the texture starts black.
  std::unique_ptr<u8[]> black;
  if (layout.m_TextureWidth <= 0xFFFF && layout.m_TextureHeight <= 0xFFFF)
    black.reset(new (std::nothrow) u8[bytes]());
  if (!black || Failed(m_pTexture->Create(static_cast<u16>(layout.m_TextureWidth),
                                          static_cast<u16>(layout.m_TextureHeight), 24, black.get(), nullptr))) {
    WriteLog(s->m_LogPath, 0, u"# CScreenshot::Load failed! Can't make from raw texture %dx%d",
             static_cast<i32>(layout.m_TextureWidth), static_cast<i32>(layout.m_TextureHeight));
    return eFailed;
  }
  black.reset();

  m_pMesh = engine->CreateObject(kMeshCreation, kMeshRender);
  // Four quads with 4 vertices and 4 indices each, 16 of both. After a failure here the pointers
  // stay set until Unload or the next Load gives them back.
  if (!m_pMesh || Failed(m_pMesh->Create(kQuads, 4 * kQuads, 4 * kQuads))) return eFailed;
  m_pMesh->Lock();
  Corner uv[kQuads][4];
  QuadUVs(orientation == 3 || orientation == 4, layout.m_UMax, layout.m_VMin, uv);
  const f32 W = s->m_VirtualWidth, H = s->m_VirtualHeight;
  for (u32 q = 0; q < kQuads; ++q) {
    // Quad 3 (and quad 2 when loaded crosswise) spans H x W for the turned views.
    const bool turned = q == 3 || (q == 2 && (orientation == 3 || orientation == 4));
    // Half extents around the origin; SetPosition below moves the middle to the screen's centre.
    // For a virtual 800 x 480 screen a plain quad has 400 and 240, a turned one 240 and 400.
    const f32 hx = (turned ? H : W) / 2, hy = (turned ? W : H) / 2;
    const f32 x[4] = {-hx, hx, -hx, hx}, y[4] = {-hy, -hy, hy, hy};
    for (u32 k = 0; k < 4; ++k)
      m_pMesh->SetVertex(4 * q + k, x[k], y[k], 0, kWhite, uv[q][k].u, uv[q][k].v, 0, 0, 0, 0);
    m_pMesh->SetSubset(q, 4 * q, 4, 4 * q, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
    m_pMesh->SetIndexRun(4 * q, 4);
  }
  m_pMesh->Unlock(1);
  m_pMesh->SetTexture(m_pTexture, 0);
  m_pMesh->SetIdentity();
  const CVector3 centre{W / 2, H / 2, 0};
  m_pMesh->SetPosition(&centre);
  return eOK;
}

Result CScreenshot::Unload() {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  if (m_pMesh) {
    // The mesh lets go of the texture before either is released.
    m_pMesh->SetTexture(nullptr, 0);
    if (engine) engine->ReleaseObject(m_pMesh);
    m_pMesh = nullptr;
  }
  if (m_pTexture) {
    if (engine) engine->ReleaseTexture(m_pTexture);
    m_pTexture = nullptr;
  }
  return eOK;
}

void CScreenshot::Update() {
  if (m_Alpha == 0.0f) return;
  m_Alpha -= static_cast<f32>(m_pSharedInfos->m_FrameFactor) * m_FadeSpeed;
  // Stops at exactly 0, the value Update and Render test for. With a frame factor of 1 and a speed
  // of 0.075, the 14th update ends the fade.
  if (m_Alpha < 0.0f) m_Alpha = 0.0f;
}

void CScreenshot::Render() {
  if (m_Alpha != 0.0f) RenderAlpha(static_cast<i32>(m_Alpha * 255.0f));
}

void CScreenshot::RenderAlpha(i32 alpha) {
  if (!m_pMesh) return;
  // Only the low 8 bits count, so a value above 255 wraps instead of saturating: 256 draws with
  // alpha 0.
  m_pMesh->SetAlpha(static_cast<u32>(alpha) & 0xFF);
  const C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  const C3DView* view = engine ? engine->GetView() : nullptr;
  const i32 orientation = view ? view->GetOrientation() : static_cast<i32>(m_pSharedInfos->m_Orientation);
  // Orientation 3 uses quad 3 and orientation 4 uses quad 2, not the other way round; Load sizes
  // and maps the quads for this pairing. Other values draw nothing.
  switch (orientation) {
    case 1: m_pMesh->RenderSubset(0); break;
    case 2: m_pMesh->RenderSubset(1); break;
    case 3: m_pMesh->RenderSubset(3); break;
    case 4: m_pMesh->RenderSubset(2); break;
    default: break;
  }
}

bool CScreenshot::CopyFrame(u8 subImage, u8 useScreenSize, u8 grey, u32 level) {
  const SharedInfos* s = m_pSharedInfos;
  // The texture and its UVs fit one window size only. If the new Load fails, Unload clears both
  // pointers and the test below returns false.
  if (m_Width != s->m_RealWidth || m_Height != s->m_RealHeight) {
    Unload();
    if (Failed(Load(m_LoadFlags))) Unload();
  }
  if (!m_pTexture || !m_pMesh) return false;
  m_pTexture->CopyFromScreen(subImage, useScreenSize, grey, level);
  return true;
}

void CScreenshot::Capture(u8 subImage, u8 useScreenSize, u8 grey, u32 level) {
  // A failed copy leaves the alpha as it was, so no new fade starts.
  if (!CopyFrame(subImage, useScreenSize, grey, level)) return;
  // The time spent copying is not frame time.
  if (m_pSharedInfos->m_pTimer) m_pSharedInfos->m_pTimer->Tick();
  m_Alpha = 1.0f;
}
