/*
 * Wraps the OpenGL calls whose outcome depends on the context or on the test overrides: binding,
 * uploading, and asking for extensions, limits and version. The queries first ask
 * CurrentContextKey whether a context is current and give an empty answer if none is.
 * UploadTexture2D works on whichever texture is bound, so BindTexture2D comes before it.
 */
#include "platform/gl/gl_calls.h"

#include <EGL/egl.h>

#include <QOpenGLContext>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gl/gl_availability.h"
#include "platform/gl/offscreen_context.h"

namespace platform::gl {
namespace {

// Kept per thread, so TextureBindCount reports the calling thread's binds only.
thread_local uint64_t tBinds = 0;

// A power of two has a single bit set: 64 & 63 is 0, while 96 & 95 is 64.
bool IsPowerOfTwo(GLsizei n) { return n > 0 && (n & (n - 1)) == 0; }

void DrainErrors() {
  // Bounded because glGetError may go on reporting an error, for instance without a current
  // context.
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

void BindTexture2D(GLuint name) {
  ++tBinds;
  glBindTexture(GL_TEXTURE_2D, name);
}

uint64_t TextureBindCount() { return tBinds; }

GLenum UploadTexture2D(GLsizei width, GLsizei height, GLenum format, int bytesPerPixel, const void* rows,
                       size_t strideBytes) {
  // Clears older errors so that the one returned belongs to this upload.
  DrainErrors();
  if (RefuseNonPowerOfTwoSizes() && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))) return GL_INVALID_VALUE;
  const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
  // GL steps from row to row by the row length rounded up to the alignment.
  GLint rowLength = 0, alignment = 0;
  // Whole pixels per stride can be given as a row length: 1024 bytes at 4 per pixel is 256 pixels.
  if (strideBytes % size_t(bytesPerPixel) == 0) {
    rowLength = GLint(strideBytes / size_t(bytesPerPixel));
    alignment = 1;
  } else {
    for (GLint a : {8, 4, 2}) {
      // Otherwise padding may explain the stride: 5 pixels of 3 bytes take 15, which alignment 8
      // rounds up to 16.
      if ((rowBytes + size_t(a) - 1) / size_t(a) * size_t(a) == strideBytes) {
        alignment = a;
        break;
      }
    }
  }
  std::vector<unsigned char> packed;
  // No setting describes the stride, so the rows are copied together without gaps. Null rows only
  // reserve storage and need no copy.
  if (alignment == 0 && rows != nullptr) {
    packed.resize(rowBytes * size_t(height));
    for (GLsizei y = 0; y < height; ++y)
      std::memcpy(packed.data() + size_t(y) * rowBytes, static_cast<const unsigned char*>(rows) + size_t(y) * strideBytes,
                  rowBytes);
    rows = packed.data();
    alignment = 1;
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment == 0 ? 1 : alignment);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE, rows);
  GLenum error = glGetError();
  // Back to OpenGL's defaults, since this state would otherwise affect later uploads in the
  // context.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return error;
}

bool HasExtension(const char* name) {
  if (CurrentContextKey() == 0 || name == nullptr) return false;
  if (RefuseNonPowerOfTwoSizes() &&
      (std::strcmp(name, "GL_ARB_texture_non_power_of_two") == 0 || std::strcmp(name, "GL_EXT_texture_rectangle") == 0))
    return false;
  GLint count = 0;
  DrainErrors();
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  // Contexts before OpenGL 3.0 do not know this query and raise an error; they are asked for the
  // single extension string instead.
  if (glGetError() == GL_NO_ERROR && count > 0) {
    for (GLint i = 0; i < count; ++i) {
      const GLubyte* each = glGetStringi(GL_EXTENSIONS, GLuint(i));
      if (each != nullptr && std::strcmp(reinterpret_cast<const char*>(each), name) == 0) return true;
    }
    return false;
  }
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (all == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* at = all; (at = std::strstr(at, name)) != nullptr; at += length) {
    // Only whole names count: GL_EXT_texture also occurs inside GL_EXT_texture3D, where the next
    // character is not a space.
    const bool starts = at == all || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

int MaxTextureSize() {
  // The override comes before the context check, so it applies even with no context current.
  if (MaxTextureSizeOverride() > 0) return MaxTextureSizeOverride();
  if (CurrentContextKey() == 0) return 0;
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return int(size);
}

bool GetVersion(int& major, int& minor) {
  major = minor = 0;
  if (CurrentContextKey() == 0) return false;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Needs the text to begin with the number: "4.6.0" gives 4 and 6, while "OpenGL ES 3.2" gives
  // false.
  return version != nullptr && std::sscanf(version, "%d.%d", &major, &minor) == 2;
}

uintptr_t CurrentContextKey() {
  // Our own offscreen context is asked first, then EGL, then Qt. If none is current, Qt's null
  // pointer becomes the 0 that callers take as no context.
  if (uintptr_t ours = OffscreenContext::CurrentSerialKey(); ours != 0) return ours;
  if (EGLContext egl = eglGetCurrentContext(); egl != EGL_NO_CONTEXT) return reinterpret_cast<uintptr_t>(egl);
  return reinterpret_cast<uintptr_t>(QOpenGLContext::currentContext());
}

}  // namespace platform::gl
