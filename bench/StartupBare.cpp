/*
 * Runs the bare side in a fixed order: window and GL context, sound context, archive walk, one
 * cleared and swapped frame, then the report line. A failed window or GL context ends it at once,
 * while the sound and archive results are checked only after the swap. Any of these failures
 * leaves the line unwritten and returns 1, which the parent takes as a failed run.
 */
#include "bench/StartupBare.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <cstdio>
#include <ctime>

namespace {

// The archive's entries read one header after another, as a program
// without an index would walk them: the count of entries.
int ReadArchive(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return -1;
  int entries = 0;
  unsigned char header[8];
  char name[260];
  while (std::fread(header, 1, 8, file) == 8) {
    // Little-endian: bytes 10 02 00 00 (hex) give 0x10 + 0x200 = 528. The top byte is widened to
    // unsigned first, so its shift cannot reach an int's sign bit.
    const uint32_t size = header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24;
    const uint32_t length = header[4] | header[5] << 8 | header[6] << 16 | static_cast<uint32_t>(header[7]) << 24;
    // A name longer than the buffer ends the walk before it is read; the entries counted so far
    // still stand.
    if (length > sizeof name || std::fread(name, 1, length, file) != length) break;
    if (fseeko(file, size, SEEK_CUR) != 0) break;
    ++entries;
  }
  std::fclose(file);
  return entries;
}

}  // namespace

int64_t StartupClockNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  // Widened before the multiplication: 2 s and 5 ns give 2000000005.
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void ReportFirstFrame() {
  std::printf("first-frame %lld\n", static_cast<long long>(StartupClockNs()));
  // Standard output is a pipe here, so the line would otherwise wait in the buffer.
  std::fflush(stdout);
}

int BareStartup(const char* archivePath) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  // The pixel format and context the game asks for.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  // The start-up size of the built-in settings: 1024 x 768, full screen.
  SDL_Window* window = SDL_CreateWindow("Zyk Voyage - Tracer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024,
                                        768, SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 1;
  SDL_GL_SetSwapInterval(1);
  // The sound device as the game opens it.
  ALCdevice* device = alcOpenDevice(nullptr);
  // Pairs of name and value: the first 0 is the stereo count, the second ends the list.
  const ALCint attributes[] = {ALC_MONO_SOURCES, 4096, ALC_STEREO_SOURCES, 0, 0};
  ALCcontext* sound = device ? alcCreateContext(device, attributes) : nullptr;
  if (sound) alcMakeContextCurrent(sound);
  const int entries = ReadArchive(archivePath);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  if (entries <= 0 || !sound) return 1;
  ReportFirstFrame();
  // A context must not be current when destroyed, and the device closes only after its context is
  // gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(sound);
  alcCloseDevice(device);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
