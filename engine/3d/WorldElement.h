// CWorldElement: the base of every game object the world loads from the
// construction and keeps until it shuts down (levels, tooltips, menus, the
// timer, the labels): kind code, index, loaded flag and the protocol the
// game world drives. The game world owns the elements.
#pragma once

#include "engine/core/ObjectBase.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"

struct SharedInfos;
class CDataStream;
class CElementHost;
class C3DObject;
class C3DObjectRaw;

enum : u32 {
  eElementClickable = 0x8000,
  eElementLayeredMenu = 0x8001,
  eElementTimer = 0x8002,
  eElementLabels = 0x8003,
  eElementTooltipBit = 0x2000,  // tooltips pick with the collision mesh's own matrix
  eElementLevelBase = 0x4000,
};

class CWorldElement : public CObjectBase {
 public:
  CWorldElement(SharedInfos* shared, u16 index, CElementHost* host);

  virtual Result Create() { return eOK; }
  virtual Result Release() { return eOK; }
  virtual void Update() {}
  virtual void Render() {}
  virtual Result OnPointerDown(f32, f32) { return eFailed; }
  virtual Result OnPointerMove(f32, f32, f32) { return eFailed; }
  virtual Result OnPointerUp(f32, f32) { return eFailed; }
  virtual Result OnClick(f32, f32) { return eFailed; }  // 0 or more: taken
  virtual Result LoadAssets();
  virtual Result UnloadAssets();
  // Fills the mesh from the ".3dx" archive entry name, textures from the
  // archive (localised when the mesh draws a stage-0 texture).
  virtual Result LoadObjectFromPacker(C3DObject* mesh, const char16_t* name);
  virtual Result SaveProgress(CDataStream*) { return eOK; }
  virtual Result SaveState(CDataStream*) { return eOK; }
  virtual Result LoadProgress(CDataStream*, u32) { return eOK; }
  virtual Result LoadState(CDataStream*, u32) { return eOK; }
  virtual Result ReadRaw(CDataStream*) { return eOK; }
  virtual u32 GetZoomMode() { return 0; }
  virtual bool IsZoomLocked() { return false; }
  virtual f32 GetMaxZoom() { return 1.0f; }
  virtual f32 GetParamScalar() { return 1.0f; }
  virtual bool IsClickPenaltyDisabled() { return false; }
  virtual bool IsCameraFixed() { return false; }
  virtual bool IsCameraIntroSkipped() { return false; }
  virtual bool IsMenubarHidden() { return false; }
  virtual bool IsToolbarHidden() { return false; }
  virtual bool IsHintRechargePaused() { return false; }
  virtual bool IsHintDisabled() { return false; }
  // Replaces each texture name of the model by its localised form when the
  // archive holds that file.
  virtual void LocaliseTextureNames(C3DObjectRaw* model);

  u8 IsLoaded() const { return m_bLoaded; }
  u16 GetIndex() const { return m_Index; }
  u32 GetKind() const { return m_Kind; }
  u32 GetSavedFlag() const { return m_SavedFlag; }

 protected:
  SharedInfos* m_pSharedInfos;
  CElementHost* m_pHost;  // the game world's view of itself; not owned
  u8 m_bLoaded = 0;       // between LoadAssets and UnloadAssets
  u16 m_Index;            // number among its kind
  u32 m_Kind = 0;         // kind code
  u32 m_SavedFlag = 1;    // progress is saved only when set
};

// name "title.png" in language "fr" gives "title.fr.png". eFailed when the
// name has no '.', the extension is 32 characters or longer, or out is too
// small.
Result MakeLocalisedFileName(const char16_t* name, const char16_t* languageCode, char16_t* out,
                             size_t capacity);
