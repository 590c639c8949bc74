/*
 * Shows Qt's colour picker over an optional owner window and waits in a nested event loop for the
 * answer, writing the caller's colour after an accepted, valid choice.
 */
#include "platform/ui/color_dialog.h"

#include <QColorDialog>
#include <QPointer>

#include "platform/ui/native_widgets.h"

namespace platform::ui {

bool RunColorDialog(ColorRGB8& colour, int screenX, int screenY, const char* prompt, Window* parent) {
  QWidget* owner = Window::IsValid(parent) ? NativeWidget(parent) : nullptr;
  // On the heap: an owner closed while the picker is up deletes it with its other children.
  QPointer<QColorDialog> dialog = new QColorDialog(QColor(colour.red, colour.green, colour.blue), owner);
  dialog->setOption(QColorDialog::DontUseNativeDialog);
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->setWindowTitle(QString::fromUtf8(prompt != nullptr ? prompt : ""));
  dialog->move(screenX, screenY);
  const bool accepted = dialog->exec() == QDialog::Accepted;
  // The owner went while exec ran and took the dialog along, so nothing is left to read or delete.
  if (dialog.isNull()) return false;
  const QColor chosen = dialog->selectedColor();
  delete dialog.data();
  if (!accepted || !chosen.isValid()) return false;
  colour = {uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())};
  return true;
}

}  // namespace platform::ui
