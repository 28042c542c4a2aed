// CGameTimer: the countdown of the time-attack game, a mesh with the
// remaining minutes and seconds written over it, fading in when started
// and out when stopped. Element 0 of the construction's timer file; the
// game world owns it and drives it during time-attack play.
#pragma once

#include "game/world/ElementAssets.h"

enum TimerState : u32 {
  eTimerShown = 0,
  eTimerHidden = 1,
  eTimerFadingIn = 2,
  eTimerFadingOut = 3,
};

inline constexpr i32 kTimeOut = 2;  // Update's result once the time is out

class CGameTimer : public CSingleMeshElement {
 public:
  CGameTimer(SharedInfos* shared, u16 index, CElementHost* host);

  Result SaveProgress(CDataStream* stream) override;
  Result LoadProgress(CDataStream* stream, u32 version) override;
  Result ReadRaw(CDataStream* stream) override;

  void Start(i32 seconds);       // remaining := seconds x 30; hidden or fading out starts fading in
  void AddSeconds(i32 seconds);
  void Stop();                   // shown or fading in starts fading out
  // One frame of frame factor f: the fades, then the countdown while shown
  // or fading in; kTimeOut every frame the time stays out, else 0.
  using CSingleMeshElement::Update;
  i32 Update(f32 frameFactor);
  void RenderMesh();
  void RenderTime();
  void RenderMeshAlpha(u32 alpha);             // 0 to 255
  void RenderText(i32 seconds, u32 alpha);     // "%02d:%02d"
  void RenderWith(i32 seconds, u32 alpha);     // mesh and text with given values

  u32 GetState() const { return m_State; }
  f32 GetAlpha() const { return m_Alpha; }
  f32 GetRemaining() const { return m_Remaining; }  // ticks
  f32 GetFadeProgress() const { return m_FadeProgress; }

 private:
  f32 m_FadeProgress = 0.0f;  // 0 to 1
  f32 m_TextX = 0.0f, m_TextY = 0.0f, m_TextZ = 0.0f;  // text z stays 0
  f32 m_Reserved = 0.0f;      // read and not used
  f32 m_TextSize = 0.0f;
  u32 m_State = eTimerHidden; // TimerState
  f32 m_Alpha = 0.0f;         // drawn opacity, 0 to 1
  f32 m_Remaining = 0.0f;     // ticks of 1/30 s
};
