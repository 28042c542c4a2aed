/*
 * Runs the OBJ and 3DS imports of the raw model builder on files made at test time and checks the
 * groups, vertices and indices that come out. OBJ input is plain text written to a temporary
 * folder, while 3DS input is built in memory with lib3ds and saved first. One builder serves all
 * imports of a test, so a good import replaces the previous model. The refusal cases depend on
 * that: they create a small model, feed a bad file and expect the small model to be still there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include "engine/3d/Object.h"
#include "engine/3d/ObjectRaw.h"
#include "tests/engine/3d/NullEngineFixture.h"
#include "tests/fixtures/TempFolder.h"

namespace engine3d_test {
namespace {

// Has to be the whole first line of the file: the refused cases show that a blank line before it
// or extra text after it makes the import fail.
const std::string kHeader = "# Exported from Lathe Modeller\n";
const std::string kOtherHeader = "# OBJ Writer 1.4 by Hal Brenner\r\n";

// Expected ranges of one group. Vertices and indices are counted over the whole model, so a group
// starts where the one before it ended, and an empty group still has a start.
struct GroupShape {
  u32 base, vertices, first, indices;
  std::string texture;
};

struct ImportTest : NullEngineFixture {
  // Runs before the members and the base fixture are destroyed, so raw is released while the
  // shared block it points to and the engine still exist.
  ~ImportTest() override { raw.Release(); }

  // Goes through a real file because the extension of the name selects the importer. The loader's
  // result is handed back unchanged, so callers can expect success or failure.
  Result Import(const std::string& file, const std::string& text) {
    folder.Write(file, text);
    return raw.LoadFromFile(folder.WideFile(file).c_str());
  }

  // Call it only after a load that gave a model, since GetModel is dereferenced at once. The
  // ASSERT on the count leaves this helper but not the calling test, and it keeps the loop from
  // indexing groups that do not exist.
  void ExpectGroups(const std::vector<GroupShape>& groups) {
    const Model3dx& m = *raw.GetModel();
    ASSERT_EQ(m.m_GroupCount, groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
      SCOPED_TRACE(g);
      const SubsetRecord& r = m.m_Groups[g];
      EXPECT_EQ(r.m_Order, g);
      EXPECT_EQ(r.m_BaseVertex, groups[g].base);
      EXPECT_EQ(r.m_VertexCount, groups[g].vertices);
      EXPECT_EQ(r.m_FirstIndex, groups[g].first);
      EXPECT_EQ(r.m_IndexCount, groups[g].indices);
      // Imported groups are triangle lists, so 6 indices give 2 primitives and an empty group
      // gives 0.
      EXPECT_EQ(r.m_PrimitiveCount, groups[g].indices / 3);
      EXPECT_EQ(r.m_PrimitiveType, static_cast<u32>(ePrimTriangleList));
      EXPECT_EQ(r.m_CullMode, 0u);
      EXPECT_STREQ(m.m_TextureNames[g].data(), groups[g].texture.c_str());
    }
    EXPECT_TRUE(raw.IsConsistent());
  }

  TempFolder folder;
  C3DObjectRaw raw{shared.get()};
};

// ---- Wavefront OBJ ----

struct ObjCase {
  // Shown through SCOPED_TRACE, so a failed check names its case.
  const char* what;
  std::string text;
  std::vector<GroupShape> groups;
  u32 vertices;
  // Indices of all groups in a row, each relative to its group's base vertex: the second of two
  // separate triangles is again 0, 1, 2 and not 3, 4, 5.
  std::vector<u32> indices;
};

TEST_F(ImportTest, ObjFilesAsTheExportersWriteThem) {
  // Four positions and four texture coordinates with matching numbers, so a corner such as 3/3
  // takes the same corner from both lists.
  const std::string quad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                           "vt 0 0 0\nvt 1 0 0\nvt 1 1 0\nvt 0 1 0\n";
  // A vertex is made for each new pair of position and texture coordinate within a group. In the
  // third case 1/1 and 3/3 return in the second face and reuse vertices 0 and 2, while 2/4 is a
  // new pair and becomes vertex 3. In the second case only the faces written as v/vt count, so
  // each group ends with 3 indices. In the last case positions 1 and 3 serve both groups and are
  // stored twice, which gives 6 vertices from 4 positions.
  const ObjCase cases[] = {
      {"a quad is two triangles sharing corners 1 and 3",
       kHeader + "g quad\n" + quad + "usemtl wood.png\nf 1/1 2/2 3/3 4/4\n",
       {{0, 4, 0, 6, "wood.png"}}, 4, {0, 1, 2, 0, 2, 3}},
      {"two groups, CRLF lines, the lines no exporter face uses ignored",
       kOtherHeader +
           "mtllib scene.mtl\r\no scene\r\n# two triangles\r\n"
           "g _ left\r\nv 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nvt 0 0 0\r\nvt 1 0 0\r\nvt 1 1 0\r\n"
           "vn 0 0 1\r\nusemtl left.png\r\ns 1\r\nf 1/1 2/2 3/3\r\nf 1/1/1 2/2/1 3/3/1\r\n"
           "g right\r\nv 2 0 0\r\nv 3 0 0\r\nv 3 1 0\r\nvt 0 0 0\r\nvt 1 0 0\r\nvt 1 1 0\r\n"
           "usemtl right.png\r\nf 4/4 5/5 6/6\r\nf 4 5 6\r\nf 4//1 5//1 6//1\r\n",
       {{0, 3, 0, 3, "left.png"}, {3, 3, 3, 3, "right.png"}}, 6, {0, 1, 2, 0, 1, 2}},
      {"a repeated corner is one vertex, one position with two uvs two",
       kHeader + "g a\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                 "f 1/1 2/2 3/3\nf 1/1 3/3 2/4\n",
       {{0, 4, 0, 6, ""}}, 4, {0, 1, 2, 0, 2, 3}},
      {"faces before the first group belong to none",
       kHeader + quad + "usemtl lost.png\nf 1/1 2/2 3/3\ng a\nusemtl a.png\nf 2/2 3/3 4/4\n",
       {{0, 3, 0, 3, "a.png"}}, 3, {0, 1, 2}},
      {"positions listed before every group still give contiguous groups",
       kHeader + quad + "g a\nf 3/3 2/2 1/1\ng b\nf 1/1 3/3 4/4\ng empty\n",
       {{0, 3, 0, 3, ""}, {3, 3, 3, 3, ""}, {6, 0, 6, 0, ""}}, 6, {0, 1, 2, 0, 1, 2}},
  };
  for (const ObjCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Import("model.obj", c.text), eOK);
    ExpectGroups(c.groups);
    const Model3dx& m = *raw.GetModel();
    EXPECT_EQ(m.m_VertexCount, c.vertices);
    EXPECT_EQ(m.m_Indices, c.indices);
    // These two values are expected for OBJ groups without a texture name too, unlike in the 3DS
    // import, where such a group has texture flags 0.
    for (u32 g = 0; g < m.m_GroupCount; ++g) {
      EXPECT_EQ(m.m_TextureFlags[g], 1u);
      EXPECT_EQ(m.m_SamplerFlags[g], 82u);
    }
  }
}

// Vertices follow the order of the face corners and not that of the v lines: the corner 3/2 comes
// first, so vertex 0 is the position 7 8 9. The upper-case extension must select the same
// importer.
TEST_F(ImportTest, ObjVertexValues) {
  ASSERT_EQ(Import("MODEL.OBJ", kHeader + "g a\nv -1 2.5 3e1\nv 4 5 6\nv 7 8 9\n"
                                          "vt 0.25 0.75 0\nvt 1 0 0\nf 3/2 1/1 2/1\n"),
            eOK);
  const Model3dx& m = *raw.GetModel();
  ASSERT_EQ(m.m_VertexCount, 3u);
  EXPECT_EQ(m.m_Positions[0].x, 7.0f);
  EXPECT_EQ(m.m_Positions[1].x, -1.0f);
  EXPECT_EQ(m.m_Positions[1].y, 2.5f);
  EXPECT_EQ(m.m_Positions[1].z, 30.0f);
  // The second coordinate is flipped to 1 - v: vertex 0 uses "1 0" and gets 1, vertex 1 uses "0.25
  // 0.75" and gets 0.25.
  EXPECT_EQ(m.m_TexCoords[0].x, 1.0f);
  EXPECT_EQ(m.m_TexCoords[0].y, 1.0f);
  EXPECT_EQ(m.m_TexCoords[1].x, 0.25f);
  EXPECT_EQ(m.m_TexCoords[1].y, 0.25f);
  // The text gives no colours or normals, so these are the defaults: opaque white, opaque black
  // and a zero normal.
  EXPECT_EQ(m.m_Colors[2], 0xFFFFFFFFu);
  EXPECT_EQ(m.m_SecondColors[2], 0xFF000000u);
  EXPECT_EQ(m.m_Normals[2].z, 0.0f);
}

TEST_F(ImportTest, ObjFilesRefused) {
  // Three positions and three texture coordinates, so any reference to number 4 points past what
  // has been read.
  const std::string tri = "g a\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0 0\nvt 1 0 0\nvt 1 1 0\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty file", ""},
      {"another comment first", "# written by hand\n" + tri + "f 1/1 2/2 3/3\n"},
      {"header not on the first line", "\n" + kHeader + tri},
      {"header with trailing text", "# Exported from Lathe Modeller 2\n" + tri},
      {"position number 0", kHeader + tri + "f 0/1 2/2 3/3\n"},
      {"negative position", kHeader + tri + "f -1/1 -2/2 -3/3\n"},
      {"position not read yet", kHeader + tri + "f 1/1 2/2 4/3\n"},
      {"texture coordinate not read yet", kHeader + tri + "f 1/1 2/2 3/4\n"},
      {"texture coordinate 0 in a quad", kHeader + tri + "f 1/1 2/2 3/3 1/0\n"},
      {"number past 16 bits", kHeader + tri + "f 1/1 2/2 65536/3\n"},
      {"number past 32 bits", kHeader + tri + "f 1/1 2/2 99999999999999999999/3\n"},
      {"overlong comment", kHeader + tri + "# " + std::string(258, 'x') + "\n"},
      {"overlong material name", kHeader + tri + "usemtl " + std::string(300, 'm') + ".png\n"},
      {"overlong last line", kHeader + tri + "f 1/1 2/2 3/3" + std::string(300, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, with 1 group, 2 vertices and 3 indices, so a partly applied import
    // would show in the counts below.
    ASSERT_EQ(raw.Create(1, 2, 3), eOK);
    EXPECT_EQ(Import("bad.obj", c.text), eFailed);
    EXPECT_EQ(raw.GetModel()->m_GroupCount, 1u);  // untouched
    EXPECT_EQ(raw.GetModel()->m_VertexCount, 2u);
  }

  // The longest line that fits is read.
  const std::string name(259 - 7, 'n');
  // "usemtl " takes 7 characters and the name 252, which makes 259. The overlong comment above has
  // 2 + 258 = 260 and is refused, so the two together fix the limit.
  ASSERT_EQ(Import("long.obj", kHeader + tri + "usemtl " + name + "\nf 1/1 2/2 3/3\n"), eOK);
  EXPECT_EQ(std::string(raw.GetModel()->m_TextureNames[0].data()), name);

  // Cleared so that the check below sees the code set by this very call. A missing OBJ file gives
  // eCannotRead, whereas the 3DS test expects eFailed for a missing file.
  shared->m_LastError = 0;
  EXPECT_EQ(raw.LoadFromFile(folder.WideFile("missing.obj").c_str()), eCannotRead);
  EXPECT_EQ(shared->m_LastError, eCannotRead);
}

// ---- 3DS, written with lib3ds itself ----

struct Face3ds {
  // Positions in the point list of the same mesh. The range is not checked here, which lets a test
  // write a face that points past the list.
  u16 a, b, c;
  // An empty string names no material. The name need not exist in the file either.
  const char* material;
};

// Builds a 3DS file in memory and owns it until destruction. What is inserted belongs to the file
// and is freed with it, so the pointers handed out must not outlive the writer.
class C3dsWriter {
 public:
  C3dsWriter() : m_File(lib3ds_file_new()) {}
  ~C3dsWriter() { lib3ds_file_free(m_File); }
  // A copy would hold the same file pointer, and the two destructors would free it twice.
  C3dsWriter(const C3dsWriter&) = delete;
  C3dsWriter& operator=(const C3dsWriter&) = delete;

  // su and sv are the texture scale, which the importer is expected to multiply into the
  // coordinates.
  Lib3dsMaterial* Material(const char* name, const char* texture, f32 su, f32 sv) {
    Lib3dsMaterial* m = lib3ds_material_new();
    std::strncpy(m->name, name, sizeof m->name - 1);
    // Channels of 0 and 1 only: the file keeps colours as bytes.
    const f32 diffuse[4] = {1.0f, 0.0f, 1.0f, 1.0f}, specular[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    std::memcpy(m->diffuse, diffuse, sizeof diffuse);
    std::memcpy(m->specular, specular, sizeof specular);
    std::strncpy(m->texture1_map.name, texture, sizeof m->texture1_map.name - 1);
    m->texture1_map.scale[0] = su;
    m->texture1_map.scale[1] = sv;
    lib3ds_file_insert_material(m_File, m);
    return m;
  }

  void Mesh(const char* name, const std::vector<CVector3>& points,
            const std::vector<CVector2>& texels, const std::vector<Face3ds>& faces) {
    Lib3dsMesh* mesh = lib3ds_mesh_new(name);
    lib3ds_mesh_new_point_list(mesh, static_cast<Lib3dsDword>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
      mesh->pointL[i].pos[0] = points[i].x;
      mesh->pointL[i].pos[1] = points[i].y;
      mesh->pointL[i].pos[2] = points[i].z;
    }
    // An empty list leaves the mesh without texture coordinates, which the importer must accept as
    // well.
    if (!texels.empty()) {
      lib3ds_mesh_new_texel_list(mesh, static_cast<Lib3dsDword>(texels.size()));
      for (size_t i = 0; i < texels.size(); ++i) {
        mesh->texelL[i][0] = texels[i].x;
        mesh->texelL[i][1] = texels[i].y;
      }
    }
    lib3ds_mesh_new_face_list(mesh, static_cast<Lib3dsDword>(faces.size()));
    for (size_t i = 0; i < faces.size(); ++i) {
      mesh->faceL[i].points[0] = faces[i].a;
      mesh->faceL[i].points[1] = faces[i].b;
      mesh->faceL[i].points[2] = faces[i].c;
      std::strncpy(mesh->faceL[i].material, faces[i].material, sizeof mesh->faceL[i].material - 1);
    }
    lib3ds_file_insert_mesh(m_File, mesh);
  }

  // An instance name makes the node show a mesh other than the one it is named after. Insert
  // parents before children: lib3ds looks the parent up by its id when the node goes in.
  void Node(const char* name, const char* instance, u16 id, u16 parent = LIB3DS_NO_PARENT) {
    Lib3dsNode* node = lib3ds_node_new_object();
    std::strncpy(node->name, name, sizeof node->name - 1);
    std::strncpy(node->data.object.instance, instance, sizeof node->data.object.instance - 1);
    node->node_id = id;
    node->parent_id = parent;
    lib3ds_file_insert_node(m_File, node);
  }

  bool Save(const std::string& path) { return lib3ds_file_save(m_File, path.c_str()) != 0; }

 private:
  Lib3dsFile* m_File;
};

// A textured mesh lying wholly on the negative side of every axis, a second
// material that no face uses, and faces that name no material.
void WriteScene(C3dsWriter& w) {
  // The two scales differ from each other and from 1, so swapping or dropping one changes the
  // coordinates checked later.
  w.Material("wood", "wood.png", 2.0f, 0.5f);
  w.Material("wood2", "", 1.0f, 1.0f);  // lib3ds keeps materials sorted by name
  // Only the first two faces name an existing material. The last two must be dropped, which leaves
  // 6 indices and not 12.
  w.Mesh("box", {{-1, -2, -3}, {-4, -2, -3}, {-4, -5, -3}, {-1, -5, -6}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         {{0, 1, 2, "wood"}, {0, 2, 3, "wood"}, {1, 2, 3, ""}, {1, 2, 3, "nothing"}});
  // Its face uses "wood" on purpose: if this mesh were counted, group 0 would grow by a triangle.
  w.Mesh("$$$DUMMY", {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}}, {}, {{0, 1, 2, "wood"}});
  w.Node("box", "", 0);
  w.Node("$$$DUMMY", "", 1);  // a dummy shows no mesh, even one of its name
  w.Node("copy", "box", 2);   // a second instance adds no triangles
}

TEST_F(ImportTest, ThreeDsTexturedMeshReadBack) {
  C3dsWriter w;
  WriteScene(w);
  ASSERT_TRUE(w.Save(folder.File("scene.3ds")));
  ASSERT_EQ(raw.LoadFromFile(folder.WideFile("scene.3ds").c_str()), eOK);
  // Groups come from materials and not from meshes. The unused second material still gets a group,
  // starting at vertex 4 and index 6 with nothing in it.
  ExpectGroups({{0, 4, 0, 6, "wood.png"}, {4, 0, 6, 0, ""}});
  const Model3dx& m = *raw.GetModel();
  // Mirroring x turns the triangles over, so the last two corners are swapped: face 0, 1, 2
  // becomes 0, 2, 1 and face 0, 2, 3 becomes 0, 3, 2.
  EXPECT_EQ(m.m_Indices, (std::vector<u32>{0, 2, 1, 0, 3, 2}));
  EXPECT_EQ(m.m_TextureFlags[0], 1u);
  EXPECT_EQ(m.m_SamplerFlags[0], 82u);
  EXPECT_EQ(m.m_TextureFlags[1], 0u);
  EXPECT_EQ(m.m_Positions[1].x, 4.0f);  // x mirrored
  EXPECT_EQ(m.m_Positions[1].y, -2.0f);
  EXPECT_EQ(m.m_Positions[3].z, -6.0f);
  // With scales 2 and 0.5, texel (1, 1) gives (2 * 1, 0.5 * (1 - 1)) = (2, 0), and the v of texel
  // (1, 0) gives 0.5 * (1 - 0) = 0.5.
  EXPECT_EQ(m.m_TexCoords[2].x, 2.0f);  // (su u, sv (1 - v))
  EXPECT_EQ(m.m_TexCoords[2].y, 0.0f);
  EXPECT_EQ(m.m_TexCoords[3].y, 0.0f);
  EXPECT_EQ(m.m_TexCoords[1].y, 0.5f);
  // The group's material supplies the vertex colours: diffuse (1, 0, 1) goes to the first and
  // specular (0, 1, 0) to the second, both with full alpha.
  EXPECT_EQ(m.m_Colors[0], 0xFFFF00FFu);
  EXPECT_EQ(m.m_SecondColors[0], 0xFF00FF00u);

  // The mesh's bounds come out right although every coordinate is negative
  // before the mirror (and y, z after it).
  C3DObjectNull* mesh = NewMesh(kMeshCreation, 0);
  ASSERT_EQ(mesh->LoadFromFile(folder.WideFile("scene.3ds").c_str(), nullptr), eOK);
  // Both corners start at zero, yet the expected box does not contain the origin, so a search for
  // bounds that began at zero would fail here.
  CVector3 lo{}, hi{};
  ASSERT_EQ(mesh->GetBoundingBox(&lo, &hi, 0), eOK);
  EXPECT_EQ(lo.x, 1.0f);
  EXPECT_EQ(hi.x, 4.0f);
  EXPECT_EQ(lo.y, -5.0f);
  EXPECT_EQ(hi.y, -2.0f);
  EXPECT_EQ(lo.z, -6.0f);
  EXPECT_EQ(hi.z, -3.0f);
}

// Meshes are found through the whole node tree, and in a file without any
// object node all meshes count.
TEST_F(ImportTest, ThreeDsMeshesUnderChildNodesOrWithoutNodes) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, u16>> nodes;  // name and parent
  } cases[] = {
      {"under a child node", {{"group", LIB3DS_NO_PARENT}, {"box", 0}}},
      {"two levels down", {{"scene", LIB3DS_NO_PARENT}, {"group", 0}, {"box", 1}}},
      {"beside a dummy parent", {{"$$$DUMMY", LIB3DS_NO_PARENT}, {"other", LIB3DS_NO_PARENT}, {"box", 1}}},
      {"no object node at all", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    C3dsWriter w;
    w.Material("wood", "wood.png", 1.0f, 1.0f);
    w.Mesh("box", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {}, {{0, 1, 2, "wood"}});
    // A node's id is its place in the list, so the parent numbers in the table refer to earlier
    // rows of the same case.
    for (u16 id = 0; id < c.nodes.size(); ++id) w.Node(c.nodes[id].first, "", id, c.nodes[id].second);
    ASSERT_TRUE(w.Save(folder.File("tree.3ds")));
    ASSERT_EQ(raw.LoadFromFile(folder.WideFile("tree.3ds").c_str()), eOK);
    ExpectGroups({{0, 3, 0, 3, "wood.png"}});
    EXPECT_EQ(raw.GetModel()->m_Positions[2].x, -7.0f);
  }
}

// Groups are made per material, so without materials the face has nowhere to go. The result is an
// empty model and still eOK, not a failure.
TEST_F(ImportTest, ThreeDsWithoutMaterialsIsEmpty) {
  C3dsWriter w;
  w.Mesh("box", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {}, {{0, 1, 2, "wood"}});
  w.Node("box", "", 0);
  ASSERT_TRUE(w.Save(folder.File("plain.3DS")));
  ASSERT_EQ(raw.LoadFromFile(folder.WideFile("plain.3DS").c_str()), eOK);
  EXPECT_EQ(raw.GetModel()->m_GroupCount, 0u);
  EXPECT_EQ(raw.GetModel()->m_VertexCount, 0u);
}

TEST_F(ImportTest, ThreeDsFilesRefused) {
  {
    C3dsWriter w;
    // The face below uses point 3 of a mesh with points 0 to 2, the first number out of range.
    w.Material("wood", "", 1, 1);
    w.Mesh("box", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {}, {{0, 1, 3, "wood"}});
    w.Node("box", "", 0);
    ASSERT_TRUE(w.Save(folder.File("range.3ds")));
  }
  C3dsWriter w;
  WriteScene(w);
  ASSERT_TRUE(w.Save(folder.File("scene.3ds")));
  // The intact bytes are the source for the truncated file and for the damaged ones further down.
  const std::string whole = folder.Read("scene.3ds");
  folder.Write("cut.3ds", whole.substr(0, whole.size() / 2));
  folder.Write("junk.3ds", std::string(64, '\x4D'));
  folder.Write("empty.3ds", "");

  for (const char* name : {"range.3ds", "cut.3ds", "junk.3ds", "empty.3ds", "missing.3ds"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(raw.Create(1, 2, 3), eOK);
    EXPECT_EQ(raw.LoadFromFile(folder.WideFile(name).c_str()), eFailed);
    EXPECT_EQ(raw.GetModel()->m_GroupCount, 1u);  // untouched
  }

  // Damaged files (among these, ones that crash lib3ds and one it never
  // finishes): the import answers with a code, and a model it accepts is
  // whole.
  u32 seed = 12345;
  // The seed is fixed, so every run damages the same bytes. The multiplication wraps at 32 bits,
  // and the shift drops the low bits, which repeat quickly in such a generator.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int round = 0; round < 18; ++round) {
    std::string damaged = whole;
    // Offsets start at 6, past the header of the outermost chunk, so the file still begins as a
    // 3DS file and the damage lands in its content. The right side is evaluated first, so the new
    // value is drawn before the position.
    for (int k = 0; k < 3; ++k) damaged[6 + next() % (damaged.size() - 6)] = static_cast<char>(next());
    folder.Write("damaged.3ds", damaged);
    const Result r = raw.LoadFromFile(folder.WideFile("damaged.3ds").c_str());
    if (r == eOK) {
      EXPECT_TRUE(raw.IsConsistent()) << round;
    } else {
      EXPECT_EQ(r, eFailed) << round;
    }
  }

  // Only ".3dx" is written.
  EXPECT_EQ(raw.SaveToFile(folder.WideFile("out.3ds").c_str(), e3dxAllContent), eFailed);
}

}  // namespace
}  // namespace engine3d_test
