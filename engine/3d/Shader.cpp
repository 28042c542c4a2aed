/*
 * Keeps a shader's name and leaves the program to the renderer classes: the loaders here only
 * replace the name, and the drawing calls do nothing.
 */
#include "engine/3d/Shader.h"

#include "engine/core/StoredName.h"

C3DShader::~C3DShader() { delete[] m_pName; }

Result C3DShader::Init() { return eOK; }

Result C3DShader::Release() {
  delete[] m_pName;
  // The destructor deletes the name again, which null makes harmless.
  m_pName = nullptr;
  return eOK;
}

void C3DShader::CaptureScreen(C3DTexture*, u32) {}

void C3DShader::Begin(C3DTexture*, C3DTexture*, C3DTexture*) {}

void C3DShader::End() {}

Result C3DShader::MakeShaderFromAddress(const u8*, u32, const char16_t* name) {
  delete[] m_pName;
  // A null name leaves the shader unnamed and still succeeds.
  m_pName = name ? DuplicateWide(FileNamePart(name)) : nullptr;
  return eOK;
}

Result C3DShader::LoadShaderFromPacker(const PackerEntry* entry) {
  if (!entry) return eFailed;
  delete[] m_pName;
  m_pName = DuplicateWide(entry->m_EntryName);
  return eOK;
}

Result C3DShader::LoadShaderFromFile(const char16_t* path) {
  delete[] m_pName;
  m_pName = DuplicateWide(StoredNameOf(m_pSharedInfos, path));
  return eOK;
}
