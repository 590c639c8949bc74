// By-id forms of control operations, a control's title and default font, the window's
// frame as a rectangle and in dialog units.
#include "llib/gui/control_text.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/window.h"

using platform::ui::Rect;
using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

void LWindow::GetControlPositionPixels(int id, int& x, int& y) {
  x = y = 0;
  if (ControlRef control = FindControlHandle(id))
    _GetControlPositionPixels(control, x, y);
}

void LWindow::RedrawControl(int id) { _RedrawControl(FindControlHandle(id)); }

bool LWindow::IsControlEnabled(int id) {
  ControlRef control = _GetContainingControlHandle(id);
  return control != nullptr && control->IsEnabled();
}

bool LWindow::IsControlVisible(int id) {
  ControlRef control = _GetContainingControlHandle(id);
  return control != nullptr && control->IsVisible();
}

bool LWindow::IsControlListView(int id) { return GetControlKind(id) == kLKindDataBrowser; }

void LWindow::_SetControlText(ControlRef control, const char* text) {
  if (View::IsValid(control))
    control->SetTitle(LValidUTF8Prefix(text));
}

// The control keeps its size and faces and takes the system font's family.
void LWindow::_SetControlFontDefault(ControlRef control) {
  if (View::IsValid(control) && LGuiFont::GetSystemFontID() > 0) {
    char name[260];
    LGuiFont::GetSystemFontName(name);
    ui::TextStyle style = control->GetTextStyle();
    style.family = name;
    control->SetTextStyle(style);
  }
  _RedrawControl(control);
}

void LWindow::SetWindowRect(WindowRef window, const RECT& rect) {
  if (Window::IsValid(window))
    window->SetStructureBounds({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
}

void LWindow::SizeDialog(int width, int height) { SizeWindowPixels(width * 2, height * 2); }
