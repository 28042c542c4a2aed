// The state a device draws with and the state blocks that record parts of
// it: render states, the states of texture stages 0 and 1, the bound
// textures and streams, transforms, lights, material, viewport and shaders.
// Private to the layer; the device owns one current state and its blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8/D3D8.h"

class D3DTexture;
class D3DVertexBuffer;
class D3DIndexBuffer;

inline constexpr DWORD kD3DLights = 8;  // light indices the layer keeps

struct DeviceState {
  DWORD renderStates[kD3DRenderStateCount];
  DWORD stageStates[kD3DStages][kD3DStageStateCount];
  D3DTexture* textures[kD3DStages];  // not counted: a texture unbinds itself when it goes
  D3DMATRIX world, view, projection;
  D3DMATERIAL8 material;
  D3DLIGHT8 lights[kD3DLights];
  BOOL lightEnabled[kD3DLights];
  D3DVIEWPORT8 viewport;
  D3DVertexBuffer* stream;  // stream 0, not counted
  UINT streamStride;
  D3DIndexBuffer* indices;  // not counted
  UINT baseVertex;
  DWORD vertexShader;  // the flexible vertex format
  DWORD pixelShader;   // 0: the texture stages
};

// Every state at its Direct3D default, the viewport over a render target
// of width x height.
void ResetDeviceState(DeviceState* state, UINT width, UINT height);

// What one state block holds: the states recorded while it was made, with
// the values they had when it was last recorded or captured.
struct StateBlock {
  struct Entry {
    uint32_t slot;  // kind in the high byte, number below (see StateSlot)
    uint32_t value;
  };
  std::vector<Entry> entries;        // render and stage states, light switches, shaders, textures
  bool hasWorld = false, hasView = false, hasProjection = false, hasMaterial = false, hasViewport = false;
  bool hasStream = false, hasIndices = false;
  uint8_t lightsSet = 0;             // bit i: light i recorded
  DeviceState values;                // the recorded values of the fields above
};

// Slot numbers of StateBlock entries.
enum : uint32_t {
  eSlotRender = 0x000000,    // + render state
  eSlotStage = 0x010000,     // + stage x 256 + stage state
  eSlotTexture = 0x020000,   // + stage; value ignored, the texture is in values
  eSlotLightOn = 0x030000,   // + light index
  eSlotVertexShader = 0x040000,
  eSlotPixelShader = 0x050000,
  eSlotKindMask = 0xFF0000,
};

// Adds a slot to the block, or updates it when the block holds it already.
void RecordSlot(StateBlock* block, uint32_t slot, uint32_t value);
