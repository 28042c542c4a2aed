// The game world's life: construction, the construction-file opener its
// start-up shares, Unload and the destructor.
#include "game/world/HiddenObjectsWorld.h"

#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Param.h"
#include "engine/core/RawHeader.h"
#include "engine/core/SharedInfos.h"
#include "game/interface/Background.h"
#include "game/interface/Borders.h"
#include "game/interface/BubbleText.h"
#include "game/interface/Flashlight.h"
#include "game/interface/Hint.h"
#include "game/interface/InertiaPosition.h"
#include "game/interface/Particules.h"
#include "game/interface/PopupText.h"
#include "game/interface/Stars.h"
#include "game/interface/Toolbar.h"
#include "game/interface/TouchScreen.h"
#include "game/world/GameLabels.h"
#include "game/world/GameTimer.h"
#include "game/world/LevelBase.h"
#include "game/world/PlayTime.h"
#include "game/world/WorldLog.h"

namespace {

constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Unloads and deletes a component the world owns, and forgets it.
template <class Component>
void DropComponent(Component*& component) {
  if (!component) return;
  component->Unload();
  delete component;
  component = nullptr;
}

// Releases and deletes a construction element, and forgets it.
template <class Element>
void DropElement(Element*& element) {
  if (!element) return;
  element->Release();
  delete element;
  element = nullptr;
}

template <class Object>
void DeleteObject(Object*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

CHiddenObjectsWorld::CHiddenObjectsWorld(const char16_t* dataFolder)
    : m_pDataFolder(dataFolder),
      m_pData(NewGameData()),
      m_Profiles(m_pSharedInfos, m_pData, this, UserFolder{kCollectionName, m_AppName}),
      m_Options(DefaultOptionValues(0)) {
  m_pSharedInfos->m_pGameData = m_pData;
  // No game runs until one is started, so a start-up that fails saves no
  // profile over the player's.
  if (m_pData) {
    m_pData->m_GameMode = eGameNone;
    // The camera places the scene once a level is entered; until then the
    // scene, the timer and the overlay are drawn in virtual units.
    m_pData->m_matScene = m_pData->m_matTimer = m_pData->m_matOverlay = m_pData->m_matMenu = kIdentity;
  }
}

CHiddenObjectsWorld::~CHiddenObjectsWorld() {
  ReleaseComponents();
  ReleaseConstruction();
  DeleteObject(m_pPopupWaiting);
  DeleteObject(m_pPopupLevel);
  DeleteObject(m_pPopupInGame);
  DeleteObject(m_pPopupTuto);
  FreeCreditsText();
  FreeCreditLines();
  m_pSharedInfos->m_pGameData = nullptr;
  DeleteGameData(m_pData);
}

void CHiddenObjectsWorld::LogStep(const char16_t* word, u32 number) const {
  WriteLog(m_pSharedInfos->m_LogPath, WorldLogSwitch(), u"# CHiddenObjectsWorld::Load - %s %03d\n", word, number);
}

Result CHiddenObjectsWorld::StepFailed(const char16_t* what) const {
  WriteLog(m_pSharedInfos->m_LogPath, WorldLogSwitch(), u"# CHiddenObjectsWorld::Load failed! %s error\n", what);
  return eFailed;
}

bool CHiddenObjectsWorld::FormatDataName(const char16_t* pattern, i32 number, char16_t* out) const {
  char16_t format[kMaxPath];
  return m_pData && Format(format, kMaxPath, u"%%s%s", pattern) &&
         Format(out, kMaxPath, format, m_pData->m_DataPrefix, number);
}

CDataStream* CHiddenObjectsWorld::OpenConstructionFile(const char16_t* name, const char16_t* logName) {
  SharedInfos* s = m_pSharedInfos;
  CDataStream* stream = OpenRawFile(name, kRawFileVersion, m_AppName, 0);
  if (stream) return stream;
  // Only a file that is not there is reported as missing; a refused header
  // keeps the text the opener left.
  if (CDataStream* present = OpenResourceStream(name, 0)) {
    present->Close();
    delete present;
  } else {
    SetLastErrorF(s, eMissingFile, u"Missing file: %s", name);
  }
  WriteLog(s->m_LogPath, WorldLogSwitch(), u"# CHiddenObjectsWorld::%s failed! \"%s\" is missing !!!\n", logName,
           name);
  return nullptr;
}

CLevelBase* CHiddenObjectsWorld::CurrentLevel() const {
  return m_CurrentLevel >= 0 && static_cast<size_t>(m_CurrentLevel) < m_Levels.size() ? m_Levels[m_CurrentLevel]
                                                                                      : nullptr;
}

// Options and the game in progress are written only by a world that read
// the player's files and started completely: a start-up that stopped early
// leaves every save as it was.
Result CHiddenObjectsWorld::Unload() {
  if (m_bLoaded && m_bUserStorage) {
    SaveOptions();
    if (m_pData && m_pData->m_GameMode != eGameNone)
      m_Profiles.SaveProfileSlot(m_pData->m_ProfileSlot, m_pData->m_GameMode);
  }
  m_bLoaded = false;
  ReleaseComponents();
  ReleaseConstruction();
  if (m_pData) {
    for (auto& mode : m_pData->m_Profiles)
      for (ProfileEntry& entry : mode) FreeLevelTimes(&entry);
  }
  if (Failed(ReleasePopups())) return eFailed;
  FreeCreditsText();
  FreeCreditLines();
  m_pCurrentMenu = nullptr;
  if (m_pData && m_pData->m_pMoreGamesParam) DeleteObject(m_pData->m_pMoreGamesParam);
  return Failed(CManagedWorld::Unload()) ? eFailed : eOK;
}

void CHiddenObjectsWorld::ReleaseComponents() {
  DropComponent(m_pHint);
  DropComponent(m_pStars);
  DropComponent(m_pToolbar);
  DropComponent(m_pBorders);
  DropComponent(m_pBackground);
  DropComponent(m_pParticules);
  DropComponent(m_pFlashlight);
  DropComponent(m_pBubbleText);
  DropComponent(m_pTouchScreen);
  CloseMoreGames();
  CloseMoreBonus();
  DropComponent(m_pInertiaPosition);
  DeleteWebScoring();
  DropComponent(m_pCreditsInertia);
  if (m_pIntroMenu) m_pIntroMenu->UnloadAssets();
  if (m_pOutroMenu) m_pOutroMenu->UnloadAssets();
  DropElement(m_pIntroMenu);
  DropElement(m_pOutroMenu);
  DeleteMenuDialog();
}

void CHiddenObjectsWorld::ReleaseConstruction() {
  for (CLevelBase*& level : m_Levels) DropElement(level);
  m_Levels.clear();
  m_CurrentLevel = -1;
  for (CClickableElement*& tooltip : m_Tooltips) DropElement(tooltip);
  m_Tooltips.clear();
  if (m_pGameLabels) m_pGameLabels->UnloadAssets();
  if (m_pGameTimer) m_pGameTimer->UnloadAssets();
  DropElement(m_pGameLabels);
  DropElement(m_pGameTimer);
}

Result CHiddenObjectsWorld::ReleasePopups() {
  for (CPopupText** popup : {&m_pPopupWaiting, &m_pPopupLevel, &m_pPopupInGame, &m_pPopupTuto}) {
    if (!*popup) continue;
    if (Failed((*popup)->Unload())) return eFailed;
    DeleteObject(*popup);
  }
  return eOK;
}
