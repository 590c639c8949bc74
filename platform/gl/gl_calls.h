// The OpenGL calls of the compatibility profile, for whoever has a context current
// (window-bound or offscreen), and the few calls that go through this layer: texture
// binds (counted, so tests see which tiles a drawing touched), texture uploads (which
// honour the tests' refusal of sizes that are not powers of two, and take rows with any
// stride), the extension test, the size limit and the current context's identity.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <string>

namespace platform::gl {

// glBindTexture(GL_TEXTURE_2D, name), counted per thread.
void BindTexture2D(GLuint name);
uint64_t TextureBindCount();

// Clears pending errors and uploads level 0 of the bound GL_TEXTURE_2D (internal format
// RGBA8) from rows strideBytes apart; the GL error of the upload (GL_NO_ERROR on
// success). Sizes that are not powers of two give GL_INVALID_VALUE while the tests'
// refusal is on. A stride that no unpack setting describes is copied row by row.
GLenum UploadTexture2D(GLsizei width, GLsizei height, GLenum format, int bytesPerPixel, const void* rows,
                       size_t strideBytes);

// The current context's extension list has the name (glGetStringi, else GL_EXTENSIONS).
// The non-power-of-two extensions are hidden while the tests' refusal is on.
bool HasExtension(const char* name);
// GL_MAX_TEXTURE_SIZE of the current context, or the tests' override; 0 without a context.
int MaxTextureSize();
// GL_VERSION's leading major and minor numbers; false without a context.
bool GetVersion(int& major, int& minor);

// An identity of the context current on this thread (EGL or Qt's), 0 when none; an
// offscreen context's is its serial, so a later one at the same address differs.
uintptr_t CurrentContextKey();

}  // namespace platform::gl
