// An OpenGL context without a window or display: EGL on Mesa's surfaceless platform,
// compatibility profile, made without sharing. It may be made current on any thread (one
// thread at a time), so effects and exports render on their own threads. Drawing goes
// into an OffscreenFramebuffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::gl {

class OffscreenContext {
public:
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Null when OpenGL is not available; the reason is reported (ReportNotAvailable) and,
  // when asked for, given back.
  static std::unique_ptr<OffscreenContext> Create(std::string* reason = nullptr);

  // Current on the calling thread (a window's context current there is given up); false
  // when it cannot be made current.
  bool MakeCurrent();
  // No context current on the calling thread.
  static void ReleaseCurrent();

  // A number of this context alone, never given to another made later in the process
  // (EGL may hand a new context the address of one destroyed).
  uint64_t GetSerial() const { return serial_; }

  // Contexts made so far and alive now, in the whole process, for tests.
  static uint64_t CreatedCount();
  static int LiveCount();
  // While on, MakeCurrent fails as a broken driver's does, for tests.
  static void SetRefuseMakeCurrentForTests(bool refuse);

  // The serial (with the top bit set, unlike any address) of the context this layer made
  // current on the calling thread when it still is, else 0.
  static uintptr_t CurrentSerialKey();

private:
  OffscreenContext() = default;
  void* context_ = nullptr;  // EGLContext
  uint64_t serial_ = 0;
};

// A colour buffer of RGBA bytes (and a 24-bit depth buffer) drawn into while bound; made
// and used with its context current.
class OffscreenFramebuffer {
public:
  ~OffscreenFramebuffer();
  OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
  OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;

  // Null when the size is not positive or the driver refuses it.
  static std::unique_ptr<OffscreenFramebuffer> Create(int width, int height);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // Drawing goes here and the viewport covers it.
  void Bind();
  // Rows top first, as BGRA bytes strideBytes apart; false on a GL error.
  bool ReadBGRA(unsigned char* rows, size_t strideBytes);

private:
  OffscreenFramebuffer() = default;
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace platform::gl
