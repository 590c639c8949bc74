// The start-up benchmark's child with the main window: the program's common start, the
// application object and an empty main window, ended at once when its first launch command
// has been delivered (nothing of the close is timed). It prints the monotonic clock of that moment in nanoseconds.
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "app/main_window.h"
#include "llib/sys/app_start_up.h"
#include "llib/unix/hang_detector.h"
#include "platform/ui/gui_application.h"

namespace {

class FirstLaunchWindow : public LMainWindow {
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
  platform::ui::GuiApplication application(argc, argv);
  FirstLaunchWindow window;
  window.Run();
  return 1;  // the launch command never came
}
