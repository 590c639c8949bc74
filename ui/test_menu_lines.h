// For tests only: a menu written out one line per item, "id text", "-" for a separator,
// " (disabled)" after a disabled item and a sub-menu's lines in "[...]".
#pragma once

#include <string>
#include <vector>

#include "platform/ui/menu.h"

namespace qmtest {

inline std::vector<std::string> MenuLines(const platform::ui::Menu& menu) {
  std::vector<std::string> lines;
  for (int i = 1; i <= menu.GetItemCount(); ++i) {
    if (menu.IsSeparator(i)) {
      lines.push_back("-");
      continue;
    }
    std::string line = std::to_string(menu.GetItemCommand(i)) + " " + menu.GetItemText(i);
    if (!menu.IsItemEnabled(i)) line += " (disabled)";
    if (const platform::ui::Menu* sub = menu.GetItemSubmenu(i)) {
      line += " [";
      for (const std::string& inner : MenuLines(*sub)) line += inner + "; ";
      line += "]";
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qmtest
