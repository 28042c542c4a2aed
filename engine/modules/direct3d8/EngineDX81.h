// C3DEngineDX81: the Direct3D 8 renderer module. It owns the Direct3D
// object and device (through the platform's Direct3D layer), the view and,
// through the base, every render resource, which are the Direct3D classes
// of this folder. It survives the loss and reset of its device. The
// registry creates it with Create3DEngineDX81; the world loads, drives and
// releases it.
#pragma once

#include "engine/3d/Engine3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/modules/direct3d8/D3D8Local.h"

// The device block, published in SharedInfos as m_p3DDeviceInfos; the
// resource classes reach the device only through it.
struct DX81DeviceInfos {
  HWND m_hWnd;
  u32 m_PreferredVertexProcessing;  // D3DCREATE_HARDWARE_VERTEXPROCESSING, set at Load
  u32 m_BehaviourFlags;             // of the device that was created
  u8 m_bReference;                  // the device had to be a reference device
  IDirect3D8* m_pD3D;
  D3DDISPLAYMODE m_DesktopMode;     // of the default adapter, read at Load
  D3DPRESENT_PARAMETERS m_Present;
  D3DCAPS8 m_Caps;
  IDirect3DDevice8* m_pDevice;
  u32 m_StateBlock;                 // the engine's block, 0 = none
  D3DLIGHT8 m_Lights[2];
  u8 m_bTableFog, m_bVertexFog, m_bWFog, m_bZFog;  // fog capabilities
};

class C3DEngineDX81 : public C3DEngine {
 public:
  explicit C3DEngineDX81(SharedInfos* shared);
  ~C3DEngineDX81() override;

  Result Load(HWND window) override;
  Result Release() override;
  Result SetDisplayMode(HWND window, u16 width, u16 height, u8 fullscreen, u8 colorDepth,
                        u8 rebuild) override;
  Result CloseDisplay(u8 rebuild) override;
  Result LightInit(u32 light) override;
  Result PointSpriteInit() override { return eOK; }
  Result FogingInit() override;
  Result BeginScene() override;
  Result EndScene() override;
  void Clear() override;
  C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) override;
  C3DObjectIndex* CreateObjectIndex(u32 indexCount, u32 kind) override;
  C3DTexture* CreateTexture(u32 textureFlags, u32 samplerFlags) override;
  C3DShader* CreateShader(u32 shaderFlags, u32 unused) override;
  C3DStencilShadow* CreateStencilShadow(u32 casterCount, ColorARGB shadowColor) override;
  Result CheckStencilCaps() override;
  // A device that is lost (the frame is skipped) or waits for its reset
  // (the display is closed and set again); any other result fails.
  virtual Result OnDeviceError(HRESULT result);

  DX81DeviceInfos* GetDeviceInfos() { return &m_Device; }

 private:
  // The table of present parameters for a size, a mode and a colour depth.
  void FillPresentParameters(u16 width, u16 height, u8 fullscreen, u8 colorDepth);
  // Up to four attempts of one device type; false when none counts.
  bool CreateDevice(D3DDEVTYPE type);
  Result RecordEngineStateBlock();
  void DeleteEngineStateBlock();

  DX81DeviceInfos m_Device;
};

// The device block of the renderer that runs for this SharedInfos.
inline DX81DeviceInfos* DX81Device(SharedInfos* shared) {
  return static_cast<DX81DeviceInfos*>(shared->m_p3DDeviceInfos);
}
// The device, or null before Load.
inline IDirect3DDevice8* DX81Direct3DDevice(SharedInfos* shared) {
  DX81DeviceInfos* d = DX81Device(shared);
  return d ? d->m_pDevice : nullptr;
}
inline Result FromHResult(HRESULT hr) { return SUCCEEDED(hr) ? eOK : eFailed; }

// The registry's create callback; Direct3D8Module.h registers it.
CPlatformModule* Create3DEngineDX81(SharedInfos* shared);
