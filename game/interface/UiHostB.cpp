/*
 * Gives interface components what they need from the world behind the shared block, with a
 * fallback where the world lacks it. UiHostOf and ManagedWorldOf test the world's real class with
 * dynamic_cast; the two parameter getters return a reference that is valid even for a null block.
 * The fallback objects are shared by all callers and last as long as the program.
 */
#include "game/interface/UiHostB.h"

#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"

namespace {

constexpr CMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// The answers of a world that is not a game world; it holds no state.
class CNeutralUiHost : public CUiHostB {
 public:
  C3DEngine* GetEngine() override { return nullptr; }
  void GetReferenceSize(f32* width, f32* height) override {
    *width = 1024.0f;
    *height = 768.0f;
  }
  void AddElementItems(u32) override {}
  void GetParallax(f32* x, f32* y) override { *x = *y = 0.0f; }
  const CMatrix* GetSceneMatrix() override { return &kIdentity; }
  const CMatrix* GetOverlayMatrix() override { return &kIdentity; }
  const char16_t* GetLanguageCode() override { return u"en"; }
  bool IsDeveloperMode() override { return false; }
  f32 GetMenubarWidth() override { return 0.0f; }
  f32 GetToolbarBandHeight() override { return 0.0f; }
  void OnHintCharged() override {}
  void DrawText(const f32[3], ColorARGB, const f32[2], u16, const char16_t*) override {}
};

CNeutralUiHost g_NeutralHost;
const CParamStatic g_EmptyParam(nullptr, 0);

}  // namespace

CUiHostB& UiHostOf(const SharedInfos* shared) {
  // A block without a world ends at the neutral host too, as dynamic_cast of null gives null.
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
  // The external text hangs on the managed world, not on the block as the main text does.
  const CManagedWorld* world = ManagedWorldOf(shared);
  if (world && world->m_pExternalParam) return *world->m_pExternalParam;
  return g_EmptyParam;
}
