// The start-up benchmark's peer: a bare Qt program that shows one widget and ends at once
// when its first posted event arrives. It prints the monotonic clock of that moment in
// nanoseconds.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

class FirstEvent : public QWidget {
public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      fflush(stdout);
      _exit(0);
    }
    return QWidget::event(e);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  FirstEvent widget;
  widget.resize(1016, 680);
  widget.setWindowTitle("Bare");
  widget.show();
  QCoreApplication::postEvent(&widget, new QEvent(QEvent::User), Qt::HighEventPriority);
  application.exec();
  return 1;  // the posted event never came
}
