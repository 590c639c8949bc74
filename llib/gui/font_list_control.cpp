/*
 * Fills the pop-up with names and records each item's menu position and font id. The menu-opening
 * handler later uses these records to set the fonts, once per filling.
 */
#include "llib/gui/font_list_control.h"

#include "llib/gui/fonts_installed.h"
#include "platform/ui/view.h"

namespace ui = platform::ui;

LFontListControl::~LFontListControl() { ui::EventTarget::RemoveHandler(opening_); }

bool LFontListControl::Init(int id, LWindow& window) {
  // A repeated Init drops the earlier handler first; zeroing the reference keeps a failed Init
  // from leaving a stale one for the destructor.
  ui::EventTarget::RemoveHandler(opening_);
  opening_ = 0;
  control_ = window._FindControlOfKind(id, ui::kViewKindPopupButton);
  if (control_ == nullptr) return false;
  window.PDLInit(id);
  // Installed after the list's own handler, so it runs first; the opening then goes on.
  opening_ = control_->InstallHandler({{ui::kEventClassMenu, ui::kEventMenuOpening}}, [this](ui::Event&) {
    ApplyFonts();
    return ui::EventStatus::kNotHandled;
  });
  FontListPopulate(id, window);
  return true;
}

void LFontListControl::FontListPopulate(int id, LWindow& window) {
  window.PDLClear(id);
  items_.clear();
  ControlRef control = window._FindControlOfKind(id, ui::kViewKindPopupButton);
  for (LFontsInstalledIterator font; font.IsValid(); font.Next()) {
    if (font.Get()->fontId == 0) continue;
    int index = window.PDLAddString(id, font.GetFontName());
    // The list's index is shifted to the menu's and made 1-based: a shifted index of 0 is item 1.
    if (index >= 0 && control != nullptr)
      items_.push_back({LWindow::ShiftMenuIndex(control, index, true) + 1, font.Get()->fontId});
  }
  fontsApplied_ = false;
}

void LFontListControl::ApplyFonts() {
  // The control may be gone by now, so it is checked before its items are touched.
  if (fontsApplied_ || !ui::View::IsValid(control_)) return;
  for (const LFontListMenuItem& item : items_) control_->SetMenuItemFont(item.item, item.fontId);
  fontsApplied_ = true;
}
