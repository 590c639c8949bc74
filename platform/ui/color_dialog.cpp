#include "platform/ui/color_dialog.h"

#include <QColorDialog>
#include <QPointer>

#include <memory>

#include "platform/ui/native_widgets.h"

namespace platform::ui {

bool RunColorDialog(ColorRGB8& colour, int screenX, int screenY, const char* prompt, Window* parent) {
  QWidget* owner = Window::IsValid(parent) ? NativeWidget(parent) : nullptr;
  // On the heap and watched: an owner that goes while the dialog is open takes the dialog
  // with it, which must then be neither freed again nor read.
  QPointer<QColorDialog> dialog = new QColorDialog(QColor(colour.red, colour.green, colour.blue), owner);
  dialog->setOption(QColorDialog::DontUseNativeDialog);
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->setWindowTitle(QString::fromUtf8(prompt != nullptr ? prompt : ""));
  dialog->move(screenX, screenY);
  const int result = dialog->exec();
  if (!dialog) return false;
  const std::unique_ptr<QColorDialog> done(dialog.data());
  if (result != QDialog::Accepted) return false;
  QColor chosen = done->selectedColor();
  if (!chosen.isValid()) return false;
  colour = {uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())};
  return true;
}

}  // namespace platform::ui
