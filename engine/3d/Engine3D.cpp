/*
 * Keeps render resources in lists of plain addresses and decides when they are destroyed. A
 * renderer's factory hands a new resource to a Register function, which initialises and lists it,
 * or destroys it on failure; the matching Release function finds it and destroys it once no other
 * reference is left. Shared textures can be found again by name and flags, which adds a reference
 * instead of loading twice. Containers form trees released by attach count. Searches leave their
 * result in the list's cursor, so nothing may walk the same list before that result is used.
 */
#include "engine/3d/Engine3D.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/3d/Container.h"
#include "engine/3d/Object.h"
#include "engine/3d/ObjectContainer.h"
#include "engine/3d/ObjectIndex.h"
#include "engine/3d/Shader.h"
#include "engine/3d/StencilShadow.h"
#include "engine/core/StoredName.h"
#include "engine/3d/TextContainer.h"
#include "engine/3d/Texture.h"
#include "engine/3d/View.h"
#include "engine/core/List.h"
#include "engine/core/Log.h"
#include "engine/core/SharedInfos.h"
#include "engine/core/WideString.h"

namespace {

template <typename T>
T* As(uintptr_t v) {
  // The cast is unchecked: T must match what was stored in that list.
  return reinterpret_cast<T*>(v);
}

uintptr_t Value(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Puts the list's cursor on the node holding p; false when absent.
bool SeekTo(CList* list, const void* p) {
  // A zero value ends the walk, so a null p is reported as absent. On success the cursor stays on
  // the node, and GetRefCount, AddRef, ReleaseCurrent and RemoveCurrent then act on that node.
  for (uintptr_t v = list->First(); v; v = list->Next()) {
    if (v == Value(p)) return true;
  }
  return false;
}

// Counts nodes, not references: a texture held three times counts once. The walk moves the list's
// cursor.
u32 CountOf(CList* list) {
  u32 n = 0;
  for (uintptr_t v = list->First(); v; v = list->Next()) ++n;
  return n;
}

bool IsEmpty(CList* list) { return list->First() == 0; }

}  // namespace

C3DEngine::C3DEngine(SharedInfos* shared) : m_pSharedInfos(shared) {}

// Release must have run before this, because the lists hold bare addresses and free no resource
// themselves. The view is not in a list and is destroyed here.
C3DEngine::~C3DEngine() { delete m_pView; }

Result C3DEngine::Load(HWND) { return eOK; }

Result C3DEngine::Release() {
  const char16_t* log = m_pSharedInfos->m_LogPath;
  // RemoveCurrent hands back the value of the following node, so the loop drains the list from its
  // head. Reference counts are ignored here: a mesh with several references is still destroyed
  // once, as it has one node.
  for (uintptr_t v = m_plistObjects->First(); v; v = m_plistObjects->RemoveCurrent()) {
    As<C3DObject>(v)->Release();
    delete As<C3DObject>(v);
  }
  if (!IsEmpty(m_plistObjects)) WriteLog(log, 0, u"# C3DEngine::m_plistObjects detected memory leaks !\n");
  for (uintptr_t v = m_plistObjectsIndex->First(); v; v = m_plistObjectsIndex->RemoveCurrent()) {
    As<C3DObjectIndex>(v)->Release();
    delete As<C3DObjectIndex>(v);
  }
  if (!IsEmpty(m_plistObjectsIndex)) {
    WriteLog(log, 0, u"# C3DEngine::m_plistObjectsIndex detected memory leaks !\n");
  }
  for (uintptr_t v = m_plistTextures->First(); v; v = m_plistTextures->RemoveCurrent()) {
    As<C3DTexture>(v)->Release();
    delete As<C3DTexture>(v);
  }
  if (!IsEmpty(m_plistTextures)) WriteLog(log, 0, u"# C3DEngine::m_plistTextures detected memory leaks !\n");
  // Shaders and stencil shadows share one list; their classes tell them apart.
  for (uintptr_t v = m_plistShaders->First(); v; v = m_plistShaders->RemoveCurrent()) {
    // Entries were stored as plain addresses of the derived class, so reading them as CObjectBase
    // needs that base to sit at the start of both classes. The casts then pick the Release that
    // belongs to the real type.
    CObjectBase* o = As<CObjectBase>(v);
    if (auto* shadow = dynamic_cast<C3DStencilShadow*>(o)) {
      shadow->Release();
    } else if (auto* shader = dynamic_cast<C3DShader*>(o)) {
      shader->Release();
    }
    delete o;
  }
  if (!IsEmpty(m_plistShaders)) WriteLog(log, 0, u"# C3DEngine::m_plistShaders detected memory leaks !\n");
  for (uintptr_t v = m_listStencilShadow->First(); v; v = m_listStencilShadow->RemoveCurrent()) {
    As<C3DStencilShadow>(v)->Release();
    delete As<C3DStencilShadow>(v);
  }
  if (!IsEmpty(m_listStencilShadow)) {
    WriteLog(log, 0, u"# C3DEngine::m_listStencilShadow detected memory leaks !\n");
  }
  for (uintptr_t v = m_listContainer->First(); v; v = m_listContainer->RemoveCurrent()) {
    delete As<C3DContainer>(v);
  }
  if (!IsEmpty(m_listContainer)) WriteLog(log, 0, u"# C3DEngine::m_listContainer detected memory leaks !\n");
  return eOK;
}

Result C3DEngine::SetDisplayMode(HWND window, u16 width, u16 height, u8 fullscreen, u8 colorDepth,
                                 u8 rebuild) {
  // The new settings are stored before the meshes and index tables are reset, so a reset that
  // reads the shared block finds the new size. The first failed reset ends the call with the
  // settings already changed and the viewport untouched.
  SharedInfos* s = m_pSharedInfos;
  s->m_VirtualWidth = width;
  s->m_VirtualHeight = height;
  s->m_Fullscreen = fullscreen;
  s->m_ColorDepth = colorDepth;
  s->m_hWnd = window;
  if (rebuild) {
    for (uintptr_t v = m_plistObjects->First(); v; v = m_plistObjects->Next()) {
      if (Failed(As<C3DObject>(v)->OnDeviceReset())) return eFailed;
    }
    for (uintptr_t v = m_plistObjectsIndex->First(); v; v = m_plistObjectsIndex->Next()) {
      if (Failed(As<C3DObjectIndex>(v)->OnDeviceReset())) return eFailed;
    }
  }
  if (m_pView) {
    // The viewport is the window size scaled by the screen ratio and rounded down: a width of 1365
    // with a ratio of 0.5 gives 682.
    const u16 w = static_cast<u16>(static_cast<i64>(std::floor(width * s->m_ScreenRatio[0])));
    const u16 h = static_cast<u16>(static_cast<i64>(std::floor(height * s->m_ScreenRatio[1])));
    m_pView->SetViewport(0, 0, w, h);
  }
  return eOK;
}

// Counterpart of SetDisplayMode: with rebuild set, meshes and index tables are told that the
// device is going, and SetDisplayMode with rebuild set later restores them in the same order.
// Without rebuild nothing happens.
Result C3DEngine::CloseDisplay(u8 rebuild) {
  if (!rebuild) return eOK;
  for (uintptr_t v = m_plistObjects->First(); v; v = m_plistObjects->Next()) {
    if (Failed(As<C3DObject>(v)->OnDeviceLost())) return eFailed;
  }
  for (uintptr_t v = m_plistObjectsIndex->First(); v; v = m_plistObjectsIndex->Next()) {
    if (Failed(As<C3DObjectIndex>(v)->OnDeviceLost())) return eFailed;
  }
  return eOK;
}

Result C3DEngine::LightInit(u32) { return eOK; }

Result C3DEngine::LightingInit(u32 count) {
  // The all-ones value must be replaced before the loop, which would otherwise run over four
  // billion times. LightInit is virtual, so a renderer's own version is called for lights 0 and 1;
  // its results are not passed on.
  if (count == 0xFFFFFFFFu) count = 2;
  for (u32 i = 0; i < count; ++i) LightInit(i);
  return eOK;
}

// These base versions succeed without doing anything, so a renderer overrides just the steps it
// needs.
Result C3DEngine::PointSpriteInit() { return eOK; }
Result C3DEngine::FogingInit() { return eOK; }
Result C3DEngine::BeginScene() { return eOK; }
Result C3DEngine::EndScene() { return eOK; }
void C3DEngine::Clear() {}
Result C3DEngine::CheckStencilCaps() { return eOK; }

// ------------------------------------------------------------ registration

C3DObject* C3DEngine::RegisterObject(C3DObject* object) {
  // Takes ownership of the object. After a null return the pointer passed in is already destroyed
  // and the caller must not touch it. A null argument counts as a failed allocation and is
  // recorded as such.
  if (!object) {
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return nullptr;
  }
  if (Failed(object->Init())) {
    object->Release();
    delete object;
    return nullptr;
  }
  // Bit 0 of the creation flags becomes the node's tag, which marks the mesh as shared.
  if (Failed(m_plistObjects->AddRefTail(Value(object), object->GetCreationFlags() & 1))) {
    object->Release();
    delete object;
    m_pSharedInfos->m_LastError = eOutOfMemory;
    return nullptr;
  }
  return object;
}

Result C3DEngine::ReleaseObject(C3DObject* object) {
  // The flags are read before the list is searched, so the pointer must still refer to a live
  // mesh.
  if (!object || !(object->GetCreationFlags() & eCreateFormatMask)) return eFailed;
  if (!SeekTo(m_plistObjects, object)) return eFailed;
  // With other references left, one is given up and the answer is eFailed, meaning that the mesh
  // still exists. ReleaseTexture answers eOK in the same situation.
  if (m_plistObjects->GetRefCount() > 1) {
    m_plistObjects->ReleaseCurrent(false);
    return eFailed;
  }
  // The node goes first, while the cursor still stands on it and before the mesh is torn down.
  m_plistObjects->RemoveCurrent();
  const Result r = object->Release();
  delete object;
  return r;
}

C3DObjectIndex* C3DEngine::RegisterObjectIndex(C3DObjectIndex* table) {
  if (!table) return nullptr;
  // Index tables go into a list without reference counts, so each has one owner and its first
  // release destroys it.
  if (Failed(table->Init()) || Failed(m_plistObjectsIndex->AddTail(Value(table)))) {
    table->Release();
    delete table;
    return nullptr;
  }
  return table;
}

Result C3DEngine::ReleaseObjectIndex(C3DObjectIndex* table) {
  if (!table || (table->GetKind() != eIndexKind16 && table->GetKind() != eIndexKind32)) {
    return eFailed;
  }
  // A table that is not listed here is left alone, and the call still answers eOK.
  if (Failed(m_plistObjectsIndex->Remove(Value(table)))) return eOK;
  const Result r = table->Release();
  delete table;
  return r;
}

C3DTexture* C3DEngine::RegisterTexture(C3DTexture* texture) {
  if (!texture) return nullptr;
  // The tag taken from bit 0 of the texture flags is what FindShared tests later, so a texture
  // registered without it is not handed out by the lookups.
  if (Failed(texture->Init()) ||
      Failed(m_plistTextures->AddRefTail(Value(texture), texture->GetTextureFlags() & 1))) {
    texture->Release();
    delete texture;
    return nullptr;
  }
  return texture;
}

C3DTexture* C3DEngine::AddRefTexture(C3DTexture* texture) {
  // Refuses textures made without the shared flag; AddTextureReference does the same work without
  // that condition.
  if (!texture || !(texture->GetTextureFlags() & eTextureShared)) return nullptr;
  return AddTextureReference(texture);
}

C3DTexture* C3DEngine::AddTextureReference(C3DTexture* texture) {
  if (!texture || !SeekTo(m_plistTextures, texture)) return nullptr;
  m_plistTextures->AddRef();
  return texture;
}

// A texture that is not registered here is not released: reporting success
// would hide a double release or a pointer from another engine.
Result C3DEngine::ReleaseTexture(C3DTexture* texture) {
  if (!texture || !SeekTo(m_plistTextures, texture)) return eFailed;
  if (m_plistTextures->GetRefCount() > 1) {
    m_plistTextures->ReleaseCurrent(false);
    return eOK;
  }
  m_plistTextures->RemoveCurrent();
  const Result r = texture->Release();
  delete texture;
  return r;
}

C3DShader* C3DEngine::RegisterShader(C3DShader* shader) {
  if (!shader) return nullptr;
  // AddRefTail runs only if Init succeeded, so a shader that failed to initialise never enters the
  // list and can be destroyed directly.
  if (Failed(shader->Init()) || Failed(m_plistShaders->AddRefTail(Value(shader), shader->GetFlags() & 1))) {
    shader->Release();
    delete shader;
    return nullptr;
  }
  return shader;
}

Result C3DEngine::ReleaseShader(C3DShader* shader) {
  if (!shader || !SeekTo(m_plistShaders, shader)) return eFailed;
  if (m_plistShaders->GetRefCount() > 1) {
    m_plistShaders->ReleaseCurrent(false);
    return eOK;
  }
  m_plistShaders->RemoveCurrent();
  const Result r = shader->Release();
  delete shader;
  return r;
}

C3DStencilShadow* C3DEngine::RegisterStencilShadow(C3DStencilShadow* shadow, u32 casterCount,
                                                   ColorARGB shadowColor) {
  if (!shadow) return nullptr;
  // Shadows are listed among the shaders, which is why ReleaseStencilShadow searches
  // m_plistShaders. The tag 0 marks them as not shared.
  if (Failed(shadow->Init(casterCount, shadowColor)) || Failed(m_plistShaders->AddRefTail(Value(shadow), 0))) {
    shadow->Release();
    delete shadow;
    return nullptr;
  }
  return shadow;
}

Result C3DEngine::ReleaseStencilShadow(C3DStencilShadow* shadow) {
  if (!shadow || !SeekTo(m_plistShaders, shadow)) return eFailed;
  if (m_plistShaders->GetRefCount() > 1) {
    m_plistShaders->ReleaseCurrent(false);
    return eOK;
  }
  m_plistShaders->RemoveCurrent();
  const Result r = shadow->Release();
  delete shadow;
  return r;
}

i32 C3DEngine::GetTextureRefCount(const C3DTexture* texture) const {
  // Though const, this moves the cursor of the texture list, so it must not be called in the
  // middle of a walk over that list.
  return SeekTo(m_plistTextures, texture) ? m_plistTextures->GetRefCount() : 0;
}

u32 C3DEngine::GetObjectCount() const { return CountOf(m_plistObjects); }
u32 C3DEngine::GetTextureCount() const { return CountOf(m_plistTextures); }
u32 C3DEngine::GetContainerCount() const { return CountOf(m_listContainer); }

// ---------------------------------------------------------- shared lookups

namespace {

// The first texture of the list that is shared, made with the same two
// flag words and stored under the same name.
C3DTexture* FindShared(CRefList* list, u32 tf, u32 sf, const char16_t* name) {
  // Without a name there is nothing to compare, so an unnamed request ends in a new texture.
  if (!name) return nullptr;
  for (uintptr_t v = list->First(); v; v = list->Next()) {
    C3DTexture* t = As<C3DTexture>(v);
    // Both flag words must be equal: a texture made with flags 1 and 82 is not found for 1 and 80,
    // even under the same name. The tag is read from the node under the cursor.
    if (list->GetTag() && t->GetSamplerFlags() == sf && t->GetTextureFlags() == tf &&
        t->GetName() && WStrCmp(t->GetName(), name) == 0) {
      // The match is returned with one more reference, which the caller gives back through
      // ReleaseTexture.
      list->AddRef();
      return t;
    }
  }
  return nullptr;
}

}  // namespace

C3DTexture* C3DEngine::GetTextureFromAddress(u32 tf, u32 sf, const u8* data, u32 size,
                                             const char16_t* name) {
  if (tf & eTextureShared) {
    // Compared as the texture stores its name: shortened by the file-name rule.
    if (C3DTexture* t = FindShared(m_plistTextures, tf, sf, StoredNameOf(m_pSharedInfos, name))) return t;
  }
  // The factory is the renderer's own and registers the texture it makes. A failed load therefore
  // goes through ReleaseTexture, which also takes the texture off the list, rather than through a
  // plain delete.
  C3DTexture* t = CreateTexture(tf, sf);
  if (!t) return nullptr;
  if (Failed(t->MakeTextureFromAddress(data, size, name))) {
    ReleaseTexture(t);
    return nullptr;
  }
  return t;
}

C3DTexture* C3DEngine::GetTextureFromPacker(u32 tf, u32 sf, const PackerEntry* entry) {
  if (!entry) return nullptr;
  if (tf & eTextureShared) {
    if (C3DTexture* t = FindShared(m_plistTextures, tf, sf, StoredNameOf(m_pSharedInfos, entry->m_EntryName)))
      return t;
  }
  C3DTexture* t = CreateTexture(tf, sf);
  if (!t) return nullptr;
  if (Failed(t->LoadTextureFromPacker(entry))) {
    ReleaseTexture(t);
    return nullptr;
  }
  return t;
}

C3DTexture* C3DEngine::GetTextureFromFile(u32 tf, u32 sf, const char16_t* path) {
  if (!path) return nullptr;
  if (tf & eTextureShared) {
    if (C3DTexture* t = FindShared(m_plistTextures, tf, sf, StoredNameOf(m_pSharedInfos, path))) {
      return t;
    }
  }
  C3DTexture* t = CreateTexture(tf, sf);
  if (!t) return nullptr;
  if (Failed(t->LoadTextureFromFile(path))) {
    ReleaseTexture(t);
    return nullptr;
  }
  return t;
}

// -------------------------------------------------------------- containers

namespace {

template <typename T>
T* NewContainer(SharedInfos* shared, CList* list, u32 idWord, u8 groupHead) {
  T* c = new (std::nothrow) T(shared, idWord, groupHead);
  // One path covers both failures: deleting null does nothing when the allocation failed, and
  // frees the container when it could not be listed.
  if (!c || Failed(list->AddTail(Value(c)))) {
    delete c;
    shared->m_LastError = eOutOfMemory;
    return nullptr;
  }
  return c;
}

}  // namespace

C3DContainer* C3DEngine::CreateContainer(u32 id, u8 groupHead) {
  // Masking keeps bits outside the id out of the word. The two other factories add their kind bits
  // to it, and ReleaseContainer reads the kind back.
  return NewContainer<C3DContainer>(m_pSharedInfos, m_listContainer, id & eContainerIdMask,
                                    groupHead);
}

C3DObjectContainer* C3DEngine::CreateObjectContainer(u32 id, u8 groupHead) {
  return NewContainer<C3DObjectContainer>(m_pSharedInfos, m_listContainer,
                                          (id & eContainerIdMask) | eContainerObject, groupHead);
}

C3DTextContainer* C3DEngine::CreateTextContainer(u32 id, u8 groupHead) {
  return NewContainer<C3DTextContainer>(m_pSharedInfos, m_listContainer,
                                        (id & eContainerIdMask) | eContainerText, groupHead);
}

// A container still attached elsewhere keeps its subtree: its children are
// released only together with it. When it goes, no other container may keep
// it as a child, a root or a group head.
Result C3DEngine::ReleaseContainer(C3DContainer* container) {
  if (!container) return eFailed;
  // Each call gives up one attachment. A container attached twice loses one and survives with
  // eFailed; one attached once, or not at all, goes on to be destroyed.
  if (container->GetAttachCount() != 0 && container->DecAttachCount() != 0) return eFailed;
  std::vector<C3DContainer*>& children = container->Children();
  while (!children.empty()) {
    C3DContainer* child = children.front();
    // The child leaves the vector before its release. That lets the loop end even when the child
    // survives because it is attached elsewhere, and the recursive call may itself erase entries
    // from this vector, so no iterator is kept across it.
    children.erase(children.begin());
    ReleaseContainer(child);
  }
  // Unlisting comes before the walk, so the container is not visited itself, and after the
  // recursion, which uses the same cursor.
  if (Failed(m_listContainer->Remove(Value(container)))) return eFailed;
  for (uintptr_t v = m_listContainer->First(); v; v = m_listContainer->Next()) {
    C3DContainer* other = As<C3DContainer>(v);
    std::vector<C3DContainer*>& list = other->Children();
    list.erase(std::remove(list.begin(), list.end(), container), list.end());
    // A container that loses its root or group head becomes its own, so neither pointer is left
    // dangling.
    if (other->GetRoot() == container) other->SetRoot(other);
    if (other->GetGroupHead() == container) other->SetGroupHead(other);
  }
  const u32 kind = container->GetKindBits();
  if (kind == eContainerPlain || kind == eContainerObject || kind == eContainerText) delete container;
  return eOK;
}

Result C3DEngine::ReleaseContainerChildren(C3DContainer* container) {
  if (!container) return eFailed;
  // The group head is notified while the children are still attached. The container itself stays
  // alive, along with any child that is attached elsewhere.
  container->NotifyGroupHead();
  std::vector<C3DContainer*>& children = container->Children();
  while (!children.empty()) {
    C3DContainer* child = children.front();
    children.erase(children.begin());
    ReleaseContainer(child);
  }
  return eOK;
}
