// A window made from its description in an interface file: the window of the class, place
// and size the file gives, and its controls, nested as in the file.
#include <cstdio>

#include "llib/gui/interface_file.h"
#include "llib/gui/window.h"

using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

namespace {

// Builds one control and then its children with the new view as their parent. If a view cannot be
// created, its children are skipped with it, while its siblings are still built.
void BuildControl(Window& window, View* parent, const LInterfaceControl& description) {
  View* view = View::Create(parent, description.kind, {description.x, description.y, description.width, description.height});
  if (view == nullptr)
    return;
  LWindow::_SetControlID(view, description.id);
  view->SetCommandID(description.command);
  if (description.kind == ui::kViewKindTabs) {
    // The number of items sets the number of tabs before the titles go in. Tabs count from 1, so
    // items[0] titles tab 1.
    view->SetMaximum(static_cast<int>(description.items.size()));
    for (size_t i = 0; i < description.items.size(); ++i)
      view->SetTabTitle(static_cast<int>(i + 1), description.items[i].title);
  } else if (description.kind == ui::kViewKindPopupButton) {
    for (const LInterfaceItem& item : description.items) {
      if (item.separator)
        view->AppendMenuSeparator();
      else
        view->AppendMenuItem(item.title);
    }
  }
  // A round button gets the help icon, and a title in the description is not used for it.
  if (description.kind == ui::kViewKindRoundButton)
    view->SetHelpIcon();
  else if (!description.title.empty())
    view->SetTitle(description.title);
  if (description.hasMinimum)
    view->SetMinimum(description.minimum);
  // For tabs the maximum already holds the number of tabs, which a value from the file would
  // overwrite.
  if (description.hasMaximum && description.kind != ui::kViewKindTabs)
    view->SetMaximum(description.maximum);
  // Set after minimum and maximum, so that the value meets the final range.
  if (description.hasValue)
    view->SetValue(description.value);
  view->SetEnabled(description.enabled);
  view->SetVisible(description.visible);
  if (description.isDefault)
    window.SetDefaultButton(view);
  if (description.isCancel)
    window.SetCancelButton(view);
  for (const LInterfaceControl& child : description.children)
    BuildControl(window, view, child);
}

}  // namespace

// True means that a new window was made. False does not have to mean failure: a window that
// already exists is shown again and also answers false, before the file is read.
bool LWindow::CreateFromNIB(const char* file, const char* windowName) {
  if (IsWindowValid()) {
    ShowWindow(true);
    return false;
  }
  LInterfaceWindow description;
  std::string error;
  if (!LReadInterfaceWindow(file, windowName, description, error)) {
    // Null names are printed as empty text, since passing null for %s is undefined.
    fprintf(stderr, "interface file \"%s\", window \"%s\": %s\n", file != nullptr ? file : "",
            windowName != nullptr ? windowName : "", error.c_str());
    return false;
  }
  // These three attributes are added to those the file gives, whether or not it lists them.
  uint32_t attributes = description.attributes | ui::kWindowCompositingAttribute |
                        ui::kWindowStandardHandlerAttribute | ui::kWindowFrameworkScaledAttribute;
  window_ = Window::Create(description.windowClass, attributes,
                           {description.x, description.y, description.width, description.height});
  if (window_ == nullptr)
    return false;
  window_->SetTitle(description.title);
  // The content view is the parent of the outermost controls, so it has to be known before the
  // loop below.
  root_ = window_->GetContentView();
  SetThisProperty(this);
  for (const LInterfaceControl& control : description.controls)
    BuildControl(*window_, root_, control);
  InitCaption();
  SetModal();
  return true;
}
