// The fixed-function pipeline as GLSL: the key that names one combination
// of the states that change the program's text, and the vertex and
// fragment sources generated for a key. The device keeps one linked
// program per key it has met; values that do not change the text
// (matrices, colours, fog range, reference values) are uniforms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3d8/DeviceState.h"

// Vertex attribute locations of every generated program.
enum : unsigned {
  eAttribPosition = 0,
  eAttribNormal = 1,
  eAttribDiffuse = 2,
  eAttribSpecular = 3,
  eAttribTex0 = 4,
  eAttribTex1 = 5,
  eAttribCount = 6,
};

struct StageKey {
  uint8_t colorOp, colorArg[3];  // arguments 0, 1, 2
  uint8_t alphaOp, alphaArg[3];
  uint8_t texcoord;              // coordinate set, 0 or 1
  uint8_t hasTexture;
};

// All bytes, zero-filled before it is set, so equal states give equal bytes.
struct ProgramKey {
  uint8_t pretransformed;  // D3DFVF_XYZRHW
  uint8_t hasNormal, hasDiffuse, hasSpecular, texCount;
  uint8_t lighting;
  uint8_t lightTypes[kD3DLights];  // 0 off, else D3DLIGHTTYPE
  uint8_t diffuseSource, ambientSource, specularSource, emissiveSource;
  uint8_t localViewer, specularEnable;
  uint8_t fogSource;    // 0 none, 1 per pixel (table), 2 per vertex, 3 the specular alpha
  uint8_t fogMode;      // D3DFOG_*
  uint8_t alphaFunc;    // 0 no test, else D3DCMP_*
  uint8_t flat;
  uint8_t points, pointSprite, pointScale;
  uint8_t reserved[3];
  StageKey stages[kD3DStages];
  uint32_t pixelShader;  // handle, 0 none
};

// The key of the current state for a draw of the given primitive kind.
void BuildProgramKey(const DeviceState& state, bool points, const bool textureBound[kD3DStages],
                     ProgramKey* key);

std::string VertexShaderSource(const ProgramKey& key);
// pixelShaderBody: the translated pixel shader of the key, or null.
std::string FragmentShaderSource(const ProgramKey& key, const std::string* pixelShaderBody);

struct ProgramKeyHash {
  size_t operator()(const ProgramKey& key) const;
};
bool operator==(const ProgramKey& a, const ProgramKey& b);
