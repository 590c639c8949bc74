/*
 * Changes only the italic flag in a copy of the widget's font and sets that back; an invalid view
 * is ignored and reads as upright.
 */
#include "platform/ui/text_slant.h"

#include "platform/ui/native_widgets.h"

namespace platform::ui {

void SetTextItalic(View* view, bool italic) {
  if (!View::IsValid(view)) return;
  QWidget* widget = NativeWidget(view);
  QFont font = widget->font();
  font.setItalic(italic);
  widget->setFont(font);
}

bool IsTextItalic(const View* view) { return View::IsValid(view) && NativeWidget(view)->font().italic(); }

}  // namespace platform::ui
