// One engine frame taken down as the draws GL received and drawn again
// through bare OpenGL, for the frame benchmarks that set the GL renderer
// against a bare program. The renderer registered through
// CreateCaptureEngine makes its coloured, textured meshes (the screen
// meshes) of a thin subclass that, while a capture runs, copies each draw's
// vertices as GL reads them, its texture, matrices and blend, alpha and
// depth states. DrawCaptured then draws the same, setting a state only when
// it changes. The textures stay the renderer's: a capture is drawn while
// the meshes' textures live.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/MathTypes.h"
#include "platform/gl/GLApi.h"

struct SharedInfos;
class CPlatformModule;

struct BareVertex {
  f32 x, y, z;
  u8 rgba[4];
  f32 u, v;
};

// The GL states a draw of the engine ran with.
struct BareState {
  GLboolean blend, alphaTest, depthTest, depthMask, cull, fog, lighting;
  GLint blendSrc, blendDst, alphaFunc, depthFunc, frontFace, texEnv;
  GLfloat alphaRef;
  bool operator==(const BareState&) const = default;
};

struct BareDraw {
  GLfloat projection[16], modelview[16];
  BareState state;
  GLuint texture;  // 0: untextured
  GLenum mode;
  GLint first;     // first vertex in the capture's array
  GLsizei count;
};

struct GLCapture {
  std::vector<BareVertex> vertices;  // every draw's vertices, in draw order
  std::vector<BareDraw> draws;
};

// The module factory of the GL renderer whose screen meshes record their
// draws; registered in place of the GL renderer's own.
CPlatformModule* CreateCaptureEngine(SharedInfos* shared);

// Runs draw with the capture on: each draw of a screen mesh is appended to
// *capture.
void CaptureFrame(GLCapture* capture, const std::function<void()>& draw);

// Clears the frame to clear (0xAARRGGBB, drawn opaque) and draws the
// capture through bare OpenGL from client arrays.
void DrawCaptured(const GLCapture& capture, ColorARGB clear);
