// Pixel shaders of versions 1.0 to 1.3: the assembler that turns shader text
// into tokens, and the translation of tokens into the GLSL statements that
// take the place of the texture stages in a generated program. The token
// form is this layer's own: a version token, instructions each led by a
// header token, and the end token.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Assembles text; false with a message naming the line for text outside
// the subset (versions 1.0 to 1.3; def, mov, add, sub, mul, mad, lrp, dp3,
// dp4, cnd, cmp, nop, tex, texcoord; registers r0 r1, v0 v1, c0 .. c7,
// t0 t1; co-issue, source and result modifiers).
bool AssemblePixelShader(const char* text, size_t length, std::vector<uint32_t>* tokens, std::string* error);

// The translation of a token stream: GLSL statements that read the
// varyings vDiffuse and vSpecular and the sampled stage colours tex0 and
// tex1 (usesTexture says which are read) and leave the colour in r0.
struct PixelShaderProgram {
  std::string body;
  bool usesTexture[2] = {false, false};
};
// False for tokens that are not a shader of this subset.
bool TranslatePixelShader(const uint32_t* tokens, PixelShaderProgram* out);
