// Hooks that let tests drive the Direct3D layer into the situations a
// player's machine brings: a device that is lost or waits for its reset,
// resets that fail, device types and vertex processing that are missing,
// no Direct3D at all. Only tests call these.
#pragma once

#include "platform/d3d8/D3D8.h"

enum class D3D8DeviceCondition {
  eOperational,  // draws and presents
  eLost,         // TestCooperativeLevel and Present answer D3DERR_DEVICELOST
  eNotReset,     // TestCooperativeLevel answers D3DERR_DEVICENOTRESET until Reset
};

// Puts a device into a condition; a Reset that succeeds makes it operational.
void D3D8SetDeviceCondition(IDirect3DDevice8* device, D3D8DeviceCondition condition);
// The next count Resets of the device fail with D3DERR_DEVICELOST and leave
// it waiting for a reset.
void D3D8FailResets(IDirect3DDevice8* device, UINT count);
// Number of Resets the device has accepted.
UINT D3D8ResetCount(IDirect3DDevice8* device);

// For the devices created from now on: CreateDevice answers
// D3DERR_NOTAVAILABLE for the device types and the vertex-processing flags
// given (D3DCREATE_* bits; a behaviour with any of them is refused).
// Zero for both restores every offer.
void D3D8RefuseDevices(bool refuseHal, bool refuseRef, DWORD refusedVertexProcessing);
// Direct3DCreate8 answers null while set.
void D3D8RefuseCreate(bool refuse);
