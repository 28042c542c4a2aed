// CElementHost: what the world elements read of the game world that owns
// them (the 3D engine, reference size, parallax, scene and overlay matrices,
// the item total, the current language). The game world implements it and
// hands it to every element it constructs; elements never own it.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

class C3DEngine;

class CElementHost {
 public:
  virtual ~CElementHost() = default;

  virtual C3DEngine* GetEngine() = 0;
  virtual void GetReferenceSize(f32* width, f32* height) = 0;  // the game's reference size
  virtual void AddElementItems(u32 count) = 0;                 // the game's item total
  virtual void GetParallax(f32* x, f32* y) = 0;                // parallax factors
  virtual const CMatrix* GetSceneMatrix() = 0;                 // the scene's matrix
  virtual const CMatrix* GetOverlayMatrix() = 0;               // the overlay's matrix
  // Two-letter code of the current language ("en", "fr", ...).
  virtual const char16_t* GetLanguageCode() = 0;
};
