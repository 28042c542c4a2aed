// The registry of platform modules: static descriptor tables for the four
// module kinds, the registrations a program makes at start-up, the choice of
// one module per kind, and the platform table. The selected triples live in
// SharedInfos until CWorld::Unload destroys the instances.
#pragma once

#include "engine/core/SharedInfos.h"

class CWorld;

enum ModuleKind : u32 {
  MODULE_3D = 0x1000000,
  MODULE_AUDIO = 0x2000000,
  MODULE_INPUT = 0x4000000,
  MODULE_NETWORK = 0x8000000,
};

// Registration rows, also the order of m_SelectedModules.
enum ModuleRow : int { eRow3D = 0, eRowAudio = 1, eRowInput = 2, eRowNetwork = 3 };

struct ModuleDescriptor {
  u32 m_Id;                     // equals the row's position in its table
  const char16_t* m_ShortName;  // "GL", "DX81", empty for "-Disabled-"
  const char16_t* m_LongName;   // "OpenGL 1.2"
  u32 m_Version;                // 0x10000 for 1.0; 0 for "-Disabled-"
  u32 m_Flags;                  // kind flag | module bit
};

struct ModuleRegistration {
  const ModuleDescriptor* m_pDescriptor;
  ModuleCreate pfCreate;        // SharedInfos* -> instance, null when out of memory
  ModuleDestroy pfDestroy;
};

struct DescriptorTable {
  const ModuleDescriptor* m_pRows;
  u32 m_Count;
};

// The descriptor table of a registration row (eRow3D .. eRowNetwork).
DescriptorTable GetDescriptorTable(int row);
// The descriptor with this id in a row, or null for an id past the table.
const ModuleDescriptor* FindDescriptor(int row, u32 id);

// Renderer ids used by this program.
inline constexpr u16 kRendererDX81 = 2;
inline constexpr u16 kRendererGL = 4;
inline constexpr u16 kAudioDX81 = 2;
inline constexpr u16 kNetworkOS = 1;

// A Direct3D renderer: the 3D kind with one of the bits 0x1, 0x2, 0x4, 0x8.
bool IsDirect3DRenderer(const ModuleDescriptor* descriptor);

// Appends a zeroed registration to a row; null when out of memory.
ModuleRegistration* AddModuleRegistration(int row, SharedInfos* shared);
// Selects per kind the first registration with the wanted id (16-bit
// comparison). eFailed when no renderer matches (the lists then stay);
// otherwise the lists are freed and the result is 0.
Result ValidPlatform(u16 rendererId, u16 audioId, u16 inputId, u16 networkId, SharedInfos* shared);
void FreeModuleRegistrations(SharedInfos* shared);
// The destroy callback every module of this program registers.
void DestroyModule(CPlatformModule* instance);
// Appends a registration of a row filled with the descriptor of that id,
// the create callback and DestroyModule; eOutOfMemory when it cannot be
// added. Every module's Register function is this call.
Result RegisterModule(SharedInfos* shared, int row, u16 id, ModuleCreate create);
Result RegisterModule(CWorld* world, int row, u16 id, ModuleCreate create);

struct PlatformInfo {
  const char16_t* m_Key;   // upper case, for parameter keys ("WIN32")
  const char16_t* m_Name;  // for file names ("Win32")
  u8 m_Embedded;
};
inline constexpr int kPlatformCount = 13;  // index 13 means "not set"
extern const PlatformInfo kPlatforms[kPlatformCount];
