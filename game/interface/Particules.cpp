/*
 * Moves the flying stars and feeds sparks into the base particle system. LaunchStar puts an
 * allocated record into m_listFlyingStars, Update advances the records through MoveStar, and a
 * star that arrives sets off ExplodeAround and is freed. The trail and both bursts hand their
 * sparks to AddSpark, after which the base looks after them. m_FlyingStarCount is kept in step
 * with the list by hand, and IsEmpty and IsIdle answer from it.
 */
#include "game/interface/Particules.h"

#include <cmath>
#include <new>
#include <numbers>

#include "engine/core/Packer.h"
#include "engine/core/Param.h"
#include "engine/core/Random.h"
#include "engine/core/SharedInfos.h"
#include "engine/frame/ManagedWorld.h"

namespace {

constexpr f64 kPi = std::numbers::pi;
constexpr f32 kStarStep = 0.025f;        // progress per tick: 40 frames at frame factor 1
constexpr f32 kStarArrival = 1.0f - 1e-5f;  // forty steps of 0.025 add up to a hair below 1

// One draw of the generator as a fraction in [0, 1).
f64 Unit(SharedInfos* shared) { return RandomNext(shared) / 4294967296.0; }

// The spark's quad: the base quad, or one of the next two sizes four quads on.
u32 SizedQuad(SharedInfos* shared, u32 quad) { return quad + 4 * static_cast<u32>(3.0 * Unit(shared)); }

// A spark lives between half and all of the effect's life.
f32 SparkLife(SharedInfos* shared, f32 life) { return static_cast<f32>((Unit(shared) / 2 + 0.5) * life); }

// Unit stays below 1, so the draw runs from min up to max. Equal bounds give that value exactly
// but still use up one random number.
f32 Between(SharedInfos* shared, f32 min, f32 max) { return static_cast<f32>(min + Unit(shared) * (max - min)); }

// The texture source of the managed world's application flags; the archive
// for any other world.
u32 WorldTextureSource(const SharedInfos* shared) {
  // The cast gives null for a world of another type and for no world at all; both fall back to the
  // archive.
  const auto* world = dynamic_cast<const CManagedWorld*>(shared->m_pWorld);
  return world ? world->m_AppFlags & 0xF : static_cast<u32>(eResPacker);
}

// The list stores plain integers, and this turns one back into the pointer that LaunchStar put in.
template <typename T>
T* As(uintptr_t v) {
  return reinterpret_cast<T*>(v);
}

}  // namespace

CParticules::CParticules(SharedInfos* shared) : CParticulesBase(shared) {}

CParticules::~CParticules() { FreeFlyingStars(); }

void CParticules::FreeFlyingStars() {
  // RemoveCurrent drops the node and returns the value after it, with 0 at the end. Deleting the
  // star first is fine because the node holds just the pointer value.
  for (uintptr_t v = m_listFlyingStars.First(); v; v = m_listFlyingStars.RemoveCurrent()) delete As<FlyingStar>(v);
  m_FlyingStarCount = 0;
}

Result CParticules::Load(const ParticuleQuad specs[kParticuleQuads]) {
  // Has to come before the base's Load, which loads the textures from this source.
  SetTextureSource(WorldTextureSource(m_pSharedInfos));
  if (Failed(CParticulesBase::Load(specs))) return eFailed;
  const CParam* p = m_pSharedInfos->m_pMainParam;
  if (!p) return eOK;  // every key at its default
  const char16_t* s = u"PARTICULES";
  // Counts are kept in a byte, so the settings must lie within 0 to 255; 300 would become 44.
  m_UpMinCount = static_cast<u8>(p->ReadInt(s, u"EXPLOSION_UP_MIN_COUNT", 30));
  m_UpMaxCount = static_cast<u8>(p->ReadInt(s, u"EXPLOSION_UP_MAX_COUNT", 60));
  m_UpMinGravity = p->ReadFloat(s, u"EXPLOSION_UP_MIN_GRAVITY", 0.5f);
  m_UpMaxGravity = p->ReadFloat(s, u"EXPLOSION_UP_MAX_GRAVITY", 0.8f);
  m_UpMinSpeed = p->ReadFloat(s, u"EXPLOSION_UP_MIN_VELOCITY", 5.0f);
  m_UpMaxSpeed = p->ReadFloat(s, u"EXPLOSION_UP_MAX_VELOCITY", 10.0f);
  m_AroundMinCount = static_cast<u8>(p->ReadInt(s, u"EXPLOSION_AROUND_MIN_COUNT", 15));
  m_AroundMaxCount = static_cast<u8>(p->ReadInt(s, u"EXPLOSION_AROUND_MAX_COUNT", 30));
  m_AroundMinSpeed = p->ReadFloat(s, u"EXPLOSION_AROUND_MIN_VELOCITY", 3.0f);
  m_AroundMaxSpeed = p->ReadFloat(s, u"EXPLOSION_AROUND_MAX_VELOCITY", 8.0f);
  return eOK;
}

// If the base fails to unload, the flying stars are kept as well.
Result CParticules::Unload() {
  if (Failed(CParticulesBase::Unload())) return eFailed;
  FreeFlyingStars();
  return eOK;
}

void CParticules::Clear() {
  CParticulesBase::Clear();
  FreeFlyingStars();
}

// The fraction is cut off and Unit never reaches 1, so max itself is not drawn unless it equals
// min: 30 and 60 give 30 to 59 sparks.
u32 CParticules::BurstCount(u8 min, u8 max) {
  return static_cast<u32>(min + Unit(m_pSharedInfos) * (static_cast<i32>(max) - static_cast<i32>(min)));
}

// Throws sparks in a fan towards negative y, which is up on the screen, each with its own gravity,
// speed, size and life.
Result CParticules::ExplodeUp(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life, u32,
                              const CMatrix* matrix) {
  SharedInfos* s = m_pSharedInfos;
  const u32 n = BurstCount(m_UpMinCount, m_UpMaxCount);
  for (u32 i = 0; i < n; ++i) {
    const f32 gravity = Between(s, m_UpMinGravity, m_UpMaxGravity);
    // The sideways part lies in -0.5 to 0.5 and the upward part in -1 to -0.5, so each spark rises
    // more than it drifts. With draws of 0.5 and a speed of 10 the velocity is (0, -7.5).
    const f64 dx = Unit(s) - 0.5;
    const f64 dy = -0.5 - Unit(s) / 2;
    const f64 speed = Between(s, m_UpMinSpeed, m_UpMaxSpeed);
    const CVector3 velocity{static_cast<f32>(speed * dx), static_cast<f32>(speed * dy), 0.0f};
    // Drawn in its own statement because C++ leaves the order of argument evaluation open; inside
    // the call, size and life could swap their random numbers.
    const u32 sized = SizedQuad(s, quad);
    AddSpark(position, textureIndex, sized, fadeMode, &velocity, gravity, SparkLife(s, life), 0xFFFFFFFFu, matrix);
  }
  return eOK;
}

// The same burst without gravity and with no preferred direction.
Result CParticules::ExplodeAround(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life, u32,
                                  const CMatrix* matrix) {
  SharedInfos* s = m_pSharedInfos;
  const u32 n = BurstCount(m_AroundMinCount, m_AroundMaxCount);
  for (u32 i = 0; i < n; ++i) {
    // Both parts are drawn independently from -1 to 1, so the directions fill a square and not a
    // circle: a spark near a corner flies up to about 1.41 times the drawn speed, one near the
    // middle hardly moves.
    const f64 dx = 2 * Unit(s) - 1;
    const f64 dy = 2 * Unit(s) - 1;
    const f64 speed = Between(s, m_AroundMinSpeed, m_AroundMaxSpeed);
    const CVector3 velocity{static_cast<f32>(speed * dx), static_cast<f32>(speed * dy), 0.0f};
    const u32 sized = SizedQuad(s, quad);
    AddSpark(position, textureIndex, sized, fadeMode, &velocity, 0.0f, SparkLife(s, life), 0xFFFFFFFFu, matrix);
  }
  return eOK;
}

// The points are copied, but the matrix is only pointed to and must stay valid until the star has
// landed.
Result CParticules::LaunchStar(const CVector3* start, const CVector3* end, u32 textureIndex, u32 quad, u32 fadeMode,
                               f32 life, u32 unused, const CMatrix* matrix) {
  if (!start || !end) return eFailed;
  SharedInfos* s = m_pSharedInfos;
  auto* star = new (std::nothrow) FlyingStar{};
  if (!star) return eOutOfMemory;
  star->m_T = 0.0f;
  // Starting from the far end makes the first step measure a long way, so a spark falls at once
  // unless start and end are close together.
  star->m_LastDrop = *end;
  star->m_DropDistance = static_cast<f32>(4 * Unit(s) + 1);
  star->m_Start = *start;
  star->m_End = *end;
  star->m_AmplitudeX = static_cast<f32>(-150 - 50 * Unit(s));
  // The sign decides whether the vertical wobble begins upwards or downwards.
  const f64 sign = Unit(s) > 0.5 ? 1.0 : -1.0;
  star->m_AmplitudeY = static_cast<f32>(sign * (50 + 50 * Unit(s)));
  star->m_TextureIndex = textureIndex;
  star->m_Quad = quad;
  star->m_FadeMode = fadeMode;
  star->m_Life = life;
  star->m_Unused = unused;
  star->m_pMatrix = matrix;
  // The list owns the star only after a successful insert, so on failure it is freed here and the
  // count stays unchanged.
  if (Failed(m_listFlyingStars.AddTail(reinterpret_cast<uintptr_t>(star)))) {
    delete star;
    return eOutOfMemory;
  }
  ++m_FlyingStarCount;
  return eOK;
}

bool CParticules::MoveStar(FlyingStar* star) {
  SharedInfos* s = m_pSharedInfos;
  // The step scales with the frame factor: at 2 it is 0.05, and the flight takes 20 frames instead
  // of 40.
  star->m_T += kStarStep * static_cast<f32>(s->m_FrameFactor);
  // Also catches an overshoot, so the star ends exactly on its end point and the test for 1 below
  // holds.
  if (star->m_T > kStarArrival) star->m_T = 1.0f;
  const f64 t = star->m_T;
  CVector3 p{static_cast<f32>(star->m_Start.x + (star->m_End.x - star->m_Start.x) * t),
             static_cast<f32>(star->m_Start.y + (star->m_End.y - star->m_Start.y) * t),
             static_cast<f32>(star->m_Start.z + (star->m_End.z - star->m_Start.z) * t)};
  // The wobble makes one full wave in x and two in y. Both are zero at t = 0 and t = 1, so the
  // path still begins and ends at the given points; at t = 0.25 x is off by the whole m_AmplitudeX
  // and y by nothing.
  p.x += static_cast<f32>(std::sin(2 * kPi * t) * star->m_AmplitudeX);
  p.y += static_cast<f32>(std::sin(4 * kPi * t) * star->m_AmplitudeY);
  const f64 ddx = p.x - star->m_LastDrop.x, ddy = p.y - star->m_LastDrop.y, ddz = p.z - star->m_LastDrop.z;
  if (std::sqrt(ddx * ddx + ddy * ddy + ddz * ddz) > star->m_DropDistance) {
    // The spark drifts in phase with the wobble, with up to a tenth of variation either way, at a
    // hundredth of the amplitude: -200 gives at most 2 units of speed in x.
    const f64 a = (0.9 + 0.2 * Unit(s)) * t * 4 * kPi;
    const f64 vx = std::sin((0.9 + 0.2 * Unit(s)) * t * 2 * kPi) * star->m_AmplitudeX * 0.01;
    const CVector3 velocity{static_cast<f32>(vx), static_cast<f32>(std::sin(a) * star->m_AmplitudeY * 0.01), 0.0f};
    const f32 life = SparkLife(s, star->m_Life);
    const u32 sized = SizedQuad(s, star->m_Quad);
    AddSpark(&p, star->m_TextureIndex, sized, star->m_FadeMode, &velocity, 0.0f, life, 0xFFFFFFFFu, star->m_pMatrix);
    star->m_DropDistance = static_cast<f32>(4 * Unit(s) + 1);
    star->m_LastDrop = p;
  }
  if (star->m_T < 1.0f) return false;
  // The closing burst gets no matrix, unlike the trail sparks.
  ExplodeAround(&p, star->m_TextureIndex, star->m_Quad, star->m_FadeMode, star->m_Life, star->m_Unused, nullptr);
  return true;
}

void CParticules::Update() {
  // The base moves first, so sparks dropped by the stars below take their first step in the next
  // frame.
  CParticulesBase::Update();
  uintptr_t v = m_listFlyingStars.First();
  while (v) {
    FlyingStar* star = As<FlyingStar>(v);
    if (MoveStar(star)) {
      delete star;
      --m_FlyingStarCount;
      // RemoveCurrent already steps to the next star. Calling Next as well would skip one, so each
      // pass does one or the other.
      v = m_listFlyingStars.RemoveCurrent();
    } else {
      v = m_listFlyingStars.Next();
    }
  }
}

// The pulse is always opaque white; callers that need a colour have AddStarEffect.
CParticule* CParticules::AddPulseEffect(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode,
                                        f32 period, bool randomPhase, const CMatrix* matrix) {
  return AddPulse(position, textureIndex, quad, fadeMode, period, randomPhase, 0xFFFFFFFFu, matrix);
}

CParticule* CParticules::AddStarEffect(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life,
                                       ColorARGB color, const CMatrix* matrix) {
  return AddStar(position, textureIndex, quad, fadeMode, life, color, matrix);
}

// Sparks still in the air do not count here, but they do in IsIdle.
bool CParticules::IsEmpty() const { return m_FlyingStarCount == 0; }

bool CParticules::IsIdle() const { return m_FlyingStarCount == 0 && GetCount() == 0; }
