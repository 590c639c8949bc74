#include "platform/ui/color_dialog.h"

#include <QColorDialog>

#include "platform/ui/native_widgets.h"

namespace platform::ui {

bool RunColorDialog(ColorRGB8& colour, int screenX, int screenY, const char* prompt, Window* parent) {
  QWidget* owner = Window::IsValid(parent) ? NativeWidget(parent) : nullptr;
  QColorDialog dialog(QColor(colour.red, colour.green, colour.blue), owner);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setWindowTitle(QString::fromUtf8(prompt != nullptr ? prompt : ""));
  dialog.move(screenX, screenY);
  if (dialog.exec() != QDialog::Accepted) return false;
  QColor chosen = dialog.selectedColor();
  if (!chosen.isValid()) return false;
  colour = {uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())};
  return true;
}

}  // namespace platform::ui
