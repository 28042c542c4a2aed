// CTouchScreen: touch feedback, two fading spots drawn where the pointer
// was pressed. Created and loaded by the game world with the spot's size,
// colour and picture key, and owned by it.
#pragma once

#include "engine/core/ComponentBase.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

class C3DObject;

struct TouchSpot {
  u8 m_bActive = 0;
  f32 m_Alpha = 0;                   // 1 at the press, down to 0
  CVector3 m_Position = {0, 0, 0};
};

class CTouchScreen : public CComponentBase {
 public:
  explicit CTouchScreen(SharedInfos* shared);
  ~CTouchScreen() override = default;

  Result Unload() override;  // 0
  void Update() override;
  void Render() override;

  // A spot of half width halfWidth in colour argb, its picture named by key
  // in section of the main text.
  virtual Result Load(f32 halfWidth, ColorARGB argb, const char16_t* section, const char16_t* key);
  using CComponentBase::Load;

  // Starts the fade of spot 1 when second, else of spot 0, at the point.
  void SetTouchPoint(f32 x, f32 y, bool second);

  u8 m_bAnyActive = 0;            // set by Update while a spot was fading
  C3DObject* m_pMesh = nullptr;   // one quad shared by both spots
  TouchSpot m_Spots[2];
};
