/*
 * Draws a brightness level over the finished frame in one of two ways, chosen by which alpha is
 * not zero. Darkening blends a black quad that is made on first use and kept; brightening copies
 * the frame and adds it back. At most one of the two alphas is above 0.
 */
#include "engine/services/BrightnessPass.h"

#include <algorithm>

#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/core/SharedInfos.h"

namespace {

constexpr u16 kNeutralLevel = 127;
constexpr u32 kAdditiveSamplerFlags = 82 | 0x80;  // linear, alpha, added onto the frame
constexpr u32 kShadeCreation = 0x8010;           // a screen-space quad, 16-bit indices
constexpr u32 kShadeRender = 0x20408;            // alpha blend, own state block, constant colour

}  // namespace

// Level 27 gives alpha 100, which leaves 155/255 of the frame, the same as (27 + 128) / 255.
u32 BrightnessShadeAlpha(u16 level) { return level < kNeutralLevel ? kNeutralLevel - level : 0; }

// Level 255 gives 128, so the sum is 1 + 128/255 = 383/255 of the frame.
u32 BrightnessCopyAlpha(u16 level) { return level > kNeutralLevel ? std::min<u32>(level, 255) - kNeutralLevel : 0; }

CBrightnessPass::CBrightnessPass(SharedInfos* shared) : m_Copy(shared), m_pSharedInfos(shared) {
  m_Copy.m_SamplerFlags = kAdditiveSamplerFlags;
}

CBrightnessPass::~CBrightnessPass() { Release(); }

void CBrightnessPass::Release() {
  m_Copy.Unload();
  if (m_pShade) {
    if (C3DEngine* engine = Get3DEngine(m_pSharedInfos)) engine->ReleaseObject(m_pShade);
    m_pShade = nullptr;
  }
}

bool CBrightnessPass::MakeShade() {
  C3DEngine* engine = Get3DEngine(m_pSharedInfos);
  if (!engine) return false;
  m_pShade = engine->CreateObject(kShadeCreation, kShadeRender);
  if (!m_pShade || Failed(m_pShade->Create(1, 4, 4))) {
    // A mesh that could not be filled is given back, so the next darkening Render starts again
    // from null.
    if (m_pShade) engine->ReleaseObject(m_pShade);
    m_pShade = nullptr;
    return false;
  }
  // Twice the larger side around the screen covers it in every orientation.
  const f32 m = std::max<f32>(m_pSharedInfos->m_VirtualWidth, m_pSharedInfos->m_VirtualHeight);
  // On an 800 x 600 screen the quad runs from -800 to 1600 both ways.
  const f32 x[4] = {-m, 2 * m, -m, 2 * m}, y[4] = {-m, -m, 2 * m, 2 * m};
  m_pShade->Lock();
  for (u32 k = 0; k < 4; ++k) m_pShade->SetVertex(k, x[k], y[k], 0, 0xFF000000u, 0, 0, 0, 0, 0, 0);
  m_pShade->SetSubset(0, 0, 4, 0, 4, 2, ePrimTriangleStrip, 0, kNoSubset);
  m_pShade->SetIndexRun(0, 4);
  m_pShade->Unlock(1);
  m_pShade->SetIdentity();
  return true;
}

void CBrightnessPass::Render(u16 level, bool powerOfTwo) {
  if (const u32 shade = BrightnessShadeAlpha(level)) {
    if (!m_pShade && !MakeShade()) return;
    // The colour is black with the alpha in its top byte, so a new level needs no change to the
    // vertices.
    m_pShade->SetColor(shade << 24);
    m_pShade->Render();
  } else if (const u32 added = BrightnessCopyAlpha(level)) {
    m_Copy.m_bPowerOfTwo = powerOfTwo ? 1 : 0;
    if (m_Copy.CopyFrame(0, 0, 0, 0)) m_Copy.RenderAlpha(static_cast<i32>(added));
  }
}
