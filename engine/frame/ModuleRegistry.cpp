/*
 * Turns the four chosen module ids into the callbacks that create and destroy each module.
 * RegisterModule appends to one null-terminated pointer list per kind in SharedInfos;
 * ValidPlatform later searches those lists, copies the matches into m_SelectedModules and, once a
 * renderer is found, frees the lists. Registration therefore has to come before ValidPlatform, and
 * the select-platform dialog has to read the lists in between.
 */
#include "engine/frame/ModuleRegistry.h"

#include "engine/frame/World.h"

#include <cstdlib>

#include "engine/core/PlatformModule.h"

namespace {

// FindDescriptor uses the id as an index, so a new row goes at the end with the next number.
// Module bits do not repeat across the four tables.
const ModuleDescriptor kRenderers[] = {
    {0, u"DX10", u"DirectX 10.0", 0x10000, MODULE_3D | 0x4},
    {1, u"DX9", u"DirectX 9.0", 0x10000, MODULE_3D | 0x2},
    {2, u"DX81", u"DirectX 8.1", 0x10000, MODULE_3D | 0x1},
    {3, u"DXM", u"DirectX Mobile", 0x10000, MODULE_3D | 0x8},
    {4, u"GL", u"OpenGL 1.2", 0x10000, MODULE_3D | 0x10},
    {5, u"GLES", u"OpenGLES 1.1", 0x10000, MODULE_3D | 0x20},
    {6, u"eV3D", u"rUvura3D eV3D", 0x10000, MODULE_3D | 0x40},
    {7, u"PSGL", u"PS OpenGLES", 0x10000, MODULE_3D | 0x80},
    {8, u"PSPGU", u"PSP GU", 0x10000, MODULE_3D | 0x100},
    {9, u"FLASH", u"Flash AS3", 0x10000, MODULE_3D | 0x200},
};

// Row 0 has to stay the "-Disabled-" entry here and in the input and network tables, because
// FillModuleList fetches it as id 0.
const ModuleDescriptor kAudio[] = {
    {0, u"", u"-Disabled-", 0, MODULE_AUDIO},
    {1, u"OS", u"Default OS Audio", 0x10000, MODULE_AUDIO | 0x10000},
    {2, u"DX81", u"DirectX Audio 8.1", 0x10000, MODULE_AUDIO | 0x20000},
    {3, u"AL1", u"OpenAL 1.0", 0x10000, MODULE_AUDIO | 0x40000},
    {4, u"FMOD4", u"FMOD 4", 0x10000, MODULE_AUDIO | 0x80000},
};

const ModuleDescriptor kInput[] = {
    {0, u"", u"-Disabled-", 0, MODULE_INPUT},
    {1, u"OS", u"Default OS Input", 0x10000, MODULE_INPUT | 0x100000},
    {2, u"DX81", u"DirectX Input 8.1", 0x10000, MODULE_INPUT | 0x200000},
};

const ModuleDescriptor kNetwork[] = {
    {0, u"", u"-Disabled-", 0, MODULE_NETWORK},
    {1, u"OS", u"Default OS Network", 0x10000, MODULE_NETWORK | 0x400000},
};

template <size_t N>
constexpr DescriptorTable Table(const ModuleDescriptor (&rows)[N]) {
  return {rows, static_cast<u32>(N)};
}

size_t RowLength(ModuleRegistration** row) {
  size_t n = 0;
  if (row)
    while (row[n]) ++n;
  return n;
}

}  // namespace

const PlatformInfo kPlatforms[kPlatformCount] = {
    {u"WIN32", u"Win32", 0},     {u"MACOS", u"MacOS", 0},   {u"LINUX", u"Linux", 0},
    {u"IPHONE", u"iPhone", 1},   {u"IPAD", u"iPad", 0},     {u"ANDROID", u"Android", 1},
    {u"FLASHAS3", u"FlashAS3", 0}, {u"XBOX360", u"Xbox360", 0}, {u"PS3", u"PS3", 0},
    {u"WII", u"Wii", 0},         {u"WINCE", u"WinCE", 1},   {u"S60", u"S60", 1},
    {u"PSP", u"PSP", 1},
};

DescriptorTable GetDescriptorTable(int row) {
  switch (row) {
    case eRow3D: return Table(kRenderers);
    case eRowAudio: return Table(kAudio);
    case eRowInput: return Table(kInput);
    case eRowNetwork: return Table(kNetwork);
    default: return {nullptr, 0};
  }
}

const ModuleDescriptor* FindDescriptor(int row, u32 id) {
  const DescriptorTable table = GetDescriptorTable(row);
  // An unknown row yields a table with a count of 0, so every id gives null there.
  return id < table.m_Count ? &table.m_pRows[id] : nullptr;
}

bool IsDirect3DRenderer(const ModuleDescriptor* descriptor) {
  return descriptor && (descriptor->m_Flags & MODULE_3D) && (descriptor->m_Flags & 0xF);
}

ModuleRegistration* AddModuleRegistration(int row, SharedInfos* shared) {
  if (!shared || row < 0 || row >= kModuleKinds) return nullptr;
  ModuleRegistration**& list = shared->m_ModuleRegistrations[row];
  const size_t n = RowLength(list);
  // Room for the n old pointers, the new one and the closing null: a first registration asks for 2
  // slots. When realloc fails it leaves the old block alone, so the existing list stays usable.
  auto* grown = static_cast<ModuleRegistration**>(std::realloc(list, (n + 2) * sizeof(ModuleRegistration*)));
  if (!grown) return nullptr;
  list = grown;
  auto* registration = static_cast<ModuleRegistration*>(std::calloc(1, sizeof(ModuleRegistration)));
  list[n] = registration;
  // If calloc failed, the null goes into slot n itself and the list ends where it did before.
  list[n + (registration ? 1 : 0)] = nullptr;
  return registration;
}

Result ValidPlatform(u16 rendererId, u16 audioId, u16 inputId, u16 networkId, SharedInfos* shared) {
  if (!shared) return eFailed;
  const u16 wanted[kModuleKinds] = {rendererId, audioId, inputId, networkId};
  // Audio, input and network first, then the renderer.
  const int order[kModuleKinds] = {eRowAudio, eRowInput, eRowNetwork, eRow3D};
  for (int row : order) {
    SelectedModule& selected = shared->m_SelectedModules[row];
    // Clearing first drops an earlier choice, so a kind without a match ends with a null
    // descriptor. Only a missing renderer counts as a failure.
    selected = {};
    for (ModuleRegistration** p = shared->m_ModuleRegistrations[row]; p && *p; ++p) {
      const ModuleRegistration* r = *p;
      if (r->m_pDescriptor && static_cast<u16>(r->m_pDescriptor->m_Id) == wanted[row]) {
        selected = {r->m_pDescriptor, r->pfCreate, r->pfDestroy};
        break;
      }
    }
  }
  if (!shared->m_SelectedModules[eRow3D].m_pDescriptor) return eFailed;
  // The selected triples are copies and their descriptors point into the static tables, so they
  // outlive the freed registrations.
  FreeModuleRegistrations(shared);
  return eOK;
}

void FreeModuleRegistrations(SharedInfos* shared) {
  if (!shared) return;
  for (auto& list : shared->m_ModuleRegistrations) {
    for (ModuleRegistration** p = list; p && *p; ++p) std::free(*p);
    std::free(list);
    list = nullptr;
  }
}

void DestroyModule(CPlatformModule* instance) { delete instance; }

Result RegisterModule(SharedInfos* shared, int row, u16 id, ModuleCreate create) {
  ModuleRegistration* r = AddModuleRegistration(row, shared);
  if (!r) return eOutOfMemory;
  // An id past the table stores a null descriptor and the call still returns eOK; ValidPlatform
  // and FillModuleList skip such an entry.
  r->m_pDescriptor = FindDescriptor(row, id);
  r->pfCreate = create;
  r->pfDestroy = DestroyModule;
  return eOK;
}

Result RegisterModule(CWorld* world, int row, u16 id, ModuleCreate create) {
  return RegisterModule(world->m_pSharedInfos, row, id, create);
}
