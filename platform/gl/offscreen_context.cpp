/*
 * Opens one surfaceless EGL display for the process and makes desktop OpenGL contexts on it, with
 * framebuffers to draw into and read back. Create tries a new context by making it current, checks
 * its profile and then puts back what was current before. MakeCurrent notes the context and its
 * serial in a thread-local record, which CurrentSerialKey checks against EGL before answering. A
 * framebuffer needs its context current from creation to destruction, and ReadBGRA turns GL's
 * bottom-first rows round.
 */
#include "platform/gl/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gl/gl_availability.h"
#include "platform/gl/gl_calls.h"

// After the GL headers, whose prototypes Qt's own include would leave out.
#include <QOpenGLContext>

namespace platform::gl {
namespace {

struct Display {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string failure;
};

// Matches whole words: in "EGL_A_B EGL_A" the search for EGL_A passes over the first hit, since
// '_' follows it, and takes the second. A null list, which eglQueryString gives on failure, has no
// words.
bool HasWord(const char* list, const char* word) {
  if (list == nullptr) return false;
  const size_t length = std::strlen(word);
  for (const char* at = list; (at = std::strstr(at, word)) != nullptr; at += length) {
    if ((at == list || at[-1] == ' ') && (at[length] == '\0' || at[length] == ' ')) return true;
  }
  return false;
}

// One display for the process, opened on first use and kept.
const Display& TheDisplay() {
  static Display display;
  static std::once_flag once;
  // Runs once, so a failure is kept too and later calls give the same answer. The display field is
  // filled last, which makes EGL_NO_DISPLAY the sign that some step failed.
  std::call_once(once, [] {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasWord(clientExtensions, "EGL_MESA_platform_surfaceless")) {
      display.failure = "no Mesa surfaceless EGL platform";
      return;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
      display.failure = "no eglGetPlatformDisplayEXT";
      return;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
      display.failure = "the surfaceless EGL display does not initialise (no Mesa driver?)";
      return;
    }
    if (!HasWord(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
      display.failure = "EGL contexts cannot be current without a surface";
      return;
    }
    display.display = d;
  });
  return display;
}

bool Fail(std::string* reason, const std::string& why) {
  ReportNotAvailable(why);
  if (reason != nullptr) *reason = why;
  return false;
}

std::atomic<uint64_t> gCreated{0};
std::atomic<int> gLive{0};
std::atomic<bool> gRefuseMakeCurrent{false};

// What this layer last made current on the thread.
struct Current {
  EGLContext context = EGL_NO_CONTEXT;
  uint64_t serial = 0;
};
// EGL keeps a current context per thread, so the record does too. Code outside this layer can
// switch contexts without touching it.
thread_local Current tCurrent;

}  // namespace

OffscreenContext::~OffscreenContext() {
  if (context_ == nullptr) return;
  EGLDisplay d = TheDisplay().display;
  // EGL puts off destroying a context that is still current on a thread, so it is released here
  // first.
  if (eglGetCurrentContext() == static_cast<EGLContext>(context_))
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  // Otherwise a new context at the same address could pass for this one and answer with its
  // serial.
  if (tCurrent.context == static_cast<EGLContext>(context_)) tCurrent = Current{};
  eglDestroyContext(d, static_cast<EGLContext>(context_));
  gLive.fetch_sub(1);
}

uint64_t OffscreenContext::CreatedCount() { return gCreated.load(); }
int OffscreenContext::LiveCount() { return gLive.load(); }
void OffscreenContext::SetRefuseMakeCurrentForTests(bool refuse) { gRefuseMakeCurrent.store(refuse); }

uintptr_t OffscreenContext::CurrentSerialKey() {
  if (tCurrent.context == EGL_NO_CONTEXT || eglGetCurrentContext() != tCurrent.context) return 0;
  // With 64-bit pointers, serial 3 gives 0x8000000000000003.
  return uintptr_t(tCurrent.serial) | (uintptr_t(1) << (sizeof(uintptr_t) * 8 - 1));
}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* reason) {
  if (!OpenGLAllowed()) {
    Fail(reason, "turned off by QUMARA_OPENGL=0");
    return nullptr;
  }
  const Display& display = TheDisplay();
  if (display.display == EGL_NO_DISPLAY) {
    Fail(reason, display.failure);
    return nullptr;
  }
  // The bound API is per thread and starts as OpenGL ES, so it is set on each call.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    Fail(reason, "EGL offers no desktop OpenGL");
    return nullptr;
  }
  // Surface type 0 lifts the default demand for window support, which a surfaceless display may
  // not offer.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  if (!eglChooseConfig(display.display, configAttributes, &config, 1, &configs) || configs < 1) config = nullptr;
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                      EGL_NONE};
  EGLContext context = eglCreateContext(display.display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    Fail(reason, "no OpenGL compatibility profile context");
    return nullptr;
  }
  std::unique_ptr<OffscreenContext> made(new OffscreenContext);
  made->context_ = context;
  // fetch_add returns the old count, so the first serial is 1 and 0 is left to mean none.
  made->serial_ = gCreated.fetch_add(1) + 1;
  gLive.fetch_add(1);
  const Current beforeOurs = tCurrent;
  const EGLContext before = eglGetCurrentContext();
  const EGLDisplay beforeDisplay = eglGetCurrentDisplay();
  const EGLSurface beforeDraw = eglGetCurrentSurface(EGL_DRAW), beforeRead = eglGetCurrentSurface(EGL_READ);
  // On this failure and the next, made's destructor destroys the context and lowers gLive; the
  // serial stays spent.
  if (!made->MakeCurrent()) {
    Fail(reason, "the context cannot be made current");
    return nullptr;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const bool compatibility = version != nullptr && std::strstr(version, "Compatibility") != nullptr;
  int major = 0, minor = 0;
  GetVersion(major, minor);
  // Versions up to 3.0 came before profiles, so a 2.1 passes without the word, while a 3.1 or 4.6
  // must say Compatibility.
  if (!compatibility && major >= 3 && !(major == 3 && minor == 0)) {
    Fail(reason, std::string("the driver gives no compatibility profile (") + (version ? version : "") + ")");
    return nullptr;
  }
  if (before == EGL_NO_CONTEXT)
    ReleaseCurrent();
  else
    eglMakeCurrent(beforeDisplay, beforeDraw, beforeRead, before);
  tCurrent = beforeOurs;
  return made;
}

bool OffscreenContext::MakeCurrent() {
  // Refuses before the window's context is given up, so the thread keeps what it had current.
  if (gRefuseMakeCurrent.load()) return false;
  // EGL refuses to make its context current over another window system's (a Qt window's).
  if (QOpenGLContext* window = QOpenGLContext::currentContext()) window->doneCurrent();
  if (!eglMakeCurrent(TheDisplay().display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_)))
    return false;
  tCurrent = Current{static_cast<EGLContext>(context_), serial_};
  return true;
}

// Releases whatever EGL context is current, not just one of this class. The thread's record stays,
// but CurrentSerialKey asks EGL and then gives 0.
void OffscreenContext::ReleaseCurrent() {
  if (eglGetCurrentContext() != EGL_NO_CONTEXT)
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

OffscreenFramebuffer::~OffscreenFramebuffer() {
  // GL names can be deleted only with a context current; otherwise they go when their context
  // does.
  if (CurrentContextKey() == 0) return;
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
}

std::unique_ptr<OffscreenFramebuffer> OffscreenFramebuffer::Create(int width, int height) {
  if (width <= 0 || height <= 0 || CurrentContextKey() == 0) return nullptr;
  std::unique_ptr<OffscreenFramebuffer> made(new OffscreenFramebuffer);
  made->width_ = width;
  made->height_ = height;
  // Drops errors left by earlier calls, so that the check at the end sees only those of this
  // creation.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenFramebuffers(1, &made->framebuffer_);
  glGenRenderbuffers(1, &made->colour_);
  glGenRenderbuffers(1, &made->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, made->colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, made->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, made->framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, made->colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made->depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A size beyond the driver's limit shows up here as a GL error; made's destructor then deletes
  // the three objects.
  if (glGetError() != GL_NO_ERROR || !complete) return nullptr;
  made->Bind();
  return made;
}

void OffscreenFramebuffer::Bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Binding a framebuffer leaves the viewport as it was, so it is set with each bind.
  glViewport(0, 0, width_, height_);
}

bool OffscreenFramebuffer::ReadBGRA(unsigned char* rows, size_t strideBytes) {
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Tightly packed rows are read straight into the caller's memory and turned round in place. With
  // height 5, rows 0 and 1 change places with 4 and 3, and row 2 stays.
  if (strideBytes == size_t(width_) * 4) {
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, rows);
    // GL's first row is the bottom one.
    std::vector<unsigned char> swap(strideBytes);
    for (int y = 0; y < height_ / 2; ++y) {
      unsigned char* a = rows + size_t(y) * strideBytes;
      unsigned char* b = rows + size_t(height_ - 1 - y) * strideBytes;
      std::memcpy(swap.data(), a, strideBytes);
      std::memcpy(a, b, strideBytes);
      std::memcpy(b, swap.data(), strideBytes);
    }
  } else {
    // Any other stride goes through a packed copy. With width 4 and stride 20, 16 bytes of each
    // row are written and the 4 bytes of padding keep their contents; the stride must be at least
    // width * 4.
    std::vector<unsigned char> all(size_t(width_) * 4 * size_t(height_));
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, all.data());
    for (int y = 0; y < height_; ++y)
      std::memcpy(rows + size_t(y) * strideBytes, all.data() + size_t(height_ - 1 - y) * size_t(width_) * 4,
                  size_t(width_) * 4);
  }
  return glGetError() == GL_NO_ERROR;
}

}  // namespace platform::gl
