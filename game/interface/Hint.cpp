/*
 * Keeps a stock of hints that recharge over time, and the turning pointer that shows where a hint
 * leads. UpdateCharge runs m_Clock up to m_ChargeTime and derives the gauge picture from it;
 * OnClick spends a hint at the full picture and restarts the clock. The pointer is a separate
 * state machine: ShowPointer starts it, UpdatePointer fades it in, holds it and fades it out, and
 * RenderPointer draws it. The two meet in m_Clock, which ShowPointer also sets back. Load must
 * come before LoadState, which limits the saved values by the configured ones.
 */
#include "game/interface/Hint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/3d/AutoLoad.h"
#include "engine/3d/ByteReader.h"
#include "engine/3d/Engine3D.h"
#include "engine/3d/Font.h"
#include "engine/3d/Object.h"
#include "engine/3d/TextContainer.h"
#include "engine/core/DataStream.h"
#include "engine/core/Format.h"
#include "engine/core/Math3D.h"
#include "engine/core/Param.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WorldModules.h"
#include "engine/frame/ManagedWorld.h"
#include "game/interface/UiHostB.h"
#include "game/interface/UiMeshB.h"
#include "game/interface/UiServices.h"
#include "game/interface/UiStreamB.h"

namespace {

constexpr u32 kGaugeCreation = 0x8010, kGaugeRender = 0xC29;
constexpr u32 kPointerCreation = 0x28010, kPointerRender = 0x20C29;
constexpr u32 kGaugePictures = 16;  // a 4 x 4 sheet
constexpr u16 kCountTextStyle = 0x103;
constexpr u16 kMaxStoredCount = 0xFFFE;  // 0xFFFF marks a count never stored
// One full turn takes about 63 ticks.
constexpr f32 kPointerTurnPerTick = 0.1f;
constexpr f32 kTwoPi = 2.0f * std::numbers::pi_v<f32>;
constexpr i32 kCharsetFontType = 2;

f32 FrameFactor(const SharedInfos* s) { return static_cast<f32>(s->m_FrameFactor); }

// Clamped while still 32 bits wide: a configured -1 becomes 0, where a plain cast would make it
// 65535.
u16 ClampCount(i32 n) { return static_cast<u16>(std::clamp<i32>(n, 0, kMaxStoredCount)); }

// The count text is drawn by the world's text routine, reached through the host.
void DrawThroughHost(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style, const char16_t* text,
                     void* host) {
  // The cast relies on Load having set the host as the container's user data.
  static_cast<CUiHostB*>(host)->DrawText(position, color, scale, style, text);
}

// The edge itself counts as outside: with a half width of 16, a point 15.9 from the centre hits
// and one at 16 misses.
bool StrictlyInside(const f32 point[2], const CVector3& centre, f32 half) {
  return std::fabs(point[0] - centre.x) < half && std::fabs(point[1] - centre.y) < half;
}

}  // namespace

CHint::CHint(SharedInfos* shared) : CComponentBase(shared) {}

Result CHint::ReadRaw(CDataStream* stream) {
  i32 index = 0;
  if (!ReadRawI32(stream, &index)) return eFailed;
  // A stored -1 becomes 0xFFFF here, which LoadSounds and ShowPointer take as no sound.
  m_SoundIndex = static_cast<u16>(index);
  return eOK;
}

Result CHint::Load() {
  Unload();  // a second load replaces what the first made
  SharedInfos* s = m_pSharedInfos;
  const CParam& external = ExternalParamOf(s);
  const CParam& main = MainParamOf(s);

  // Counts from the external file: the maximum fits below the "never
  // stored" mark, the start stays within it and the star minimum below it.
  m_MaxCount = ClampCount(external.ReadInt(u"HINT", u"HINT_MAX_COUNT", 9));
  const i32 maxCount = m_MaxCount;
  // With a maximum of 9 the default is 8; with a maximum of 0 the -1 is clamped to 0.
  m_MinStarCount = ClampCount(std::min(external.ReadInt(u"HINT", u"HINT_MIN_STAR", maxCount - 1), maxCount - 1));
  m_StartCount = std::min(ClampCount(external.ReadInt(u"HINT", u"HINT_START_COUNT", 9)), m_MaxCount);
  m_Count = m_StartCount;
  // A charge of no time (or a value that is no time at all) fills the gauge at once.
  const f32 ticks = external.ReadFloat(u"HINT", u"TIMER_CHARGE_SECONDS", 10.0f) * 30.0f;
  // The default 10 seconds make 300 ticks. Infinity and values that are not numbers end as 0 too,
  // which FrameOfClock handles without dividing.
  m_ChargeTime = ticks > 0.0f && std::isfinite(ticks) ? ticks : 0.0f;

  const f32 width = main.ReadFloat(u"HINT", u"TIMER_WIDTH", 32.0f);
  m_HalfWidth = width / 2;
  m_GaugePosition = {main.ReadFloat(u"HINT", u"TIMER_POS_X", 0.0f), main.ReadFloat(u"HINT", u"TIMER_POS_Y", 0.0f),
                     0.0f};
  // With the defaults each fade takes about 10 ticks and the time in between about 100.
  m_FadeInSpeed = main.ReadFloat(u"HINT", u"HINT_FADE_IN_SPEED", 0.1f);
  m_ShownSpeed = main.ReadFloat(u"HINT", u"HINT_RENDERING_SPEED", 0.01f);
  m_FadeOutSpeed = main.ReadFloat(u"HINT", u"HINT_FADE_OUT_SPEED", 0.1f);
  const f32 pointerHalf = main.ReadFloat(u"HINT", u"HINT_WIDTH", 256.0f) / 2;

  C3DEngine* engine = Get3DEngine(s);
  if (!engine) return eFailed;

  // The gauge: one quad per picture of the sheet, all at the origin.
  m_pGaugeMesh = engine->CreateObject(kGaugeCreation, kGaugeRender);
  // Each picture takes four vertices and four strip indices, 64 of each in all.
  if (!m_pGaugeMesh || Failed(m_pGaugeMesh->Create(kGaugePictures, 4 * kGaugePictures, 4 * kGaugePictures)))
    return eFailed;
  m_pGaugeMesh->Lock();
  for (u32 n = 0; n < kGaugePictures; ++n) {
    // Picture 6 lies in column 2 of row 1, so its u runs from 0.5 to 0.75 and its v from 0.25 to
    // 0.5.
    const f32 c = static_cast<f32>(n % 4), r = static_cast<f32>(n / 4);
    const QuadUV uv = {{{c / 4, r / 4}, {(c + 1) / 4, r / 4}, {c / 4, (r + 1) / 4}, {(c + 1) / 4, (r + 1) / 4}}};
    PutQuad(m_pGaugeMesh, 4 * n, -m_HalfWidth, -m_HalfWidth, m_HalfWidth, m_HalfWidth, 0xFFFFFFFFu, uv);
    // The subset number equals the picture number, which lets RenderTimer pass m_Frame straight to
    // RenderSubset.
    PutStripSubset(m_pGaugeMesh, n, 4 * n, 4);
  }
  m_pGaugeMesh->Unlock(1);
  if (Failed(AutoLoad3DObjectTextureFromParam(eResPacker, m_pGaugeMesh, 1, 82, 0, u"HINT", u"TIMER_TEXTURE_FILE_NAME",
                                              u"timer.png", &main, s)))
    return eFailed;

  m_pPointerMesh = CreateQuadMesh(s, kPointerCreation, kPointerRender, -pointerHalf, -pointerHalf, pointerHalf,
                                  pointerHalf, 0xFFFFFFFFu, kQuadUVStraight);
  if (!m_pPointerMesh) return eFailed;
  if (Failed(AutoLoad3DObjectTextureFromParam(eResPacker, m_pPointerMesh, 1, 210, 0, u"HINT",
                                              u"HINT_TEXTURE_FILE_NAME", u"hint.png", &main, s)))
    return eFailed;

  m_pCountText = engine->CreateTextContainer(0xFFFFFFFFu, 0);
  if (!m_pCountText) return eFailed;
  m_pCountText->SetDrawCallback(DrawThroughHost);
  // DrawThroughHost casts this pointer back, so callback and user data have to be changed
  // together.
  m_pCountText->SetUserData(&UiHostOf(s));
  const CManagedWorld* world = ManagedWorldOf(s);
  // Without a managed world the count is written in white at a scale of 30.
  const TextStyle style = world ? world->m_GameTextStyle : TextStyle{30.0f, 30.0f, 0xFFFFFFFFu};
  m_pCountText->SetScale(style.m_ScaleX, style.m_ScaleY);
  m_pCountText->SetTextStyle(kCountTextStyle);
  m_pCountText->SetColor(style.m_Color, 0, 0);
  UpdateCountText();
  return eOK;
}

Result CHint::Unload() {
  ReleaseUiMesh(m_pSharedInfos, m_pGaugeMesh);
  ReleaseUiMesh(m_pSharedInfos, m_pPointerMesh);
  if (m_pCountText) {
    if (C3DEngine* engine = Get3DEngine(m_pSharedInfos)) engine->ReleaseContainer(m_pCountText);
    m_pCountText = nullptr;
  }
  return eOK;
}

void CHint::LoadSounds() {
  if (m_SoundIndex != 0xFFFF) ServiceAddSound(m_pSharedInfos, m_SoundIndex, false);
}

// Truncation makes picture 14 mean a full charge and nothing less, which OnClick depends on. With
// 300 ticks, a clock of 150 gives picture 7 and one of 299 gives 13.95, drawn as 13.
u8 CHint::FrameOfClock() const {
  if (m_ChargeTime <= 0.0f) return kHintFullFrame;
  const f32 frame = std::trunc(m_Clock / m_ChargeTime * kHintFullFrame);
  return static_cast<u8>(std::clamp(frame, 0.0f, static_cast<f32>(kHintFullFrame)));
}

void CHint::UpdateCharge() {
  // An empty stock does not charge, so the gauge stands still until hints are added.
  if (m_Count == 0 || !m_bEnabled) return;
  m_Clock += FrameFactor(m_pSharedInfos);
  if (m_Clock >= m_ChargeTime) {
    m_Clock = m_ChargeTime;
    // Reached on each update while the gauge is full, not just on the one that fills it, so the
    // host is told repeatedly.
    UiHostOf(m_pSharedInfos).OnHintCharged();
  }
  m_Frame = FrameOfClock();
}

void CHint::RenderTimer(f32 y) {
  const CVector3 position = y != 0.0f ? CVector3{m_pSharedInfos->m_VirtualWidth / 2.0f, y, 0.0f} : m_GaugePosition;
  if (m_pGaugeMesh) {
    m_pGaugeMesh->UseOwnMatrix();
    m_pGaugeMesh->SetIdentity();
    m_pGaugeMesh->SetPosition(&position);
    // m_Frame survives while the hint is disabled, so enabling it again shows the charge reached
    // before.
    m_pGaugeMesh->RenderSubset(m_bEnabled ? m_Frame : kHintDisabledFrame);
  }
  if (m_pCountText) {
    m_pCountText->SetPosition(&position);
    m_pCountText->UpdateWorldMatrix();
    m_pCountText->Render(0);
  }
}

void CHint::RenderTimerSamples(f32 y) {
  if (!m_pGaugeMesh) return;
  const f32 w = m_pSharedInfos->m_VirtualWidth;
  // A partial, a larger partial and a full charge, at the quarter points of the screen: x 200, 400
  // and 600 on a width of 800.
  const struct {
    u32 subset;
    f32 x;
  } samples[] = {{6, w / 4}, {10, w / 2}, {14, 3 * w / 4}};
  m_pGaugeMesh->UseOwnMatrix();
  for (const auto& sample : samples) {
    const CVector3 position{sample.x, y, 0.0f};
    m_pGaugeMesh->SetIdentity();
    m_pGaugeMesh->SetPosition(&position);
    m_pGaugeMesh->RenderSubset(sample.subset);
  }
}

Result CHint::OnClick() {
  const SharedInfos* s = m_pSharedInfos;
  // Developer mode skips both the gauge and the stock check.
  if (!UiHostOf(s).IsDeveloperMode() && (m_Frame != kHintFullFrame || m_Count == 0)) return eFailed;
  // Press and current position must both be on the gauge, so dragging on or off it does not count.
  // The test uses the configured place, not a y given to RenderTimer.
  if (!StrictlyInside(s->m_MouseDownPos, m_GaugePosition, m_HalfWidth) ||
      !StrictlyInside(s->m_MousePos, m_GaugePosition, m_HalfWidth))
    return eFailed;
  // The count can be 0 here in developer mode; decrementing it then would wrap to 65535.
  if (m_Count > 0) {
    --m_Count;
    UpdateCountText();
  }
  m_PointerProgress = 0;
  m_Clock = 0;
  // Cleared together with the clock, so a second click before the next UpdateCharge is refused by
  // the picture test.
  m_Frame = 0;
  return eOK;
}

// Leaves the clock alone. With 8 hints, a maximum of 9 and a reward of 5, the count ends at 9.
void CHint::AddHints(u16 n) {
  // Added in 32 bits, so a large reward cannot wrap round to a small count.
  m_Count = static_cast<u16>(std::min<u32>(u32{m_Count} + n, m_MaxCount));
  UpdateCountText();
}

// Sets picture and clock together, so a click is accepted without waiting for an UpdateCharge. An
// empty stock has nothing to charge.
void CHint::ChargeFull() {
  if (m_Count == 0) return;
  m_Frame = kHintFullFrame;
  m_Clock = m_ChargeTime;
}

void CHint::ResetCharge() {
  m_Clock = 0;
  m_Frame = 0;
}

void CHint::SetEnabled(bool enabled) { m_bEnabled = enabled ? 1 : 0; }

void CHint::UpdateCountText() {
  // The count stays at or below 65534, so five digits and the terminator fit.
  char16_t text[8];
  Format(text, u"%d", static_cast<i32>(m_Count));
  const CManagedWorld* world = ManagedWorldOf(m_pSharedInfos);
  // This font type needs the digits remapped before the container receives them.
  if (world && world->m_FontType == kCharsetFontType) ServiceRemap(m_pSharedInfos, text);
  if (!m_pCountText) return;
  m_pCountText->SetText(text);
  m_pCountText->NotifyGroupHead();
}

// Starts the pointer afresh even when one is already showing. The position is copied, so the
// caller's vector need not outlive the call.
void CHint::ShowPointer(const CVector3* position, f32 parallaxX, f32 parallaxY, bool onTop) {
  m_PointerPosition = *position;
  m_PointerParallax[0] = parallaxX;
  m_PointerParallax[1] = parallaxY;
  m_bPointerOnTop = onTop ? 1 : 0;
  m_PointerState = eHintPointerFadingIn;
  m_PointerProgress = 0;
  // Showing a pointer also restarts the charge, whichever way it was brought up.
  m_Clock = 0;
  // The sounds manager plays nothing at a sound volume of 0.
  const CWorldModules* modules = m_pSharedInfos->m_pWorld;
  if (modules && modules->m_pAudioEngine && m_SoundIndex != 0xFFFF)
    ServicePlaySound(m_pSharedInfos, m_SoundIndex);
  // Runs one step at once, so alpha and matrix belong to the new position before the first
  // RenderPointer.
  UpdatePointer();
}

void CHint::UpdatePointer() {
  if (m_PointerState == eHintPointerOff) return;
  const f32 f = FrameFactor(m_pSharedInfos);
  switch (m_PointerState) {
    case eHintPointerFadingIn:
      m_PointerProgress += f * m_FadeInSpeed;
      if (m_PointerProgress > 1.0f) {
        m_PointerState = eHintPointerShown;
        // Held at 1 so that the alpha below does not exceed 255.
        m_PointerProgress = 1.0f;
      }
      if (m_pPointerMesh) m_pPointerMesh->SetAlpha(static_cast<u32>(m_PointerProgress * 255));
      break;
    case eHintPointerShown:
      // In this state the progress is only a timer running down from 1; the alpha is not touched
      // and stays at 255.
      m_PointerProgress -= f * m_ShownSpeed;
      if (m_PointerProgress < 0.0f) {
        m_PointerState = eHintPointerFadingOut;
        // Back to 1, because the fade-out uses the same field as its alpha.
        m_PointerProgress = 1.0f;
      }
      break;
    default:
      m_PointerProgress -= f * m_FadeOutSpeed;
      if (m_PointerProgress < 0.0f) {
        m_PointerState = eHintPointerOff;
        // Raised to 0 before the cast below, since converting a negative float to unsigned is
        // undefined.
        m_PointerProgress = 0.0f;
      }
      if (m_pPointerMesh) m_pPointerMesh->SetAlpha(static_cast<u32>(m_PointerProgress * 255));
      break;
  }

  m_PointerRotation = std::fmod(m_PointerRotation - kPointerTurnPerTick * f, kTwoPi);
  // std::fmod keeps the sign of its first argument: 0.05 - 0.1 gives -0.05, which becomes about
  // 6.23.
  if (m_PointerRotation < 0.0f) m_PointerRotation += kTwoPi;

  if (!m_pPointerMesh) return;
  CUiHostB& host = UiHostOf(m_pSharedInfos);
  f32 px = 0, py = 0;
  host.GetParallax(&px, &py);
  C3DMath* math = m_pSharedInfos->m_pMath;
  CMatrix m = *host.GetSceneMatrix();
  // The parallax factors set how far the pointer moves with the scene: a parallax of 10 and a
  // factor of 0.5 shift it by 5, a factor of 0 not at all.
  math->MatrixTranslate(&m, px * m_PointerParallax[0] + m_PointerPosition.x,
                        py * m_PointerParallax[1] + m_PointerPosition.y, 0.0f);
  math->MatrixRotateZ(&m, m_PointerRotation);
  m_pPointerMesh->UseOwnMatrix();
  m_pPointerMesh->SetMatrix(&m);
}

void CHint::RenderPointer() {
  if (m_PointerState != eHintPointerOff && m_pPointerMesh) m_pPointerMesh->Render();
}

void CHint::FadeOutPointer() {
  // Keeps a pointer that is already fading out from starting its fade again, and one that is off
  // from reappearing.
  if (m_PointerState != eHintPointerFadingIn && m_PointerState != eHintPointerShown) return;
  m_PointerState = eHintPointerFadingOut;
  m_PointerProgress = 1.0f;
}

void CHint::StopPointer() {
  m_PointerState = eHintPointerOff;
  m_PointerProgress = 0.0f;
}

Result CHint::SaveState(CDataStream* stream) {
  u32 clock = 0;
  // The float's bits are copied and written low byte first: a clock of 1.0, 0x3F800000, is stored
  // as 00 00 80 3F. LoadState reads the fields in this same order.
  std::memcpy(&clock, &m_Clock, 4);
  const u8 bytes[kHintStateSize] = {m_bEnabled,
                                    static_cast<u8>(clock),
                                    static_cast<u8>(clock >> 8),
                                    static_cast<u8>(clock >> 16),
                                    static_cast<u8>(clock >> 24),
                                    static_cast<u8>(m_Count),
                                    static_cast<u8>(m_Count >> 8)};
  return stream && stream->Write(bytes, 1, kHintStateSize) ? eOK : eFailed;
}

Result CHint::LoadState(CDataStream* stream) {
  u8 bytes[kHintStateSize];
  // A failed read returns before any member has changed.
  if (!stream || !stream->Read(bytes, 1, kHintStateSize)) return eFailed;
  CByteReader reader(bytes, sizeof bytes, false);
  u8 enabled = 0;
  f32 clock = 0;
  u32 count = 0;
  reader.Bytes(&enabled, 1);
  reader.F32(&clock);
  reader.U16(&count);
  // The block comes from a file: a clock outside the charge and a count
  // above the maximum are brought back into range.
  m_bEnabled = enabled ? 1 : 0;
  // A clock that is not a number fails the comparison and becomes 0. m_Frame is not set here; the
  // next UpdateCharge that runs derives it.
  m_Clock = clock >= 0.0f ? std::min(clock, m_ChargeTime) : 0.0f;
  m_Count = count == kHintNoCount ? m_StartCount : static_cast<u16>(std::min<u32>(count, m_MaxCount));
  UpdateCountText();
  return eOK;
}
