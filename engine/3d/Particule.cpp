/*
 * Gives each particle kind its motion, fade and drawing. Init stores the starting values, Update
 * takes elapsed time off the remaining life and works out what to draw from the share of life used
 * up, and Render passes the stored results on without changing them. Sprite kinds draw through the
 * manager's atlas, text through the manager's DrawText. Until the first Update after construction,
 * a sprite's alpha is 0, so Update has to run before Render for it to show. An Update result of
 * true means dead, the reverse of Age.
 */
#include "engine/3d/Particule.h"

#include <cmath>
#include <numbers>

#include "engine/3d/Object.h"
#include "engine/3d/ParticulesBase.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/StoredName.h"

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;
constexpr f64 kTwoPow32 = 4294967296.0;

f32 Cube(f32 x) { return x * x * x; }

}  // namespace

// Curves 0 to 2 rise by a cube, hold at 1 and fall by a cube; curve 3 has no hold and turns at t =
// 0.5. In mode 1 the rise ends at 125 * 0.2^3 = 1 and the fall at 1 - 37.037033 * 0.3^3, about 0.
f32 ParticuleFade(u32 mode, f32 t, f32 current) {
  f32 alpha;
  switch (mode) {
    case 0: alpha = t < 0.33f ? 27.0f * Cube(t) : t > 0.66f ? 1.0f - 27.0f * Cube(t - 0.66f) : 1.0f; break;
    case 1: alpha = t < 0.2f ? 125.0f * Cube(t) : t > 0.7f ? 1.0f - 37.037033f * Cube(t - 0.7f) : 1.0f; break;
    case 2: alpha = t < 0.1f ? 1000.0f * Cube(t) : t > 0.66f ? 1.0f - 27.0f * Cube(t - 0.66f) : 1.0f; break;
    case 3: return t < 0.5f ? 8.0f * Cube(t) : 1.0f - 8.0f * Cube(t - 0.5f);
    default: return current;
  }
  // The falls of modes 0 and 2 overshoot: at t = 1 they give 1 - 27 * 0.34^3, about -0.06, which
  // is held to 0 here.
  return alpha < 0.0f ? 0.0f : alpha;
}

// The fraction is cut off, not rounded: 0.5 gives 127. Both ends are tested first because
// converting a NaN or an out-of-range float to an integer is undefined.
u32 ParticuleAlphaByte(f32 alpha) {
  if (!(alpha > 0.0f)) return 0;  // also a NaN
  if (alpha >= 1.0f) return 255;
  return static_cast<u32>(alpha * 255.0f);
}

// ------------------------------------------------------------------ base

CParticule::CParticule(SharedInfos* shared, CParticulesBase* manager) : m_pSharedInfos(shared), m_pManager(manager) {}

// A plain particle counts as dead at its first update; kinds that live on override this.
bool CParticule::Update(f32) { return true; }

void CParticule::SetPosition(const CVector3* position) {
  if (position) m_Position = *position;
}

Result CParticule::InitSprite(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life,
                              ColorARGB color, const CMatrix* matrix, f32* startAngle) {
  // Everything is checked before the first write, so a refused call leaves the particle as it was
  // and draws no random number.
  if (!position || textureIndex >= kParticuleTextures || quad >= kParticuleQuads) return eFailed;
  // The factor 2 pi / 2^32 scales a 32-bit random number to one full turn in radians.
  if (startAngle) *startAngle = static_cast<f32>(RandomNext(m_pSharedInfos) * (2.0 * std::numbers::pi / kTwoPow32));
  m_Position = *position;
  m_TextureIndex = textureIndex;
  m_Quad = quad;
  m_FadeMode = fadeMode;
  m_Life = m_TotalLife = life;
  m_Color = color;
  m_pMatrix = matrix;
  return eOK;
}

bool CParticule::Age(f32 dt) {
  m_Life -= dt;
  // A life of exactly 0 is still alive; the particle dies only once it drops below.
  return !(m_Life < 0.0f);
}

f32 CParticule::Progress() const {
  if (!(m_TotalLife > 0.0f)) return 1.0f;
  const f32 t = (m_TotalLife - m_Life) / m_TotalLife;
  return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
}

void CParticule::RenderSprite(f32 angle, f32 scale, f32 alpha) const {
  C3DObject* atlas = m_pManager ? m_pManager->GetAtlas() : nullptr;
  if (!atlas) return;
  // The atlas serves every particle of the manager, so texture, placement, colour and alpha are
  // set again before each draw.
  atlas->SetSubsetTexture(m_pManager->GetTexture(m_TextureIndex), m_Quad, 0);
  if (m_pMatrix) {
    atlas->SetMatrix(m_pMatrix);
    atlas->Translate(&m_Position);
  } else {
    atlas->SetIdentity();
    atlas->SetPosition(&m_Position);
  }
  atlas->RotateZ(angle);
  atlas->ScaleUniform(scale);
  atlas->SetColor(m_Color);
  atlas->SetAlpha(ParticuleAlphaByte(alpha));
  atlas->RenderSubset(m_Quad);
}

// -------------------------------------------------------------- firework

CParticuleFirework::CParticuleFirework(SharedInfos* shared, CParticulesBase* manager) : CParticule(shared, manager) {
  m_Kind = eParticuleFirework;
}

Result CParticuleFirework::Init(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life,
                                ColorARGB color, const CMatrix* matrix) {
  return InitSprite(position, textureIndex, quad, fadeMode, life, color, matrix, &m_StartAngle);
}

bool CParticuleFirework::Update(f32 dt) {
  if (!Age(dt)) return true;
  const f32 t = Progress();
  // Growth starts slowly and speeds up: halfway through the life the scale is 1 - cos(pi / 4),
  // about 0.29.
  m_Scale = 1.0f - std::cos(t * kPi / 2.0f);
  m_Alpha = ParticuleFade(m_FadeMode, t, m_Alpha);
  return false;
}

void CParticuleFirework::Render() { RenderSprite(m_StartAngle, m_Scale, m_Alpha); }

// ------------------------------------------------------------------ star

CParticuleStar::CParticuleStar(SharedInfos* shared, CParticulesBase* manager) : CParticule(shared, manager) {
  m_Kind = eParticuleStar;
}

Result CParticuleStar::Init(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life,
                            ColorARGB color, const CMatrix* matrix) {
  return InitSprite(position, textureIndex, quad, fadeMode, life, color, matrix, &m_StartAngle);
}

bool CParticuleStar::Update(f32 dt) {
  if (!Age(dt)) return true;
  const f32 t = Progress();
  // t * m_TotalLife is the age in seconds, so the angle follows from the start angle each time and
  // gathers no rounding error.
  m_Angle = m_StartAngle + t * m_TotalLife * kPi;
  m_Alpha = ParticuleFade(m_FadeMode, t, m_Alpha);
  return false;
}

void CParticuleStar::Render() { RenderSprite(m_Angle, 1.0f, m_Alpha); }

// ----------------------------------------------------------------- pulse

CParticulePulse::CParticulePulse(SharedInfos* shared, CParticulesBase* manager) : CParticule(shared, manager) {
  m_Kind = eParticulePulse;
}

Result CParticulePulse::Init(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 period,
                             bool randomPhase, ColorARGB color, const CMatrix* matrix) {
  if (Failed(InitSprite(position, textureIndex, quad, fadeMode, period, color, matrix, nullptr))) return eFailed;
  // Replaces the full life set by InitSprite with a random point in the period, so pulses made
  // together need not beat together. Without a random phase the life is 0, and the first update
  // with a positive dt starts a full period.
  m_Life = randomPhase ? static_cast<f32>(RandomNext(m_pSharedInfos) * (static_cast<f64>(period) / kTwoPow32)) : 0.0f;
  return eOK;
}

bool CParticulePulse::Update(f32 dt) {
  // The time by which dt overran the period is dropped, not carried into the next one.
  if (!Age(dt)) m_Life = m_TotalLife;
  m_Alpha = ParticuleFade(m_FadeMode, Progress(), m_Alpha);
  return false;
}

void CParticulePulse::Render() { RenderSprite(0.0f, 1.0f, m_Alpha); }

// ----------------------------------------------------------------- spark

Result CParticuleSpark::Init(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode,
                             const CVector3* velocity, f32 gravity, f32 life, ColorARGB color,
                             const CMatrix* matrix) {
  // The velocity is tested first, so a null one fails before the star part changes anything.
  if (!velocity || Failed(CParticuleStar::Init(position, textureIndex, quad, fadeMode, life, color, matrix)))
    return eFailed;
  m_Velocity = *velocity;
  m_Gravity = gravity;
  return eOK;
}

bool CParticuleSpark::Update(f32 dt) {
  if (CParticuleStar::Update(dt)) return true;
  // Fade modes 0 to 3 compute the alpha afresh in the star's update, so this factor does not build
  // up between frames. Where the sine is negative, ParticuleAlphaByte draws the spark with alpha
  // 0.
  m_Alpha *= std::sin(50.0f * Progress());
  // Life runs on dt, but movement runs on the shared frame factor. The position moves by the old
  // velocity before gravity changes it; with one tick and a gravity of 2, the y velocity gains
  // 1.5.
  const f32 ticks = static_cast<f32>(m_pSharedInfos->m_FrameFactor);
  m_Position.x += ticks * m_Velocity.x;
  m_Position.y += ticks * m_Velocity.y;
  m_Position.z += ticks * m_Velocity.z;
  m_Velocity.y += ticks * m_Gravity * 0.75f;
  return false;
}

// ------------------------------------------------------------------ text

CParticuleText::CParticuleText(SharedInfos* shared, CParticulesBase* manager) : CParticule(shared, manager) {
  m_Kind = eParticuleText;
}

CParticuleText::~CParticuleText() { FreeText(); }

// Clearing the flag and pointer makes a second call harmless, as when the destructor follows
// Release. Borrowed text is only forgotten, not deleted.
void CParticuleText::FreeText() {
  if (m_bOwnedText) delete[] const_cast<char16_t*>(m_pText);
  m_bOwnedText = 0;
  m_pText = nullptr;
}

Result CParticuleText::Release() {
  FreeText();
  return eOK;
}

Result CParticuleText::Init(const CVector3* position, const char16_t* text, bool copyText, f32 sizeX, f32 sizeY,
                            u16 fontFlags, f32 life, ColorARGB color) {
  if (!position || !text) return eFailed;
  // Drops an earlier text before the particle is used again. If the copy then fails, the particle
  // holds no text and Render draws nothing.
  FreeText();
  if (copyText) {
    m_pText = DuplicateWide(text);
    if (!m_pText) return eOutOfMemory;
    m_bOwnedText = 1;
  } else {
    m_pText = text;
  }
  m_Position = m_DrawnPosition = *position;
  m_Size[0] = sizeX;
  m_Size[1] = sizeY;
  m_FontFlags = fontFlags;
  m_Life = m_TotalLife = life;
  m_Color = color;
  return eOK;
}

bool CParticuleText::Update(f32 dt) {
  if (!Age(dt)) return true;
  const f32 t = Progress();
  // Text uses curve 0 whatever m_FadeMode holds, and the result replaces the alpha byte given to
  // Init. At t = 0.2 the curve gives 0.216, a byte of 55.
  m_Color = (ParticuleAlphaByte(ParticuleFade(0, t, 0.0f)) << 24) | (m_Color & 0x00FFFFFFu);
  // The offset is taken from m_Position each time, so it does not add up, and a SetPosition call
  // shows after the next update. With a y size of 12, half the life puts the text at y - 6.
  m_DrawnPosition = m_Position;
  m_DrawnPosition.y -= t * m_Size[1];
  return false;
}

void CParticuleText::Render() {
  if (m_pManager && m_pText) m_pManager->DrawText(&m_DrawnPosition, m_Color, m_Size, m_FontFlags, m_pText);
}
