/*
 * Takes a world from its parameters to shut-down: the selected modules are created and loaded,
 * frames are run, and everything is released again. State passes between the world and its modules
 * through the SharedInfos block inside the world. Modules must be selected and SetParameters
 * called before Load, which creates from that selection and reads the [WORLD] text. Window
 * messages between frames record keys and mouse in the same block; Run then ticks the timer,
 * moves, draws and clears the flags that last one frame. Unload also cleans up after a Load that
 * stopped half way.
 */
#include "engine/frame/World.h"

#include <cmath>
#include <new>

#include "engine/3d/Engine3D.h"
#include "engine/3d/View.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math3D.h"
#include "engine/frame/ModuleRegistry.h"
#include "engine/core/Param.h"
#include "engine/core/PlatformModule.h"
#include "engine/core/Random.h"
#include "engine/core/Timer.h"
#include "engine/core/WideString.h"
#include "engine/audio/AudioEngine.h"
#include "engine/network/NetworkEngine.h"
#include "platform/win/Window.h"

namespace {

// Virtual-key code -> key index; 0 for every key without one.
struct KeyTable {
  // Zero-filled first, so a code the constructor does not name reads 0. As 0 means no key, the
  // real indexes start at 1.
  u8 index[256] = {};
  constexpr KeyTable() {
    index[VK_ESCAPE] = 1;
    // F1 to F12 take 2 to 13: VK_F5 is VK_F1 + 4, so its index is 6.
    for (int i = 0; i < 12; ++i) index[VK_F1 + i] = static_cast<u8>(2 + i);
    index[VK_TAB] = 14;
    index[VK_CAPITAL] = 15;
    index[VK_SHIFT] = 16;
    index[VK_CONTROL] = 17;
    index[VK_LWIN] = 18;
    index[VK_SPACE] = 20;
    index[VK_RWIN] = 22;
    index[VK_APPS] = 23;
    index[VK_RETURN] = 26;
    index[VK_BACK] = 27;
    index[VK_INSERT] = 28;
    index[VK_DELETE] = 29;
    index[VK_HOME] = 30;
    index[VK_END] = 31;
    index[VK_PRIOR] = 32;
    index[VK_NEXT] = 33;
    index[VK_UP] = 34;
    index[VK_RIGHT] = 35;
    index[VK_DOWN] = 36;
    index[VK_LEFT] = 37;
    index[VK_NUMLOCK] = 38;
    index[VK_DIVIDE] = 39;
    index[VK_MULTIPLY] = 40;
    index[VK_SUBTRACT] = 41;
    index[VK_ADD] = 42;
    index[VK_DECIMAL] = 44;
    // The digit row and the pad digits stay distinct: '7' gives 52 and VK_NUMPAD7 gives 62.
    for (int i = 0; i < 10; ++i) index['0' + i] = static_cast<u8>(45 + i);
    for (int i = 0; i < 10; ++i) index[VK_NUMPAD0 + i] = static_cast<u8>(55 + i);
    index[VK_OEM_102] = 66;
    index[VK_OEM_6] = 67;
    index[VK_OEM_1] = 68;
    index[VK_OEM_3] = 69;
    index[VK_OEM_5] = 70;
    index[VK_OEM_COMMA] = 71;
    index[VK_OEM_PERIOD] = 72;
    index[VK_OEM_2] = 73;
    index[VK_OEM_8] = 74;
    // Letters close the range: 'C' is 'A' + 2 and gives 77, 'Z' gives 100, the highest index in
    // the table.
    for (int i = 0; i < 26; ++i) index['A' + i] = static_cast<u8>(75 + i);
  }
};
constexpr KeyTable kKeyTable;

// In 16 floats holding a 4x4 matrix the diagonal sits at 0, 5, 10 and 15, which are the multiples
// of 5.
void SetIdentity(CMatrix& m) {
  for (int i = 0; i < 16; ++i) m.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// The four numbers passed in are the defaults for keys the text lacks. With the prefix FOG_COLOR
// the keys read are FOG_COLOR_A, FOG_COLOR_R, FOG_COLOR_G and FOG_COLOR_B. The prefix plus two
// characters and the terminator must fit the 64-character buffer.
ColorARGB ReadColor(CParam* p, const char16_t* section, const char16_t* prefix, i32 a, i32 r, i32 g, i32 b) {
  char16_t key[64];
  Format(key, u"%s_A", prefix);
  a = p->ReadInt(section, key, a);
  Format(key, u"%s_R", prefix);
  r = p->ReadInt(section, key, r);
  Format(key, u"%s_G", prefix);
  g = p->ReadInt(section, key, g);
  Format(key, u"%s_B", prefix);
  b = p->ReadInt(section, key, b);
  return MakeARGB(a, r, g, b);
}

// Holds just the defaults that differ from light to light; ReadLight has the common ones built in.
struct LightDefaults {
  f32 x, y, z, materialSpecular;
};

// n is the number inside the key names and counts from 1, while the m_Lights array counts from 0,
// so light 1 fills entry 0.
void ReadLight(CParam* p, int n, LightSettings& light, const LightDefaults& d) {
  char16_t key[64];
  auto f = [&](const char16_t* format, f32 def) {
    Format(key, format, n);
    return p->ReadFloat(u"LIGHT", key, def);
  };
  Format(key, u"LIGHT_%d_ENABLE", n);
  light.m_bEnabledConfigured = p->ReadBool(u"LIGHT", key, true) ? 1 : 0;
  // The renderer tests this live switch; the configured copy beside it records what the text asked
  // for.
  light.m_bEnabled = light.m_bEnabledConfigured;
  Format(key, u"LIGHT_%d_TYPE", n);
  light.m_Type = p->ReadInt(u"LIGHT", key, 1);
  light.m_Position[0] = f(u"LIGHT_%d_POS_X", d.x);
  light.m_Position[1] = f(u"LIGHT_%d_POS_Y", d.y);
  light.m_Position[2] = f(u"LIGHT_%d_POS_Z", d.z);
  light.m_Diffuse = f(u"LIGHT_%d_DIFFUSE", 1.0f);
  light.m_Specular = f(u"LIGHT_%d_SPECULAR", 0.6f);
  light.m_Ambient = f(u"LIGHT_%d_AMBIENT", 0.3f);
  light.m_MaterialDiffuse = f(u"MATERIAL_%d_DIFFUSE", 1.0f);
  light.m_MaterialSpecular = f(u"MATERIAL_%d_SPECULAR", d.materialSpecular);
  light.m_MaterialAmbient = f(u"MATERIAL_%d_AMBIENT", 1.0f);
}

}  // namespace

// A code of 256 or more lies outside the table and gives 0, like a key without an index, so
// callers need no range check.
u8 KeyIndexFromVirtualKey(u32 virtualKey) { return virtualKey < 256 ? kKeyTable.index[virtualKey] : 0; }

namespace {

// The numeric pad's Return arrives as VK_RETURN with the extended-key bit;
// it has no index of its own.
u8 KeyIndexOfMessage(uintptr_t wParam, u32 lParam) {
  // KF_EXTENDED is defined for the high word of lParam, so it is shifted by 16 to test bit 24 of
  // the whole value. Without this test the pad's Return would count as the main one, index 26.
  if (wParam == VK_RETURN && (lParam & (static_cast<u32>(KF_EXTENDED) << 16))) return 0;
  return KeyIndexFromVirtualKey(static_cast<u32>(wParam));
}

}  // namespace

CWorld::CWorld() {
  // This comes first because the following lines, and the other methods, reach the block through
  // the pointer.
  m_pSharedInfos = &m_Shared;
  m_pSharedInfos->m_FileNameSkip = -1;
  // Ratios of 1 mean one pixel per virtual unit until OnSize measures the window.
  m_pSharedInfos->m_ScreenRatio[0] = m_pSharedInfos->m_ScreenRatio[1] = m_pSharedInfos->m_ScreenRatio[2] = 1.0f;
  m_pSharedInfos->m_pWorld = this;
}

CWorld::~CWorld() {
  // A world deleted without Unload still gives its archive and lists back.
  ClosePacker(&m_pSharedInfos->m_Packer);
  FreeModuleRegistrations(m_pSharedInfos);
}

// The two parameter objects are kept by pointer, so they must outlive the world's use of them; the
// log path is copied. It is stored before the archive is opened because a failure there is logged
// to it. With no archive path or no lookup, nothing is opened and the result is eOK.
Result CWorld::SetParameters(CParam* worldParam, CParam* mainParam, StaticLookup staticLookup,
                             const char16_t* packerPath, u32 packerBase, PackerLookup packerLookup,
                             const char16_t* logPath) {
  SharedInfos* s = m_pSharedInfos;
  s->m_pWorldParam = worldParam;
  s->m_pMainParam = mainParam;
  s->pfGetResStatic = staticLookup;
  s->pfGetResPacker = packerLookup;
  if (logPath) WStrCopy(s->m_LogPath, logPath);
  if (!packerPath || !packerLookup) return eOK;
  if (Failed(OpenPacker(&s->m_Packer, packerPath, packerBase))) {
    WriteLog(s->m_LogPath, 0, u"# CWorld::SetParameters failed! (\"%s\")\n", packerPath);
    SetLastErrorF(s, eMissingFile, u"Missing file: %s", packerPath);
    return eMissingFile;
  }
  return eOK;
}

// The order matters. The renderer's Load reads the real size stored first, ResetMatrices needs the
// math interface, and the fog and light set-up needs the settings read before it. SetUpView comes
// after the renderer has loaded, when its view can exist. A failure returns at once and leaves
// what was made so far to Unload.
Result CWorld::Load(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable, u8 vsync,
                    u32 orientation, const char16_t*, u16, u16) {
  StoreDisplaySettings(window, width, height, colorDepth, fullscreen, resizable, vsync, orientation);
  Result r = CreateRenderer();
  if (Succeeded(r)) r = CreateOptionalModules();
  if (Succeeded(r)) r = StartMathAndTimer();
  if (Failed(r)) return r;
  ResetMatrices();
  ReadRenderSettings();
  r = LoadModules(window);
  if (Succeeded(r)) r = InitRenderStates();
  if (Failed(r)) return r;
  SetUpView();
  RandomSeed(m_pSharedInfos, 0);
  return eOK;
}

// The real size is the virtual size times the screen ratio, rounded down: 1023 units at a ratio of
// 0.75 are 767.25, stored as 767. The renderer later makes its back buffer from these real sizes.
void CWorld::StoreDisplaySettings(HWND window, u16 width, u16 height, u8 colorDepth, u8 fullscreen, u8 resizable,
                                  u8 vsync, u32 orientation) {
  SharedInfos* s = m_pSharedInfos;
  s->m_VirtualWidth = width;
  s->m_VirtualHeight = height;
  s->m_RealWidth = static_cast<u16>(std::floor(width * s->m_ScreenRatio[0]));
  s->m_RealHeight = static_cast<u16>(std::floor(height * s->m_ScreenRatio[1]));
  s->m_ColorDepth = colorDepth;
  s->m_Fullscreen = fullscreen;
  s->m_Resizable = resizable;
  s->m_VSync = vsync;
  s->m_Orientation = orientation;
  s->m_hWnd = window;
  s->m_DisplaySwitching = 0;
  // Run draws only while this count is above 0, so drawing is on from the first frame.
  s->m_RenderCount = 1;
  WriteLog(s->m_LogPath, 0,
           u"# Resolutions: virtual (%dx%d:%d [%.02f]) / real (%dx%d [%.02f]) / factor (%.02f x %.02f) / "
           u"resizable=%d / vsync=%d\n",
           width, height, colorDepth, height ? static_cast<f64>(width) / height : 0.0, s->m_RealWidth,
           s->m_RealHeight, s->m_RealHeight ? static_cast<f64>(s->m_RealWidth) / s->m_RealHeight : 0.0,
           static_cast<f64>(s->m_ScreenRatio[0]), static_cast<f64>(s->m_ScreenRatio[1]), resizable, vsync);
}

// The renderer is the one module a world cannot do without, so a missing registration is an error
// here, whereas CreateOptionalModules just skips such a row. The cast relies on row eRow3D holding
// a callback that makes a C3DEngine.
Result CWorld::CreateRenderer() {
  SharedInfos* s = m_pSharedInfos;
  const SelectedModule& renderer = s->m_SelectedModules[eRow3D];
  if (!renderer.m_pDescriptor || !renderer.pfCreate) {
    WStrCopy(s->m_ErrorText, u"The main module is not correctly registered");
    WriteLog(s->m_LogPath, 0, u"# CWorld::Load failed! %s\n", s->m_ErrorText);
    s->m_LastError = eNoMainModule;
    return eNoMainModule;
  }
  m_p3DEngine = static_cast<C3DEngine*>(renderer.pfCreate(s));
  if (!m_p3DEngine) {
    WriteLog(s->m_LogPath, 0, u"# CWorld::Load failed! Can't install MODULE_3D !!!\n");
    s->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  return eOK;
}

// The other kinds are optional; one that is selected but cannot be created fails the load.
Result CWorld::CreateOptionalModules() {
  SharedInfos* s = m_pSharedInfos;
  static const char16_t* const kKindNames[kModuleKinds] = {u"MODULE_3D", u"MODULE_AUDIO", u"MODULE_INPUT",
                                                           u"MODULE_NETWORK"};
  for (int row = eRowAudio; row <= eRowNetwork; ++row) {
    const SelectedModule& selected = s->m_SelectedModules[row];
    if (!selected.m_pDescriptor || !selected.pfCreate) continue;
    CPlatformModule* created = selected.pfCreate(s);
    // The members are set before the null test below. A null pointer stays null through the cast,
    // so Unload skips that row after a failure.
    if (row == eRowAudio) m_pAudioEngine = static_cast<CAudioEngine*>(created);
    if (row == eRowInput) m_pInputEngine = created;
    if (row == eRowNetwork) m_pNetworkEngine = static_cast<CNetworkEngine*>(created);
    if (!created) {
      WriteLog(s->m_LogPath, 0, u"# CWorld::Load failed! Can't install %s !!!\n", kKindNames[row]);
      return eFailed;
    }
  }
  return eOK;
}

// Both objects are created and published in SharedInfos before either is tested. If one allocation
// fails, the other is still owned by its member and Unload deletes it.
Result CWorld::StartMathAndTimer() {
  SharedInfos* s = m_pSharedInfos;
  m_pMath = new (std::nothrow) C3DMath();
  s->m_pMath = m_pMath;
  m_pTimerFactor = new (std::nothrow) CTimerFactor(s);
  s->m_pTimer = m_pTimerFactor;
  if (!m_pMath || !m_pTimerFactor) {
    WriteLog(s->m_LogPath, 0, u"# CWorld::Load failed! Out of memory !!!\n");
    s->m_LastError = eOutOfMemory;
    return eOutOfMemory;
  }
  if (Failed(m_pTimerFactor->Start())) {
    WriteLog(s->m_LogPath, 0, u"# CWorld::Load failed! m_pTimerFactor failed !!!\n");
    return eFailed;
  }
  return eOK;
}

void CWorld::ResetMatrices() {
  SharedInfos* s = m_pSharedInfos;
  SetIdentity(s->m_matProjection);
  SetIdentity(s->m_matOrtho);
  SetIdentity(s->m_matCamera);
  // The view matrix is the inverse of the camera matrix. Both are the identity here, but the
  // inversion keeps that relation, and it needs m_pMath to exist already.
  s->m_matView = s->m_matCamera;
  m_pMath->MatrixInvert(&s->m_matView);
}

// The renderer's row gives null on purpose: LoadModules handles it separately, because its failure
// is fatal.
CPlatformModule* CWorld::OptionalModule(int row) const {
  switch (row) {
    case eRowAudio: return m_pAudioEngine;
    case eRowInput: return static_cast<CPlatformModule*>(m_pInputEngine);
    case eRowNetwork: return m_pNetworkEngine;
    default: return nullptr;
  }
}

// The renderer must load; a module of another kind that finds no device is
// dropped with a warning and the world goes on without it.
Result CWorld::LoadModules(HWND window) {
  SharedInfos* s = m_pSharedInfos;
  if (Failed(m_p3DEngine->Load(window))) {
    WriteLog(s->m_LogPath, 0, u"# CWorld::Load failed! m_p3DEngine failed !!!\n");
    return eFailed;
  }
  static const char16_t* const kMissingDevice[kModuleKinds] = {nullptr, u"No audio device was found",
                                                               u"No input device was found",
                                                               u"No network device was found"};
  for (int row = eRowAudio; row <= eRowNetwork; ++row) {
    CPlatformModule* module = OptionalModule(row);
    if (!module || Succeeded(module->Load(window))) continue;
    WStrCopy(s->m_ErrorText, kMissingDevice[row]);
    WriteLog(s->m_LogPath, 0, u"# CWorld::Load warning! %s\n", s->m_ErrorText);
    // Releasing also clears the member. For the input row this has a visible effect: with
    // m_pInputEngine null, OnMessage starts tracking the keyboard from window messages.
    ReleaseModule(row, module);
  }
  return eOK;
}

// Runs once the renderer has its device, since these calls set device state from the fog, point
// sprite and light settings. The first failure ends the load.
Result CWorld::InitRenderStates() {
  SharedInfos* s = m_pSharedInfos;
  if (Failed(m_p3DEngine->FogingInit())) {
    WriteLog(s->m_LogPath, 0, u"# CWorld::Load failed! m_p3DEngine->FogingInit failed !!!\n");
    return eFailed;
  }
  if (Failed(m_p3DEngine->PointSpriteInit())) {
    WriteLog(s->m_LogPath, 0, u"# CWorld::Load failed! m_p3DEngine->PointSpriteInit failed !!!\n");
    return eFailed;
  }
  if (Failed(m_p3DEngine->LightingInit(-1))) {
    WriteLog(s->m_LogPath, 0, u"# CWorld::Load failed! m_p3DEngine->LightingInit failed !!!\n");
    return eFailed;
  }
  return eOK;
}

// Gamma when the [WORLD] text asks for it, the view matrix, the orientation
// and a viewport of the real size.
void CWorld::SetUpView() {
  SharedInfos* s = m_pSharedInfos;
  C3DView* view = m_p3DEngine->GetView();
  if (view && s->m_pWorldParam &&
      s->m_pWorldParam->ReadBool(u"GAMMA_CORRECTION", u"GAMMA_CORRECTION_ENABLE", false))
    view->SetGamma();
  // Set before the view is tested, so the matrix is valid even when the engine has no view.
  SetIdentity(s->m_matOrthoView);
  if (!view) return;
  view->RecomputeViewMatrix();
  view->SetOrientationAngle(static_cast<i32>(s->m_Orientation));
  // Repeats the formula of StoreDisplaySettings, so the viewport matches the real size and covers
  // the whole back buffer.
  view->SetViewport(0, 0, static_cast<i32>(std::floor(s->m_VirtualWidth * s->m_ScreenRatio[0])),
                    static_cast<i32>(std::floor(s->m_VirtualHeight * s->m_ScreenRatio[1])));
}

// Release runs while the object is whole, then the module is destroyed by the callback registered
// with it, or by delete when there is none. The callback is looked up in the selection table, so
// this must happen before the registrations are freed. Null is accepted, which lets Unload pass
// each row without checking.
void CWorld::ReleaseModule(int row, CPlatformModule* module) {
  SharedInfos* s = m_pSharedInfos;
  if (!module) return;
  module->Release();
  if (s->m_SelectedModules[row].pfDestroy) s->m_SelectedModules[row].pfDestroy(module);
  else delete module;
  switch (row) {
    case eRow3D: m_p3DEngine = nullptr; break;
    case eRowAudio: m_pAudioEngine = nullptr; break;
    case eRowInput: m_pInputEngine = nullptr; break;
    case eRowNetwork: m_pNetworkEngine = nullptr; break;
  }
}

// Without a [WORLD] text the settings keep their earlier values, zeros in a new world. Where a
// flag has a Configured twin, both start equal: one is the live switch and the other keeps the
// starting choice. The Initial copies of the lights likewise hold the values as read, whatever
// later changes the live ones.
void CWorld::ReadRenderSettings() {
  SharedInfos* s = m_pSharedInfos;
  CParam* p = s->m_pWorldParam;
  if (!p) return;
  FogSettings& fog = s->m_Fog;
  fog.m_bEnabledConfigured = p->ReadBool(u"FOG", u"FOG_ENABLE", true) ? 1 : 0;
  fog.m_bEnabled = fog.m_bEnabledConfigured;
  fog.m_Color = ReadColor(p, u"FOG", u"FOG_COLOR", 255, 212, 221, 238);
  fog.m_Start = p->ReadFloat(u"FOG", u"FOG_START", 1000.0f);
  fog.m_End = p->ReadFloat(u"FOG", u"FOG_END", 2000.0f);
  fog.m_Density = p->ReadFloat(u"FOG", u"FOG_DENSITY", 1.0f);
  s->m_FogInitial = fog;

  s->m_ViewNear = p->ReadFloat(u"CAMERA", u"VIEW_NEAR_DISTANCE", 1.0f);
  s->m_ViewFar = p->ReadFloat(u"CAMERA", u"VIEW_FAR_DISTANCE", 20000.0f);
  s->m_ViewNearScreen = p->ReadFloat(u"CAMERA", u"VIEW_NEAR_DISTANCE_SCREEN", -1000.0f);
  s->m_ViewFarScreen = p->ReadFloat(u"CAMERA", u"VIEW_FAR_DISTANCE_SCREEN", 1000.0f);
  s->m_ViewFieldDegrees = p->ReadFloat(u"CAMERA", u"VIEW_DEG_FIELD", 45.0f);

  ReadLight(p, 1, s->m_Lights[0], {-5000.0f, 0.0f, -2000.0f, 12.0f});
  s->m_LightsInitial[0] = s->m_Lights[0];
  ReadLight(p, 2, s->m_Lights[1], {-10000.0f, 8000.0f, -10000.0f, 1.0f});
  s->m_LightsInitial[1] = s->m_Lights[1];

  s->m_bLightingConfigured = p->ReadBool(u"LIGHT", u"LIGHTING_ENABLE", true) ? 1 : 0;
  s->m_bLighting = s->m_bLightingConfigured;
  s->m_ClearColor = ReadColor(p, u"LIGHT", u"COLOR_CLEAR", 0, 150, 150, 150);
  s->m_AmbientColor = ReadColor(p, u"LIGHT", u"AMBIENT_COLOR", 0, 127, 127, 127);
  s->m_bSpecularConfigured = p->ReadBool(u"LIGHT", u"SPECULAR_ENABLE", true) ? 1 : 0;
  s->m_bSpecular = s->m_bSpecularConfigured;
  s->m_bAlphaConfigured = p->ReadBool(u"LIGHT", u"ALPHA_ENABLE", true) ? 1 : 0;
  s->m_bAlpha = s->m_bAlphaConfigured;
  s->m_bWireframe = p->ReadBool(u"WIREFRAME", u"RENDER_WIREFRAME_ENABLE", false) ? 1 : 0;
  s->m_WireframeColor = ReadColor(p, u"WIREFRAME", u"WIREFRAME_COLOR", 0, 0, 150, 0);
  s->m_bText = p->ReadBool(u"TEXT", u"TEXT_ENABLE", false) ? 1 : 0;
  s->m_TextColor = ReadColor(p, u"TEXT", u"COLOR_TEXT", 0, 0, 255, 255);
  s->m_GammaInitial = p->ReadInt(u"GAMMA_CORRECTION", u"GAMMA_INITIAL", 128);
  s->m_GammaCorrect[0] = p->ReadInt(u"GAMMA_CORRECTION", u"GAMMA_CORRECT_RED", 0);
  s->m_GammaCorrect[1] = p->ReadInt(u"GAMMA_CORRECTION", u"GAMMA_CORRECT_GREEN", 0);
  s->m_GammaCorrect[2] = p->ReadInt(u"GAMMA_CORRECTION", u"GAMMA_CORRECT_BLUE", 0);
  s->m_PointSpriteMinSize = p->ReadFloat(u"POINT_SPRITE", u"MIN_SIZE", 0.0f);
  s->m_PointSpriteMaxSize = p->ReadFloat(u"POINT_SPRITE", u"MAX_SIZE", 100.0f);
  s->m_PointSpriteAttenuation[0] = p->ReadFloat(u"POINT_SPRITE", u"ATTENUATION_0", 1.0f);
  s->m_PointSpriteAttenuation[1] = p->ReadFloat(u"POINT_SPRITE", u"ATTENUATION_1", 0.0f);
  s->m_PointSpriteAttenuation[2] = p->ReadFloat(u"POINT_SPRITE", u"ATTENUATION_2", 0.00001f);
  fog.m_bTableFog = 1;
  fog.m_TableMode = 0;
  fog.m_bRangeFog = 1;
  s->m_bStencilShadowConfigured = p->ReadBool(u"STENCIL_SHADOW", u"STENCIL_SHADOW", true) ? 1 : 0;
  s->m_bStencilShadow = s->m_bStencilShadowConfigured;
  s->m_bDepthWrite = s->m_bDepthWriteConfigured = 1;
}

// Modules go first, while the timer and math interface they can reach through SharedInfos still
// exist. The registrations go last because ReleaseModule takes the destroy callbacks from them.
// Pointers are cleared on the way, so a second call finds no module, timer or math object to free
// twice.
Result CWorld::Unload() {
  SharedInfos* s = m_pSharedInfos;
  ReleaseModule(eRow3D, m_p3DEngine);
  ReleaseModule(eRowAudio, m_pAudioEngine);
  ReleaseModule(eRowInput, static_cast<CPlatformModule*>(m_pInputEngine));
  ReleaseModule(eRowNetwork, m_pNetworkEngine);
  if (s->pfGetResPacker && s->m_Packer.m_File) ClosePacker(&s->m_Packer);
  delete m_pTimerFactor;
  m_pTimerFactor = nullptr;
  s->m_pTimer = nullptr;
  delete m_pMath;
  m_pMath = nullptr;
  s->m_pMath = nullptr;
  FreeModuleRegistrations(s);
  return eOK;
}

Result CWorld::OnMessage(WorldMessage* message) {
  SharedInfos* s = m_pSharedInfos;
  if (!message) return eFailed;
  const uintptr_t wParam = message->m_wParam;
  const auto lParam = static_cast<u32>(message->m_lParam);
  switch (message->m_Message) {
    case WM_KEYDOWN:
      // With an input module installed, that module owns the keyboard and the window messages are
      // ignored here. Otherwise a key without an index lands in slot 0, which such keys share.
      if (!m_pInputEngine) {
        const u8 key = KeyIndexOfMessage(wParam, lParam);
        s->m_KeyDown[key] = 1;
        s->m_KeyPressed[key] = 1;
        ++s->m_KeyPressedCount;
      }
      break;
    case WM_KEYUP:
      if (!m_pInputEngine) {
        const u8 key = KeyIndexOfMessage(wParam, lParam);
        // A release is reported only for a key seen going down, so a key pressed while another
        // window had the focus does not produce one.
        if (s->m_KeyDown[key]) s->m_KeyReleased[key] = 1;
        s->m_KeyDown[key] = 0;
        ++s->m_KeyReleasedCount;
      }
      break;
    case WM_CHAR:
      s->m_LastChar = static_cast<u16>(wParam & 0xFFFF);
      break;
    case WM_MOUSEMOVE:
      // The position is packed as x in the low 16 bits and y in the high 16: 0x00C80064 gives x
      // 100 and y 200.
      s->m_MousePos[0] = static_cast<f32>(lParam & 0xFFFF);
      s->m_MousePos[1] = static_cast<f32>(lParam >> 16);
      break;
    case WM_LBUTTONDOWN:
      // Capture keeps mouse messages coming when the pointer is dragged outside the window, so the
      // button's release is not missed.
      SetCapture(message->m_hWnd);
      s->m_MousePos[0] = static_cast<f32>(lParam & 0xFFFF);
      s->m_MousePos[1] = static_cast<f32>(lParam >> 16);
      s->m_MouseDownPos[0] = s->m_MousePos[0];
      s->m_MouseDownPos[1] = s->m_MousePos[1];
      s->m_MouseDown[0] = s->m_MousePressed[0] = 1;
      break;
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      SetCapture(message->m_hWnd);
      const int b = message->m_Message == WM_MBUTTONDOWN ? 1 : 2;
      s->m_MouseDown[b] = s->m_MousePressed[b] = 1;
      break;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP: {
      const int b = message->m_Message == WM_LBUTTONUP ? 0 : message->m_Message == WM_MBUTTONUP ? 1 : 2;
      // The two remainders name the other buttons: for b = 2 they are 0 and 1. Capture ends only
      // when neither is held, so letting go of one button does not cut short a drag with another.
      if (!s->m_MouseDown[(b + 1) % 3] && !s->m_MouseDown[(b + 2) % 3]) ReleaseCapture();
      if (s->m_MouseDown[b]) s->m_MouseReleased[b] = 1;
      s->m_MouseDown[b] = 0;
      break;
    }
    default:
      break;
  }
  return eFailed;
}

// The ratio is real over virtual size: a 1600 pixel client area over 800 virtual units gives 2.
// Before Load the virtual size is 0 and the ratio stays 1, which avoids a division by zero.
Result CWorld::OnSize(u16 width, u16 height) {
  SharedInfos* s = m_pSharedInfos;
  s->m_RealWidth = width;
  s->m_RealHeight = height;
  s->m_ScreenRatio[0] = s->m_VirtualWidth ? static_cast<f32>(width) / static_cast<f32>(s->m_VirtualWidth) : 1.0f;
  s->m_ScreenRatio[1] = s->m_VirtualHeight ? static_cast<f32>(height) / static_cast<f32>(s->m_VirtualHeight) : 1.0f;
  s->m_ScreenRatio[2] = 1.0f;
  if (m_p3DEngine && m_p3DEngine->GetView()) m_p3DEngine->GetView()->SetViewport(0, 0, width, height);
  // A count of 0 means drawing is off in Run; a resize turns it on again.
  if (s->m_RenderCount == 0) s->m_RenderCount = 2;
  return eOK;
}

Result CWorld::Move() {
  if (m_p3DEngine && m_p3DEngine->GetView()) m_p3DEngine->GetView()->UpdateViewMatrix();
  return eOK;
}

// The timer ticks before Move, so movement works with the time of this frame and not of the last
// one.
Result CWorld::StepFrame() {
  if (m_pTimerFactor) m_pTimerFactor->Tick();
  return Move();
}

// A success leaves the scene open, so the caller must follow it with PresentFrame. On failure
// Render is not called and there is no scene to close.
Result CWorld::RenderFrame() {
  if (!m_p3DEngine) return eFailed;
  const Result r = m_p3DEngine->BeginScene();
  if (Failed(r)) return r;
  Render();
  return eOK;
}

Result CWorld::PresentFrame() {
  if (m_p3DEngine) m_p3DEngine->EndScene();
  return eOK;
}

Result CWorld::Run() {
  SharedInfos* s = m_pSharedInfos;
  // While m_Iconic is set the timer still ticks, but nothing moves or is drawn. The one-frame
  // flags are not cleared, so input recorded meanwhile reaches the next full frame.
  if (s->m_Iconic) {
    if (m_pTimerFactor) m_pTimerFactor->Tick();
    return eOK;
  }
  if (Failed(StepFrame())) return eFailed;
  if (s->m_RenderCount > 0 && Succeeded(RenderFrame())) PresentFrame();
  // These flags last for one frame and are cleared after Move and Render have had their chance to
  // read them. The held states, m_KeyDown and m_MouseDown, stay until the matching release
  // message.
  for (int i = 0; i < kKeyCount; ++i) s->m_KeyReleased[i] = s->m_KeyPressed[i] = 0;
  s->m_KeyReleasedCount = s->m_KeyPressedCount = 0;
  s->m_LastChar = 0;
  for (int i = 0; i < 3; ++i) s->m_MouseReleased[i] = s->m_MousePressed[i] = 0;
  return eOK;
}
