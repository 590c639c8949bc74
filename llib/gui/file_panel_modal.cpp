/*
 * Raises the quit counter and turns the menus off before the panel runs, then undoes both in
 * reverse order afterwards.
 */
#include "llib/gui/file_panel_modal.h"

#include "llib/gui/application.h"
#include "llib/gui/main_menu.h"

int LFilePanelModal::Open(LWindow* parent) {
  ++LApplication::iDontQuitCounter;
  LMainMenu::DisableMenus();
  answer_ = platform::ui::RunFilePanel(options_, parent != nullptr ? parent->GetWindowRef() : nullptr, chosen_);
  ran_ = true;
  LMainMenu::EnableMenus();
  --LApplication::iDontQuitCounter;
  return answer_;
}
