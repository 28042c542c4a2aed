// C3DShader: the renderer-independent base of a fragment or pixel shader
// loaded from text; it keeps the name, each renderer compiles and binds the
// program. Made only by C3DEngine::CreateShader, owned by the engine.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Packer.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class C3DTexture;

class C3DShader : public CObjectBase {
 public:
  C3DShader(SharedInfos* shared, u32 shaderFlags) : m_pSharedInfos(shared), m_Flags(shaderFlags) {}
  ~C3DShader() override;

  virtual Result Init();
  virtual Result Release();  // frees the name
  virtual void Reserved0() {}
  virtual void CaptureScreen(C3DTexture* texture, u32 level);
  virtual void Begin(C3DTexture* texture0, C3DTexture* texture1, C3DTexture* texture2);
  virtual void End();
  virtual Result MakeShaderFromAddress(const u8* data, u32 size, const char16_t* name);
  virtual Result LoadShaderFromPacker(const PackerEntry* entry);
  virtual Result LoadShaderFromFile(const char16_t* path);
  virtual Result Reserved1(u32) { return eFailed; }

  u32 GetFlags() const { return m_Flags; }
  const char16_t* GetName() const { return m_pName; }

 protected:
  SharedInfos* m_pSharedInfos;
  u32 m_Flags;                  // bit 0: shared
  char16_t* m_pName = nullptr;  // owned
};
