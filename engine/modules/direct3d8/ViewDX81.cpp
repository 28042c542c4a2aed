/*
 * Passes the shared matrices, viewport and gamma settings on to the Direct3D device.
 * ApplyPerspective and ApplyOrtho differ only in the pair of matrices they give to Apply. SetGamma
 * computes a ramp for each colour channel with BuildGammaChannel and keeps the result in the view,
 * even when there is no device to set it on.
 */
#include "engine/modules/direct3d8/ViewDX81.h"

#include <cmath>
#include <cstring>

#include "engine/core/SharedInfos.h"
#include "engine/modules/direct3d8/EngineDX81.h"

namespace {

// Copies the bytes as they are, so CMatrix must keep its 16 floats in the order of D3DMATRIX.
D3DMATRIX AsD3D(const CMatrix& m) {
  D3DMATRIX d;
  std::memcpy(d.m, m.m, sizeof(d.m));
  return d;
}

}  // namespace

void BuildGammaChannel(i32 initial, i32 correction, WORD out[256]) {
  // Levels outside 1 .. 255 (from a parameter file) would give no number
  // or a ramp that falls; they are held at its ends.
  const i64 level = static_cast<i64>(initial) + correction;
  // The exponent is chosen so that an input of one half comes out as level / 255. Level 128 gives
  // about 0.99, almost a straight line; level 64 gives about 2 and darkens the middle to a
  // quarter; level 255 gives 0 and a ramp that is white throughout.
  const f64 exponent = std::log((level < 1 ? 1 : level > 255 ? 255 : level) / 255.0) / std::log(0.5);
  for (int i = 0; i < 256; ++i) {
    const f64 v = 65535.0 * std::pow(i / 255.0, exponent);
    out[i] = static_cast<WORD>(v >= 65535.0 ? 65535.0 : v <= 0.0 ? 0.0 : v);
  }
}

Result C3DViewDX81::Apply(const CMatrix& projection, const CMatrix& view) {
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  if (!d) return eFailed;
  const D3DMATRIX p = AsD3D(projection), v = AsD3D(view);
  d->SetTransform(D3DTS_PROJECTION, &p);
  // Only the answer for the view transform is reported.
  return FromHResult(d->SetTransform(D3DTS_VIEW, &v));
}

Result C3DViewDX81::ApplyPerspective() { return Apply(m_pSharedInfos->m_matProjection, m_pSharedInfos->m_matView); }

Result C3DViewDX81::ApplyOrtho() { return Apply(m_pSharedInfos->m_matOrtho, m_pSharedInfos->m_matOrthoView); }

Result C3DViewDX81::SetGamma() {
  const SharedInfos* s = m_pSharedInfos;
  BuildGammaChannel(s->m_GammaInitial, s->m_GammaCorrect[0], m_GammaRamp.red);
  BuildGammaChannel(s->m_GammaInitial, s->m_GammaCorrect[1], m_GammaRamp.green);
  BuildGammaChannel(s->m_GammaInitial, s->m_GammaCorrect[2], m_GammaRamp.blue);
  if (IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos)) d->SetGammaRamp(D3DSGR_NO_CALIBRATION, &m_GammaRamp);
  return eOK;
}

Result C3DViewDX81::SetViewport(i32 x, i32 y, i32 width, i32 height) {
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  if (!d) return eOK;
  const D3DVIEWPORT8 v = {static_cast<DWORD>(x), static_cast<DWORD>(y), static_cast<DWORD>(width),
                          static_cast<DWORD>(height), m_pSharedInfos->m_ViewNear, m_pSharedInfos->m_ViewFar};
  d->SetViewport(&v);
  return eOK;
}
