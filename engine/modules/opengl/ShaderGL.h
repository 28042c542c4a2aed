// C3DShaderGL: a GLSL fragment program compiled and linked through the
// shader-object entry points of the engine's context block. A program that
// does not compile or link fails its load. Made by C3DEngineGL::CreateShader,
// owned by the engine's shader list.
#pragma once

#include "engine/modules/opengl/GLLocal.h"

#include "engine/3d/Shader.h"

class C3DShaderGL : public C3DShader {
 public:
  using C3DShader::C3DShader;
  ~C3DShaderGL() override;

  Result Release() override;
  void CaptureScreen(C3DTexture* texture, u32 level) override;
  void Begin(C3DTexture* texture0, C3DTexture* texture1, C3DTexture* texture2) override;
  void End() override;
  Result MakeShaderFromAddress(const u8* data, u32 size, const char16_t* name) override;
  Result LoadShaderFromPacker(const PackerEntry* entry) override;
  Result LoadShaderFromFile(const char16_t* path) override;

  GLhandleARB GetProgram() const { return m_Program; }

 private:
  void DeleteObjects();
  // Compiles and links the text; the objects stay only when both succeed.
  Result Build(const char* text, u32 size);

  GLhandleARB m_Shader = 0;   // 0 = none
  GLhandleARB m_Program = 0;  // 0 = none
  u8 m_bThirdUnit = 0;        // Begin enabled texturing on unit 2
};
