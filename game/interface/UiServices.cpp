/*
 * Forwards the interface's calls to the engine's managers, which are looked up again on every call
 * from the shared block through the managed world. The helpers WorldOf, Strings and Sounds return
 * null at the first missing link, and the services turn that null into their own neutral answer.
 * No manager pointer is kept here, so one that appears or goes away later is noticed at the next
 * call.
 */
#include "game/interface/UiServices.h"

#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "engine/services/Brightness.h"
#include "engine/services/MusicManager.h"
#include "engine/services/ServiceAccess.h"
#include "engine/services/Screenshot.h"
#include "engine/services/SoundsManager.h"
#include "engine/services/StringsManager.h"

namespace {

constexpr i32 kWhereExternalFirst = 2;  // files of the strings folder: only the external archive when one is open

// The managed world that owns the shared block; null for any other world.
CManagedWorld* WorldOf(SharedInfos* shared) {
  // Null block, null world and a world of another class all come out as null, so callers need a
  // single test.
  return shared ? dynamic_cast<CManagedWorld*>(shared->m_pWorld) : nullptr;
}

CStringsManager* Strings(SharedInfos* shared) {
  CManagedWorld* world = WorldOf(shared);
  return world ? world->m_pStringsManager : nullptr;
}

CSoundsManager* Sounds(SharedInfos* shared) {
  CManagedWorld* world = WorldOf(shared);
  return world ? world->m_pSoundsManager : nullptr;
}

// A sound number as the manager takes it; out of range is no sound.
u16 SoundNumber(i32 index) { return index >= 0 && index < kNoSound ? static_cast<u16>(index) : kNoSound; }

}  // namespace

const char16_t* ServiceGetString(SharedInfos* shared, i32 index) {
  CStringsManager* strings = Strings(shared);
  return strings ? strings->GetString(index) : nullptr;
}

const char16_t* ServiceGetGameString(SharedInfos* shared, i32 index) {
  CStringsManager* strings = Strings(shared);
  return strings ? strings->GetGameString(index) : nullptr;
}

char16_t ServiceGetSymbol(SharedInfos* shared, char16_t c) {
  CStringsManager* strings = Strings(shared);
  // A character past the end of the table is returned unchanged instead of being looked up.
  return strings && c < kSymbolCount ? strings->m_Symbols[c] : c;
}

void ServiceRemap(SharedInfos* shared, char16_t* text) {
  // A null text stops here and never reaches the manager.
  if (CStringsManager* strings = Strings(shared); strings && text) strings->Remap(text);
}

void ServiceUnmap(SharedInfos* shared, char16_t* text) {
  if (CStringsManager* strings = Strings(shared); strings && text) strings->Unmap(text);
}

const char16_t* ServiceGetNoBreakAfter(SharedInfos* shared) {
  CStringsManager* strings = Strings(shared);
  return strings ? strings->m_NoBreakAfter : nullptr;
}

const char16_t* ServiceGetNoBreakBefore(SharedInfos* shared) {
  CStringsManager* strings = Strings(shared);
  return strings ? strings->m_NoBreakBefore : nullptr;
}

void ServiceScreenshotRenderAlpha(SharedInfos* shared, u32 alpha) {
  CManagedWorld* world = WorldOf(shared);
  // The screenshot is tested on its own, since a managed world may have none.
  if (world && world->m_pScreenshot) world->m_pScreenshot->RenderAlpha(static_cast<i32>(alpha));
}

void ServicePlaySound(SharedInfos* shared, i32 index) {
  // An index out of range is passed on as kNoSound. A bare cast to 16 bits would turn 65536 into
  // sound 0.
  if (CSoundsManager* sounds = Sounds(shared)) sounds->PlaySound(SoundNumber(index));
}

Result ServiceAddSound(SharedInfos* shared, i32 index, bool loop) {
  CSoundsManager* sounds = Sounds(shared);
  // Unlike playing, registering a number out of range is reported as a failure, and the manager is
  // not called.
  if (!sounds || SoundNumber(index) == kNoSound) return eFailed;
  return sounds->AddSound(SoundNumber(index), loop);
}

f32 ServiceScreenshotAlpha(SharedInfos* shared) {
  CManagedWorld* world = WorldOf(shared);
  // A missing overlay reads the same as one at alpha 0, so callers need no special case, unlike
  // with the -1 of the volumes.
  return world && world->m_pScreenshot ? world->m_pScreenshot->m_Alpha : 0.0f;
}

f32 ServiceGetSoundVolume(SharedInfos* shared) {
  CSoundsManager* sounds = Sounds(shared);
  // -1 lies outside the volume range, so a missing manager can be told from a volume of 0.
  return sounds ? sounds->m_Volume : -1.0f;
}

f32 ServiceGetMusicVolume(SharedInfos* shared) {
  CManagedWorld* world = WorldOf(shared);
  return world && world->m_pMusicManager ? world->m_pMusicManager->m_Volume : -1.0f;
}

i32 ServiceGetBrightness(SharedInfos* shared) {
  CManagedWorld* world = WorldOf(shared);
  return world && world->m_pBrightnessManager ? world->m_pBrightnessManager->m_Level : -1;
}

Result ServiceSetBrightness(SharedInfos* shared, u16 level) {
  CManagedWorld* world = WorldOf(shared);
  // eFailed has two sources: no manager, or the manager's own refusal of the level.
  return world && world->m_pBrightnessManager ? world->m_pBrightnessManager->SetBrightness(level) : eFailed;
}

i32 ServiceGetLanguage(SharedInfos* shared) {
  CStringsManager* strings = Strings(shared);
  return strings ? strings->m_Language : -1;
}

bool ServiceIsLanguageAvailable(SharedInfos* shared, i32 language) {
  CStringsManager* strings = Strings(shared);
  // Both bounds are tested before the table is indexed, so the -1 that ServiceGetLanguage may
  // return can be passed in and gives false.
  return strings && language >= 0 && language < kLanguageCount && strings->m_Available[language];
}

u32 ServiceGetLanguageCount(SharedInfos* shared) {
  CStringsManager* strings = Strings(shared);
  return strings ? strings->m_AvailableCount : 0;
}

CDataStream* ServiceOpenStringsFile(SharedInfos* shared, const char16_t* file, char16_t* name, u32 capacity) {
  CStringsManager* strings = Strings(shared);
  // A capacity of 0 has no room even for the terminator, so it is refused before name is written.
  if (!strings || !name || capacity == 0) return nullptr;
  // From here on name is a terminated text, whatever happens to the lookup.
  name[0] = 0;
  if (!FormResourceName(shared, strings->m_Files, u"strings/", file, name, capacity)) return nullptr;
  // The caller owns the stream and ends it with ServiceCloseStream.
  return OpenResource(strings->m_Files, name, kWhereExternalFirst);
}

void ServiceCloseStream(CDataStream* stream) { CloseResource(stream); }
