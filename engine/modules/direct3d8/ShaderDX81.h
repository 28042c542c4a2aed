// C3DShaderDX81: a pixel shader assembled from its text with D3DX8 and
// created on the device; Begin sets it for the draws that follow, End
// returns them to the texture stages. A text that does not assemble fails
// its load. Made by C3DEngineDX81::CreateShader, owned by the engine's
// shader list.
#pragma once

#include "engine/3d/Shader.h"
#include "engine/modules/direct3d8/D3D8Local.h"

class C3DShaderDX81 : public C3DShader {
 public:
  using C3DShader::C3DShader;

  Result Release() override;
  void CaptureScreen(C3DTexture* texture, u32 level) override;
  void Begin(C3DTexture* texture0, C3DTexture* texture1, C3DTexture* texture2) override;
  void End() override;
  Result MakeShaderFromAddress(const u8* data, u32 size, const char16_t* name) override;
  Result LoadShaderFromPacker(const PackerEntry* entry) override;
  Result LoadShaderFromFile(const char16_t* path) override;

  u32 GetHandle() const { return m_Handle; }

 private:
  // Creates the shader from assembled tokens, then gives the tokens back.
  Result CreateFrom(ID3DXBuffer* tokens);
  Result Assemble(const char* text, u32 size);

  u32 m_Handle = 0;  // as CreatePixelShader returns it, 0 = none
};
