// What the model harnesses share: a mesh made on the null renderer as the
// game makes a scene mesh (smooth normals, stage-0 textures fetched), one
// load into it, and its release.
#pragma once

#include <cstddef>
#include <cstdint>

class C3DObject;

C3DObject* FuzzNewMesh();
void FuzzReleaseMesh(C3DObject* mesh);

// Runs load(mesh) on a fresh mesh and releases the mesh.
template <typename Load>
void FuzzLoadMesh(Load load) {
  C3DObject* mesh = FuzzNewMesh();
  if (!mesh) return;
  load(mesh);
  FuzzReleaseMesh(mesh);
}

// A model file of the given name (its extension picks the importer),
// written from the bytes and loaded by path.
void FuzzModelFile(const char* fileName, const uint8_t* data, size_t size);
