// C3DEngine: the abstract renderer. Every render resource (meshes, index
// tables, textures, shaders, stencil shadows, containers) is created, found
// and released through it, and the world runs the frame through it. Each
// renderer derives from it; the world owns the one instance as its 3D module.
#pragma once

#include "engine/core/List.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectBase.h"
#include "engine/core/PlatformModule.h"
#include "engine/core/Result.h"
#include "engine/core/Types.h"
#include "platform/os/Handle.h"

struct SharedInfos;
struct PackerEntry;
class C3DView;
class C3DObject;
class C3DObjectIndex;
class C3DTexture;
class C3DShader;
class C3DStencilShadow;
class C3DContainer;
class C3DObjectContainer;
class C3DTextContainer;

// A platform module: the world loads it with the main window and releases it.
class C3DEngine : public CPlatformModule {
 public:
  explicit C3DEngine(SharedInfos* shared);
  ~C3DEngine() override;  // destroys the six lists, not their contents

  // Virtual operations, in slot order.
  Result Load(HWND window) override;
  Result Release() override;
  virtual Result SetDisplayMode(HWND window, u16 width, u16 height, u8 fullscreen, u8 colorDepth,
                                u8 rebuild);
  virtual Result CloseDisplay(u8 rebuild);
  virtual Result LightInit(u32 light);
  virtual Result LightingInit(u32 count);  // 0xFFFFFFFF means both lights
  virtual Result PointSpriteInit();
  virtual Result FogingInit();
  virtual Result BeginScene();
  virtual Result EndScene();
  virtual void Clear();
  virtual C3DObject* CreateObject(u32 creationFlags, u32 renderFlags) = 0;
  virtual Result ReleaseObject(C3DObject* object);
  virtual C3DObjectIndex* CreateObjectIndex(u32 indexCount, u32 kind) = 0;  // 1: 16-bit, 2: 32-bit
  virtual Result ReleaseObjectIndex(C3DObjectIndex* table);
  virtual C3DTexture* AddRefTexture(C3DTexture* texture);
  virtual C3DTexture* CreateTexture(u32 textureFlags, u32 samplerFlags) = 0;
  virtual Result ReleaseTexture(C3DTexture* texture);
  virtual C3DShader* CreateShader(u32 shaderFlags, u32 unused) = 0;
  virtual Result ReleaseShader(C3DShader* shader);
  virtual C3DStencilShadow* CreateStencilShadow(u32 casterCount, ColorARGB shadowColor) = 0;
  virtual Result ReleaseStencilShadow(C3DStencilShadow* shadow);
  virtual C3DContainer* CreateContainer(u32 id, u8 groupHead);
  virtual C3DObjectContainer* CreateObjectContainer(u32 id, u8 groupHead);
  virtual C3DTextContainer* CreateTextContainer(u32 id, u8 groupHead);
  virtual Result ReleaseContainer(C3DContainer* container);
  virtual Result ReleaseContainerChildren(C3DContainer* container);
  virtual Result CheckStencilCaps();

  // Shared-texture lookups: a texture created with texture flag 1 is found
  // again under the same two flag words and the same name.
  C3DTexture* GetTextureFromAddress(u32 textureFlags, u32 samplerFlags, const u8* data, u32 size,
                                    const char16_t* name);
  C3DTexture* GetTextureFromPacker(u32 textureFlags, u32 samplerFlags, const PackerEntry* entry);
  C3DTexture* GetTextureFromFile(u32 textureFlags, u32 samplerFlags, const char16_t* path);

  C3DView* GetView() const { return m_pView; }
  SharedInfos* GetSharedInfos() const { return m_pSharedInfos; }

  // Registration helpers for the renderers' factories: they apply the list
  // rules every renderer shares (Init, tail insertion with the shared tag,
  // release on a failed Init).
  C3DObject* RegisterObject(C3DObject* object);
  C3DObjectIndex* RegisterObjectIndex(C3DObjectIndex* table);
  C3DTexture* RegisterTexture(C3DTexture* texture);
  C3DShader* RegisterShader(C3DShader* shader);
  C3DStencilShadow* RegisterStencilShadow(C3DStencilShadow* shadow, u32 casterCount,
                                          ColorARGB shadowColor);

  // One more reference on a registered texture whatever its shared flag: a
  // mesh that stores one texture in several slots holds one per slot.
  // Null when the texture is not registered.
  C3DTexture* AddTextureReference(C3DTexture* texture);

  // Reference count of a registered texture, 0 when it is not in the list.
  i32 GetTextureRefCount(const C3DTexture* texture) const;
  u32 GetObjectCount() const;      // meshes in the list
  u32 GetTextureCount() const;     // textures in the list
  u32 GetContainerCount() const;   // containers in the list

 protected:
  SharedInfos* m_pSharedInfos;     // the owner's block
  C3DView* m_pView = nullptr;      // created by the renderer's Load
  CRefList* m_plistObjects = &m_Objects;             // every mesh; tag = shared bit of its creation flags
  CList* m_plistObjectsIndex = &m_ObjectsIndex;      // every index table
  CRefList* m_plistTextures = &m_Textures;           // every texture; tag = shared bit of its texture flags
  CRefList* m_plistShaders = &m_Shaders;             // shaders (tag = shared bit) and stencil shadows (tag 0)
  CList* m_listStencilShadow = &m_StencilShadows;    // checked at release; nothing adds to it
  CList* m_listContainer = &m_Containers;            // containers of the three kinds

 private:
  // The lists the pointers above name live inside the engine, so creating it
  // allocates nothing that could fail.
  CRefList m_Objects, m_Textures, m_Shaders;
  CList m_ObjectsIndex, m_StencilShadows, m_Containers;
};
