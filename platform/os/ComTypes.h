// The COM basics the platform's COM-style layers share (Direct3D 8 and
// DirectSound 8): result codes and their tests, interface identifiers, and
// the three-float vector both use. Our own declarations.
#pragma once

#include <cstdint>

using HRESULT = int32_t;
using ULONG = uint32_t;
struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
constexpr bool operator==(const GUID& a, const GUID& b) {
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3;
}
using IID = GUID;
using REFIID = const IID&;
using REFGUID = const GUID&;
using LPCGUID = const GUID*;
inline constexpr GUID GUID_NULL = {};
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct D3DVECTOR {
  float x, y, z;
};
