// The one block of state every engine and game object reaches through
// m_pSharedInfos. Created zero-filled by the CWorld constructor, which owns
// and frees it; everything else only reads and writes fields.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Packer.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"
#include "platform/os/Handle.h"

class C3DMath;
class CTimerFactor;
class CParam;
class CWorldModules;
class CPlatformModule;
struct ModuleDescriptor;
struct ModuleRegistration;
struct GameData;
struct SharedInfos;

inline constexpr int kKeyCount = 101;      // entries of the key table
inline constexpr int kModuleKinds = 4;     // 3D, audio, input, network
inline constexpr int kRandomStateSize = 624;

using ModuleCreate = CPlatformModule* (*)(SharedInfos* shared);
using ModuleDestroy = void (*)(CPlatformModule* instance);

struct SelectedModule {
  const ModuleDescriptor* m_pDescriptor;  // null when nothing is chosen
  ModuleCreate pfCreate;
  ModuleDestroy pfDestroy;
};

struct LightSettings {
  u8 m_bEnabled;            // current
  u8 m_bEnabledConfigured;  // LIGHT_n_ENABLE
  i32 m_Type;               // 0 directional, 1 point
  f32 m_Position[3];
  f32 m_Direction[3];       // written by the renderer's light set-up for a directional light
                            // (OpenGL: the normalised position, pointing at the light)
  f32 m_Diffuse, m_Specular, m_Ambient;                      // grey levels
  f32 m_MaterialDiffuse, m_MaterialSpecular, m_MaterialAmbient;
};

struct FogSettings {
  u8 m_bEnabled;            // current
  u8 m_bEnabledConfigured;  // FOG_ENABLE
  ColorARGB m_Color;
  f32 m_Start, m_End, m_Density;
  u8 m_bTableFog;
  u32 m_TableMode;
  u8 m_bRangeFog;
};

struct SharedInfos {
  CMatrix m_matProjection;   // perspective projection
  CMatrix m_matOrtho;        // orthographic screen projection
  f32 m_ScreenRatio[3];      // real / virtual width, real / virtual height, 1.0
  CMatrix m_matCamera;
  CMatrix m_matView;         // inverse of the camera
  CMatrix m_matOrthoView;
  C3DMath* m_pMath;
  CTimerFactor* m_pTimer;    // the world's frame timer
  CParam* m_pWorldParam;     // over the built-in [WORLD] text
  CParam* m_pMainParam;      // over the built-in main text
  CWorldModules* m_pWorld;  // the world that owns this block
  i32 m_LastError;
  char16_t m_ErrorText[kMaxPath];   // shown in the start-up error box
  char16_t m_LogPath[kMaxPath];
  i32 m_FileNameSkip;        // -1: keep the name after the last separator; n: drop n characters
  char16_t m_DataPath[kMaxPath];    // "Data_full_Win32\\"
  char16_t m_NameBuffer[kMaxPath];  // scratch for names and paths
  StaticResource m_StaticResource;
  StaticLookup pfGetResStatic;      // null in this program
  PackerEntry m_Packer;             // the main archive
  PackerLookup pfGetResPacker;      // FindPackerEntry

  u8 m_KeyDown[kKeyCount];
  u8 m_KeyReleased[kKeyCount];
  u8 m_KeyReleasedCount;
  u8 m_KeyPressed[kKeyCount];
  u8 m_KeyPressedCount;
  u16 m_LastChar;            // last WM_CHAR of this frame, 0 when none
  u8 m_MouseDown[3];         // left, middle, right
  u8 m_MouseReleased[3];
  u8 m_MousePressed[3];
  f32 m_MouseDownPos[2];     // at the last left-button press
  f32 m_MousePos[2];         // virtual-screen units
  u16 m_VirtualWidth, m_VirtualHeight;
  u8 m_ColorDepth;
  u16 m_RealWidth, m_RealHeight;
  u32 m_Orientation;         // 1 upright to 4
  u8 m_VSync;
  u8 m_bVSyncRefused;        // vertical sync asked for, the display has no swap control: the loop paces frames
  u8 m_Resizable;
  u8 m_Fullscreen;
  u8 m_DisplaySwitching;
  u8 m_Iconic;
  u8 m_HasFocus;
  i32 m_RenderCount;         // frames are drawn only while positive
  HWND m_hWnd;

  // Render settings, from the [WORLD] text.
  i32 m_GammaInitial;
  i32 m_GammaCorrect[3];
  f32 m_PointSpriteMinSize, m_PointSpriteMaxSize;
  f32 m_PointSpriteAttenuation[3];
  u8 m_TextureQualityShift;
  u32 m_MaxTextureWidth, m_MaxTextureHeight;
  u8 m_PowerOfTwoTextures;
  u8 m_bLighting, m_bLightingConfigured;
  u8 m_bSpecular, m_bSpecularConfigured;
  u8 m_bAlpha, m_bAlphaConfigured;
  u8 m_bStencilShadow, m_bStencilShadowConfigured;
  u8 m_bDepthWrite, m_bDepthWriteConfigured;
  u8 m_bWireframe;
  u8 m_bText;
  ColorARGB m_TextColor;
  ColorARGB m_ClearColor;
  ColorARGB m_AmbientColor;
  ColorARGB m_WireframeColor;
  f32 m_ViewNear, m_ViewFar;
  f32 m_ViewNearScreen, m_ViewFarScreen;
  f32 m_ViewFieldDegrees;
  f32 m_ViewAspect;
  LightSettings m_Lights[2];
  LightSettings m_LightsInitial[2];
  FogSettings m_Fog;
  FogSettings m_FogInitial;

  f64 m_FramesPerSecond;
  f64 m_FrameFactor;         // thirtieths of a second in the last frame, times SPEED_FACTOR
  SelectedModule m_SelectedModules[kModuleKinds];
  ModuleRegistration** m_ModuleRegistrations[kModuleKinds];  // null-terminated per kind
  void* m_p3DDeviceInfos;
  void* m_pAudioDeviceInfos;
  void* m_pNetworkDeviceInfos;
  u32 m_RandomState[kRandomStateSize];
  u16 m_RandomIndex;         // 624: regenerate before the next draw
  GameData* m_pGameData;
};

// Stores a failure for the user to see: the code and, when text is not
// null, the error text (cut to fit; never an overrun).
void SetLastError(SharedInfos* shared, Result code, const char16_t* text);
// The same with a formatted text, as in "Missing file: %s".
void SetLastErrorF(SharedInfos* shared, Result code, const char16_t* format, ...);
