// CParticules: the game's particle manager. Over the particle system it
// adds the game's three effects: a flying star that travels on a wobbling
// path from a found object to its destination leaving a trail of sparks
// and ends in a burst, and two bursts of sparks, one thrown upwards under
// gravity and one spread in all directions. The game world owns one; the
// scene, the tooltips and the mini-games call its effects.
#pragma once

#include "engine/3d/ParticulesBase.h"
#include "engine/core/List.h"

// One star on its way; owned by the manager's list.
struct FlyingStar {
  f32 m_T;                 // progress, 0 to 1
  CVector3 m_LastDrop;     // where the last trail spark fell (the end point at launch)
  f32 m_DropDistance;      // 1 to 5, drawn again after every drop
  CVector3 m_Start, m_End;
  f32 m_AmplitudeX;        // -200 to -150
  f32 m_AmplitudeY;        // +-(50 to 100)
  u32 m_TextureIndex, m_Quad, m_FadeMode;  // of the sparks
  f32 m_Life;                              // seconds, scaled per spark
  u32 m_Unused;                            // kept as given
  const CMatrix* m_pMatrix;                // of the trail sparks; borrowed
};

class CParticules : public CParticulesBase {
 public:
  explicit CParticules(SharedInfos* shared);
  ~CParticules() override;  // frees the flying stars

  using CParticulesBase::Load;
  Result Unload() override;
  void Update() override;
  // The base's atlas and textures (from the world's texture source), then
  // the burst settings of [PARTICULES].
  Result Load(const ParticuleQuad specs[kParticuleQuads]) override;
  void Clear() override;  // particles and flying stars

  // The game's effects. quad is the base quad: sparks take quad, quad + 4
  // or quad + 8 at random (the same picture at three sizes in the world's
  // atlas). unused is kept and never read.
  virtual Result LaunchStar(const CVector3* start, const CVector3* end, u32 textureIndex, u32 quad, u32 fadeMode,
                            f32 life, u32 unused, const CMatrix* matrix);
  virtual Result ExplodeUp(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life, u32 unused,
                           const CMatrix* matrix);
  virtual Result ExplodeAround(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life,
                               u32 unused, const CMatrix* matrix);
  virtual CParticule* AddPulseEffect(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 period,
                                     bool randomPhase, const CMatrix* matrix);
  virtual CParticule* AddStarEffect(const CVector3* position, u32 textureIndex, u32 quad, u32 fadeMode, f32 life,
                                    ColorARGB color, const CMatrix* matrix);
  virtual bool IsEmpty() const;  // no flying star
  virtual bool IsIdle() const;   // no flying star and no particle

  u32 GetFlyingStarCount() const { return m_FlyingStarCount; }

  // Burst settings, from [PARTICULES].
  u8 m_UpMinCount = 30, m_UpMaxCount = 60;
  f32 m_UpMinGravity = 0.5f, m_UpMaxGravity = 0.8f;
  f32 m_UpMinSpeed = 5.0f, m_UpMaxSpeed = 10.0f;
  u8 m_AroundMinCount = 15, m_AroundMaxCount = 30;
  f32 m_AroundMinSpeed = 3.0f, m_AroundMaxSpeed = 8.0f;

 private:
  // n sparks of one burst: a count between min and max at random.
  u32 BurstCount(u8 min, u8 max);
  // Moves a star one frame and drops a trail spark when it has gone far
  // enough; true when it has arrived.
  bool MoveStar(FlyingStar* star);
  void FreeFlyingStars();

  CList m_listFlyingStars;   // owned FlyingStar records, in launch order
  u32 m_FlyingStarCount = 0;
};
