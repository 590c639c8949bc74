// Progress bars: a determinate bar from 0 to 100, or the barber pole of work of unknown
// length.
#include <algorithm>
#include <cmath>

#include "llib/gui/window.h"

namespace ui = platform::ui;

namespace {

ControlRef ProgressBar(LWindow& window, int id) { return window._FindControlOfKind(id, ui::kViewKindProgressBar); }

}  // namespace

ControlRef LWindow::AddProgressBar(int id, int x, int y, int width) {
  ControlRef control = _CreateControl(ui::kViewKindProgressBar, id, x, y, width, 16);
  if (control == nullptr)
    return nullptr;
  control->SetIndeterminate(false);
  control->SetMinimum(0);
  control->SetMaximum(100);
  control->SetValue(0);
  return control;
}

ControlRef LWindow::AddProgressBar(int id) { return AddProgressBar(id, NextPlacementX(), -300, 500); }

void LWindow::PBSetProgress(int id, double fraction) {
  ControlRef control = ProgressBar(*this, id);
  if (control == nullptr)
    return;
  control->SetIndeterminate(false);
  // The whole part, kept within the bar's range (a fraction may be anything, NaN too).
  double percent = fraction * 100.0;
  int value = std::isfinite(percent) ? static_cast<int>(std::max(-1e9, std::min(1e9, std::trunc(percent)))) : 0;
  control->SetValue(value);
}

void LWindow::PBSetProgressIndeterminateOn(int id) {
  if (ControlRef control = ProgressBar(*this, id))
    control->SetIndeterminate(true);
}

void LWindow::PBSetProgressIndeterminateOff(int id) {
  if (ControlRef control = ProgressBar(*this, id))
    control->SetIndeterminate(false);
}
