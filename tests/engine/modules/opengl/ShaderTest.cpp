/*
 * Loads fragment programs from text, files and archive entries, and checks by the drawn colour
 * where they take effect. A load has to succeed before Begin and End can put the program around a
 * draw; after a failed compile GetProgram is 0 and the same bracket draws with the fixed-function
 * pipeline. AsGL gives the tests access to that GL program name.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/3d/Shader.h"
#include "engine/modules/opengl/ShaderGL.h"
#include "tests/engine/modules/opengl/GLEngineFixture.h"
#include "tests/fixtures/TempFolder.h"

namespace {

constexpr char kBlue[] = "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }";
constexpr char kSampled[] =
    "uniform sampler2D Texture0;\n"
    "void main() { gl_FragColor = texture2D(Texture0, gl_TexCoord[0].xy); }";
constexpr char kBroken[] = "void main() { gl_FragColor = vec4(1.0; }";

using ShaderTest = GLEngineTest;

C3DShaderGL* AsGL(C3DShader* shader) { return static_cast<C3DShaderGL*>(shader); }

Result FromText(C3DShader* shader, const char* text) {
  // The length leaves out the terminating zero. Of the path only the part after the last backslash
  // becomes the name, blue.fx.
  return shader->MakeShaderFromAddress(reinterpret_cast<const u8*>(text), static_cast<u32>(std::strlen(text)),
                                       u"folder\\blue.fx");
}

TEST_F(ShaderTest, ProgramReplacesTheFragmentColourBetweenBeginAndEnd) {
  C3DShader* shader = engine->CreateShader(0, 0);
  ASSERT_NE(shader, nullptr);
  ASSERT_EQ(FromText(shader, kBlue), eOK);
  EXPECT_NE(AsGL(shader)->GetProgram(), 0u);
  EXPECT_EQ(std::u16string(shader->GetName()), u"blue.fx");
  C3DObject* left = Sprite(0, 0, 160, 240, eRenderStateBlock, 0xFFFF0000u);
  C3DObject* right = Sprite(160, 0, 320, 240, eRenderStateBlock, 0xFFFF0000u);
  engine->BeginScene();
  shader->Begin(nullptr, nullptr, nullptr);
  left->Render();
  shader->End();
  right->Render();
  EXPECT_EQ(At(80, 120), 0x0000FFu);
  EXPECT_EQ(At(240, 120), 0xFF0000u);
}

TEST_F(ShaderTest, BeginBindsTheTexturesToTheirUnits) {
  C3DShader* shader = engine->CreateShader(0, 0);
  ASSERT_EQ(FromText(shader, kSampled), eOK);
  C3DTexture* green = Texture(1, 1, {0x00FF00FF}, 2);
  C3DTexture* grey = Texture(1, 1, {0x404040FF}, 2);
  // The sprite has no texture of its own, so green can only come from unit 0; a read from the
  // other units would give 0x404040.
  C3DObject* sprite = Sprite(0, 0, 320, 240, eRenderStateBlock, 0xFFFF0000u);
  engine->BeginScene();
  shader->Begin(green, grey, grey);
  sprite->RenderGeometry();
  shader->End();
  EXPECT_EQ(At(160, 120), 0x00FF00u) << "Texture0 samples unit 0";
  // A grey texture still active on unit 1 would darken the red to 0x400000.
  sprite->Render();
  EXPECT_EQ(At(160, 120), 0xFF0000u) << "after End no unit modulates the fixed-function draw";
}

// A program that does not compile must not count as loaded.
TEST_F(ShaderTest, BrokenProgramFailsItsLoad) {
  C3DShader* shader = engine->CreateShader(0, 0);
  // A good program comes first, to show that a failed load does not keep the old one.
  ASSERT_EQ(FromText(shader, kBlue), eOK);
  EXPECT_EQ(FromText(shader, kBroken), eFailed);
  EXPECT_EQ(AsGL(shader)->GetProgram(), 0u) << "the previous program went with the new load";
  C3DObject* sprite = Sprite(0, 0, 320, 240, eRenderStateBlock, 0xFFFF0000u);
  engine->BeginScene();
  shader->Begin(nullptr, nullptr, nullptr);
  sprite->Render();
  shader->End();
  EXPECT_EQ(At(160, 120), 0xFF0000u);
  EXPECT_EQ(shader->MakeShaderFromAddress(nullptr, 4, u"x.fx"), eFailed);
}

TEST_F(ShaderTest, LoadsFromFilesAndArchiveEntries) {
  TempFolder tmp;
  tmp.Write("blue.fx", kBlue);
  C3DShader* shader = engine->CreateShader(0, 0);
  EXPECT_EQ(shader->LoadShaderFromFile(tmp.WideFile("blue.fx").c_str()), eOK);
  EXPECT_NE(AsGL(shader)->GetProgram(), 0u);
  // Cleared so that the error checked below can only come from the missing file.
  s->m_LastError = 0;
  EXPECT_EQ(shader->LoadShaderFromFile(tmp.WideFile("missing.fx").c_str()), eCannotRead);
  EXPECT_EQ(s->m_LastError, eCannotRead);

  PackerEntry entry;
  entry.m_File = std::tmpfile();
  ASSERT_NE(entry.m_File, nullptr);
  std::fputs(kBlue, entry.m_File);
  // One byte more than the file holds makes the read fall short, and the load must then fail.
  const struct {
    u32 size;
    Result result;
  } cases[] = {{static_cast<u32>(std::strlen(kBlue)), eOK}, {static_cast<u32>(std::strlen(kBlue)) + 1, eFailed}};
  for (const auto& c : cases) {
    // The stream stands at its end after the write and after a full read, and C requires a
    // reposition between writing and reading.
    std::rewind(entry.m_File);
    entry.m_EntrySize = c.size;
    EXPECT_EQ(shader->LoadShaderFromPacker(&entry), c.result) << "entry of " << c.size << " bytes";
  }
  std::fclose(entry.m_File);
  entry.m_File = nullptr;
  EXPECT_EQ(shader->LoadShaderFromPacker(&entry), eFailed);
}

}  // namespace
