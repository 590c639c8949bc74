/*
 * Carries a frame from BeginPaint to EndPaint. BeginPaint makes the context on first use, takes
 * loContext exclusively, clears the frame, makes the context again if the size changed, and then
 * keeps a shared lock until EndPaint has read the pixels back. Where one of these steps fails,
 * BeginOnProcessor may take the frame on a software raster with no lock held. Failed creation is
 * undone through KillGLWindow, and the reason travels back to BeginPaint in mFailure.
 */
#include "llib/graphics/gl_paint.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "llib/graphics/image_flip.h"
#include "llib/unix/process_interface_void.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/gl_calls.h"
#include "platform/gl/offscreen_context.h"

using platform::gl::OffscreenContext;

LLockObjectShared LGLPaint::loContext;

namespace {

// Atomic because frames on the processor run without loContext, so several threads may reach these
// at once.
std::atomic<LGLPaint::ProcessorNotice> gProcessorNotice{nullptr};
std::atomic<bool> gProcessorNoticeGiven{false};
std::atomic<uint64_t> gProcessorFrames{0};

void Log(const std::string& why) { std::fprintf(stderr, "OpenGL painting: %s\n", why.c_str()); }

// glGetError hands out one recorded error per call, so it is repeated until none is left. An error
// seen afterwards then belongs to the calls made since.
void DrainErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

bool FramebufferObjectsAvailable() {
  int major = 0, minor = 0;
  return (platform::gl::GetVersion(major, minor) && major >= 3) ||
         platform::gl::HasExtension("GL_ARB_framebuffer_object") ||
         platform::gl::HasExtension("GL_EXT_framebuffer_object");
}

}  // namespace

LGLPaint::LGLPaint() = default;

LGLPaint::~LGLPaint() {
  if (mContext == nullptr) return;
  // A context left behind would leak with its framebuffer; EGL lets any thread destroy
  // it, since none has it current outside a frame.
  if (mOwnerThread != std::this_thread::get_id()) Log("a painter's context destroyed by a thread other than its maker");
  // EvGLPaintDestroy is not called from here: the derived part is already gone, so an override
  // could no longer run. That is why derived classes call DestroyGLPaint in their own destructors.
  loContext.LockExclusive();
  mGLWrapper.Destroy();
  KillGLWindow();
  loContext.Unlock();
}

void LGLPaint::SetProcessorNotice(ProcessorNotice notice) { gProcessorNotice.store(notice); }
uint64_t LGLPaint::GetProcessorFrames() { return gProcessorFrames.load(); }
void LGLPaint::ResetProcessorNoticeForTests() { gProcessorNoticeGiven.store(false); }

void LGLPaint::Fail(const std::string& why) {
  Log(why);
  mFailure = why;
}

// BeginPaint calls this only after giving back the lock. The raster is kept between frames and
// resized just when the size differs.
bool LGLPaint::BeginOnProcessor(const LImageFormat& format, const std::string& reason) {
  if (!mProcessorAllowed) return false;
  if (mRaster == nullptr) mRaster = std::make_unique<LSoftwareRaster>();
  if ((mRaster->GetWidth() != format.width || mRaster->GetHeight() != format.height) &&
      !mRaster->Resize(format.width, format.height)) {
    // Dropping the raster lets the next attempt start from a new one.
    mRaster.reset();
    return false;
  }
  // As InitGL starts a frame.
  mRaster->SetClearColour(0, 0, 0, 1);
  mRaster->Clear(true, true);
  // The wrapper gets a plain pointer while mRaster keeps ownership; EndPaint takes the pointer out
  // again.
  mGLWrapper.SetSoftwareRaster(mRaster.get());
  LMatrix<float> mirror;
  mirror.Scale(1, -1, 1, false);
  mGLWrapper.SetSceneTransformMatrix(mirror);
  ++gProcessorFrames;
  const ProcessorNotice notice = gProcessorNotice.load();
  // A missing notice is tested first, so the flag stays clear until there is one to call. The
  // exchange lets just one of several threads through.
  if (notice != nullptr && !gProcessorNoticeGiven.exchange(true)) notice(reason.c_str());
  return true;
}

bool LGLPaint::BeginPaint(const LImageFormat& format) {
  // Asked at every frame, before the context is looked at, so a painter that already has a context
  // also leaves OpenGL once it is turned off.
  if (!platform::gl::OpenGLAllowed()) {
    platform::gl::ReportNotAvailable("turned off by QUMARA_OPENGL=0");
    return format.IsValid() && BeginOnProcessor(format, "turned off by QUMARA_OPENGL=0");
  }
  if (!format.IsValid()) return false;
  if (mContext == nullptr) {
    // Stored before InitGLPaint because FramebufferCreate takes its dimensions from these fields.
    mWidth = format.width;
    mHeight = format.height;
    mFailure.clear();
    if (!InitGLPaint())
      return BeginOnProcessor(format, mFailure.empty() ? "no offscreen OpenGL context could be made" : mFailure);
  }
  // InitGLPaint takes this lock itself and has released it by now, along with the current context,
  // so the context is made current again below.
  loContext.LockExclusive();
  if (mContext == nullptr || !mContext->MakeCurrent()) {
    loContext.Unlock();
    return BeginOnProcessor(format, "the context cannot be made current");
  }
  // EndPaint leaves framebuffer 0 bound after a read; without this the clear in InitGL would miss
  // the painter's own framebuffer.
  if (mFramebufferInUse && mFramebuffer != 0) glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  InitGL();
  mFailure.clear();
  // For a new size the context just cleared is thrown away, and CreateGLWindow clears the new one.
  if (!ResizeGLScene(format.width, format.height)) {
    OffscreenContext::ReleaseCurrent();
    loContext.Unlock();
    return BeginOnProcessor(format, mFailure.empty() ? "the context could not be made again" : mFailure);
  }
  LMatrix<float> mirror;
  mirror.Scale(1, -1, 1, false);
  mGLWrapper.SetSceneTransformMatrix(mirror);
  // Making a context again needed the exclusive lock. The shared one kept while drawing still
  // holds back the LockExclusive of other painters until EndPaint.
  loContext.DowngradeLock();
  return true;
}

void LGLPaint::EndPaint(LImageBuffer& destination) {
  mGLWrapper.SetTransformMatrix(LMatrix<float>());
  mGLWrapper.SetSceneTransformMatrix(LMatrix<float>());
  // A processor frame holds neither lock nor context, so it has to return before the release and
  // unlock at the end.
  if (mGLWrapper.IsOnProcessor()) {
    mRaster->ReadInto(destination);
    mGLWrapper.SetSoftwareRaster(nullptr);
    return;
  }
  // The stride has to be a multiple of 4 because GL_PACK_ROW_LENGTH counts pixels: 1366 pixels
  // with 40 bytes of padding give 5504 / 4 = 1376.
  const bool fits = destination.IsValid() && destination.GetPixelFormat() == LPF_B8G8R8A8 &&
                    destination.GetWidth() == mWidth && destination.GetHeight() == mHeight &&
                    destination.GetRowStride() % 4 == 0;
  if (fits && mFramebufferInUse) {
    glFlush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(destination.GetRowStride() / 4));
    // The scene is mirrored, so OpenGL's first row is the picture's top one.
    glReadPixels(0, 0, mWidth, mHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, destination.GetData());
    // Pixel store settings belong to the context and would otherwise carry over into later reads.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The memory now begins with the picture's top row, while a bottom-up buffer begins with its
    // lowest, so the rows are turned over in place.
    if (destination.IsBottomUp()) {
      LProcessInterfaceVoid process;
      LImgProFlip(LImgProFlip::kVertical).ProcessImage(process, destination);
    }
  }
  OffscreenContext::ReleaseCurrent();
  loContext.UnlockShared();
}

bool LGLPaint::InitGLPaint() {
  if (mContext != nullptr) return false;
  loContext.LockExclusive();
  const bool made = CreateGLWindow();
  if (made) EvGLPaintInit();
  // Runs whether or not creation worked, so that the context can next be made current on any
  // thread.
  OffscreenContext::ReleaseCurrent();
  loContext.Unlock();
  return made;
}

bool LGLPaint::DestroyGLPaintInternal(bool callEvent) {
  if (mContext == nullptr || mOwnerThread != std::this_thread::get_id()) return false;
  loContext.LockExclusive();
  // The event needs a current context to release GL objects in; if that fails it is left out and
  // the context is still destroyed.
  if (callEvent && mContext->MakeCurrent()) EvGLPaintDestroy();
  mGLWrapper.Destroy();
  KillGLWindow();
  loContext.Unlock();
  return true;
}

// Each failure ends in KillGLWindow (FramebufferCreate calls it itself), so false means no context
// and a size of 0 x 0.
bool LGLPaint::CreateGLWindow() {
  // 32-bit depth where offered comes with the framebuffer (FramebufferCreate).
  std::string reason;
  mContext = OffscreenContext::Create(&reason);
  if (mContext == nullptr) {
    mFailure = reason;
    KillGLWindow();
    return false;
  }
  if (!mContext->MakeCurrent()) {
    platform::gl::ReportNotAvailable("the context cannot be made current");
    mFailure = "the context cannot be made current";
    KillGLWindow();
    return false;
  }
  if (!FramebufferCreate()) return false;
  InitGL();
  mOwnerThread = std::this_thread::get_id();
  // Raised before the callers run EvGLPaintInit, so that event already sees the new context's
  // number.
  ++mGeneration;
  return true;
}

// Tries renderbuffers with 32-bit and then 24-bit depth, then a pair of textures, and keeps the
// first combination that is complete.
bool LGLPaint::FramebufferCreate() {
  mFramebufferInUse = false;
  // A name from an earlier context means nothing in this one (contexts share nothing).
  mFramebuffer = mColourRenderbuffer = mDepthRenderbuffer = mColourTexture = mDepthTexture = 0;
  if (!FramebufferObjectsAvailable()) {
    Fail("the driver offers no framebuffer objects");
    KillGLWindow();
    return false;
  }
  GLint limit = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
  if (mWidth > limit || mHeight > limit) {
    Fail("a frame of " + std::to_string(mWidth) + " x " + std::to_string(mHeight) +
         " is beyond the driver's largest framebuffer side of " + std::to_string(limit));
    KillGLWindow();
    return false;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glDepthRange(0, 1);
  DrainErrors();
  glGenFramebuffers(1, &mFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);

  glGenRenderbuffers(1, &mColourRenderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, mColourRenderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, mWidth, mHeight);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColourRenderbuffer);
  glGenRenderbuffers(1, &mDepthRenderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, mDepthRenderbuffer);
  // Both passes use the same renderbuffer: the second glRenderbufferStorage replaces its storage.
  // Errors are drained first so that a refused 32-bit format does not count against the 24-bit
  // one.
  for (GLenum depth : {GLenum(GL_DEPTH_COMPONENT32), GLenum(GL_DEPTH_COMPONENT24)}) {
    DrainErrors();
    glRenderbufferStorage(GL_RENDERBUFFER, depth, mWidth, mHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepthRenderbuffer);
    mFramebufferStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (glGetError() == GL_NO_ERROR && mFramebufferStatus == GL_FRAMEBUFFER_COMPLETE) {
      mFramebufferInUse = true;
      return true;
    }
  }

  // The framebuffer name is kept for the texture attempt; only its attachments are taken off and
  // deleted.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
  glDeleteRenderbuffers(1, &mColourRenderbuffer);
  glDeleteRenderbuffers(1, &mDepthRenderbuffer);
  mColourRenderbuffer = mDepthRenderbuffer = 0;
  DrainErrors();
  glGenTextures(1, &mColourTexture);
  platform::gl::BindTexture2D(mColourTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mWidth, mHeight, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  glGenTextures(1, &mDepthTexture);
  platform::gl::BindTexture2D(mDepthTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, mWidth, mHeight, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE,
               nullptr);
  platform::gl::BindTexture2D(0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColourTexture, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mDepthTexture, 0);
  mFramebufferStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (glGetError() == GL_NO_ERROR && mFramebufferStatus == GL_FRAMEBUFFER_COMPLETE) {
    mFramebufferInUse = true;
    return true;
  }
  Fail("no framebuffer of " + std::to_string(mWidth) + " x " + std::to_string(mHeight) + " completes");
  KillGLWindow();
  return false;
}

// Needs the context current. The fields keep their old names here; KillGLWindow sets them to 0.
void LGLPaint::DeleteFramebufferNames() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (mColourRenderbuffer != 0) glDeleteRenderbuffers(1, &mColourRenderbuffer);
  if (mDepthRenderbuffer != 0) glDeleteRenderbuffers(1, &mDepthRenderbuffer);
  if (mColourTexture != 0) glDeleteTextures(1, &mColourTexture);
  if (mDepthTexture != 0) glDeleteTextures(1, &mDepthTexture);
  if (mFramebuffer != 0) glDeleteFramebuffers(1, &mFramebuffer);
}

// May be called without a context and then only resets the fields. It also zeroes the size, so a
// caller that goes on has to set mWidth and mHeight again.
void LGLPaint::KillGLWindow() {
  if (mContext != nullptr) {
    // Destroying the context frees its objects anyway; deleting them first keeps a
    // driver that defers the context's end from holding the memory.
    if (mContext->MakeCurrent()) DeleteFramebufferNames();
    OffscreenContext::ReleaseCurrent();
    mContext.reset();
  }
  mFramebuffer = mColourRenderbuffer = mDepthRenderbuffer = mColourTexture = mDepthTexture = 0;
  mFramebufferInUse = false;
  mWidth = mHeight = 0;
  mOwnerThread = std::thread::id();
}

bool LGLPaint::ResizeGLScene(int32_t width, int32_t height) {
  if (width != mWidth || height != mHeight) {
    // Whatever derived classes keep belongs to the context about to go.
    EvGLPaintDestroy();
    KillGLWindow();
    // Set between the two calls: KillGLWindow has just zeroed the size and CreateGLWindow
    // allocates from it.
    mWidth = width;
    mHeight = height;
    if (!CreateGLWindow()) return false;
    EvGLPaintInit();
  }
  glViewport(0, 0, width, height);
  return true;
}

// Clears whichever framebuffer is bound, to opaque black.
void LGLPaint::InitGL() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
