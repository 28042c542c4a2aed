/*
 * Turns shader assembly text into a token stream, and turns such a stream into GLSL statements.
 * AssemblePixelShader cuts the text into lines, takes the first one with content as the version
 * and hands the others to AssembleLine, which appends a header token and its packed operands.
 * TranslatePixelShader walks the same layout, so an enum value, an operand bit position or a
 * source count in kOps has to change for both at once. The two share no state beyond those tables
 * and constants.
 */
#include "platform/d3d8/PixelShader.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Token layout.
constexpr uint32_t kVersionBase = 0xFFFF0000u;
// Headers hold an op of 1 to 14 and perhaps the co-issue bit, so none equals this value. It is
// looked for only where a header is due: a def constant with the same bits does not end the
// stream.
constexpr uint32_t kEndToken = 0x0000FFFFu;
constexpr uint32_t kCoissue = 0x80000000u;
// Counted in tokens, not lines. The assembler tests it after each line, and the translator refuses
// a stream whose end token has not turned up by this index.
constexpr size_t kMaxTokens = 4096;

enum Op : uint32_t { eNop = 1, eMov, eAdd, eSub, eMul, eMad, eLrp, eDp3, eDp4, eCnd, eCmp, eTex, eTexcoord, eDef };
// Doubles as the first index of kNames in RegisterName, so the two orders must match.
enum File : uint32_t { eTemp = 0, eInput = 1, eConst = 2, eTexture = 3 };
enum SrcMod : uint32_t { eNone = 0, eNegate, eComplement, eBias, eBx2, eNegBias, eNegBx2 };
enum Replicate : uint32_t { eAll = 0, eRepA = 1, eRepB = 2 };
// Indexes kShift in TranslatePixelShader: 0 leaves the result alone, the others multiply it by 2,
// 4 and 0.5.
enum Shift : uint32_t { eShift1 = 0, eX2 = 1, eX4 = 2, eD2 = 3 };

// Operand token: register number 0-7, file 8-11, mask or replicate 12-15,
// source modifier 16-19, result shift 20-23, saturate 24.
uint32_t Operand(uint32_t number, uint32_t file, uint32_t maskOrRep, uint32_t mod, uint32_t shift, bool sat) {
  // For example r1.a as the target of an instruction with _x2_sat packs to 1 | 0x8000 | 0x100000 |
  // 0x1000000 = 0x01108001.
  return number | file << 8 | maskOrRep << 12 | mod << 16 | shift << 20 | (sat ? 1u << 24 : 0u);
}

struct OpInfo {
  const char* name;
  Op op;
  // Operands read after the destination. The negative counts of nop and def mark instructions that
  // must be dealt with before the count is used.
  int sources;
};
const OpInfo kOps[] = {{"nop", eNop, -1}, {"mov", eMov, 1},  {"add", eAdd, 2}, {"sub", eSub, 2},
                       {"mul", eMul, 2},  {"mad", eMad, 3},  {"lrp", eLrp, 3}, {"dp3", eDp3, 2},
                       {"dp4", eDp4, 2},  {"cnd", eCnd, 3},  {"cmp", eCmp, 3}, {"tex", eTex, 0},
                       {"texcoord", eTexcoord, 0}, {"def", eDef, -2}};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// An empty string gives one empty part and a trailing comma an empty last part, so a missing
// operand is still counted and then fails to parse.
std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the last character, so the end of the string closes the final part as a
  // comma would.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ',') {
      parts.push_back(Trim(s.substr(start, i - start)));
      start = i + 1;
    }
  }
  return parts;
}

// "r0", "v1", "c7", "t0" with limits per file.
bool ParseRegister(const std::string& text, uint32_t* number, uint32_t* file) {
  if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[1]))) return false;
  *number = static_cast<uint32_t>(text[1] - '0');
  switch (text[0]) {
    case 'r': *file = eTemp; return *number < 2;
    case 'v': *file = eInput; return *number < 2;
    case 'c': *file = eConst; return *number < 8;
    case 't': *file = eTexture; return *number < 2;
    default: return false;
  }
}

// Mask bits are r = 1, g = 2, b = 4 and a = 8. Only colour, alpha or both can be written: r0.rg is
// refused, and no suffix means the whole register.
bool ParseDestination(const std::string& text, uint32_t shift, bool sat, uint32_t* token) {
  const size_t dot = text.find('.');
  uint32_t number, file;
  if (!ParseRegister(text.substr(0, dot), &number, &file)) return false;
  uint32_t mask = 0xF;
  if (dot != std::string::npos) {
    const std::string m = text.substr(dot + 1);
    if (m == "rgb" || m == "xyz") {
      mask = 0x7;
    } else if (m == "a" || m == "w") {
      mask = 0x8;
    } else if (m != "rgba" && m != "xyzw") {
      return false;
    }
  }
  *token = Operand(number, file, mask, eNone, shift, sat);
  return true;
}

// Peels the operand until a bare register is left: the sign or leading 1-, then the replicate
// after the dot, then the modifier after the underscore. For -r0_bx2.a this gives negate, eRepA,
// eNegBx2 and r0. The replicate has to follow the modifier: r0.a_bx2 fails because a_bx2 is no
// known component.
bool ParseSource(std::string text, uint32_t* token) {
  bool negate = false, complement = false;
  if (!text.empty() && text[0] == '-') {
    negate = true;
    text = Trim(text.substr(1));
  }
  if (text.size() > 2 && text[0] == '1' && text.find('-') != std::string::npos) {
    const size_t minus = text.find('-');
    if (Trim(text.substr(0, minus)) != "1") return false;
    complement = true;
    text = Trim(text.substr(minus + 1));
  }
  uint32_t rep = eAll;
  const size_t dot = text.find('.');
  if (dot != std::string::npos) {
    const std::string s = text.substr(dot + 1);
    if (s == "a" || s == "w") {
      rep = eRepA;
    } else if (s == "b" || s == "z") {
      rep = eRepB;
    } else if (s != "rgba" && s != "xyzw" && s != "rgb" && s != "xyz") {
      return false;
    }
    text = text.substr(0, dot);
  }
  uint32_t mod = eNone;
  const size_t underscore = text.find('_');
  if (underscore != std::string::npos) {
    const std::string m = text.substr(underscore + 1);
    if (m == "bias") {
      mod = negate ? eNegBias : eBias;
    } else if (m == "bx2") {
      mod = negate ? eNegBx2 : eBx2;
    } else {
      return false;
    }
    text = text.substr(0, underscore);
  } else if (negate) {
    mod = eNegate;
  }
  if (complement) {
    // The complement combines with no other modifier, so 1-r0_bias and -1-r0 are both refused.
    if (mod != eNone) return false;
    mod = eComplement;
  }
  uint32_t number, file;
  if (!ParseRegister(text, &number, &file)) return false;
  *token = Operand(number, file, rep, mod, eShift1, false);
  return true;
}

// Copies the bits because reading a float through a uint32_t pointer would break the aliasing
// rules. BitsFloat is the inverse.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

float BitsFloat(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Tokens are appended while the line is parsed, so a failure can leave a header or some operands
// behind. The caller clears the vector on false.
bool AssembleLine(const std::string& raw, std::vector<uint32_t>* tokens) {
  std::string line = Lower(Trim(raw));
  bool coissue = false;
  if (!line.empty() && line[0] == '+') {
    coissue = true;
    line = Trim(line.substr(1));
  }
  size_t space = 0;
  while (space < line.size() && !std::isspace(static_cast<unsigned char>(line[space]))) ++space;
  std::string mnemonic = line.substr(0, space);
  const std::vector<std::string> operands = space < line.size() ? SplitCommas(line.substr(space)) : std::vector<std::string>{};
  uint32_t shift = eShift1;
  bool sat = false;
  // Suffixes come off from the right: mad_x2_sat yields sat, then x2, and leaves mad for the
  // table. Their order does not matter, but a second scale is refused because shift is no longer
  // eShift1.
  for (size_t u; (u = mnemonic.rfind('_')) != std::string::npos;) {
    const std::string m = mnemonic.substr(u + 1);
    if (m == "sat") {
      sat = true;
    } else if (m == "x2" && shift == eShift1) {
      shift = eX2;
    } else if (m == "x4" && shift == eShift1) {
      shift = eX4;
    } else if (m == "d2" && shift == eShift1) {
      shift = eD2;
    } else {
      return false;
    }
    mnemonic = mnemonic.substr(0, u);
  }
  const OpInfo* info = nullptr;
  for (const OpInfo& o : kOps)
    if (mnemonic == o.name) info = &o;
  if (!info) return false;
  const uint32_t header = info->op | (coissue ? kCoissue : 0u);
  if (info->op == eNop) {
    if (!operands.empty()) return false;
    tokens->push_back(header);
    return true;
  }
  if (info->op == eDef) {
    uint32_t number, file;
    if (operands.size() != 5 || !ParseRegister(operands[0], &number, &file) || file != eConst) return false;
    tokens->push_back(header);
    tokens->push_back(Operand(number, file, 0xF, eNone, eShift1, false));
    for (size_t i = 1; i < 5; ++i) {
      char* end = nullptr;
      const float value = std::strtof(operands[i].c_str(), &end);
      // The number has to fill the whole operand, so 0.5f is refused as well as an empty one.
      if (end == operands[i].c_str() || *end != '\0') return false;
      tokens->push_back(FloatBits(value));
    }
    return true;
  }
  // The destination counts too: mad needs four operands, tex just one.
  if (operands.size() != static_cast<size_t>(1 + info->sources)) return false;
  uint32_t dst;
  if (!ParseDestination(operands[0], shift, sat, &dst)) return false;
  const uint32_t dstFile = dst >> 8 & 0xF;
  const bool textureOp = info->op == eTex || info->op == eTexcoord;
  // Texture instructions write t registers and the arithmetic ones r or t; v and c are not
  // accepted as destinations here.
  if (textureOp ? dstFile != eTexture : (dstFile != eTemp && dstFile != eTexture)) return false;
  tokens->push_back(header);
  tokens->push_back(dst);
  for (int i = 1; i <= info->sources; ++i) {
    uint32_t src;
    if (!ParseSource(operands[static_cast<size_t>(i)], &src)) return false;
    tokens->push_back(src);
  }
  return true;
}

const char* RegisterName(uint32_t token) {
  static const char* const kNames[4][8] = {{"r0", "r1"}, {"v0", "v1"}, {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"},
                                           {"t0", "t1"}};
  return kNames[token >> 8 & 0x3][token & 0x7];
}

std::string SourceExpression(uint32_t token) {
  std::string r = RegisterName(token);
  switch (token >> 12 & 0xF) {
    case eRepA: r += ".aaaa"; break;
    case eRepB: r += ".bbbb"; break;
    default: break;
  }
  switch (token >> 16 & 0xF) {
    case eNegate: return "(-" + r + ")";
    case eComplement: return "(1.0 - " + r + ")";
    case eBias: return "(" + r + " - 0.5)";
    case eBx2: return "(2.0 * (" + r + " - 0.5))";
    case eNegBias: return "(0.5 - " + r + ")";
    case eNegBx2: return "(-2.0 * (" + r + " - 0.5))";
    default: return r;
  }
}

const char* MaskSuffix(uint32_t mask) {
  switch (mask) {
    case 0x7: return ".rgb";
    case 0x8: return ".a";
    default: return "";
  }
}

}  // namespace

bool AssemblePixelShader(const char* text, size_t length, std::vector<uint32_t>* tokens, std::string* error) {
  tokens->clear();
  std::string source(text ? text : "", text ? length : 0);
  // A terminator inside the given length ends the text.
  source = source.substr(0, std::strlen(source.c_str()));
  bool versionSeen = false;
  int lineNumber = 0;
  size_t start = 0;
  // An empty text still makes one pass. A last line without a newline sets start to size + 1,
  // which ends the loop.
  while (start <= source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // npos is the largest size_t, so the minimum is the earlier of the two comment marks, or npos
    // when there is neither.
    const size_t comment = std::min(line.find(';'), line.find("//"));
    if (comment != std::string::npos) line = line.substr(0, comment);
    line = Lower(Trim(line));
    if (line.empty()) continue;
    if (!versionSeen) {
      static const char* const kVersions[] = {"ps.1.0", "ps.1.1", "ps.1.2", "ps.1.3",
                                              "ps_1_0", "ps_1_1", "ps_1_2", "ps_1_3"};
      for (int v = 0; v < 8; ++v) {
        if (line == kVersions[v]) {
          // The two spellings of a version are four entries apart, so v % 4 is the minor number:
          // ps_1_1 is entry 5 and gives 0xFFFF0101.
          tokens->push_back(kVersionBase | 0x100u | static_cast<uint32_t>(v % 4));
          versionSeen = true;
        }
      }
      if (!versionSeen) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": not a pixel shader version of 1.0 to 1.3";
        return false;
      }
      continue;
    }
    if (!AssembleLine(line, tokens) || tokens->size() > kMaxTokens) {
      if (error) *error = "line " + std::to_string(lineNumber) + ": \"" + line + "\"";
      tokens->clear();
      return false;
    }
  }
  if (!versionSeen) {
    if (error) *error = "no version";
    return false;
  }
  tokens->push_back(kEndToken);
  return true;
}

// Each arithmetic or texture instruction computes a full vec4 into a fresh p variable and queues
// the masked write to its register. On false the body stays empty, though usesTexture may already
// be set.
bool TranslatePixelShader(const uint32_t* tokens, PixelShaderProgram* out) {
  *out = PixelShaderProgram{};
  if (!tokens || (tokens[0] & 0xFFFFFF00u) != (kVersionBase | 0x100u) || (tokens[0] & 0xFF) > 3) return false;
  std::string constants, code;
  std::string pending;  // writes of an instruction pair, made after both read
  int result = 0;
  size_t i = 1;
  auto flush = [&]() {
    code += pending;
    pending.clear();
  };
  while (i < kMaxTokens) {
    const uint32_t header = tokens[i];
    if (header == kEndToken) break;
    const Op op = static_cast<Op>(header & 0xFFFF);
    const bool coissue = (header & kCoissue) != 0;
    // Without the co-issue bit the queued writes are made first. With it they keep waiting, so
    // after mov r1.a, v0 the line +mov r0.rgb, r1.a still reads the old r1.a.
    if (!coissue) flush();
    ++i;
    if (op == eNop) continue;
    if (op == eDef) {
      char line[160];
      // Nine significant digits restore a float exactly. The assignments are kept apart from the
      // code and placed before it, so a def holds for the whole shader wherever it stands.
      std::snprintf(line, sizeof(line), "  %s = vec4(%.9g, %.9g, %.9g, %.9g);\n", RegisterName(tokens[i]),
                    BitsFloat(tokens[i + 1]), BitsFloat(tokens[i + 2]), BitsFloat(tokens[i + 3]),
                    BitsFloat(tokens[i + 4]));
      constants += line;
      i += 5;
      continue;
    }
    int sources = -1;
    for (const OpInfo& o : kOps)
      if (o.op == op) sources = o.sources;
    if (sources < 0) return false;
    const uint32_t dst = tokens[i++];
    std::string s[3];
    for (int k = 0; k < sources; ++k) s[k] = SourceExpression(tokens[i++]);
    std::string value;
    const uint32_t stage = dst & 0x7;
    switch (op) {
      case eTex:
        if (stage > 1) return false;
        out->usesTexture[stage] = true;
        value = stage == 0 ? "tex0" : "tex1";
        break;
      case eTexcoord: value = stage == 0 ? "vec4(clamp(vTex0, 0.0, 1.0), 0.0, 1.0)" : "vec4(clamp(vTex1, 0.0, 1.0), 0.0, 1.0)"; break;
      case eMov: value = s[0]; break;
      case eAdd: value = s[0] + " + " + s[1]; break;
      case eSub: value = s[0] + " - " + s[1]; break;
      case eMul: value = s[0] + " * " + s[1]; break;
      case eMad: value = s[0] + " * " + s[1] + " + " + s[2]; break;
      // The instruction means s0 * s1 + (1 - s0) * s2, while mix weights its second argument by
      // the third, hence the reversed order. With s0 = 0.25, s1 = 1 and s2 = 0 the result is 0.25.
      case eLrp: value = "mix(" + s[2] + ", " + s[1] + ", " + s[0] + ")"; break;
      case eDp3: value = "vec4(dot((" + s[0] + ").rgb, (" + s[1] + ").rgb))"; break;
      case eDp4: value = "vec4(dot(" + s[0] + ", " + s[1] + "))"; break;
      case eCnd: value = "((" + s[0] + ").a > 0.5 ? " + s[1] + " : " + s[2] + ")"; break;
      // The comparison becomes 1.0 or 0.0 per component, so mix picks s1 or s2 for each one
      // separately, unlike cnd, where one alpha decides for all four.
      case eCmp: value = "mix(" + s[2] + ", " + s[1] + ", vec4(greaterThanEqual(" + s[0] + ", vec4(0.0))))"; break;
      default: return false;
    }
    static const char* const kShift[4] = {"", " * 2.0", " * 4.0", " * 0.5"};
    value = "(" + value + ")" + kShift[dst >> 20 & 0x3];
    // Scaling comes before clamping: 0.75 with _x2 becomes 1.5 and then 1.0. Without saturate,
    // negative results down to -1 survive.
    value = (dst >> 24 & 1) ? "clamp(" + value + ", 0.0, 1.0)" : "clamp(" + value + ", -1.0, 1.0)";
    const std::string name = "p" + std::to_string(result++);
    code += "  vec4 " + name + " = " + value + ";\n";
    const char* mask = MaskSuffix(dst >> 12 & 0xF);
    pending += std::string("  ") + RegisterName(dst) + mask + " = " + name + mask + ";\n";
  }
  if (i >= kMaxTokens) return false;
  flush();
  // The constants follow the declarations they assign to, and the code follows both. A register
  // that is read before it is written gives zero, except v0 and v1, which start from the varyings.
  out->body = "  vec4 r0 = vec4(0.0), r1 = vec4(0.0);\n  vec4 v0 = vDiffuse, v1 = vSpecular;\n"
              "  vec4 t0 = vec4(0.0), t1 = vec4(0.0);\n"
              "  vec4 c0 = vec4(0.0), c1 = c0, c2 = c0, c3 = c0, c4 = c0, c5 = c0, c6 = c0, c7 = c0;\n" +
              constants + code + "  r0 = clamp(r0, 0.0, 1.0);\n";
  return true;
}
