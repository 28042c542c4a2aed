// What the hints, stars and effects ask of the game world: the scene
// camera, the parallax, the design size of a scene picture, the developer
// switch, the room the menubar and the toolbar band take, the current
// level's hint callback and the world's text drawing. The game world
// implements it beside CManagedWorld; a world that does not gets the
// neutral answers of this base (identity camera, no parallax, the 1024 x
// 768 design size, nothing hidden, nothing drawn).
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

struct SharedInfos;
class CManagedWorld;
class CParam;

class CUiHostB {
 public:
  virtual ~CUiHostB() = default;

  virtual const CMatrix* GetSceneMatrix() const;   // the scene camera's matrix
  virtual CVector3 GetParallax() const;            // tilt or drag parallax, each component -1 to 1
  virtual CVector2 GetReferenceSize() const;       // design size of a scene picture
  virtual bool IsDeveloperMode() const { return false; }
  virtual f32 GetMenubarWidth() const { return 0.0f; }       // 0 while the current level hides the menubar
  virtual f32 GetToolbarBandHeight() const { return 0.0f; }  // 0 while the current level hides the toolbar
  // The gauge is full: the current level may react (every frame it stays full).
  virtual void OnHintCharged() {}
  // The world's text drawing, as a text container calls it.
  virtual void DrawText(const f32[3], ColorARGB, const f32[2], u16, const char16_t*) {}
};

// The world's host, or the neutral one when the world has none.
CUiHostB& UiHostOf(const SharedInfos* shared);
// The managed world that owns the block; null for a plain world.
CManagedWorld* ManagedWorldOf(const SharedInfos* shared);
// The built-in main text and the external parameter file; where one is
// missing, an empty text whose every key takes its default.
const CParam& MainParamOf(const SharedInfos* shared);
const CParam& ExternalParamOf(const SharedInfos* shared);
