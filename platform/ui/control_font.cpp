/*
 * Changes the bold, italic and underline of the widget's current font, keeping its family and
 * size; a null view or widget changes nothing.
 */
#include "platform/ui/control_font.h"

#include <QFont>
#include <QWidget>

#include "platform/ui/native_widgets.h"

namespace platform::ui {

void SetViewFontStyle(View* view, bool bold, bool italic, bool underline) {
  QWidget* widget = view != nullptr ? NativeWidget(view) : nullptr;
  if (widget == nullptr) return;
  QFont font = widget->font();
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  widget->setFont(font);
}

}  // namespace platform::ui
