// The Direct3D object: the display mode of the one adapter and device
// creation, with the test hooks that withhold parts of it.
#include <new>

#include "platform/d3d8/Device.h"
#include "platform/win/Display.h"

namespace {

// What the test hooks hold back, for the whole process; the defaults hold back nothing.
// refusedVertexProcessing is a mask of D3DCREATE vertex processing bits.
struct Offers {
  bool refuseHal = false;
  bool refuseRef = false;
  DWORD refusedVertexProcessing = 0;
  bool refuseCreate = false;
};

Offers& TheOffers() {
  static Offers offers;
  return offers;
}

class CDirect3D8 final : public IDirect3D8 {
 public:
  ULONG AddRef() override { return ++m_Refs; }
  ULONG Release() override {
    // The count is returned from a local, because m_Refs is gone once the object has deleted
    // itself.
    const ULONG left = --m_Refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
    DEVMODEW m = {};
    // Windows tells the structure's version by dmSize, so it must be set before the call.
    m.dmSize = sizeof(m);
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &m)) return D3DERR_NOTAVAILABLE;
    mode->Width = m.dmPelsWidth;
    mode->Height = m.dmPelsHeight;
    mode->RefreshRate = m.dmDisplayFrequency;
    // Every depth other than 16 bits is reported as X8R8G8B8.
    mode->Format = m.dmBitsPerPel == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    return D3D_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD behaviour,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
    if (!device || !parameters || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    *device = nullptr;
    // Exactly one of the three flags must be set. Comparing the masked value with each of them
    // refuses both no flag and two flags together.
    const DWORD processing = behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                          D3DCREATE_MIXED_VERTEXPROCESSING);
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING) {
      return D3DERR_INVALIDCALL;
    }
    const Offers& o = TheOffers();
    if ((type == D3DDEVTYPE_HAL && o.refuseHal) || (type == D3DDEVTYPE_REF && o.refuseRef) ||
        (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) || (processing & o.refusedVertexProcessing) != 0) {
      return D3DERR_NOTAVAILABLE;
    }
    // The device is born with one reference. On success it passes to the caller; when Open fails,
    // the Release below gives it up and so destroys the half-opened device.
    D3DDevice* d = new (std::nothrow) D3DDevice(type, behaviour);
    if (!d) return E_OUTOFMEMORY;
    const HRESULT hr = d->Open(window, parameters);
    if (FAILED(hr)) {
      d->Release();
      return hr;
    }
    *device = d;
    return D3D_OK;
  }

 private:
  ~CDirect3D8() = default;
  ULONG m_Refs = 1;
};

D3DDevice* AsDevice(IDirect3DDevice8* device) {
  // Every device of this program comes from this layer.
  return static_cast<D3DDevice*>(device);
}

}  // namespace

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  // The tests run from left to right, so a wrong version or a refusal by the hook returns null
  // before GlPrepareVideo is called.
  if (sdkVersion != D3D_SDK_VERSION || TheOffers().refuseCreate || !GlPrepareVideo()) return nullptr;
  return new (std::nothrow) CDirect3D8();
}

bool D3D8PrepareVideo() { return GlPrepareVideo(); }

void D3D8SetDeviceCondition(IDirect3DDevice8* device, D3D8DeviceCondition condition) {
  if (!device) return;
  AsDevice(device)->m_Condition = condition;
  // The minimize mark goes too, so that a condition set by hand is not taken for one that came
  // from minimizing the window.
  AsDevice(device)->m_bLostByMinimize = false;
}

void D3D8FailResets(IDirect3DDevice8* device, UINT count) {
  if (device) AsDevice(device)->m_FailingResets = count;
}

UINT D3D8ResetCount(IDirect3DDevice8* device) { return device ? AsDevice(device)->m_Resets : 0; }

// Replaces all three refusals at once; false, false and 0 lift them. Devices that exist already
// are not affected, as only CreateDevice reads these fields.
void D3D8RefuseDevices(bool refuseHal, bool refuseRef, DWORD refusedVertexProcessing) {
  Offers& o = TheOffers();
  o.refuseHal = refuseHal;
  o.refuseRef = refuseRef;
  o.refusedVertexProcessing = refusedVertexProcessing;
}

void D3D8RefuseCreate(bool refuse) { TheOffers().refuseCreate = refuse; }
