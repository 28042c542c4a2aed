// The choices made at start-up and in the select-platform dialog: modules,
// resolution, colour depth and display flags, used for this run only.
#pragma once

#include "engine/core/Result.h"
#include "engine/core/Types.h"

class CParam;
class CWorld;

struct PlatformSelection {
  u8 m_AskMeOnStart;     // [WORLD] ASK_ME_ON_START
  u16 m_RendererId;      // 2: Direct3D 8.1
  u16 m_AudioId;         // 2: DirectSound 8.1
  u16 m_InputId;         // 0: none
  u16 m_NetworkId;       // 1: the system network
  u16 m_Width, m_Height;
  u8 m_ColorDepth;
  u8 m_Fullscreen;
  u8 m_Resizable;
  u8 m_VSync;
  u8 m_ForceSettings;
  u32 m_DialogFlags;     // controls to disable; 0x200 renames the launch button
  CWorld* m_pWorld;      // set by SelectPlatform
};

enum SelectDialogFlags : u32 {
  eDisableDontAsk = 0x1,
  eDisableInput = 0x2,
  eDisableAudio = 0x4,
  eDisableNetwork = 0x8,
  eDisableRenderer = 0x10,
  eDisableResolution = 0x20,
  eDisableColorDepth = 0x40,
  eDisableFullscreen = 0x80,
  eSaveAndExit = 0x200,
};

struct ResolutionRow {
  u16 m_Width, m_Height;
};
inline constexpr int kResolutionCount = 21;
extern const ResolutionRow kResolutions[kResolutionCount];

// Doublings that bring each side's power of two to 1024; the larger count.
int ResolutionQuality(u16 width, u16 height);
// "17- 1024 x 768 - [0,75] 0" for a row position.
void FormatResolutionLine(int row, char16_t* out, size_t cap);

// Shows the dialog (resource 1002) for the selection. 0 when the player
// launched (the selection is updated), eFailed on EXIT or when the dialog
// cannot be shown (the selection is left as it was).
Result SelectPlatform(PlatformSelection* selection, CParam* worldParam, CWorld* world);
