// CInertiaPosition: drag inertia. It keeps the last moves of a drag and,
// at the release, turns them into a velocity that goes on scrolling and
// slows down frame by frame. The game world owns one for the camera pan
// and one for the credits page; the toolbar strip uses the same kind.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Timer.h"
#include "engine/core/Types.h"

inline constexpr u32 kInertiaSamples = 4;

struct InertiaSample {
  u64 m_Microseconds = 0;  // since the move before
  f32 m_Dx = 0, m_Dy = 0;
};

class CInertiaPosition : public CComponentBase {
 public:
  // The stopwatch reads counter (tests drive their own clock).
  explicit CInertiaPosition(SharedInfos* shared, CCounterSource* counter = SystemCounter());
  ~CInertiaPosition() override;  // deletes a stopwatch Unload did not

  Result Load() override;    // eOutOfMemory when the stopwatch cannot be made
  Result Unload() override;  // 0

  // Each returns eFailed so that the point goes on to its other handlers.
  Result OnPointerDown(f32 x, f32 y);
  Result OnPointerMove(f32 x, f32 y);
  Result OnPointerUp(f32 x, f32 y);
  // This frame's displacement (z 0), then the velocity slows by the decay ratio.
  void Step(CVector3* out);
  void Stop();

  CStopwatch* m_pStopwatch = nullptr;
  f32 m_Velocity[2] = {0, 0};              // virtual-screen units per tick
  InertiaSample m_Samples[kInertiaSamples];  // a ring; the next entry is count mod 4
  u8 m_SampleCount = 0;                    // moves of this drag, folded so that it never wraps
  f32 m_TestDistance = 0;                  // a mean move must be longer than this
  f32 m_DecayRatio = 0;
  f32 m_SpeedFactor = 30.0f;
  f32 m_Last[2] = {0, 0};                  // the last point of the drag

 private:
  void Record(u32 entry, f32 x, f32 y);
  CCounterSource* m_pCounter;
};
