#include "game/interface/UiHostB.h"

#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"

namespace {

constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
CUiHostB g_NeutralHost;  // holds no state: every answer is a constant
const CParamStatic g_EmptyParam(nullptr, 0);

}  // namespace

const CMatrix* CUiHostB::GetSceneMatrix() const { return &kIdentity; }

CVector3 CUiHostB::GetParallax() const { return {0.0f, 0.0f, 0.0f}; }

CVector2 CUiHostB::GetReferenceSize() const { return {1024.0f, 768.0f}; }

CUiHostB& UiHostOf(const SharedInfos* shared) {
  CUiHostB* host = shared ? dynamic_cast<CUiHostB*>(shared->m_pWorld) : nullptr;
  return host ? *host : g_NeutralHost;
}

CManagedWorld* ManagedWorldOf(const SharedInfos* shared) {
  return shared ? dynamic_cast<CManagedWorld*>(shared->m_pWorld) : nullptr;
}

const CParam& MainParamOf(const SharedInfos* shared) {
  if (shared && shared->m_pMainParam) return *shared->m_pMainParam;
  return g_EmptyParam;
}

const CParam& ExternalParamOf(const SharedInfos* shared) {
  const CManagedWorld* world = ManagedWorldOf(shared);
  if (world && world->m_pExternalParam) return *world->m_pExternalParam;
  return g_EmptyParam;
}
