// What the toolbar reads of and asks from the game world: the main font and
// its mode, the texture source, the toolbar text size, the developer flag,
// the state its menubar buttons show, the actions they start, and the
// pictures of the objects to find. The game world implements it; the
// toolbar never owns it.
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Types.h"

class CVellFont;

class CToolbarHost {
 public:
  virtual ~CToolbarHost() = default;

  virtual CVellFont* GetMainFont() = 0;
  virtual i32 GetFontType() = 0;            // 2: charset font, texts in the symbol space
  virtual u32 GetTextureSource() = 0;       // the resource source of textures (EResourceSource)
  virtual void GetToolbarTextSize(f32* width, f32* height) = 0;
  virtual bool IsDeveloperMode() = 0;

  // The menubar buttons: what they show and what they start.
  virtual bool HasObjectiveMessage() = 0;
  virtual bool IsZoomFixed() = 0;
  virtual void ShowObjective() = 0;
  virtual void Skip() = 0;
  virtual void RequestZoomToggle() = 0;
  virtual void OpenPauseMenu() = 0;

  // Draws the toolbar picture of an object with the matrix given, when the
  // level that holds it is a hidden-object scene; nothing otherwise.
  virtual void DrawObjectPicture(u16 sceneIndex, u16 objectIndex, const CMatrix* matrix) = 0;
};
