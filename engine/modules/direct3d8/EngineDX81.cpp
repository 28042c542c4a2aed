/*
 * Drives a Direct3D 8 device for the world: it creates the device, applies fog and lights, opens
 * and presents each scene, and makes the engine's objects, textures and shaders. The device, its
 * capabilities and its present parameters live in one block that SharedInfos points at. Load must
 * succeed before drawing. When a frame finds the device lost it is skipped; once the device can be
 * reset, CloseDisplay drops the state block and SetDisplayMode resets the device and records a new
 * one.
 */
#include "engine/modules/direct3d8/EngineDX81.h"
#include "engine/modules/direct3d8/Direct3D8Module.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/Log.h"
#include "engine/core/Math3D.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/modules/direct3d8/ObjectDX81.h"
#include "engine/modules/direct3d8/ObjectIndexDX81.h"
#include "engine/modules/direct3d8/ShaderDX81.h"
#include "engine/modules/direct3d8/StencilShadowDX81.h"
#include "engine/modules/direct3d8/TextureDX81.h"
#include "engine/modules/direct3d8/ViewDX81.h"
#include "platform/os/Time.h"

namespace {

// Render states are passed as DWORDs, but the fog distances are floats, so the bit pattern is
// copied instead of the value converted: 1000.0f becomes 0x447A0000, where a cast would give 1000.
DWORD Bits(f32 f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

constexpr int kResetPolls = 10;      // TestCooperativeLevel polls after a failed Reset
constexpr u32 kResetPollMs = 100;
constexpr u32 kLostPauseMs = 100;    // pause of a frame skipped while the device is lost

}  // namespace

// Publishes the address of a member, so the pointer in SharedInfos is valid only as long as this
// engine lives.
C3DEngineDX81::C3DEngineDX81(SharedInfos* shared) : C3DEngine(shared), m_Device() {
  shared->m_p3DDeviceInfos = &m_Device;
}

// Catches what Release has not given back; Release clears both pointers, so nothing is released
// twice. The shared pointer is cleared only if it still names this engine's block, so another
// engine's entry survives.
C3DEngineDX81::~C3DEngineDX81() {
  if (m_Device.m_pDevice) m_Device.m_pDevice->Release();
  if (m_Device.m_pD3D) m_Device.m_pD3D->Release();
  if (m_pSharedInfos->m_p3DDeviceInfos == &m_Device) m_pSharedInfos->m_p3DDeviceInfos = nullptr;
}

// Rebuilds the parameters from zero for Load and for each SetDisplayMode. The depth format carries
// 8 stencil bits, which Clear and the stencil shadows rely on.
void C3DEngineDX81::FillPresentParameters(u16 width, u16 height, u8 fullscreen, u8 colorDepth) {
  const SharedInfos* s = m_pSharedInfos;
  D3DPRESENT_PARAMETERS& p = m_Device.m_Present;
  p = {};
  p.BackBufferWidth = width;
  p.BackBufferHeight = height;
  p.BackBufferCount = 1;
  p.MultiSampleType = D3DMULTISAMPLE_NONE;
  p.hDeviceWindow = m_Device.m_hWnd;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  if (fullscreen) {
    p.BackBufferFormat = colorDepth == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = FALSE;
    p.FullScreen_PresentationInterval = s->m_VSync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  } else {
    // Direct3D 8 needs a windowed back buffer in the desktop's format, so the colour depth counts
    // only in full screen. The presentation interval is a full-screen setting too and stays 0
    // here; in a window the swap effect brings in vertical sync.
    p.BackBufferFormat = m_Device.m_DesktopMode.Format;
    p.SwapEffect = s->m_VSync ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
  }
}

// Tries the preferred vertex processing first, then hardware, mixed and software, and keeps the
// first device that also passes the cooperative level test. A device that fails the test is
// released before the next attempt. Members change only on success.
bool C3DEngineDX81::CreateDevice(D3DDEVTYPE type) {
  const DWORD attempts[4] = {m_Device.m_PreferredVertexProcessing, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                             D3DCREATE_MIXED_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING};
  for (const DWORD flags : attempts) {
    IDirect3DDevice8* device = nullptr;
    // Each attempt works on a copy, because CreateDevice may write to the parameters and a failed
    // try must not alter the next one.
    D3DPRESENT_PARAMETERS p = m_Device.m_Present;
    if (FAILED(m_Device.m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, type, m_Device.m_hWnd, flags, &p, &device))) continue;
    if (FAILED(device->TestCooperativeLevel())) {
      device->Release();
      continue;
    }
    m_Device.m_pDevice = device;
    m_Device.m_Present = p;
    m_Device.m_BehaviourFlags = flags;
    return true;
  }
  return false;
}

// Overwrites the stored handle, so an earlier block must be deleted first; Load and CloseDisplay
// do that. A handle of 0 means no block.
Result C3DEngineDX81::RecordEngineStateBlock() {
  IDirect3DDevice8* d = m_Device.m_pDevice;
  DWORD block = 0;
  if (FAILED(d->BeginStateBlock()) || FAILED(d->EndStateBlock(&block))) return eFailed;
  m_Device.m_StateBlock = block;
  return FromHResult(d->CaptureStateBlock(block));
}

void C3DEngineDX81::DeleteEngineStateBlock() {
  if (m_Device.m_StateBlock && m_Device.m_pDevice) m_Device.m_pDevice->DeleteStateBlock(m_Device.m_StateBlock);
  m_Device.m_StateBlock = 0;
}

// May return with part of the set-up done; the interfaces and view made so far stay in members,
// where Release finds them.
Result C3DEngineDX81::Load(HWND window) {
  SharedInfos* s = m_pSharedInfos;
  m_Device.m_hWnd = window;
  if (!window) {
    s->m_LastError = eNoMainModule;
    return eNoMainModule;
  }
  m_Device.m_PreferredVertexProcessing = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  m_Device.m_pD3D = Direct3DCreate8(D3D_SDK_VERSION);
  if (!m_Device.m_pD3D) {
    const ModuleDescriptor* d = FindDescriptor(eRow3D, kRendererDX81);
    SetLastErrorF(s, eWindowFailed, u"No compatible %s was found", d ? d->m_LongName : u"DirectX 8.1");
    WriteLog(s->m_LogPath, 0, u"# C3DEngineDX81::Load failed! %s\n", s->m_ErrorText);
    return eWindowFailed;
  }
  // The desktop mode must be known before the parameters are filled, as a windowed back buffer
  // takes its format from it.
  m_Device.m_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &m_Device.m_DesktopMode);
  FillPresentParameters(s->m_RealWidth, s->m_RealHeight, s->m_Fullscreen, s->m_ColorDepth);
  // The hardware device comes first. The reference device draws in software and is very slow, so
  // it is only the fallback, and m_bReference records that it was tried.
  if (!CreateDevice(D3DDEVTYPE_HAL)) {
    m_Device.m_bReference = 1;
    if (!CreateDevice(D3DDEVTYPE_REF)) {
      WriteLog(s->m_LogPath, 0,
               u"# No compatible device found.\nYour video card is not installed correctly.\nOr your video card is too "
               u"old.\nThe application must exit now.\n");
      s->m_LastError = eWindowFailed;
      return eWindowFailed;
    }
  }
  if (FAILED(m_Device.m_pDevice->GetDeviceCaps(&m_Device.m_Caps))) return eFailed;
  DeleteEngineStateBlock();
  if (Failed(RecordEngineStateBlock())) return eFailed;
  if (!m_pView) {
    m_pView = new (std::nothrow) C3DViewDX81(s);
    if (!m_pView) {
      s->m_LastError = eOutOfMemory;
      return eOutOfMemory;
    }
    if (Failed(m_pView->Init())) return eFailed;
  }
  s->m_MaxTextureWidth = m_Device.m_Caps.MaxTextureWidth;
  s->m_MaxTextureHeight = m_Device.m_Caps.MaxTextureHeight;
  return eOK;
}

// The view and the state block go while the device pointer is still set, since deleting the block
// needs the device. Pointers are cleared as they are released, which keeps the destructor from
// releasing them again.
Result C3DEngineDX81::Release() {
  if (m_pView) {
    m_pView->Release();
    delete m_pView;
    m_pView = nullptr;
  }
  DeleteEngineStateBlock();
  if (m_Device.m_pD3D) m_Device.m_pD3D->Release();
  m_Device.m_pD3D = nullptr;
  if (IDirect3DDevice8* device = m_Device.m_pDevice) {
    m_Device.m_pDevice = nullptr;
    // The resources still in the lists hold the device until the base lets them go.
    const ULONG left = device->Release();
    if (left != 0) WriteLog(m_pSharedInfos->m_LogPath, 0, u"# C3DEngineDX81 detected memory leaks in DX81! (%u lost)\n", left);
  }
  return Failed(C3DEngine::Release()) ? eFailed : eOK;
}

// The device is reset, not created again, and must exist already. The width and height given serve
// for the back buffer only when no real size is stored, but they are what the base class receives.
Result C3DEngineDX81::SetDisplayMode(HWND window, u16 width, u16 height, u8 fullscreen, u8 colorDepth, u8 rebuild) {
  SharedInfos* s = m_pSharedInfos;
  m_Device.m_hWnd = window;
  if (!window) {
    s->m_LastError = eNoMainModule;
    return eNoMainModule;
  }
  IDirect3DDevice8* d = m_Device.m_pDevice;
  if (!d) return eFailed;
  // The back buffer keeps the window's real size, as Load made it; the
  // width and height given are the virtual screen's.
  const u16 bufferWidth = s->m_RealWidth ? s->m_RealWidth : width;
  const u16 bufferHeight = s->m_RealHeight ? s->m_RealHeight : height;
  FillPresentParameters(bufferWidth, bufferHeight, fullscreen, colorDepth);
  D3DPRESENT_PARAMETERS p = m_Device.m_Present;
  if (FAILED(d->Reset(&p))) {
    // Waits up to 10 times 100 ms, about a second, and stops early once the device reports that it
    // can be reset. The second Reset is tried in either case, from a fresh copy of the parameters
    // because the first call may have changed them.
    for (int i = 0; i < kResetPolls && d->TestCooperativeLevel() != D3DERR_DEVICENOTRESET; ++i) OsSleep(kResetPollMs);
    p = m_Device.m_Present;
    if (FAILED(d->Reset(&p))) {
      s->m_LastError = eWindowFailed;
      return eWindowFailed;
    }
  }
  m_Device.m_Present = p;
  if (Failed(C3DEngine::SetDisplayMode(window, width, height, fullscreen, colorDepth, rebuild))) return eFailed;
  return RecordEngineStateBlock();
}

// Direct3D 8 cannot reset a device while state blocks exist, so the block is dropped here, before
// SetDisplayMode is called.
Result C3DEngineDX81::CloseDisplay(u8 rebuild) {
  if (Failed(C3DEngine::CloseDisplay(rebuild))) return eFailed;
  DeleteEngineStateBlock();
  return eOK;
}

// An index of 2 or more, or a missing device, is ignored and still gives eOK.
Result C3DEngineDX81::LightInit(u32 index) {
  if (index >= 2 || !m_Device.m_pDevice) return eOK;
  SharedInfos* s = m_pSharedInfos;
  LightSettings& l = s->m_Lights[index];
  if (l.m_bEnabled) {
    D3DLIGHT8& d = m_Device.m_Lights[index];
    d = {};
    d.Type = l.m_Type != 0 ? D3DLIGHT_POINT : D3DLIGHT_DIRECTIONAL;
    d.Diffuse = {l.m_Diffuse, l.m_Diffuse, l.m_Diffuse, 0};
    d.Specular = {l.m_Specular, l.m_Specular, l.m_Specular, 0};
    d.Ambient = {l.m_Ambient, l.m_Ambient, l.m_Ambient, 0};
    d.Position = {l.m_Position[0], l.m_Position[1], l.m_Position[2]};
    if (l.m_Type != 0) {
      l.m_Direction[0] = l.m_Direction[1] = l.m_Direction[2] = 0;
    } else {
      // A directional light shines from its position towards the origin, so the direction is the
      // negated position at length 1. For (-5000, 0, -2000) that is (5000, 0, 2000) divided by
      // 5385, about (0.93, 0, 0.37).
      CVector3 v = {-l.m_Position[0], -l.m_Position[1], -l.m_Position[2]};
      if (s->m_pMath) s->m_pMath->Vec3Normalize(&v, &v);
      l.m_Direction[0] = v.x;
      l.m_Direction[1] = v.y;
      l.m_Direction[2] = v.z;
    }
    d.Direction = {l.m_Direction[0], l.m_Direction[1], l.m_Direction[2]};
    // The root of the largest float, about 1.8e19, is the greatest range whose square still fits a
    // float. With a constant attenuation of 1 the light does not fade with distance.
    d.Range = std::sqrt(3.4028235e38f);
    d.Attenuation0 = 1.0f;
    m_Device.m_pDevice->SetLight(index, &d);
  }
  // Runs for a disabled light as well, so one switched off since the last frame goes dark on the
  // device.
  m_Device.m_pDevice->LightEnable(index, l.m_bEnabled ? TRUE : FALSE);
  return eOK;
}

// Fog is kept only when the device offers both W fog and table fog. In the other cases both fog
// flags are cleared, so later frames take the short way out and the shared settings show that fog
// is off.
Result C3DEngineDX81::FogingInit() {
  FogSettings& fog = m_pSharedInfos->m_Fog;
  const DWORD caps = m_Device.m_Caps.RasterCaps;
  m_Device.m_bWFog = (caps & D3DPRASTERCAPS_WFOG) != 0;
  m_Device.m_bZFog = (caps & D3DPRASTERCAPS_ZFOG) != 0;
  m_Device.m_bVertexFog = (caps & D3DPRASTERCAPS_FOGVERTEX) != 0;
  m_Device.m_bTableFog = (caps & D3DPRASTERCAPS_FOGTABLE) && (m_Device.m_bWFog || m_Device.m_bZFog);
  IDirect3DDevice8* d = m_Device.m_pDevice;
  if (!fog.m_bEnabled || !m_Device.m_bWFog || !d) {
    fog.m_bEnabled = fog.m_bEnabledConfigured = 0;
    return eOK;
  }
  d->SetRenderState(D3DRS_FOGCOLOR, fog.m_Color);
  d->SetRenderState(D3DRS_FOGSTART, Bits(fog.m_Start));
  d->SetRenderState(D3DRS_FOGEND, Bits(fog.m_End));
  d->SetRenderState(D3DRS_FOGDENSITY, Bits(fog.m_Density));
  fog.m_bTableFog = m_Device.m_bTableFog;
  if (fog.m_bTableFog) {
    d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    d->SetRenderState(D3DRS_FOGTABLEMODE, fog.m_TableMode);
    return eOK;
  }
  fog.m_bEnabled = fog.m_bEnabledConfigured = 0;
  return eOK;
}

// A failed level test returns before the device scene is opened, so no EndScene is owed. Fog and
// lights are set again each frame, which carries over changed settings and restores states that a
// Reset has cleared.
Result C3DEngineDX81::BeginScene() {
  IDirect3DDevice8* d = m_Device.m_pDevice;
  if (!d) return eFailed;
  const HRESULT level = d->TestCooperativeLevel();
  if (FAILED(level)) {
    OnDeviceError(level);
    return eFailed;
  }
  Clear();
  d->BeginScene();
  FogingInit();
  LightingInit(0xFFFFFFFFu);
  if (m_pView) m_pView->ApplyPerspective();
  return eOK;
}

Result C3DEngineDX81::EndScene() {
  IDirect3DDevice8* d = m_Device.m_pDevice;
  if (!d) return eFailed;
  d->EndScene();
  // Four nulls present the whole back buffer to the whole device window. A device lost during the
  // frame may first show up here, so the result goes through the same recovery as in BeginScene.
  const HRESULT presented = d->Present(nullptr, nullptr, nullptr, nullptr);
  if (FAILED(presented)) {
    OnDeviceError(presented);
    return eFailed;
  }
  return eOK;
}

// A lost device cannot be reset yet, so the call only pauses and a later frame tests again. Once
// it reports that it can be reset, the display is closed and set up anew at the same settings.
// Other errors are passed back as a failure.
Result C3DEngineDX81::OnDeviceError(HRESULT result) {
  const SharedInfos* s = m_pSharedInfos;
  if (result == D3DERR_DEVICELOST) {
    OsSleep(kLostPauseMs);
    return eOK;
  }
  if (result == D3DERR_DEVICENOTRESET) {
    if (Failed(CloseDisplay(1))) return eFailed;
    return Failed(SetDisplayMode(m_Device.m_hWnd, s->m_VirtualWidth, s->m_VirtualHeight, s->m_Fullscreen,
                                 s->m_ColorDepth, 1))
               ? eFailed
               : eOK;
  }
  return eFailed;
}

void C3DEngineDX81::Clear() {
  if (m_Device.m_pDevice) {
    // A count of 0 with no rectangles clears the whole target. Depth 1.0 is the far end of the
    // range, so whatever is drawn first passes a less-than test.
    m_Device.m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                              m_pSharedInfos->m_ClearColor, 1.0f, 0);
  }
}

Result C3DEngineDX81::CheckStencilCaps() {
  const DWORD needed = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_ZERO | D3DSTENCILCAPS_REPLACE | D3DSTENCILCAPS_DECRSAT |
                       D3DSTENCILCAPS_INVERT | D3DSTENCILCAPS_INCR | D3DSTENCILCAPS_DECR;
  // All the listed operations must be present; comparing with the full mask rejects a device that
  // has only some of them.
  return (m_Device.m_Caps.StencilCaps & needed) == needed ? eOK : eFailed;
}

// The vertex format held in the creation flags picks the class. An unknown format sets eBadFlags
// and returns without registering anything, while a failed allocation goes on to RegisterObject as
// null.
C3DObject* C3DEngineDX81::CreateObject(u32 creationFlags, u32 renderFlags) {
  SharedInfos* s = m_pSharedInfos;
  C3DObject* object = nullptr;
  switch (VertexFormatOf(creationFlags)) {
    case eFormatNormalTex1:
      object = new (std::nothrow) C3DObjectDX81NormalTex(s, this, creationFlags, renderFlags);
      break;
    case eFormatNormalTex2:
      object = new (std::nothrow) C3DObjectDX81NormalTex2(s, this, creationFlags, renderFlags);
      break;
    case eFormatPoint:
      object = new (std::nothrow) C3DObjectDX81Color(s, this, creationFlags, renderFlags);
      break;
    case eFormatColorTex:
      object = new (std::nothrow) C3DObjectDX81ColorTex(s, this, creationFlags, renderFlags);
      break;
    default:
      s->m_LastError = eBadFlags;
      return nullptr;
  }
  return RegisterObject(object);
}

// An unknown kind leaves the table null, and RegisterObjectIndex receives that null just as it
// would after a failed allocation.
C3DObjectIndex* C3DEngineDX81::CreateObjectIndex(u32, u32 kind) {
  C3DObjectIndex* table = nullptr;
  if (kind == eIndexKind16) {
    table = new (std::nothrow) C3DObjectIndex16DX81(m_pSharedInfos);
  } else if (kind == eIndexKind32) {
    table = new (std::nothrow) C3DObjectIndex32DX81(m_pSharedInfos);
  }
  return RegisterObjectIndex(table);
}

C3DTexture* C3DEngineDX81::CreateTexture(u32 textureFlags, u32 samplerFlags) {
  return RegisterTexture(new (std::nothrow) C3DTextureDX81(m_pSharedInfos, textureFlags, samplerFlags));
}

C3DShader* C3DEngineDX81::CreateShader(u32 shaderFlags, u32) {
  return RegisterShader(new (std::nothrow) C3DShaderDX81(m_pSharedInfos, shaderFlags));
}

// The caster count and colour go to RegisterStencilShadow and not to the constructor, so the new
// object is not ready for use until that call has succeeded.
C3DStencilShadow* C3DEngineDX81::CreateStencilShadow(u32 casterCount, ColorARGB shadowColor) {
  return RegisterStencilShadow(new (std::nothrow) C3DStencilShadowDX81(m_pSharedInfos), casterCount, shadowColor);
}

// ------------------------------------------------------------- registration

CPlatformModule* Create3DEngineDX81(SharedInfos* shared) { return new (std::nothrow) C3DEngineDX81(shared); }

Result Register3DEngineDX81(CWorld* world) {
  // The window that follows must be made with the device's pixel format.
  // When the video layer cannot start, creating that window reports it.
  D3D8PrepareVideo();
  return RegisterModule(world, eRow3D, kRendererDX81, Create3DEngineDX81);
}
