/*
 * Overlays a control's native widget with a QOpenGLWidget and manages that widget's context.
 * Create only checks that windowed OpenGL is possible and stores the format; the context itself
 * comes with Attach, which needs a visible parent and ends with the context current. After that,
 * callers draw between MakeCurrent and Present, and call Resize when the control's size changes.
 * The child widget is held by a plain pointer and is deleted on the next Attach or in the
 * destructor.
 */
#include "llib/gui/gl_context_surface.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPointer>

#include "platform/gl/gl_availability.h"
#include "platform/gl/gl_calls.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/view.h"

namespace {

using platform::gl::ReportNotAvailable;
using platform::gl::OpenGLAllowed;

// Returns false in every case, so a caller can record the reason and return in one statement. With
// report false the reason goes to the caller alone, which suits a failure that a later try may get
// past.
bool Fail(std::string* reason, const std::string& why, bool report) {
  if (report) ReportNotAvailable(why);
  if (reason != nullptr) *reason = why;
  return false;
}

}  // namespace

bool LGLChoosePixelFormat(const int* attributes, LGLPixelFormat* format) {
  LGLPixelFormat chosen;
  // The depth word takes the next entry as its value, and the extra step keeps that value from
  // being read as a word. The list 5, 12, 24, 4, 0 gives double buffering, depth 24 and RGBA. A
  // null list gives the default format.
  for (const int* a = attributes; a != nullptr && *a != kLGLAttributeNone; ++a) {
    switch (*a) {
      case kLGLAttributeRGBA: chosen.rgba = true; break;
      case kLGLAttributeDoubleBuffer: chosen.doubleBuffer = true; break;
      case kLGLAttributeDepthSize:
        chosen.depthSize = a[1];
        ++a;
        break;
      default: return false;
    }
  }
  // Written only once the whole list is accepted, so an unknown word leaves the caller's format as
  // it was.
  if (format != nullptr) *format = chosen;
  return true;
}

LGLContextSurface::~LGLContextSurface() {
  if (widget_ != nullptr) {
    // The context is released before its widget is deleted, so the thread is not left with a dying
    // context as its current one.
    if (QOpenGLContext::currentContext() == widget_->context()) widget_->doneCurrent();
    delete widget_;
  }
}

std::unique_ptr<LGLContextSurface> LGLContextSurface::Create(const LGLPixelFormat& format, std::string* reason) {
  if (!OpenGLAllowed()) {
    Fail(reason, "turned off by QUMARA_OPENGL=0", true);
    return nullptr;
  }
  const QString platform = QGuiApplication::platformName();
  if (platform != "xcb" && platform != "wayland") {
    Fail(reason, "no display for windows (Qt platform \"" + platform.toStdString() + "\")", true);
    return nullptr;
  }
  std::unique_ptr<LGLContextSurface> made(new LGLContextSurface);
  made->format_ = format;
  return made;
}

bool LGLContextSurface::Attach(platform::ui::View* view, std::string* reason) {
  // The old surface goes first, whatever view is given, so a failed attach never leaves the
  // surface on the former view.
  if (widget_ != nullptr) {
    if (QOpenGLContext::currentContext() == widget_->context()) widget_->doneCurrent();
    delete widget_;
    widget_ = nullptr;
  }
  view_ = nullptr;
  if (view == nullptr) return true;
  QWidget* parent = platform::ui::NativeWidget(view);
  if (parent == nullptr || !parent->isVisible()) return Fail(reason, "the control is not on screen", false);
  // The format must be set before the widget is shown, because the context is created from it at
  // that point.
  QSurfaceFormat surface;
  surface.setRenderableType(QSurfaceFormat::OpenGL);
  surface.setProfile(QSurfaceFormat::CompatibilityProfile);
  surface.setSwapBehavior(format_.doubleBuffer ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
  surface.setDepthBufferSize(format_.depthSize);
  surface.setAlphaBufferSize(format_.rgba ? 8 : 0);
  widget_ = new QOpenGLWidget(parent);
  widget_->setFormat(surface);
  widget_->setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  // The overlay covers the whole control, so mouse events have to pass through it to reach the
  // control below.
  widget_->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget_->setGeometry(parent->rect());
  widget_->show();
  // The surface makes its context when it is first painted.
  widget_->repaint();
  view_ = view;
  QOpenGLContext* context = widget_->context();
  if (context == nullptr || !context->isValid() || !widget_->isValid())
    return Fail(reason, "no OpenGL context for the window", true);
  // Drawing here uses fixed-function state such as glEnable(GL_TEXTURE_2D), which a core profile
  // rejects.
  if (context->format().profile() == QSurfaceFormat::CoreProfile)
    return Fail(reason, "the driver gives no compatibility profile", true);
  if (!MakeCurrent()) return Fail(reason, "the window's context cannot be made current", true);
  return true;
}

bool LGLContextSurface::MakeCurrent() {
  if (widget_ == nullptr || !widget_->isValid()) return false;
  widget_->makeCurrent();
  // Qt's makeCurrent returns nothing, so success is found by comparing the current context with
  // the widget's own.
  return QOpenGLContext::currentContext() == widget_->context();
}

void LGLContextSurface::DoneCurrent() {
  if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
}

void LGLContextSurface::Present() {
  if (widget_ == nullptr) return;
  // The flush acts on whichever context is current, so it is left out when that is another one.
  // The update only schedules a repaint; the picture appears once events run.
  if (QOpenGLContext::currentContext() == widget_->context()) glFlush();
  widget_->update();
}

bool LGLContextSurface::Resize() {
  if (widget_ == nullptr || widget_->parentWidget() == nullptr) return false;
  widget_->setGeometry(widget_->parentWidget()->rect());
  if (!MakeCurrent()) return false;
  const qreal ratio = widget_->devicePixelRatioF();
  // GL counts device pixels: a widget of 240 x 160 at a ratio of 1.5 needs a viewport of 360 x
  // 240.
  glViewport(0, 0, GLsizei(widget_->width() * ratio), GLsizei(widget_->height() * ratio));
  return true;
}

void LGLContextSurface::SetShown(bool shown) {
  if (widget_ == nullptr) return;
  if (shown) {
    Resize();
  } else {
    // Out of the control's area, as a surface that draws nowhere.
    widget_->setGeometry(-20, 20, 10, 10);
  }
}

bool LGLContextSurface::ReadPixel(int x, int y, unsigned& argb) {
  if (widget_ == nullptr) return false;
  const QImage image = widget_->grabFramebuffer();
  // The bounds are those of the grabbed image, which is in device pixels. A point outside leaves
  // argb untouched.
  if (image.isNull() || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
  argb = image.pixel(x, y);
  return true;
}

