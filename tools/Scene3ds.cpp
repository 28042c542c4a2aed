/*
 * Builds the scene in memory, handing each material, mesh and node to the file object, then saves
 * it and frees the whole.
 */
#include "tools/Scene3ds.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cstring>

bool WriteSampleScene3ds(const char* path) {
  Lib3dsFile* file = lib3ds_file_new();
  Lib3dsMaterial* mat = lib3ds_material_new();
  std::strcpy(mat->name, "wood");
  std::strcpy(mat->texture1_map.name, "wood.png");
  mat->texture1_map.scale[0] = mat->texture1_map.scale[1] = 1;
  lib3ds_file_insert_material(file, mat);
  const char* names[2] = {"top", "child"};
  for (int m = 0; m < 2; ++m) {
    Lib3dsMesh* mesh = lib3ds_mesh_new(names[m]);
    lib3ds_mesh_new_point_list(mesh, 3);
    lib3ds_mesh_new_texel_list(mesh, 3);
    for (int p = 0; p < 3; ++p) {
      mesh->pointL[p].pos[0] = static_cast<float>(p);
      // The points (0,0), (1,1) and (2,4) lie on a parabola, not a line, so the triangle has an
      // area.
      mesh->pointL[p].pos[1] = static_cast<float>(p * p);
      mesh->pointL[p].pos[2] = static_cast<float>(m);
      mesh->texelL[p][0] = mesh->texelL[p][1] = 0.5f;
    }
    lib3ds_mesh_new_face_list(mesh, 1);
    std::strcpy(mesh->faceL[0].material, "wood");
    for (int k = 0; k < 3; ++k) mesh->faceL[0].points[k] = static_cast<Lib3dsWord>(k);
    lib3ds_file_insert_mesh(file, mesh);
    Lib3dsNode* node = lib3ds_node_new_object();
    std::strcpy(node->name, names[m]);
    node->node_id = static_cast<Lib3dsWord>(m);
    // The first node has id 0, so a parent of 0 puts "child" under "top".
    node->parent_id = m == 0 ? LIB3DS_NO_PARENT : 0;
    lib3ds_file_insert_node(file, node);
  }
  const bool saved = lib3ds_file_save(file, path) != 0;
  // Frees the inserted material, meshes and nodes too, so none of them is released separately.
  lib3ds_file_free(file);
  return saved;
}
