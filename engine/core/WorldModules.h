// What code below the application frame sees of the world: the shared block
// and the platform modules the world installed. CWorld derives from it and
// SharedInfos::m_pWorld points at it, so meshes, fonts and services reach
// the renderer and the audio engine without knowing the world classes.
#pragma once

#include "engine/core/ObjectBase.h"

struct SharedInfos;
class C3DEngine;
class CAudioEngine;
class CNetworkEngine;

class CWorldModules : public CObjectBase {
 public:
  SharedInfos* m_pSharedInfos = nullptr;
  C3DEngine* m_p3DEngine = nullptr;
  CAudioEngine* m_pAudioEngine = nullptr;
  CObjectBase* m_pInputEngine = nullptr;  // no input module exists in this program
  CNetworkEngine* m_pNetworkEngine = nullptr;
};
