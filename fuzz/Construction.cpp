// Construction files: the header every ".raw" file starts with, then the
// raw part of a clickable element (its item table), and the saved progress
// and state blocks a profile gives back to it.
#include <cstdint>

#include "engine/3d/ClickableElement.h"
#include "engine/3d/ElementHost.h"
#include "engine/3d/NullEngine.h"
#include "engine/core/DataStream.h"
#include "engine/core/RawHeader.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

struct Host : CElementHost {
  C3DEngine* GetEngine() override { return FuzzEngine(); }
  void GetReferenceSize(f32* w, f32* h) override {
    *w = 1024;
    *h = 768;
  }
  void AddElementItems(u32) override {}
  void GetParallax(f32* x, f32* y) override { *x = *y = 0; }
  const CMatrix* GetSceneMatrix() override { return &kIdentity; }
  const CMatrix* GetOverlayMatrix() override { return &kIdentity; }
  const char16_t* GetLanguageCode() override { return u"en"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFFu) return 0;
  CMemoryStream stream(eStreamRead, data, static_cast<u32>(size));
  if (Failed(stream.Open())) return 0;
  if (ReadRawHeader(&stream, kRawFileVersion, "Tracer") == eRawHeaderOK) {
    Host host;
    CClickableElement element(FuzzShared(), 0, &host);
    if (Succeeded(element.Create()) && Succeeded(element.ReadRaw(&stream))) {
      element.LoadProgress(&stream, 1);
      element.LoadState(&stream, 1);
    }
    element.Release();
  }
  stream.Close();
  return 0;
}
