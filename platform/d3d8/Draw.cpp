// The draw calls of the device: GL state from the render states, textures
// and samplers of the stages, the generated program and its uniforms, the
// vertex attributes of the stream, then one GL draw.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d8/Device.h"

// Defined in another source file of the layer. ProgramFor takes a result of 0 as a failed build.
GLuint LinkProgram(const GlFunctions& gl, const char* vertex, const char* fragment);

namespace {

// Reads a float render state back from its bits: 0x3F800000 gives 1.0f. A plain conversion would
// give the integer's value instead.
float AsFloat(DWORD d) {
  float f;
  std::memcpy(&f, &d, 4);
  return f;
}

// A D3DCOLOR is 0xAARRGGBB and comes out as R, G, B, A from 0 to 1: 0x80FF0000 gives 1, 0, 0 and
// about 0.502.
void ColorOf(D3DCOLOR c, float out[4]) {
  out[0] = (c >> 16 & 0xFF) / 255.0f;
  out[1] = (c >> 8 & 0xFF) / 255.0f;
  out[2] = (c & 0xFF) / 255.0f;
  out[3] = (c >> 24) / 255.0f;
}

void ValueOf(const D3DCOLORVALUE& c, float out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// a x b of row-major matrices.
void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, float out[16]) {
  // Each element is a row of a times a column of b. With Direct3D's row vectors the result applies
  // a first and then b.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
      out[r * 4 + c] = sum;
    }
}

// Indexed by the D3DCMP value, from 1 (never) to 8 (always); 0 and anything above 8 let everything
// pass. No entry is 0, which lets ApplyGlState use 0 for a test that is switched off.
GLenum CompareOf(DWORD f) {
  static const GLenum kFuncs[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return f <= 8 ? kFuncs[f] : GL_ALWAYS;
}

GLenum BlendOf(DWORD b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

// The names cross over here: Direct3D's SAT operations stop at the limits as GL's plain INCR and
// DECR do, while Direct3D's plain ones wrap around.
GLenum StencilOpOf(DWORD op) {
  switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

// Clamping goes to the edge texel, so the border colour is seen only with the BORDER mode. An
// unknown mode repeats.
GLint AddressOf(DWORD a) {
  switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

// The GL mode and vertex count of a primitive type; false for an unknown type.
bool ModeOf(D3DPRIMITIVETYPE type, UINT primitives, GLenum* mode, uint64_t* count) {
  // Counted in 64 bits because a large primitive count would wrap: 1431655766 triangles need
  // 4294967298 vertices, which 32 bits would turn into 2 and so slip past the range checks in
  // Draw. Strips and fans give a count above 0 even for no primitives, so callers test the
  // primitive count as well.
  const uint64_t n = primitives;
  switch (type) {
    case D3DPT_POINTLIST: *mode = GL_POINTS, *count = n; return true;
    case D3DPT_LINELIST: *mode = GL_LINES, *count = 2 * n; return true;
    case D3DPT_LINESTRIP: *mode = GL_LINE_STRIP, *count = n + 1; return true;
    case D3DPT_TRIANGLELIST: *mode = GL_TRIANGLES, *count = 3 * n; return true;
    case D3DPT_TRIANGLESTRIP: *mode = GL_TRIANGLE_STRIP, *count = n + 2; return true;
    case D3DPT_TRIANGLEFAN: *mode = GL_TRIANGLE_FAN, *count = n + 2; return true;
    default: return false;
  }
}

// Bytes per vertex of a flexible vertex format.
UINT FvfSize(DWORD fvf) {
  // The sizes must agree with the steps SetAttributes takes through a vertex. Each texture
  // coordinate set counts as two floats. A transformed position with a diffuse colour and one set
  // takes 16 + 4 + 8 = 28 bytes.
  UINT size = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW ? 16 : 12;
  if (fvf & D3DFVF_NORMAL) size += 12;
  if (fvf & D3DFVF_PSIZE) size += 4;
  if (fvf & D3DFVF_DIFFUSE) size += 4;
  if (fvf & D3DFVF_SPECULAR) size += 4;
  return size + 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
}

}  // namespace

// Works out each group of GL settings from the render states and sends a group only when it
// differs from m_GlCache, or sends all of them when the cache is not valid. The context must be
// current, which Draw sees to.
void D3DDevice::ApplyGlState() {
  const DWORD* rs = m_State.renderStates;
  GlStateCache& c = m_GlCache;
  const bool all = !c.valid;
  const D3DVIEWPORT8& v = m_State.viewport;
  // GL measures the viewport from the bottom of the target and Direct3D from the top. In a back
  // buffer 600 high, a viewport at Y 100 with height 200 starts at 600 - 100 - 200 = 300.
  const GLint viewport[4] = {static_cast<GLint>(v.X),
                             static_cast<GLint>(m_Parameters.BackBufferHeight - v.Y - v.Height),
                             static_cast<GLint>(v.Width), static_cast<GLint>(v.Height)};
  if (all || std::memcmp(viewport, c.viewport, sizeof(viewport)) != 0) {
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    std::memcpy(c.viewport, viewport, sizeof(viewport));
  }
  if (all || c.depthRange[0] != v.MinZ || c.depthRange[1] != v.MaxZ) {
    glDepthRange(v.MinZ, v.MaxZ);
    c.depthRange[0] = v.MinZ;
    c.depthRange[1] = v.MaxZ;
  }
  // A cull mode Direct3D does not define (0) culls nothing, as no culling does.
  const DWORD cull = rs[D3DRS_CULLMODE];
  // Direct3D names the winding to drop and GL the winding that faces front, so D3DCULL_CCW makes
  // clockwise triangles the front ones and drops the rest as back faces.
  const GLenum front = cull == D3DCULL_CW ? GL_CCW : cull == D3DCULL_CCW ? GL_CW : 0;
  if (all || front != c.frontFace) {
    if (front) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(front);
    } else {
      glDisable(GL_CULL_FACE);
    }
    c.frontFace = front;
  }
  const DWORD fill = rs[D3DRS_FILLMODE];
  const GLenum polygon = fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL;
  if (all || polygon != c.polygonMode) {
    glPolygonMode(GL_FRONT_AND_BACK, polygon);
    c.polygonMode = polygon;
  }
  // GL writes no depth while its depth test is disabled, so with ZENABLE off the depth buffer
  // stays as it is whatever ZWRITEENABLE says.
  const GLenum depthFunc = rs[D3DRS_ZENABLE] != D3DZB_FALSE ? CompareOf(rs[D3DRS_ZFUNC]) : 0;
  if (all || depthFunc != c.depthFunc) {
    if (depthFunc) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(depthFunc);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    c.depthFunc = depthFunc;
  }
  const GLboolean depthMask = rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE;
  if (all || depthMask != c.depthMask) {
    glDepthMask(depthMask);
    c.depthMask = depthMask;
  }
  const GLenum source = rs[D3DRS_ALPHABLENDENABLE] ? BlendOf(rs[D3DRS_SRCBLEND]) : 0;
  const GLenum dest = BlendOf(rs[D3DRS_DESTBLEND]);
  if (all || source != c.blendSource || (source && dest != c.blendDest)) {
    if (source) {
      glEnable(GL_BLEND);
      glBlendFunc(source, dest);
    } else {
      glDisable(GL_BLEND);
    }
    c.blendSource = source;
    c.blendDest = dest;
  }
  const GLenum stencilFunc = rs[D3DRS_STENCILENABLE] ? CompareOf(rs[D3DRS_STENCILFUNC]) : 0;
  const GLint stencilRef = static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF);
  const GLenum ops[3] = {StencilOpOf(rs[D3DRS_STENCILFAIL]), StencilOpOf(rs[D3DRS_STENCILZFAIL]),
                         StencilOpOf(rs[D3DRS_STENCILPASS])};
  // While the test is off, a new reference, mask or operation needs no GL call. Switching it on
  // changes stencilFunc, and that alone sends all of them.
  if (all || stencilFunc != c.stencilFunc ||
      (stencilFunc && (stencilRef != c.stencilRef || rs[D3DRS_STENCILMASK] != c.stencilMask ||
                       std::memcmp(ops, c.stencilOps, sizeof(ops)) != 0))) {
    if (stencilFunc) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(stencilFunc, stencilRef, rs[D3DRS_STENCILMASK]);
      glStencilOp(ops[0], ops[1], ops[2]);
    } else {
      glDisable(GL_STENCIL_TEST);
    }
    c.stencilFunc = stencilFunc;
    c.stencilRef = stencilRef;
    c.stencilMask = rs[D3DRS_STENCILMASK];
    std::memcpy(c.stencilOps, ops, sizeof(ops));
  }
  // Kept apart from the stencil test because GL applies this mask to stencil clears too, even when
  // the test is off.
  if (all || rs[D3DRS_STENCILWRITEMASK] != c.stencilWriteMask) {
    glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
    c.stencilWriteMask = rs[D3DRS_STENCILWRITEMASK];
  }
  const DWORD mask = rs[D3DRS_COLORWRITEENABLE];
  if (all || mask != c.colorMask) {
    glColorMask((mask & D3DCOLORWRITEENABLE_RED) != 0, (mask & D3DCOLORWRITEENABLE_GREEN) != 0,
                (mask & D3DCOLORWRITEENABLE_BLUE) != 0, GL_FALSE);  // the back buffer has no alpha to write
    c.colorMask = mask;
  }
  const bool sprite = rs[D3DRS_POINTSPRITEENABLE] != 0;
  if (all || sprite != c.pointSprite) {
    if (sprite) {
      glEnable(GL_POINT_SPRITE);
    } else {
      glDisable(GL_POINT_SPRITE);
    }
    c.pointSprite = sprite;
  }
  // Code that changes any of these GL settings by another way must clear valid and also set
  // m_bGlDirty, because Draw comes here only when that flag is set.
  c.valid = true;
  m_bGlDirty = false;
}

void D3DDevice::BindTextures() {
  const GlFunctions& gl = m_Gl;
  for (DWORD st = 0; st < kD3DStages; ++st) {
    D3DTexture* t = m_State.textures[st];
    // Asked for at every draw, since Name is also what uploads changed texels; testing only
    // whether the texture pointer changed would draw old ones.
    const GLuint name = t ? t->Name() : 0;
    // This comparison holds only while m_BoundTextures matches GL, so a texture bound elsewhere on
    // these units has to be noted there or put back.
    if (name != m_BoundTextures[st]) {
      gl.ActiveTexture(GL_TEXTURE0 + st);
      glBindTexture(GL_TEXTURE_2D, name);
      m_BoundTextures[st] = name;
    }
  }
  if (!m_bSamplersDirty) return;
  for (DWORD st = 0; st < kD3DStages; ++st) {
    const DWORD* ts = m_State.stageStates[st];
    const GLuint sampler = m_Samplers[st];
    SamplerCache& c = m_SamplerCache[st];
    // Point and none sample the nearest texel; every other filter value, anisotropic included,
    // becomes linear.
    const bool minPoint = ts[D3DTSS_MINFILTER] == D3DTEXF_POINT || ts[D3DTSS_MINFILTER] == D3DTEXF_NONE;
    // Every texture of this layer has one level, where the mip filter has
    // nothing to choose between.
    const GLint minFilter = minPoint ? GL_NEAREST : GL_LINEAR;
    const bool magPoint = ts[D3DTSS_MAGFILTER] == D3DTEXF_POINT || ts[D3DTSS_MAGFILTER] == D3DTEXF_NONE;
    const GLint magFilter = magPoint ? GL_NEAREST : GL_LINEAR;
    const GLint wrapS = AddressOf(ts[D3DTSS_ADDRESSU]), wrapT = AddressOf(ts[D3DTSS_ADDRESSV]);
    // A sampler object stays bound to its unit and overrides the texture's own parameters, so one
    // bind is enough for as long as the cache holds.
    if (!c.valid) gl.BindSampler(st, sampler);
    auto set = [&](GLint& cached, GLenum name, GLint value) {
      // The cached fields mean nothing until valid is set, which happens only after every
      // parameter of the stage has been sent once.
      if (c.valid && cached == value) return;
      gl.SamplerParameteri(sampler, name, value);
      cached = value;
    };
    set(c.wrapS, GL_TEXTURE_WRAP_S, wrapS);
    set(c.wrapT, GL_TEXTURE_WRAP_T, wrapT);
    set(c.minFilter, GL_TEXTURE_MIN_FILTER, minFilter);
    set(c.magFilter, GL_TEXTURE_MAG_FILTER, magFilter);
    if (!c.valid || c.border != ts[D3DTSS_BORDERCOLOR]) {
      float border[4];
      ColorOf(ts[D3DTSS_BORDERCOLOR], border);
      gl.SamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
      c.border = ts[D3DTSS_BORDERCOLOR];
    }
    c.valid = true;
  }
  m_bSamplersDirty = false;
}

// Finds the program for a key or builds it at first use; null means that the build failed, now or
// earlier, or that the key names an unknown pixel shader. The pointers handed out stay good when
// the map grows, as unordered_map does not move its elements, but not when their entry is erased.
GlProgram* D3DDevice::ProgramFor(const ProgramKey& key) {
  const auto found = m_Programs.find(key);
  if (found != m_Programs.end()) return found->second.program ? &found->second : nullptr;
  const GlFunctions& gl = m_Gl;
  const std::string* body = nullptr;
  if (key.pixelShader) {
    const auto shader = m_PixelShaders.find(key.pixelShader);
    // Leaves before the entry is added below, so an unknown handle is not remembered as a failed
    // build.
    if (shader == m_PixelShaders.end()) return nullptr;
    body = &shader->second.body;
  }
  const std::string vs = VertexShaderSource(key), fs = FragmentShaderSource(key, body);
  // The entry is made before linking, with program 0, so a failure leaves its mark in the cache.
  GlProgram& p = m_Programs[key];
  p.program = LinkProgram(gl, vs.c_str(), fs.c_str());
  if (!p.program) return nullptr;  // kept as a failure, so it is not built again
  const GLuint id = p.program;
  // A uniform the linker dropped gives location -1, and GL ignores uploads to -1. UploadUniforms
  // can therefore send every value without knowing which ones a program uses.
  auto at = [&](const char* name) { return gl.GetUniformLocation(id, name); };
  p.worldView = at("uWorldView");
  p.projection = at("uProjection");
  p.normalMatrix = at("uNormalMatrix");
  p.screen = at("uScreen");
  p.pixelCentre = at("uPixelCentre");
  p.material = at("uMaterial");
  p.ambient = at("uAmbient");
  p.lightDiffuse = at("uLightDiffuse");
  p.lightSpecular = at("uLightSpecular");
  p.lightAmbient = at("uLightAmbient");
  p.lightPosition = at("uLightPosition");
  p.lightDirection = at("uLightDirection");
  p.lightAttenuation = at("uLightAttenuation");
  p.fog = at("uFog");
  p.point = at("uPoint");
  p.pointScale = at("uPointScale");
  p.textureFactor = at("uTextureFactor");
  p.fogColor = at("uFogColor");
  p.alphaReference = at("uAlphaReference");
  // glUniform works on the program in use, so the new one must be made current first. The two
  // texture uniforms are set once for good, to the units BindTextures fills for stages 0 and 1.
  // m_pProgram is updated along with it, so PrepareProgram sees that this program is already in
  // use.
  gl.UseProgram(id);
  gl.Uniform1i(at("uTexture0"), 0);
  gl.Uniform1i(at("uTexture1"), 1);
  m_pProgram = &p;
  return &p;
}

bool D3DDevice::PrepareProgram(bool points) {
  // Being drawn as points is part of the key, so going from triangles to points looks the program
  // up again even when no state has changed.
  if (m_bKeyDirty || points != m_bPointsKey || !m_pProgram) {
    bool bound[kD3DStages];
    for (DWORD st = 0; st < kD3DStages; ++st) bound[st] = m_State.textures[st] != nullptr;
    ProgramKey key;
    BuildProgramKey(m_State, points, bound, &key);
    GlProgram* p = ProgramFor(key);
    // m_bKeyDirty is left as it was, so a draw after a failure does not count the earlier program
    // as the right one for this state.
    if (!p) return false;
    if (p != m_pProgram) m_Gl.UseProgram(p->program);
    m_pProgram = p;
    m_bPointsKey = points;
    m_bKeyDirty = false;
  }
  // GL keeps uniform values per program. One that was out of use while the state changed still
  // holds old values, and its serials show it. A new program has serial 0 and the device's serials
  // start at 1, so its first use uploads everything.
  if (m_pProgram->serial != m_Serial || m_pProgram->worldSerial != m_WorldSerial) UploadUniforms(m_pProgram);
  return true;
}

void D3DDevice::ComputeWorldUniforms() {
  const DeviceState& s = m_State;
  UniformValues& u = m_Values;
  Multiply(s.world, s.view, u.worldView);
  // Normals take the inverse transpose of the upper 3 x 3, which is its
  // cofactor matrix over the determinant; only the sign of the determinant
  // matters once the normals are normalised.
  const float* m = u.worldView;
  auto e = [&](int r, int c) { return m[r * 4 + c]; };
  float cof[9];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Taking the next two rows and columns in a cycle builds the sign into each cofactor. For r
      // 0 and c 1 this gives e(1,2) * e(2,0) - e(1,0) * e(2,2), already negated.
      const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      cof[r * 3 + c] = e(r1, c1) * e(r2, c2) - e(r1, c2) * e(r2, c1);
    }
  const float det = e(0, 0) * cof[0] + e(0, 1) * cof[1] + e(0, 2) * cof[2];
  // A mirroring transform needs the sign. Scaling by -1, 1, 1 has cofactors 1, -1, -1 on the
  // diagonal and determinant -1; multiplied by the sign they become -1, 1, 1, as the inverse
  // transpose has them. Nothing is divided, so a determinant of 0 does no harm here.
  const float sign = det < 0 ? -1.0f : 1.0f;
  for (int i = 0; i < 9; ++i) u.normalMatrix[i] = cof[i] * sign;
  m_WorldValuesSerial = m_WorldSerial;
}

// Fills the part of m_Values that follows m_Serial. Light positions and directions are turned into
// view space here, so a change of the view transform must move m_Serial as well as m_WorldSerial.
void D3DDevice::ComputeUniforms() {
  const DeviceState& s = m_State;
  const DWORD* rs = s.renderStates;
  UniformValues& u = m_Values;
  std::memcpy(u.projection, &s.projection, sizeof(u.projection));
  const D3DVIEWPORT8& v = s.viewport;
  // An empty viewport counts as one pixel, which keeps the divisions below from dividing by zero.
  const float w = static_cast<float>(std::max<DWORD>(v.Width, 1)), h = static_cast<float>(std::max<DWORD>(v.Height, 1));
  // Scale and offset from target pixels to clip space, x * screen[0] + screen[2] and likewise for
  // y. With X 100 and width 200, pixel 100 gives 1 - 2 = -1, the left edge, and pixel 300 gives 3
  // - 2 = 1, the right edge. The y scale is negative because clip space points up.
  u.screen[0] = 2.0f / w;
  u.screen[1] = -2.0f / h;
  u.screen[2] = -1.0f - 2.0f * static_cast<float>(v.X) / w;
  u.screen[3] = 1.0f + 2.0f * static_cast<float>(v.Y) / h;
  // Half a pixel right and down. Downwards it falls a 64th short: an edge
  // on a row boundary would otherwise lie exactly on GL's sample points,
  // where GL's tie rule (made for y upwards) leaves out the rows Direct3D's
  // top-left rule keeps.
  u.pixelCentre[0] = 1.0f / w;
  // A pixel is 2 / h high in clip space, so this comes to 31/64 of a pixel.
  u.pixelCentre[1] = -(1.0f - 1.0f / 32.0f) / h;
  ValueOf(s.material.Diffuse, u.material[0]);
  ValueOf(s.material.Ambient, u.material[1]);
  ValueOf(s.material.Specular, u.material[2]);
  ValueOf(s.material.Emissive, u.material[3]);
  u.material[4][0] = s.material.Power;
  u.material[4][1] = u.material[4][2] = u.material[4][3] = 0;
  ColorOf(rs[D3DRS_AMBIENT], u.ambient);
  const D3DMATRIX& view = s.view;
  for (DWORD i = 0; i < kD3DLights; ++i) {
    const D3DLIGHT8& l = s.lights[i];
    ValueOf(l.Diffuse, u.lightDiffuse[i]);
    ValueOf(l.Specular, u.lightSpecular[i]);
    ValueOf(l.Ambient, u.lightAmbient[i]);
    // The falloff takes the place of the specular alpha, so it has to be written after ValueOf has
    // filled all four values. The range and the cone cosines share vectors in the same way.
    u.lightSpecular[i][3] = l.Falloff;
    const float p[3] = {l.Position.x, l.Position.y, l.Position.z}, d[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
    float dv[3], length = 0;
    for (int c = 0; c < 3; ++c) {
      // A position takes the view's translation in row 3; a direction, in the next line, must not.
      u.lightPosition[i][c] = p[0] * view.m[0][c] + p[1] * view.m[1][c] + p[2] * view.m[2][c] + view.m[3][c];
      dv[c] = d[0] * view.m[0][c] + d[1] * view.m[1][c] + d[2] * view.m[2][c];
      length += dv[c] * dv[c];
    }
    // A light with no direction keeps a zero vector instead of being divided by zero.
    length = length > 0 ? std::sqrt(length) : 1.0f;
    for (int c = 0; c < 3; ++c) u.lightDirection[i][c] = dv[c] / length;
    u.lightPosition[i][3] = l.Range;
    // Phi and Theta are whole cone angles in radians, and half of one is the angle from the axis.
    // A Phi of 60 degrees is stored as cos 30, about 0.866.
    u.lightDirection[i][3] = std::cos(l.Phi * 0.5f);
    u.lightAttenuation[i][0] = l.Attenuation0;
    u.lightAttenuation[i][1] = l.Attenuation1;
    u.lightAttenuation[i][2] = l.Attenuation2;
    u.lightAttenuation[i][3] = std::cos(l.Theta * 0.5f);
  }
  u.fog[0] = AsFloat(rs[D3DRS_FOGSTART]);
  u.fog[1] = AsFloat(rs[D3DRS_FOGEND]);
  u.fog[2] = AsFloat(rs[D3DRS_FOGDENSITY]);
  // m[2][3] is what brings z into w: it is not 0 for a perspective projection and is 0 for an
  // orthographic one, where w says nothing about depth.
  u.fog[3] = s.projection.m[2][3] != 0.0f ? 1.0f : 0.0f;
  u.point[0] = AsFloat(rs[D3DRS_POINTSIZE]);
  u.point[1] = AsFloat(rs[D3DRS_POINTSIZE_MIN]);
  u.point[2] = std::min(AsFloat(rs[D3DRS_POINTSIZE_MAX]), 256.0f);
  // The viewport height, by which Direct3D multiplies the size of scaled points.
  u.point[3] = h;
  u.pointScale[0] = AsFloat(rs[D3DRS_POINTSCALE_A]);
  u.pointScale[1] = AsFloat(rs[D3DRS_POINTSCALE_B]);
  u.pointScale[2] = AsFloat(rs[D3DRS_POINTSCALE_C]);
  u.pointScale[3] = 0;
  ColorOf(rs[D3DRS_TEXTUREFACTOR], u.textureFactor);
  ColorOf(rs[D3DRS_FOGCOLOR], u.fogColor);
  // Kept in the range 0 to 255, unlike the colours above, which run from 0 to 1.
  u.alphaReference = static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF);
  m_ValuesSerial = m_Serial;
}

// Brings one program up to date in two independent parts, the world-view matrices and the rest.
// Values are worked out at most once per serial and then copied to each program that is behind.
// The program must be the one in use, as glUniform writes there.
void D3DDevice::UploadUniforms(GlProgram* p) {
  const GlFunctions& gl = m_Gl;
  const UniformValues& u = m_Values;
  if (p->worldSerial != m_WorldSerial) {
    if (m_WorldValuesSerial != m_WorldSerial) ComputeWorldUniforms();
    // The rows go over untransposed, so GLSL takes each row for a column. A matrix times a column
    // vector in the shader then equals Direct3D's row vector times matrix.
    gl.UniformMatrix4fv(p->worldView, 1, GL_FALSE, u.worldView);
    gl.UniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, u.normalMatrix);
    p->worldSerial = m_WorldSerial;
  }
  // When only the world-view matrices changed, the many values below are left alone.
  if (p->serial == m_Serial) return;
  if (m_ValuesSerial != m_Serial) ComputeUniforms();
  constexpr GLsizei n = static_cast<GLsizei>(kD3DLights);
  gl.UniformMatrix4fv(p->projection, 1, GL_FALSE, u.projection);
  gl.Uniform4fv(p->screen, 1, u.screen);
  gl.Uniform2fv(p->pixelCentre, 1, u.pixelCentre);
  gl.Uniform4fv(p->material, 5, u.material[0]);
  gl.Uniform4fv(p->ambient, 1, u.ambient);
  gl.Uniform4fv(p->lightDiffuse, n, u.lightDiffuse[0]);
  gl.Uniform4fv(p->lightSpecular, n, u.lightSpecular[0]);
  gl.Uniform4fv(p->lightAmbient, n, u.lightAmbient[0]);
  gl.Uniform4fv(p->lightPosition, n, u.lightPosition[0]);
  gl.Uniform4fv(p->lightDirection, n, u.lightDirection[0]);
  gl.Uniform4fv(p->lightAttenuation, n, u.lightAttenuation[0]);
  gl.Uniform4fv(p->fog, 1, u.fog);
  gl.Uniform4fv(p->point, 1, u.point);
  gl.Uniform4fv(p->pointScale, 1, u.pointScale);
  gl.Uniform4fv(p->textureFactor, 1, u.textureFactor);
  gl.Uniform4fv(p->fogColor, 1, u.fogColor);
  gl.Uniform1f(p->alphaReference, u.alphaReference);
  p->serial = m_Serial;
}

// Points the vertex attributes at one vertex layout. A flexible vertex format has a fixed order,
// so the offset advances with each element present and the calls below must stay in that order.
void D3DDevice::SetAttributes(GLuint buffer, const BYTE* base, DWORD fvf, UINT stride) {
  const GlFunctions& gl = m_Gl;
  // Each attribute pointer takes the buffer bound at the moment it is set, so the bind comes
  // first. With buffer 0, base is an address in memory; otherwise the pointers are offsets into
  // the buffer.
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  auto at = [&](size_t offset) { return static_cast<const void*>(base + offset); };
  size_t offset = 0;
  const bool rhw = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  gl.EnableVertexAttribArray(eAttribPosition);
  gl.VertexAttribPointer(eAttribPosition, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), at(0));
  offset += rhw ? 16 : 12;
  auto optional = [&](GLuint attrib, bool present, GLint size, GLenum type, GLboolean normalized, size_t bytes,
                      float x, float y, float z, float w) {
    // An element the format lacks is read as the constant given, the same for every vertex: white
    // for diffuse, zero for specular. Its array must be disabled, or GL would go on reading the
    // pointer of an earlier layout.
    if (present) {
      gl.EnableVertexAttribArray(attrib);
      gl.VertexAttribPointer(attrib, size, type, normalized, static_cast<GLsizei>(stride), at(offset));
      offset += bytes;
    } else {
      gl.DisableVertexAttribArray(attrib);
      gl.VertexAttrib4f(attrib, x, y, z, w);
    }
  };
  optional(eAttribNormal, fvf & D3DFVF_NORMAL, 3, GL_FLOAT, GL_FALSE, 12, 0, 0, 0, 1);
  if (fvf & D3DFVF_PSIZE) offset += 4;
  // Colours are D3DCOLOR values: the bytes B, G, R, A.
  optional(eAttribDiffuse, fvf & D3DFVF_DIFFUSE, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, 1, 1, 1, 1);
  optional(eAttribSpecular, fvf & D3DFVF_SPECULAR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, 0, 0, 0, 0);
  const DWORD sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  optional(eAttribTex0, sets > 0, 2, GL_FLOAT, GL_FALSE, 8, 0, 0, 0, 1);
  optional(eAttribTex1, sets > 1, 2, GL_FLOAT, GL_FALSE, 8, 0, 0, 0, 1);
  // Remembered so that Draw can skip this set-up next time. Code that changes these attribute
  // arrays otherwise must clear m_bAttribValid.
  m_AttribBuffer = buffer;
  m_AttribBase = base;
  m_AttribFvf = fvf;
  m_AttribStride = stride;
  m_bAttribValid = true;
}

// The common end of all draw calls. start is the first vertex, or the first index when indexed,
// and vertexCount is the number of whole vertices the stream holds. The ranges are checked before
// GL gets to draw, as GL itself would read past the end.
HRESULT D3DDevice::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, GLuint vertexBuffer, const BYTE* vertexBase,
                        UINT stride, UINT vertexCount, bool indexed, UINT start) {
  GLenum mode;
  uint64_t count;
  if (!ModeOf(type, primitiveCount, &mode, &count) || stride == 0) return D3DERR_INVALIDCALL;
  const DWORD fvf = m_State.vertexShader;
  // With the stride at least as long as the vertex, the last whole vertex also ends inside the
  // stream.
  if (FvfSize(fvf) > stride) return D3DERR_INVALIDCALL;
  // Drawing nothing succeeds, and so does drawing while the device is not operational; wrong
  // arguments found above are still reported in both cases.
  if (primitiveCount == 0 || m_Condition != D3D8DeviceCondition::eOperational) return D3D_OK;
  const UINT base = indexed ? m_State.baseVertex : 0;
  if (indexed) {
    D3DIndexBuffer* ib = m_State.indices;
    // Added in 64 bits: a start of 0xFFFFFFFF and a count of 3 would wrap to 2 and pass.
    if (!ib || static_cast<uint64_t>(start) + count > ib->Count()) return D3DERR_INVALIDCALL;
    // Vertex numbers past the stream would make GL read outside the buffer;
    // the range is read only when the whole buffer's largest entry does not fit.
    MakeCurrent();
    // Comes before MaxIndex is read, because that value belongs to the bytes as last uploaded.
    ib->UploadIndices();
    // With 400 vertices, base 0 and a largest entry of 500 in the whole buffer, the range is
    // searched: 399 as its largest entry is drawn, 400 is refused. The count fits a UINT, as it
    // was checked against the index buffer above.
    if (static_cast<uint64_t>(ib->MaxIndex()) + base >= vertexCount &&
        static_cast<uint64_t>(ib->RangeMax(start, static_cast<UINT>(count))) + base >= vertexCount) {
      return D3DERR_INVALIDCALL;
    }
  } else if (static_cast<uint64_t>(start) + count > vertexCount) {
    return D3DERR_INVALIDCALL;
  }
  MakeCurrent();
  if (m_bGlDirty) ApplyGlState();
  BindTextures();
  if (!PrepareProgram(mode == GL_POINTS)) return D3DERR_DRIVERINTERNALERROR;
  // The set-up in place serves again while buffer, address, format and stride are the same. New
  // contents at the same place need nothing here, since GL reads the vertices at the draw.
  if (!m_bAttribValid || m_AttribBuffer != vertexBuffer || m_AttribBase != vertexBase || m_AttribFvf != fvf ||
      m_AttribStride != stride) {
    SetAttributes(vertexBuffer, vertexBase, fvf, stride);
  }
  const GlFunctions& gl = m_Gl;
  if (indexed) {
    D3DIndexBuffer* ib = m_State.indices;
    const D3DIndexBuffer::Source indices = ib->UploadIndices();
    // With buffer 0 the last pointer of the draw call is an address in memory, otherwise a byte
    // offset; indices.base covers both.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.buffer);
    const size_t size = ib->ElementSize();
    // GL adds the base after reading an index, so 16-bit indices can reach past 65535: index 65535
    // with base 10 reads vertex 65545.
    gl.DrawElementsBaseVertex(mode, static_cast<GLsizei>(count), size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                              indices.base + static_cast<size_t>(start) * size, static_cast<GLint>(base));
  } else {
    glDrawArrays(mode, static_cast<GLint>(start), static_cast<GLsizei>(count));
  }
  return D3D_OK;
}

HRESULT D3DDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  D3DVertexBuffer* vb = m_State.stream;
  if (!vb || m_State.streamStride == 0) return D3DERR_INVALIDCALL;
  MakeCurrent();
  const D3DVertexBuffer::Source v = vb->Upload();
  // The division leaves out an incomplete vertex at the end: 100 bytes at a stride of 32 hold 3.
  return Draw(type, primitiveCount, v.buffer, v.base, m_State.streamStride, vb->Length() / m_State.streamStride, false,
              startVertex);
}

// The two unnamed arguments, the caller's lowest index and vertex count, are not relied on; Draw
// checks the indices themselves.
HRESULT D3DDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT, UINT, UINT startIndex, UINT primitiveCount) {
  D3DVertexBuffer* vb = m_State.stream;
  if (!vb || m_State.streamStride == 0) return D3DERR_INVALIDCALL;
  MakeCurrent();
  const D3DVertexBuffer::Source v = vb->Upload();
  return Draw(type, primitiveCount, v.buffer, v.base, m_State.streamStride, vb->Length() / m_State.streamStride, true,
              startIndex);
}

HRESULT D3DDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) {
  GLenum mode;
  uint64_t count;
  if (!vertices || stride == 0 || !ModeOf(type, primitiveCount, &mode, &count)) return D3DERR_INVALIDCALL;
  // The stream is the caller's memory for this draw only; stream 0 is unset after it.
  m_State.stream = nullptr;
  m_State.streamStride = 0;
  // Only list types get a count of 0 here. Strips and fans of no primitives go on to Draw, which
  // returns before drawing.
  if (count == 0) return D3D_OK;
  MakeCurrent();
  // Cleared before the draw so that the pointers are set afresh, and again after it because the
  // caller may free the memory; a later draw must not take it for the set-up in place.
  m_bAttribValid = false;
  // The caller's memory is taken to hold exactly the vertices needed. A count beyond 32 bits is
  // cut short by the cast, falls below the count Draw works out again, and is refused there.
  const HRESULT hr =
      Draw(type, primitiveCount, 0, static_cast<const BYTE*>(vertices), stride, static_cast<UINT>(count), false, 0);
  m_bAttribValid = false;
  return hr;
}
