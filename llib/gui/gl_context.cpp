/*
 * Creates an OpenGL context for one control and drives its frames. The calls that choose a format
 * and attach a view go through a shared table of function pointers, filled by name when an
 * LGLContext is constructed. InitIfNeeded builds the context through that table, Begin and End
 * bracket each frame, and Destroy detaches and frees it. If the table is empty, creation fails and
 * the caller gets false.
 */
#include "llib/gui/gl_context.h"

#include <cstring>

#include "llib/gen/os_version.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/gl_calls.h"
#include "platform/gl/renderer_info.h"

LAGL_10_5_AndLaterOnly gAGL_10_5_AndLaterOnly;

namespace {

// Only the depth size is followed by a value; kLGLAttributeNone ends the list.
const int kAttributes[] = {kLGLAttributeDoubleBuffer, kLGLAttributeDepthSize, 24, kLGLAttributeRGBA,
                           kLGLAttributeNone};

// A null view is passed to detach, as Destroy does.
bool SetViewRef(LGLContextSurface* context, platform::ui::View* view) {
  return context != nullptr && context->Attach(view);
}
platform::ui::View* GetViewRef(LGLContextSurface* context) { return context != nullptr ? context->GetView() : nullptr; }

// Erases the signature so that unlike functions fit one table. LookUpOnce must cast back to the
// exact type, which the compiler cannot check.
template <typename F>
void (*Entry(F* function))() {
  return reinterpret_cast<void (*)()>(function);
}

template <typename F>
void LookUpOnce(const char* name, F*& entry, bool& tried) {
  // The flag also remembers a failed lookup, which a null entry alone could not tell from one not
  // yet made.
  if (entry != nullptr || tried) return;
  tried = true;
  entry = reinterpret_cast<F*>(LAGLLookUpFunction(name));
}

}  // namespace

void (*LAGLLookUpFunction(const char* name))() {
  if (name == nullptr) return nullptr;
  struct Named {
    const char* name;
    void (*entry)();
  };
  // The window and view names share the same two functions, so either pair works on a view.
  static const Named kEntries[] = {
      {"aglCreatePixelFormat", Entry(&LGLChoosePixelFormat)},
      {"aglQueryRendererInfoForCGDirectDisplayIDs", Entry(&platform::gl::QueryRendererInfo)},
      {"aglSetWindowRef", Entry(&SetViewRef)},
      {"aglGetWindowRef", Entry(&GetViewRef)},
      {"aglSetHIViewRef", Entry(&SetViewRef)},
      {"aglGetHIViewRef", Entry(&GetViewRef)},
  };
  for (const Named& each : kEntries)
    if (std::strcmp(each.name, name) == 0) return each.entry;
  return nullptr;
}

void LAGL_10_5_AndLaterOnly::LoadFunctionsIfNotAlready() {
  // Each entry needs its own flag; a shared one would leave the second entry null.
  LookUpOnce("aglCreatePixelFormat", mCreatePixelFormat, mTried[0]);
  LookUpOnce("aglQueryRendererInfoForCGDirectDisplayIDs", mQueryRendererInfo, mTried[1]);
  LookUpOnce("aglSetWindowRef", mSetWindowRef, mTried[2]);
  LookUpOnce("aglGetWindowRef", mGetWindowRef, mTried[3]);
  LookUpOnce("aglSetHIViewRef", mSetHIViewRef, mTried[4]);
  LookUpOnce("aglGetHIViewRef", mGetHIViewRef, mTried[5]);
}

bool LAGL_10_5_AndLaterOnly::CallAglCreatePixelFormat(const int* attributes, LGLPixelFormat* format) {
  return mCreatePixelFormat != nullptr && mCreatePixelFormat(attributes, format);
}

bool LAGL_10_5_AndLaterOnly::CallAglSetWindowRef(LGLContextSurface* context, platform::ui::View* view) {
  return mSetWindowRef != nullptr && mSetWindowRef(context, view);
}

LGLContext::LGLContext() {
  // With OpenGL turned off nothing is looked up or loaded.
  if (IsOSMacLeopardOrLater() && platform::gl::OpenGLAllowed()) gAGL_10_5_AndLaterOnly.LoadFunctionsIfNotAlready();
}

bool LGLContext::InitIfNeeded(LWindow* window, int controlId) {
  // An existing context is kept and the arguments are ignored, so binding to another control needs
  // Destroy first.
  if (mContext != nullptr) {
    // The control may have moved or changed size since.
    Resize();
    return true;
  }
  Destroy();
  if (!platform::gl::OpenGLAllowed()) {
    platform::gl::ReportNotAvailable("turned off by QUMARA_OPENGL=0");
    return false;
  }
  if (window == nullptr) return false;
  mWindow = window;
  mControl = window->FindControlHandle(controlId);
  if (mControl == nullptr) return false;
  GetRendererInformation();
  // A failed attach or make-current leaves a surface behind in mContext; without the reset
  // HasContext would report it as usable.
  if (!CreateNewContext(window, mControl, kAttributes, mContext)) {
    mContext.reset();
    return false;
  }
  // Needs a current context, which CreateNewContext has just made.
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  Resize();
  return true;
}

void LGLContext::GetRendererInformation() {
  platform::gl::RendererInfo info;
  auto* query = gAGL_10_5_AndLaterOnly.mQueryRendererInfo;
  // A missing or failed query counts as no support.
  mNonPowerOfTwo = query != nullptr && query(&info) && info.nonPowerOfTwoTextures;
}

bool LGLContext::CreateNewContext(LWindow* window, ControlRef control, const int* attributes,
                                  std::unique_ptr<LGLContextSurface>& context) {
  context.reset();
  LGLPixelFormat format;
  if (window == nullptr || !gAGL_10_5_AndLaterOnly.CallAglCreatePixelFormat(attributes, &format)) return false;
  context = LGLContextSurface::Create(format);
  if (context == nullptr) return false;
  // The surface is attached before it is made current, and a failed attach skips the second step.
  return gAGL_10_5_AndLaterOnly.CallAglSetWindowRef(context.get(), control) && context->MakeCurrent();
}

bool LGLContext::Resize() { return mContext != nullptr && mContext->Resize(); }

bool LGLContext::SetEnabled(bool enabled) {
  if (mContext == nullptr || !mContext->MakeCurrent()) return false;
  mContext->SetShown(enabled);
  return true;
}

// Only releases the current context; hiding the surface is SetEnabled(false).
void LGLContext::SetDisabled() { LGLContextSurface::DoneCurrent(); }

// On false nothing is current for this object, so the caller must not draw.
bool LGLContext::Begin() {
  if (mContext == nullptr || !mContext->MakeCurrent()) return false;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

void LGLContext::End() {
  if (mContext != nullptr) mContext->Present();
}

void LGLContext::Destroy() {
  mControl = nullptr;
  if (mContext == nullptr) return;
  // The view is detached and the context released before the surface is freed. A repeated call
  // stops at the null check above.
  gAGL_10_5_AndLaterOnly.CallAglSetWindowRef(mContext.get(), nullptr);
  LGLContextSurface::DoneCurrent();
  mContext.reset();
}
