/*
 * Brings up one game world without a window, in steps that each stop at the first failure. Start
 * clears any earlier run, then sets parameters, renderer and options before Load. A failed Start
 * leaves the world in place until Stop, the next Start or the destructor removes it.
 */
#include "tools/sample/SampleGame.h"

#include <new>

#include "engine/3d/NullEngine.h"
#include "engine/core/Packer.h"
#include "engine/core/ParamTexts.h"
#include "engine/frame/ModuleRegistry.h"
#include "game/minigames/MiniGameKinds.h"
#include "game/world/CommonLevel.h"
#include "platform/os/Utf.h"

namespace {

CPlatformModule* CreateNullRenderer(SharedInfos* shared) { return new (std::nothrow) C3DEngineNull(shared); }

}  // namespace

// The added slash lets file names be appended directly: "data" gives "data/Tracer_full_Win32.pak".
// With a null mainText, mainSize is ignored.
CSampleGame::CSampleGame(const std::filesystem::path& folder, const char* mainText, u32 mainSize)
    : m_Folder(Utf8ToUtf16((folder.string() + "/").c_str())),
      m_WorldParam(BuiltinWorldText, BuiltinWorldTextSize),
      m_MainParam(mainText ? mainText : BuiltinMainText, mainText ? mainSize : BuiltinMainTextSize),
      m_Lookup(FindPackerEntry) {}

CSampleGame::~CSampleGame() { Stop(); }

Result CSampleGame::Start(LevelCreator scene) {
  Stop();
  m_pWorld.reset(new (std::nothrow) CHiddenObjectsWorld(m_Folder.c_str()));
  if (!m_pWorld) return eOutOfMemory;
  CHiddenObjectsWorld* world = m_pWorld.get();
  world->LevelKinds().Register(eLevelScene, scene ? scene : CreateCommonLevel);
  RegisterMiniGameKinds(world->LevelKinds());
  // As the program: the archive through the parameters, the desktop
  // platform, the font kind until the developer file says otherwise.
  const std::u16string archive = m_Folder + u"Tracer_full_Win32.pak";
  if (const Result r = world->SetParameters(&m_WorldParam, &m_MainParam, nullptr, archive.c_str(), 0, m_Lookup, nullptr);
      Failed(r))
    return r;
  // From here on, even a later failure in Start makes Stop call Unload.
  m_bParameters = true;
  world->m_PlatformIndex = 0;
  world->m_bCharsetFont = 1;
  SharedInfos* s = world->m_pSharedInfos;
  // Registered under the id that ValidPlatform is given next, so the null engine serves as the GL
  // renderer.
  if (const Result r = RegisterModule(s, eRow3D, kRendererGL, CreateNullRenderer); Failed(r)) return r;
  if (const Result r = ValidPlatform(kRendererGL, 0, 0, 0, s); Failed(r)) return r;
  char16_t appName[32];
  m_MainParam.ReadString(u"PATH", u"APP_NAME", u"", appName, 32);
  world->LoadOptions(appName);
  return world->Load(nullptr, 1024, 768, 32, 0, 0, 1, 1, m_Folder.c_str(), 0xFFFF, 0xFFFF);
}

// Repeated calls do nothing, as the pointer and flag are cleared.
void CSampleGame::Stop() {
  if (m_pWorld && m_bParameters) m_pWorld->Unload();
  m_pWorld.reset();
  m_bParameters = false;
}
