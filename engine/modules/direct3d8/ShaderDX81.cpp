/*
 * Turns shader text from memory, a packer entry or a file into a Direct3D pixel shader handle.
 * Each load first calls Release, so a failed load leaves no shader behind, then has D3DX assemble
 * the text and passes the tokens to CreateFrom, which stores the handle. Begin and End act on the
 * device's current pixel shader and belong around the draws.
 */
#include "engine/modules/direct3d8/ShaderDX81.h"

#include <cstdio>
#include <memory>
#include <new>

#include "engine/3d/Texture.h"
#include "engine/core/SharedInfos.h"
#include "engine/modules/direct3d8/EngineDX81.h"

// The handle is kept when the base fails to release. With no device left there is nothing to
// delete it from, so it is only forgotten.
Result C3DShaderDX81::Release() {
  if (Failed(C3DShader::Release())) return eFailed;
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  if (m_Handle && d) d->DeletePixelShader(m_Handle);
  m_Handle = 0;
  return eOK;
}

void C3DShaderDX81::CaptureScreen(C3DTexture* texture, u32 level) {
  if (m_Handle && texture) texture->CopyFromScreen(0, 1, 0, level);
}

// The textures are ignored. Without a handle the device keeps the pixel shader it had.
void C3DShaderDX81::Begin(C3DTexture*, C3DTexture*, C3DTexture*) {
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  if (m_Handle && d) d->SetPixelShader(m_Handle);
}

void C3DShaderDX81::End() {
  if (IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos)) d->SetPixelShader(0);
}

// Takes over the caller's reference to the tokens and gives it back on success and failure alike,
// so callers must not touch them afterwards.
Result C3DShaderDX81::CreateFrom(ID3DXBuffer* tokens) {
  IDirect3DDevice8* d = DX81Direct3DDevice(m_pSharedInfos);
  DWORD handle = 0;
  const bool created =
      d && SUCCEEDED(d->CreatePixelShader(static_cast<const DWORD*>(tokens->GetBufferPointer()), &handle));
  tokens->Release();
  if (!created) return eFailed;
  m_Handle = handle;
  return eOK;
}

Result C3DShaderDX81::Assemble(const char* text, u32 size) {
  ID3DXBuffer* tokens = nullptr;
  if (FAILED(D3DXAssembleShader(text, size, 0, nullptr, &tokens, nullptr))) return eFailed;
  return CreateFrom(tokens);
}

Result C3DShaderDX81::MakeShaderFromAddress(const u8* data, u32 size, const char16_t* name) {
  if (Failed(Release())) return eFailed;
  C3DShader::MakeShaderFromAddress(data, size, name);
  if (!data) return eFailed;
  return Assemble(reinterpret_cast<const char*>(data), size);
}

Result C3DShaderDX81::LoadShaderFromPacker(const PackerEntry* entry) {
  if (Failed(Release())) return eFailed;
  if (!entry || !entry->m_File) return eFailed;
  C3DShader::LoadShaderFromPacker(entry);
  // The archive is shared: whatever read it since the lookup moved its
  // position, so the text is read from the entry's own first byte.
  if (fseeko(entry->m_File, static_cast<off_t>(entry->m_EntryOffset), SEEK_SET) != 0) return eFailed;
  const u32 size = entry->m_EntrySize;
  // One extra byte holds the terminator; widening before the addition keeps the largest u32 size
  // from wrapping to 0.
  std::unique_ptr<char[]> text(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
  if (!text) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  if (std::fread(text.get(), 1, size, entry->m_File) != size) return eFailed;
  text[size] = '\0';
  return Assemble(text.get(), size);
}

Result C3DShaderDX81::LoadShaderFromFile(const char16_t* path) {
  if (Failed(Release())) return eFailed;
  if (!path) return eFailed;
  C3DShader::LoadShaderFromFile(path);
  ID3DXBuffer* tokens = nullptr;
  if (FAILED(D3DXAssembleShaderFromFileW(path, 0, nullptr, &tokens, nullptr))) return eFailed;
  return CreateFrom(tokens);
}
