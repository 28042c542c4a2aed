// C3DObjectIndexGL: the index table of an OpenGL mesh, kept in ordinary
// memory, with one display list per subset that the mesh compiles on each
// commit. Kind 1 holds 16-bit entries, kind 2 32-bit ones. Made by
// C3DEngineGL::CreateObjectIndex, owned by the engine's index list.
#pragma once

#include "engine/modules/opengl/GLLocal.h"

#include "engine/3d/ObjectIndex.h"

class C3DObjectIndexGL : public C3DObjectIndex {
 public:
  C3DObjectIndexGL(SharedInfos* shared, u32 kind) : C3DObjectIndex(shared, kind) {}
  ~C3DObjectIndexGL() override;

  Result Init() override { return eOK; }
  Result Release() override;  // deletes the lists, frees the table and the entries
  void* GetData(u8* elementSize) override;
  // Draws the record from the index array; the vertex arrays already point
  // at its base vertex. A record reaching past the table draws nothing.
  void Bind(const SubsetRecord* record) override;
  Result Create(u32 subsetCount, u32 indexCount) override;
  void Lock() override { m_pLocked = m_pIndices; }
  void SetIndex(u32 position, u32 value) override;  // between Lock and Unlock only
  u32 GetIndex(u32 position) override;              // 0xFFFFFFFF outside them or past the table
  void Unlock(u32) override { m_pLocked = nullptr; }

  u32 ElementSize() const { return m_Kind == eIndexKind16 ? 2 : 4; }
  // Entry i whatever the lock; 0xFFFFFFFF past the table.
  u32 IndexAt(u32 position) const;
  // True when every index the record draws, plus its base vertex, names
  // one of vertexCount vertices, and the record stays inside the table.
  // The entries are looked at again only after they changed: the largest
  // entry of the table answers for every record it keeps inside.
  bool RecordFits(const SubsetRecord& record, u32 vertexCount);
  // Display lists: one per subset record, 0 = none.
  GLuint GetList(u32 subset) const;
  void SetList(u32 subset, GLuint list);
  void DeleteLists();

 private:
  // The largest entry, computed again after the entries changed.
  u32 LargestIndex();

  GLuint* m_pLists = nullptr;  // subset count entries, owned
  u8* m_pIndices = nullptr;    // index count entries of ElementSize bytes, owned
  u8* m_pLocked = nullptr;     // m_pIndices between Lock and Unlock
  u32 m_Largest = 0;           // the largest entry, while m_bLargestKnown
  bool m_bLargestKnown = false;  // cleared by every write and every lending of the entries
};

class C3DObjectIndex16GL : public C3DObjectIndexGL {
 public:
  explicit C3DObjectIndex16GL(SharedInfos* shared) : C3DObjectIndexGL(shared, eIndexKind16) {}
};

class C3DObjectIndex32GL : public C3DObjectIndexGL {
 public:
  explicit C3DObjectIndex32GL(SharedInfos* shared) : C3DObjectIndexGL(shared, eIndexKind32) {}
};

// The GL mode of a primitive type and the indices P primitives draw;
// false for a type outside the table.
bool PrimitiveDraw(u32 primitiveType, u32 primitiveCount, GLenum* mode, u32* indexCount);
