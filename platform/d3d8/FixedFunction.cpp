/*
 * Turns Direct3D 8 device state into GLSL text in two steps. BuildProgramKey reduces the state to
 * a block of bytes that holds the choices affecting the text, and the two source generators then
 * work from that key without looking at the device state again. Both must be given the same key,
 * since the flat qualifier and the meaning of the fog varying have to agree between the stages.
 * Hashing and equality at the end read the key as raw bytes, which works only because
 * BuildProgramKey clears it first.
 */
#include "platform/d3d8/FixedFunction.h"

#include <algorithm>
#include <cstring>

namespace {

// Saturates rather than truncates: 0x100 becomes 0xFF, where a plain cast would give 0, a value
// that means "off" in several key fields.
uint8_t Byte(DWORD v) { return static_cast<uint8_t>(v > 0xFF ? 0xFF : v); }

// The version directive has to come before any declaration, so both generators start with it. GLSL
// 1.30 has in/out, flat and texture() and still accepts gl_FragColor, all of which the generated
// text uses.
const char* const kHeader = "#version 130\n";

const char* const kVertexDeclarations =
    "in vec4 aPosition;\nin vec3 aNormal;\nin vec4 aDiffuse;\nin vec4 aSpecular;\nin vec2 aTex0;\nin vec2 aTex1;\n"
    "uniform mat4 uWorldView;\nuniform mat4 uProjection;\nuniform mat3 uNormalMatrix;\n"
    "uniform vec4 uScreen;\nuniform vec2 uPixelCentre;\n"
    "uniform vec4 uMaterial[5];\nuniform vec4 uAmbient;\n"
    "uniform vec4 uLightDiffuse[8];\nuniform vec4 uLightSpecular[8];\nuniform vec4 uLightAmbient[8];\n"
    "uniform vec4 uLightPosition[8];\nuniform vec4 uLightDirection[8];\nuniform vec4 uLightAttenuation[8];\n"
    "uniform vec4 uFog;\nuniform vec4 uPoint;\nuniform vec4 uPointScale;\n";

// Declarations shared by both stages: the interpolated colours, the
// texture coordinates and the fog value.
std::string Varyings(const ProgramKey& key, const char* direction) {
  // GLSL 1.30 wants the interpolation qualifier before in or out. Only the colours become flat;
  // texture coordinates and fog still interpolate under flat shading.
  const std::string colour = std::string(key.flat ? "flat " : "") + direction;
  return colour + " vec4 vDiffuse;\n" + colour + " vec4 vSpecular;\n" + direction + " vec2 vTex0;\n" + direction +
         " vec2 vTex1;\n" + direction + " float vFog;\n";
}

// The material colour of one source: the vertex colours when the vertex
// has them, the material otherwise.
std::string MaterialSource(const ProgramKey& key, uint8_t source, int materialIndex) {
  // A vertex colour is used only if the vertex format supplies it; otherwise even a COLOR1 or
  // COLOR2 source falls through to the material. A source of 0 in a cleared key is D3DMCS_MATERIAL
  // and ends there too.
  if (source == D3DMCS_COLOR1 && key.hasDiffuse) return "aDiffuse";
  if (source == D3DMCS_COLOR2 && key.hasSpecular) return "aSpecular";
  return "uMaterial[" + std::to_string(materialIndex) + "]";
}

// The factor is the share of the original colour that survives: 1 is no fog, 0 is full fog. In the
// linear case a start of 10, an end of 50 and a distance of 20 give (50 - 20) / (50 - 10) = 0.75.
// The result can leave 0 .. 1, so callers clamp it.
std::string FogFactor(uint8_t mode, const char* distance) {
  const std::string d = distance;
  switch (mode) {
    case D3DFOG_EXP: return "exp(-uFog.z * " + d + ")";
    case D3DFOG_EXP2: return "exp(-(uFog.z * " + d + ") * (uFog.z * " + d + "))";
    default: return "(uFog.y - " + d + ") / (uFog.y - uFog.x)";
  }
}

// One argument of a stage, for its colour (rgb) or its alpha.
std::string Argument(uint8_t arg, int stage) {
  std::string base;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: base = "vDiffuse"; break;
    case D3DTA_CURRENT: base = "current"; break;
    case D3DTA_TEXTURE: base = stage == 0 ? "tex0" : "tex1"; break;
    case D3DTA_TFACTOR: base = "uTextureFactor"; break;
    case D3DTA_SPECULAR: base = "vSpecular"; break;
    case D3DTA_TEMP: base = "temp"; break;
    default: base = "current"; break;
  }
  // Replication comes before the complement, so a stage 0 texture argument with both flags becomes
  // (1.0 - tex0.aaaa). The parentheses are needed because Operation pastes arguments into larger
  // expressions without adding its own.
  if (arg & D3DTA_ALPHAREPLICATE) base += ".aaaa";
  if (arg & D3DTA_COMPLEMENT) base = "(1.0 - " + base + ")";
  return base;
}

// The value of a stage operation on arguments a0, a1, a2 (vec4 expressions).
std::string Operation(uint8_t op, const std::string& a0, const std::string& a1, const std::string& a2) {
  // Results come back without outer parentheses, so the caller must wrap them before taking .rgb
  // or .a; otherwise the swizzle would bind to the last operand alone.
  switch (op) {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return a1 + " * " + a2;
    case D3DTOP_MODULATE2X: return a1 + " * " + a2 + " * 2.0";
    case D3DTOP_MODULATE4X: return a1 + " * " + a2 + " * 4.0";
    case D3DTOP_ADD: return a1 + " + " + a2;
    case D3DTOP_ADDSIGNED: return a1 + " + " + a2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X: return "(" + a1 + " + " + a2 + " - 0.5) * 2.0";
    case D3DTOP_SUBTRACT: return a1 + " - " + a2;
    case D3DTOP_ADDSMOOTH: return a1 + " + " + a2 + " * (1.0 - " + a1 + ")";
    // In the blend operations mix() takes argument 2 first, so a weight of 1 selects argument 1
    // and a weight of 0 selects argument 2.
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + a2 + ", " + a1 + ", vDiffuse.a)";
    // stageTexture is a local that FragmentShaderSource declares inside each stage's block, so
    // this text compiles only there.
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + a2 + ", " + a1 + ", stageTexture.a)";
    case D3DTOP_BLENDFACTORALPHA: return "mix(" + a2 + ", " + a1 + ", uTextureFactor.a)";
    case D3DTOP_BLENDCURRENTALPHA: return "mix(" + a2 + ", " + a1 + ", current.a)";
    // Each channel is shifted from 0 .. 1 to -0.5 .. 0.5, and the factor 4 restores the scale: two
    // arguments of (1, 0.5, 0.5) give 0.5 * 0.5 * 4 = 1. The scalar fills all four components,
    // alpha included.
    case D3DTOP_DOTPRODUCT3: return "vec4(dot((" + a1 + ").rgb - 0.5, (" + a2 + ").rgb - 0.5) * 4.0)";
    case D3DTOP_MULTIPLYADD: return a0 + " + " + a1 + " * " + a2;
    case D3DTOP_LERP: return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default: return a1 + " * " + a2;  // operations the layer does not know modulate
  }
}

// Gives the condition for a fragment to pass; the caller negates it to discard. The alpha it names
// is a whole number from 0 to 255, so uAlphaReference must be on that scale.
const char* Comparison(uint8_t func) {
  switch (func) {
    case D3DCMP_NEVER: return "false";
    case D3DCMP_LESS: return "alpha < uAlphaReference";
    case D3DCMP_EQUAL: return "alpha == uAlphaReference";
    case D3DCMP_LESSEQUAL: return "alpha <= uAlphaReference";
    case D3DCMP_GREATER: return "alpha > uAlphaReference";
    case D3DCMP_NOTEQUAL: return "alpha != uAlphaReference";
    case D3DCMP_GREATEREQUAL: return "alpha >= uAlphaReference";
    default: return "true";
  }
}

}  // namespace

void BuildProgramKey(const DeviceState& s, bool points, const bool textureBound[kD3DStages], ProgramKey* key) {
  // Clears reserved bytes and any padding as well, which the byte-wise hash and comparison also
  // read. The branches below rely on it too, as they leave fields that do not apply at 0.
  std::memset(key, 0, sizeof(*key));
  const DWORD* rs = s.renderStates;
  const DWORD fvf = s.vertexShader;
  // The position type is a value within the masked bits, not a flag: D3DFVF_XYZB1 also contains
  // the XYZRHW bit, so a plain bit test would match it wrongly.
  key->pretransformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  key->hasNormal = (fvf & D3DFVF_NORMAL) != 0;
  key->hasDiffuse = (fvf & D3DFVF_DIFFUSE) != 0;
  key->hasSpecular = (fvf & D3DFVF_SPECULAR) != 0;
  // The shaders carry two coordinate sets, so a format with four is recorded as 2.
  key->texCount = Byte(std::min<DWORD>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 2));
  key->lighting = rs[D3DRS_LIGHTING] && !key->pretransformed;
  // With lighting off, light types and colour sources stay 0, so states that differ only in those
  // share one key.
  if (key->lighting) {
    for (DWORD i = 0; i < kD3DLights; ++i) key->lightTypes[i] = s.lightEnabled[i] ? Byte(s.lights[i].Type) : 0;
    if (rs[D3DRS_COLORVERTEX]) {
      key->diffuseSource = Byte(rs[D3DRS_DIFFUSEMATERIALSOURCE]);
      key->ambientSource = Byte(rs[D3DRS_AMBIENTMATERIALSOURCE]);
      key->specularSource = Byte(rs[D3DRS_SPECULARMATERIALSOURCE]);
      key->emissiveSource = Byte(rs[D3DRS_EMISSIVEMATERIALSOURCE]);
    }
    key->localViewer = rs[D3DRS_LOCALVIEWER] != 0;
  }
  key->specularEnable = rs[D3DRS_SPECULARENABLE] != 0;
  if (rs[D3DRS_FOGENABLE]) {
    // Table fog wins when both modes are set. Pretransformed vertices have no eye-space position,
    // so a vertex fog mode alone does not count for them and they take the last branch.
    if (rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE) {
      key->fogSource = 1;
      key->fogMode = Byte(rs[D3DRS_FOGTABLEMODE]);
    } else if (rs[D3DRS_FOGVERTEXMODE] != D3DFOG_NONE && !key->pretransformed) {
      key->fogSource = 2;
      key->fogMode = Byte(rs[D3DRS_FOGVERTEXMODE]);
    } else {
      // Neither mode: the fog factor is the alpha of the specular colour.
      key->fogSource = 3;
    }
  }
  // A disabled test and D3DCMP_ALWAYS both leave 0, so they share a program without a discard.
  if (rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS) key->alphaFunc = Byte(rs[D3DRS_ALPHAFUNC]);
  key->flat = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
  key->points = points;
  key->pointSprite = points && rs[D3DRS_POINTSPRITEENABLE];
  key->pointScale = points && rs[D3DRS_POINTSCALEENABLE] && !key->pretransformed;
  key->pixelShader = s.pixelShader;
  for (DWORD st = 0; st < kD3DStages; ++st) {
    const DWORD* ts = s.stageStates[st];
    StageKey& k = key->stages[st];
    k.texcoord = Byte(std::min<DWORD>(ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF, 1));
    k.hasTexture = textureBound[st];
    // A pixel shader replaces the stage operations, so they stay out of the key. This check comes
    // before the break below so that every stage still records its coordinate set and texture,
    // which the sampling code needs.
    if (key->pixelShader) continue;
    // Leaves colorOp at 0, which FragmentShaderSource takes as the end of the stage chain.
    if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;  // this stage and the ones after it are off
    k.colorOp = Byte(ts[D3DTSS_COLOROP]);
    k.colorArg[0] = Byte(ts[D3DTSS_COLORARG0]);
    k.colorArg[1] = Byte(ts[D3DTSS_COLORARG1]);
    k.colorArg[2] = Byte(ts[D3DTSS_COLORARG2]);
    k.alphaOp = Byte(ts[D3DTSS_ALPHAOP]);
    k.alphaArg[0] = Byte(ts[D3DTSS_ALPHAARG0]);
    k.alphaArg[1] = Byte(ts[D3DTSS_ALPHAARG1]);
    k.alphaArg[2] = Byte(ts[D3DTSS_ALPHAARG2]);
  }
}

std::string VertexShaderSource(const ProgramKey& key) {
  std::string s = kHeader;
  s += kVertexDeclarations;
  s += Varyings(key, "out");
  s += "void main() {\n";
  // Screen positions are mapped to clip space and multiplied by w, so that GL's later division by
  // w restores them while interpolation stays perspective-correct. An rhw of 0.5 gives w = 2.
  if (key.pretransformed) {
    // Screen pixels: rhw 0 (or less) stands for 1.
    s += "  float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;\n"
         "  vec4 eye = vec4(aPosition.xyz, 1.0);\n"
         "  vec4 clip = vec4(aPosition.x * uScreen.x + uScreen.z, aPosition.y * uScreen.y + uScreen.w, aPosition.z, "
         "1.0) * w;\n";
  } else {
    s += "  vec4 eye = uWorldView * vec4(aPosition.xyz, 1.0);\n  vec4 clip = uProjection * eye;\n";
  }
  // Fog distance: the eye depth under a perspective projection, the depth
  // buffer value otherwise.
  s += "  float depth = uFog.w > 0.5 ? clip.w : clip.z / clip.w;\n";
  // Direct3D samples pixels at their integer corners and keeps depth in 0 .. 1.
  s += "  clip.xy += uPixelCentre * clip.w;\n  clip.z = clip.z * 2.0 - clip.w;\n  gl_Position = clip;\n";
  // Without lighting, a missing diffuse colour reads as opaque white and a missing specular colour
  // as zero.
  const std::string diffuse = key.hasDiffuse ? "aDiffuse" : "vec4(1.0)";
  const std::string specular = key.hasSpecular ? "aSpecular" : "vec4(0.0)";
  if (key.lighting) {
    const std::string md = MaterialSource(key, key.diffuseSource, 0);
    const std::string ma = MaterialSource(key, key.ambientSource, 1);
    const std::string ms = MaterialSource(key, key.specularSource, 2);
    const std::string me = MaterialSource(key, key.emissiveSource, 3);
    // Without normals the zero vector makes every ndl 0, so diffuse and specular light vanish
    // while ambient and emissive remain.
    s += "  vec3 n = " + std::string(key.hasNormal ? "normalize(uNormalMatrix * aNormal)" : "vec3(0.0)") + ";\n";
    s += "  vec3 toEye = " + std::string(key.localViewer ? "-normalize(eye.xyz)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
    s += "  vec3 sumDiffuse = vec3(0.0), sumSpecular = vec3(0.0), sumAmbient = uAmbient.rgb;\n";
    for (DWORD i = 0; i < kD3DLights; ++i) {
      const uint8_t type = key.lightTypes[i];
      // Lights are unrolled into the text, so one that is off costs nothing in the shader.
      if (!type) continue;
      const std::string n = std::to_string(i);
      // The braces give each light its own scope, letting the next one declare l, att and dist
      // again.
      s += "  {\n    vec3 l;\n    float att = 1.0;\n";
      if (type == D3DLIGHT_DIRECTIONAL) {
        s += "    l = -uLightDirection[" + n + "].xyz;\n";
      } else {
        // The dist test avoids dividing by zero when the vertex sits on the light. Beyond the
        // range the light adds nothing; within it, factors (1, 0, 0.25) at distance 2 give 1 / (1
        // + 1) = 0.5.
        s += "    vec3 d = uLightPosition[" + n + "].xyz - eye.xyz;\n    float dist = length(d);\n"
             "    l = dist > 0.0 ? d / dist : vec3(0.0, 0.0, -1.0);\n"
             "    vec3 k = uLightAttenuation[" + n + "].xyz;\n"
             "    att = dist > uLightPosition[" + n + "].w ? 0.0 : 1.0 / max(k.x + k.y * dist + k.z * dist * dist, 1e-6);\n";
        if (type == D3DLIGHT_SPOT) {
          // rho is the cosine between the spot axis and the direction to the vertex. It is full
          // inside the inner cone and zero outside the outer one; with cosines 0.9 and 0.7, a rho
          // of 0.8 gives 0.5 raised to the falloff.
          s += "    float rho = dot(-l, uLightDirection[" + n + "].xyz);\n"
               "    vec2 cone = vec2(uLightAttenuation[" + n + "].w, uLightDirection[" + n + "].w);\n"
               "    att *= rho > cone.x ? 1.0 : rho <= cone.y ? 0.0 : pow((rho - cone.y) / max(cone.x - cone.y, 1e-6), "
               "uLightSpecular[" + n + "].w);\n";
        }
      }
      s += "    float ndl = max(dot(n, l), 0.0);\n"
           "    sumDiffuse += uLightDiffuse[" + n + "].rgb * ndl * att;\n"
           "    sumAmbient += uLightAmbient[" + n + "].rgb * att;\n";
      if (key.specularEnable) {
        s += "    if (ndl > 0.0) sumSpecular += uLightSpecular[" + n +
             "].rgb * pow(max(dot(n, normalize(l + toEye)), 0.0), uMaterial[4].x) * att;\n";
      }
      s += "  }\n";
    }
    s += "  vec4 md = " + md + ";\n";
    s += "  vDiffuse = vec4(clamp((" + me + ").rgb + (" + ma + ").rgb * sumAmbient + md.rgb * sumDiffuse, 0.0, 1.0), md.a);\n";
    // Specular alpha comes from the vertex, not the material, because fog source 3 reads it below;
    // the colours must therefore be written before the fog value.
    s += "  vSpecular = vec4(clamp((" + ms + ").rgb * sumSpecular, 0.0, 1.0), " + specular + ".a);\n";
  } else {
    s += "  vDiffuse = " + diffuse + ";\n  vSpecular = " + specular + ";\n";
  }
  s += std::string("  vTex0 = ") + (key.texCount > 0 ? "aTex0" : "vec2(0.0)") + ";\n";
  s += std::string("  vTex1 = ") + (key.texCount > 1 ? "aTex1" : "vec2(0.0)") + ";\n";
  // Source 1 passes the raw depth and leaves the factor to the fragment stage; the others pass a
  // finished factor.
  switch (key.fogSource) {
    case 1: s += "  vFog = depth;\n"; break;
    case 2: s += "  vFog = clamp(" + FogFactor(key.fogMode, "abs(eye.z)") + ", 0.0, 1.0);\n"; break;
    case 3: s += "  vFog = vSpecular.a;\n"; break;
    default: s += "  vFog = 1.0;\n"; break;
  }
  if (key.points) {
    if (key.pointScale) {
      // With scale factors (0, 0, 1) a point at distance 4 shrinks to a quarter, as sqrt(1 / 16) =
      // 0.25.
      s += "  float de = length(eye.xyz);\n"
           "  float size = uPoint.w * uPoint.x * sqrt(1.0 / max(uPointScale.x + uPointScale.y * de + uPointScale.z * de * de, 1e-6));\n";
    } else {
      s += "  float size = uPoint.x;\n";
    }
    s += "  gl_PointSize = clamp(size, uPoint.y, uPoint.z);\n";
  }
  s += "}\n";
  return s;
}

std::string FragmentShaderSource(const ProgramKey& key, const std::string* pixelShaderBody) {
  std::string s = kHeader;
  s += "uniform sampler2D uTexture0;\nuniform sampler2D uTexture1;\nuniform vec4 uTextureFactor;\n"
       "uniform vec4 uFogColor;\nuniform vec4 uFog;\nuniform float uAlphaReference;\n";
  s += Varyings(key, "in");
  s += "void main() {\n";
  for (int st = 0; st < static_cast<int>(kD3DStages); ++st) {
    const StageKey& k = key.stages[st];
    const std::string n = std::to_string(st);
    std::string coord = k.texcoord == 0 ? "vTex0" : "vTex1";
    if (key.pointSprite) coord = "gl_PointCoord";
    // Every stage is sampled up front, so a pixel shader body can use tex0 and tex1 too. An
    // unbound stage reads as white, which leaves a modulate unchanged.
    s += "  vec4 tex" + n + " = " +
         (k.hasTexture ? "texture(uTexture" + n + ", " + coord + ")" : std::string("vec4(1.0)")) + ";\n";
  }
  if (pixelShaderBody) {
    // The body goes inside main as it stands and must leave its result in r0; the alpha test and
    // fog then apply to it as they do to the stage chain.
    s += *pixelShaderBody;
    s += "  vec4 current = r0;\n";
  } else {
    s += "  vec4 current = vDiffuse;\n  vec4 temp = vec4(0.0);\n";
    for (int st = 0; st < static_cast<int>(kD3DStages); ++st) {
      const StageKey& k = key.stages[st];
      if (k.colorOp == 0) break;
      const std::string tex = "tex" + std::to_string(st);
      s += "  {\n    vec4 stageTexture = " + tex + ";\n";
      const std::string color = Operation(k.colorOp, Argument(k.colorArg[0], st), Argument(k.colorArg[1], st),
                                          Argument(k.colorArg[2], st));
      s += "    vec3 rgb = clamp((" + color + ").rgb, 0.0, 1.0);\n";
      // A stage without an alpha operation passes on the alpha of the stage before.
      if (k.alphaOp != D3DTOP_DISABLE && k.alphaOp != 0) {
        const std::string alpha = Operation(k.alphaOp, Argument(k.alphaArg[0], st), Argument(k.alphaArg[1], st),
                                            Argument(k.alphaArg[2], st));
        s += "    float a = clamp((" + alpha + ").a, 0.0, 1.0);\n";
      } else {
        s += "    float a = current.a;\n";
      }
      // Assigned only after both rgb and a are computed, so the alpha operation still sees the
      // previous stage's result.
      s += "    current = vec4(rgb, a);\n  }\n";
    }
    if (key.specularEnable) s += "  current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);\n";
  }
  if (key.alphaFunc) {
    // Rounding to a whole number makes the equality comparisons meaningful: an alpha of 0.5
    // becomes floor(128.0) = 128.
    s += "  float alpha = floor(current.a * 255.0 + 0.5);\n";
    s += std::string("  if (!(") + Comparison(key.alphaFunc) + ")) discard;\n";
  }
  if (key.fogSource == 1) {
    s += "  float fog = clamp(" + FogFactor(key.fogMode, "vFog") + ", 0.0, 1.0);\n";
  } else if (key.fogSource) {
    s += "  float fog = clamp(vFog, 0.0, 1.0);\n";
  }
  // Fog changes only the colour; alpha keeps its value for blending.
  if (key.fogSource) s += "  current.rgb = mix(uFogColor.rgb, current.rgb, fog);\n";
  s += "  gl_FragColor = current;\n}\n";
  return s;
}

// Folds in every byte in order with an xor and a multiply, so keys that compare equal hash alike.
size_t ProgramKeyHash::operator()(const ProgramKey& key) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
  size_t h = 1469598103934665603ull;
  for (size_t i = 0; i < sizeof(key); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

bool operator==(const ProgramKey& a, const ProgramKey& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
