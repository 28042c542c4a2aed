/*
 * Builds a fragment program from source text held in memory, in a pack or in a file, and switches
 * it on and off around draws. Each loader first calls Release, which drops the previous program,
 * then lets the base class handle the source and passes the text to Build. Begin and End bracket
 * the draws that use the program, and both do nothing while no program is built. The GL entry
 * points are fetched from the device on each use.
 */
#include "engine/modules/opengl/ShaderGL.h"

#include <cstdio>
#include <memory>
#include <new>

#include "engine/3d/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/SharedInfos.h"
#include "engine/modules/opengl/EngineGL.h"
#include "platform/os/Files.h"

namespace {

// Null when there is no device or its context lacks shader objects; callers take that as the sign
// to leave GL alone.
const GLEntryPoints* ShaderEntries(SharedInfos* shared) {
  const GLDeviceInfos* d = GLDevice(shared);
  return d && d->m_Context.m_bShaderObjects ? &d->m_Context.m_Entry : nullptr;
}

}  // namespace

C3DShaderGL::~C3DShaderGL() { DeleteObjects(); }

void C3DShaderGL::DeleteObjects() {
  const GLEntryPoints* e = ShaderEntries(m_pSharedInfos);
  // Without entry points the handles are simply forgotten. Otherwise the shader is detached first,
  // because GL keeps a deleted shader object alive for as long as it is attached to a program.
  if (e) {
    if (m_Shader && m_Program) e->DetachObjectARB(m_Program, m_Shader);
    if (m_Program) e->DeleteObjectARB(m_Program);
    if (m_Shader) e->DeleteObjectARB(m_Shader);
  }
  m_Shader = 0;
  m_Program = 0;
}

Result C3DShaderGL::Release() {
  // When the base refuses, the GL objects stay, and the loaders stop before Build could overwrite
  // their handles.
  if (Failed(C3DShader::Release())) return eFailed;
  DeleteObjects();
  return eOK;
}

void C3DShaderGL::CaptureScreen(C3DTexture* texture, u32 level) {
  if (m_Program && texture) texture->CopyFromScreen(0, 1, 0, level);
}

void C3DShaderGL::Begin(C3DTexture* texture0, C3DTexture* texture1, C3DTexture* texture2) {
  const GLEntryPoints* e = ShaderEntries(m_pSharedInfos);
  if (!m_Program || !e) return;
  e->UseProgramObjectARB(m_Program);
  constexpr u32 kFlags = 0x18C3F;
  // Units are filled from 2 down to 0 because Apply leaves its own unit active and also sets the
  // shared blend state: with texture0 given, unit 0 ends up active and texture0 decides the
  // blending.
  if (texture2) texture2->Apply(kFlags, 2);
  m_bThirdUnit = texture2 ? 1 : 0;
  if (texture1) texture1->Apply(kFlags, 1);
  if (texture0) texture0->Apply(kFlags, 0);
  // Uniform1iARB writes to the program in use, hence UseProgramObjectARB comes first. A sampler
  // the program does not declare has location -1, which GL ignores.
  e->Uniform1iARB(e->GetUniformLocationARB(m_Program, "Texture0"), 0);
  e->Uniform1iARB(e->GetUniformLocationARB(m_Program, "Texture1"), 1);
  e->Uniform1iARB(e->GetUniformLocationARB(m_Program, "Texture2"), 2);
}

void C3DShaderGL::End() {
  const GLEntryPoints* e = ShaderEntries(m_pSharedInfos);
  if (!m_Program || !e) return;
  e->UseProgramObjectARB(0);
  // Fixed-function draws switch texturing on units 0 and 1 themselves; a
  // unit Begin enabled beyond them would keep modulating everything after.
  GLDeviceInfos* d = GLDevice(m_pSharedInfos);
  // This repeats the test under which Apply accepts stage 2, so a unit it refused is not touched
  // here either. Unit 0 is made active again for the code that follows.
  if (m_bThirdUnit && d->m_Context.m_bMultitexture && d->m_Context.m_TextureUnits > 2) {
    d->m_States.ActiveTexture(2);
    d->m_States.Enable(GL_TEXTURE_2D, false);
    d->m_States.ActiveTexture(0);
  }
  m_bThirdUnit = 0;
}

// Expects both handles to be 0, since it overwrites them. The length goes to GL with the text, so
// the text needs no terminating zero. On each failure after the shader is created, DeleteObjects
// puts both handles back to 0.
Result C3DShaderGL::Build(const char* text, u32 size) {
  const GLEntryPoints* e = ShaderEntries(m_pSharedInfos);
  if (!e) {
    m_pSharedInfos->m_LastError = eWindowFailed;
    return eWindowFailed;
  }
  m_Shader = e->CreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
  if (!m_Shader) {
    m_pSharedInfos->m_LastError = eWindowFailed;
    return eWindowFailed;
  }
  const GLcharARB* source = text;
  const GLint length = static_cast<GLint>(size);
  e->ShaderSourceARB(m_Shader, 1, &source, &length);
  e->CompileShaderARB(m_Shader);
  GLint compiled = 0;
  e->GetObjectParameterivARB(m_Shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
  m_Program = e->CreateProgramObjectARB();
  if (!m_Program) {
    DeleteObjects();
    m_pSharedInfos->m_LastError = eWindowFailed;
    return eWindowFailed;
  }
  GLint linked = 0;
  if (compiled) {
    e->AttachObjectARB(m_Program, m_Shader);
    e->LinkProgramARB(m_Program);
    e->GetObjectParameterivARB(m_Program, GL_OBJECT_LINK_STATUS_ARB, &linked);
  }
  if (!compiled || !linked) {
    char info[512] = {};
    // The log comes from the step that failed: the program if compiling succeeded, else the
    // shader. It is read before DeleteObjects destroys its owner.
    e->GetInfoLogARB(compiled ? m_Program : m_Shader, sizeof(info), nullptr, info);
    WriteLog(m_pSharedInfos->m_LogPath, 0, u"# C3DShaderGL::Build failed! (%S)\n", info);
    DeleteObjects();
    return eFailed;
  }
  return eOK;
}

Result C3DShaderGL::MakeShaderFromAddress(const u8* data, u32 size, const char16_t* name) {
  if (Failed(Release())) return eFailed;
  C3DShader::MakeShaderFromAddress(data, size, name);
  if (!data) return eFailed;
  return Build(reinterpret_cast<const char*>(data), size);
}

Result C3DShaderGL::LoadShaderFromPacker(const PackerEntry* entry) {
  if (Failed(Release())) return eFailed;
  if (!entry || !entry->m_File) return eFailed;
  C3DShader::LoadShaderFromPacker(entry);
  const u32 size = entry->m_EntrySize;
  std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]);
  if (!text) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  // There is no seek here, so m_File must already stand at the entry's first byte. A short read
  // fails the load.
  if (std::fread(text.get(), 1, size, entry->m_File) != size) return eFailed;
  return Build(text.get(), size);
}

Result C3DShaderGL::LoadShaderFromFile(const char16_t* path) {
  if (Failed(Release())) return eFailed;
  if (!path) return eFailed;
  C3DShader::LoadShaderFromFile(path);
  std::FILE* file = OsFileOpen(path, "rb");
  if (!file) {
    m_pSharedInfos->m_LastError = eCannotRead;
    return eCannotRead;
  }
  // Each step runs only if the one before it succeeded, so all outcomes meet at the single fclose.
  // The upper limit keeps the length within the GLint that Build passes on.
  bool read = std::fseek(file, 0, SEEK_END) == 0;
  const long length = read ? std::ftell(file) : -1;
  read = length >= 0 && length <= 0x7FFFFFFF && std::fseek(file, 0, SEEK_SET) == 0;
  const size_t size = read ? static_cast<size_t>(length) : 0;
  std::unique_ptr<char[]> text(read ? new (std::nothrow) char[size + 1] : nullptr);
  read = text && std::fread(text.get(), 1, size, file) == size;
  std::fclose(file);
  if (!read) return eFailed;
  return Build(text.get(), static_cast<u32>(size));
}
