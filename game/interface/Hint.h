// CHint: the player's stock of hints. A count with a maximum, a recharge
// gauge drawn on the menubar from a 4 x 4 sheet of pictures with the count
// written on it, the click that spends a hint once the gauge is full, and
// the turning pointer that then shows where an object lies. Created, read
// from its ".raw" file and loaded by the game world, which owns it.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

class C3DObject;
class C3DTextContainer;
class CDataStream;

inline constexpr u32 kHintFullFrame = 14;      // gauge picture of a full charge
inline constexpr u32 kHintDisabledFrame = 15;  // gauge picture of a disabled hint
inline constexpr u16 kHintNoCount = 0xFFFF;    // a saved count a profile never stored
inline constexpr u32 kHintStateSize = 7;       // bytes of the saved block

enum EHintPointerState : u32 {
  eHintPointerOff = 0,
  eHintPointerFadingIn = 1,
  eHintPointerShown = 2,
  eHintPointerFadingOut = 3,
};

class CHint : public CComponentBase {
 public:
  explicit CHint(SharedInfos* shared);
  ~CHint() override = default;

  Result Load() override;
  Result Unload() override;  // 0

  // One i32 after the file's header: the hint sound's number (low 16 bits kept).
  virtual Result ReadRaw(CDataStream* stream);
  // Registers the hint sound for the coming level.
  virtual void LoadSounds();

  // The per-frame recharge, while the current level lets the gauge fill.
  void UpdateCharge();
  // The gauge with the count on it; y 0 draws it at the configured place,
  // any other y centred on that line.
  void RenderTimer(f32 y);
  // Three gauge pictures on the line y, for a help page.
  void RenderTimerSamples(f32 y);
  // 0 when a hint was spent (the world then asks the level to show one),
  // else eFailed and nothing changes.
  Result OnClick();
  void AddHints(u16 n);
  void ChargeFull();
  void ResetCharge();
  void SetEnabled(bool enabled);
  void UpdateCountText();

  void ShowPointer(const CVector3* position, f32 parallaxX, f32 parallaxY, bool onTop);
  void UpdatePointer();  // every frame
  void RenderPointer();
  void FadeOutPointer();
  void StopPointer();

  // The saved block of a profile: u8 enabled, f32 recharge clock, u16 count.
  Result SaveState(CDataStream* stream);
  Result LoadState(CDataStream* stream);

  u8 m_bEnabled = 1;            // 0: frame 15 is drawn and the gauge does not fill
  u8 m_Frame = 0;               // gauge picture 0 to 14
  f32 m_ChargeTime = 0;         // ticks for a full gauge; 0: full at once
  f32 m_Clock = 0;              // ticks, 0 to m_ChargeTime
  f32 m_HalfWidth = 0;          // of the gauge
  CVector3 m_GaugePosition = {0, 0, 0};
  C3DObject* m_pGaugeMesh = nullptr;    // 16 quads, subset n shows picture n
  C3DObject* m_pPointerMesh = nullptr;  // one quad
  u32 m_PointerState = eHintPointerOff;  // EHintPointerState
  f32 m_PointerRotation = 0;    // radians in [0, 2 pi)
  f32 m_PointerProgress = 0;    // 0 to 1 within the state
  f32 m_FadeInSpeed = 0, m_ShownSpeed = 0, m_FadeOutSpeed = 0;  // per tick
  CVector3 m_PointerPosition = {0, 0, 0};
  f32 m_PointerParallax[2] = {0, 0};
  u8 m_bPointerOnTop = 0;       // the world draws the pointer above the toolbar
  u16 m_MaxCount = 0;
  u16 m_MinStarCount = 0;       // a level shows a star while the count is at most this
  u16 m_StartCount = 0;
  u16 m_Count = 0;
  u16 m_SoundIndex = 0xFFFF;    // 0xFFFF: none
  C3DTextContainer* m_pCountText = nullptr;

 private:
  // The gauge picture the clock gives.
  u8 FrameOfClock() const;
};
