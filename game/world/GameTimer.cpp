/*
 * Runs a countdown in ticks of 1/30 second together with a fade, and draws the timer mesh and its
 * text. Start and Stop only set the state and the time; Update then moves the fade, derives
 * m_Alpha and counts down. RenderMesh and RenderTime read what Update left, so a state change
 * shows in the opacity only after the next Update.
 */
#include "game/world/GameTimer.h"

#include <cmath>

#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Math3D.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"
#include "game/world/GameData.h"
#include "game/world/GameHost.h"

namespace {

bool Get(CDataStream* s, void* p, u32 size) { return s->Read(p, size, 1); }
bool Put(CDataStream* s, const void* p, u32 size) { return s->Write(p, size, 1); }

constexpr f32 kHalfPi = 1.57079632679489661923f;
constexpr f32 kTicksPerSecond = 30.0f;
constexpr u32 kTextStyle = 3;

}  // namespace

CGameTimer::CGameTimer(SharedInfos* shared, u16 index, CElementHost* host)
    : CSingleMeshElement(shared, index, host, u"timer") {
  m_Kind = eElementTimer;
}

Result CGameTimer::ReadRaw(CDataStream* stream) {
  if (!stream || Failed(CClickableElement::ReadRaw(stream))) return eFailed;
  f32 x = 0.0f, y = 0.0f, reserved = 0.0f, size = 0.0f;
  if (!Get(stream, &x, 4) || !Get(stream, &y, 4) || !Get(stream, &reserved, 4) || !Get(stream, &size, 4))
    return eFailed;
  m_TextX = x;
  m_TextY = y;
  m_Reserved = reserved;
  m_TextSize = size;
  return eOK;
}

// LoadProgress reads these fields in the same order. m_Alpha is not stored, since Update derives
// it again from the state and the fade.
Result CGameTimer::SaveProgress(CDataStream* stream) {
  if (!stream || Failed(CClickableElement::SaveProgress(stream))) return eFailed;
  return Put(stream, &m_FadeProgress, 4) && Put(stream, &m_State, 4) && Put(stream, &m_Remaining, 4) ? eOK
                                                                                                   : eFailed;
}

// A state the timer does not have is refused with the rest of the block.
Result CGameTimer::LoadProgress(CDataStream* stream, u32 version) {
  if (!stream || Failed(CClickableElement::LoadProgress(stream, version))) return eFailed;
  f32 progress = 0.0f, remaining = 0.0f;
  u32 state = 0;
  if (!Get(stream, &progress, 4) || !Get(stream, &state, 4) || !Get(stream, &remaining, 4)) return eFailed;
  if (state > eTimerFadingOut) return eFailed;
  m_FadeProgress = progress;
  m_State = state;
  m_Remaining = remaining;
  return eOK;
}

void CGameTimer::Start(i32 seconds) {
  m_Remaining = static_cast<f32>(seconds) * kTicksPerSecond;
  // The fade progress is kept, so a restart during a fade-out rises from the current opacity
  // without a jump. A timer already shown only gets the new time.
  if (m_State == eTimerHidden || m_State == eTimerFadingOut) m_State = eTimerFadingIn;
}

void CGameTimer::AddSeconds(i32 seconds) { m_Remaining += static_cast<f32>(seconds) * kTicksPerSecond; }

void CGameTimer::Stop() {
  if (m_State == eTimerShown || m_State == eTimerFadingIn) m_State = eTimerFadingOut;
}

i32 CGameTimer::Update(f32 f) {
  if (m_State == eTimerFadingIn) {
    // At a frame factor of 1 the fade-in takes about 100 frames, the fade-out about 10.
    m_FadeProgress += 0.01f * f;
    if (m_FadeProgress > 1.0f) {
      m_FadeProgress = 1.0f;
      m_State = eTimerShown;
    }
  } else if (m_State == eTimerFadingOut) {
    m_FadeProgress -= 0.1f * f;
    if (m_FadeProgress < 0.0f) {
      m_FadeProgress = 0.0f;
      m_State = eTimerHidden;
    }
  }
  if (m_State == eTimerFadingIn || m_State == eTimerFadingOut)
    m_Alpha = std::sin(m_FadeProgress * kHalfPi);
  else
    m_Alpha = m_State == eTimerShown ? 1.0f : 0.0f;
  // A hidden or fading-out timer does not count, so Stop freezes the remaining time.
  if (m_State != eTimerShown && m_State != eTimerFadingIn) return 0;
  m_Remaining -= f;
  if (m_Remaining >= 0.0f) return 0;
  // Clamping to 0 makes the next frame with a positive factor fall below zero again, which repeats
  // kTimeOut until time is added or the timer is stopped.
  m_Remaining = 0.0f;
  return kTimeOut;
}

void CGameTimer::RenderMeshAlpha(u32 alpha) {
  const GameData* data = m_pSharedInfos->m_pGameData;
  if (!m_pVisible || !data) return;
  m_pVisible->SetMatrix(&data->m_matTimer);
  m_pVisible->SetAlpha(alpha);
  m_pVisible->Render();
}

void CGameTimer::RenderMesh() { RenderMeshAlpha(static_cast<u32>(m_Alpha * 255.0f)); }

void CGameTimer::RenderText(i32 seconds, u32 alpha) {
  const GameData* data = m_pSharedInfos->m_pGameData;
  if (!data || !data->m_pMainFont) return;
  // The offset is applied before the transform, so it is in the timer's own space and follows the
  // timer matrix.
  const f32 s = m_TextSize / 8.0f;
  const CVector3 anchor = {m_TextX + s, m_TextY + s, m_TextZ + s};
  CVector3 at;
  m_pSharedInfos->m_pMath->Vec3TransformCoord(&at, &anchor, &data->m_matTimer);
  char16_t text[32];
  // 125 seconds gives 02:05. RemapText then changes this buffer in place, so the text must be
  // formatted first.
  Format(text, u"%02d:%02d", seconds / 60, seconds % 60);
  GameHostOf(m_pSharedInfos).RemapText(text);
  const CManagedWorld* world = dynamic_cast<const CManagedWorld*>(m_pSharedInfos->m_pWorld);
  const ColorARGB base = world ? world->m_GameTextStyle.m_Color : 0xFFFFFFFFu;
  // The style supplies only the RGB part: alpha 128 with base 0xFF204060 gives 0x80204060. An
  // alpha of 0 is passed on as 1.
  const ColorARGB color = ((alpha ? alpha : 1u) & 0xFFu) << 24 | (base & 0x00FFFFFFu);
  data->m_pMainFont->DrawText(text, at, kTextStyle, color, data->m_TimerTextSize[0], data->m_TimerTextSize[1],
                              nullptr, nullptr, 0);
}

void CGameTimer::RenderTime() {
  // The cast drops the fraction: 59 ticks show as 1 second, and 00:00 stands for the last 29 ticks
  // before the time runs out.
  RenderText(static_cast<i32>(m_Remaining / kTicksPerSecond), static_cast<u32>(m_Alpha * 255.0f));
}

// Uses the caller's time and opacity in place of m_Remaining and m_Alpha, and leaves the timer's
// state unchanged.
void CGameTimer::RenderWith(i32 seconds, u32 alpha) {
  RenderMeshAlpha(alpha);
  RenderText(seconds, alpha);
}
