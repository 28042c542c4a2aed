// CUiHostB: what the hints, stars and effects ask of the game world beyond
// what every world element asks (CElementHost: the design size of a scene
// picture, the parallax, the scene camera): the developer switch, the room
// the menubar and the toolbar band take, the current level's hint callback
// and the world's text drawing. The game world implements it beside
// CManagedWorld; the components find it through SharedInfos::m_pWorld, and
// a world without one gets neutral answers (identity camera, no parallax,
// the 1024 x 768 design size, nothing hidden, nothing drawn).
#pragma once

#include "engine/3d/ElementHost.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

struct SharedInfos;
class CManagedWorld;
class CParam;

class CUiHostB : public CElementHost {
 public:
  virtual bool IsDeveloperMode() = 0;
  virtual f32 GetMenubarWidth() = 0;       // 0 while the current level hides the menubar
  virtual f32 GetToolbarBandHeight() = 0;  // 0 while the current level hides the toolbar
  // The gauge is full: the current level may react (every frame it stays full).
  virtual void OnHintCharged() = 0;
  // The world's text drawing, as a text container calls it.
  virtual void DrawText(const f32 position[3], ColorARGB color, const f32 scale[2], u16 style,
                        const char16_t* text) = 0;
};

// The world's host, or the neutral one when the world has none.
CUiHostB& UiHostOf(const SharedInfos* shared);
// The managed world that owns the block; null for a plain world.
CManagedWorld* ManagedWorldOf(const SharedInfos* shared);
// The built-in main text and the external parameter file; where one is
// missing, an empty text whose every key takes its default.
const CParam& MainParamOf(const SharedInfos* shared);
const CParam& ExternalParamOf(const SharedInfos* shared);
