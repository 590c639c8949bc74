// For tests only: a pop-up menu as lines of text, to compare with what a user should see.
#pragma once

#include <string>
#include <vector>

#include "llib/gui/popup_menu.h"
#include "platform/ui/menu.h"

namespace qmtest {

// "-" for a separator, "text [shortcut] *" for a checked item, " (off)" after a disabled
// one, a submenu's items indented by two spaces under its title.
inline void AppendMenuLines(const platform::ui::Menu& menu, const std::string& indent, std::vector<std::string>& out) {
  for (int i = 1; i <= menu.GetItemCount(); ++i) {
    if (menu.IsSeparator(i)) {
      out.push_back(indent + "-");
      continue;
    }
    std::string line = indent + menu.GetItemText(i);
    if (!menu.GetItemShortcutText(i).empty()) line += " [" + menu.GetItemShortcutText(i) + "]";
    if (menu.GetItemMark(i) == platform::ui::MenuMark::kCheck) line += " *";
    if (!menu.IsItemEnabled(i)) line += " (off)";
    out.push_back(line);
    if (const platform::ui::Menu* sub = menu.GetItemSubmenu(i)) AppendMenuLines(*sub, indent + "  ", out);
  }
}

inline std::vector<std::string> MenuLines(const LPopupMenu& menu) {
  std::vector<std::string> out;
  AppendMenuLines(*menu.GetMenuRef(), "", out);
  return out;
}

}  // namespace qmtest
