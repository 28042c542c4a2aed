// CFlashlight: a dark screen with a light that follows the pointer. The
// light comes up where the player presses and goes out after a few seconds
// without a press or a move, counted only while the button is up. Created
// and loaded by the game world, which drives it from the scene's pointer
// handlers and owns it.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

class C3DObject;

enum EFlashlightState : u32 {
  eFlashlightLightingUp = 0,
  eFlashlightLit = 1,
  eFlashlightGoingOut = 2,
  eFlashlightOff = 3,
};

class CFlashlight : public CComponentBase {
 public:
  explicit CFlashlight(SharedInfos* shared);
  ~CFlashlight() override = default;

  Result Load() override;
  Result Unload() override;  // 0
  void Update() override;
  void Render() override;

  // The scene's pointer handlers pass every point; each returns eFailed so
  // that the point goes on to the scene.
  virtual Result OnPointerDown(f32 x, f32 y);
  virtual Result OnPointerMove(f32 x, f32 y);
  virtual Result OnPointerUp(f32 x, f32 y);

  // The light fully lit at a point, for a help page.
  void RenderAt(f32 x, f32 y);
  // Off, at the centre of the background (a level change, a scene's mode start).
  void Reset();

  C3DObject* m_pLightMesh = nullptr;  // subset 0: black frame out to the background's edge; 1: the light
  C3DObject* m_pCoverMesh = nullptr;  // black quad over the light, alpha 1 - light value
  f32 m_MoveThreshold = 0;            // a press farther than this from the lit light starts it afresh
  f32 m_CountdownRate = 0;            // per tick
  u32 m_State = eFlashlightOff;       // EFlashlightState
  f32 m_Value = 0;                    // 0 dark to 1 lit
  f32 m_Countdown = 0;                // 1 to 0; re-armed by presses and moves
  CVector3 m_Position = {0, 0, 0};    // background coordinates

 private:
  bool InPlayArea(f32 x, f32 y) const;
  // The light mesh at a point of the scene, the cover on the same matrix.
  void PlaceMeshes(const CVector3& point);
  CVector3 BackgroundCentre() const;
};
