// The start-up benchmark's child with the editor itself: the program's own start steps and
// its main window, ended at once when its first launch command has been delivered. It
// prints the monotonic clock of that moment in nanoseconds. A first start (empty user
// folders) installs and writes the built-in presets before its window shows.
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "app/editor_start.h"
#include "app/main_dialog.h"
#include "llib/sys/app_start_up.h"
#include "llib/unix/hang_detector.h"
#include "platform/ui/gui_application.h"

namespace {

class FirstLaunchEditor : public MainDialog {
public:
  void EvLaunched() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    fflush(stdout);
    // The marker of a running program goes, or the next start would ask whether it hung.
    LDebugHangDetectorDestroy();
    _exit(0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  LUnixAppInitCommon(argc, argv);
  QMPrepareEditorStart(gargc, gargv);
  platform::ui::GuiApplication application(argc, argv);
  QMCheckEditorComponents();
  FirstLaunchEditor window;
  window.Run();
  return 1;  // the launch command never came
}
