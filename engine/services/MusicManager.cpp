/*
 * Holds one looping sound and lets the volume decide whether it plays. Load creates and fills the
 * sound without starting it, so SetVolume has to be called before music is heard.
 */
#include "engine/services/MusicManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Sound.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Param.h"
#include "engine/services/ServiceAccess.h"

namespace {

constexpr u32 kMusicSoundFlags = 2;

}  // namespace

CMusicManager::CMusicManager(SharedInfos* shared) : CComponentBase(shared) {}

CMusicManager::~CMusicManager() = default;

Result CMusicManager::Load() {
  SharedInfos* s = m_pSharedInfos;
  CAudioEngine* audio = GetAudioEngine(s);
  // A sound already held makes Load fail, so Unload must come first.
  if (m_pMusic || !audio) return eFailed;
  m_pMusic = audio->CreateSound(kMusicSoundFlags, 0);
  if (!m_pMusic) return eFailed;
  m_pMusic->SetLooping(true);
  char16_t path[kMaxPath];
  if (s->m_pMainParam) {
    s->m_pMainParam->ReadPath(u"MUSIC", u"MUSIC_FILE_NAME", u"music.wav", path, kMaxPath, s->m_DataPath);
  } else {
    Format(path, u"%smusic.wav", s->m_DataPath);
  }
  if (Failed(m_pMusic->LoadFromFile(path, false))) {
    WriteLog(s->m_LogPath, 0, u"# CMusicManager::Load failed! (\"%s\")", path);
    return eFailed;
  }
  // A volume stored by SetVolume before Load takes effect here.
  m_pMusic->SetVolume(m_Volume);
  return eOK;
}

Result CMusicManager::Unload() {
  if (CAudioEngine* audio = GetAudioEngine(m_pSharedInfos); audio && m_pMusic) audio->ReleaseSound(m_pMusic);
  m_pMusic = nullptr;
  return eOK;
}

void CMusicManager::SetVolume(f32 volume, bool stopWhenSilent) {
  if (volume != -1.0f) m_Volume = volume;
  if (!GetAudioEngine(m_pSharedInfos) || !m_pMusic) return;
  m_pMusic->SetVolume(m_Volume);
  // With stopWhenSilent false the track keeps running at volume 0 and is not restarted when the
  // volume rises again.
  if (m_Volume == 0.0f) {
    if (m_pMusic->IsPlaying() && stopWhenSilent) m_pMusic->Stop();
  } else if (!m_pMusic->IsPlaying()) {
    m_pMusic->Play();
  }
}
