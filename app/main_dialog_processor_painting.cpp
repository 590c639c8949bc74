// Transition frames painted on the processor because OpenGL could not paint them: the
// painters' notice (on a painting thread, once a run) reaches the main window, which says
// so with the reason in its status bar, where the line on the standard error used to be
// all a user got.
#include <string>

#include "app/main_dialog.h"
#include "llib/graphics/gl_paint.h"
#include "llib/unix/thread_run_on_main_thread.h"

namespace {

MainDialog* gListening = nullptr;  // main thread only

class ProcessorPaintingNote : public LThreadRunOnMainThreadData {
public:
  explicit ProcessorPaintingNote(const char* reason) : reason_(reason != nullptr ? reason : "") {}
  void MainThreadFunction() override {
    if (gListening != nullptr)
      gListening->ShowProcessorPaintingNote(reason_.c_str());
  }

private:
  std::string reason_;
};

void PostProcessorPaintingNote(const char* reason) {
  static LThreadRunOnMainThread dispatcher;
  dispatcher.RunOnMainThread(new ProcessorPaintingNote(reason));
}

}  // namespace

void MainDialog::ListenForProcessorPainting(bool listen) {
  if (listen) {
    gListening = this;
    LGLPaint::SetProcessorNotice(PostProcessorPaintingNote);
  } else if (gListening == this) {
    gListening = nullptr;
  }
}

void MainDialog::ShowProcessorPaintingNote(const char* reason) {
  std::string text = "Transitions are drawn without OpenGL";
  if (reason != nullptr && reason[0] != '\0')
    text += std::string(" (") + reason + ")";
  StatusBarSetText(text.c_str(), 0);
}
