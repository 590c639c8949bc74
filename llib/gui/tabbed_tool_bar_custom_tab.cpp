// The custom tab: the Customize button, then copies of the buttons the user picked, kept
// as their command ids in "TabbedToolBar"/"Items" ("%d," each, -1 a separator).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "llib/gui/tabbed_tool_bar_customise_dialog.h"
#include "llib/gui/tabbed_tool_bar_private.h"
#include "llib/sys/settings_store.h"

namespace {

constexpr const char* kSection = "TabbedToolBar";
constexpr const char* kKey = "Items";

LToolBarItemInternal MakeCustomiseButton() {
  LToolBarItem item;
  item.command = LTabbedToolBar::kCustomiseCommand;
  item.image = 332;
  item.label = "Customize";
  item.helpText = "Show or hide toolbar items";
  return LToolBarItemInternal(item);
}

}  // namespace

// The last entry of tabs_ is the end marker, which GetTabCount leaves out, so the count is the
// index to insert at: with tabs 0 to 5 the new one becomes 6 and the marker moves to 7. customTab
// must be set before CustomTabUpdate, which returns at once while it is 0. The caption is "Custom"
// whatever the name.
int LTabbedToolBarPrivate::CustomTabAdd(int command, const char* name) {
  (void)name;
  LTabbedToolBarTabInternal tab;
  tab.command = static_cast<uint16_t>(command);
  std::snprintf(tab.caption, sizeof tab.caption, "%s", "Custom");
  const int index = GetTabCount();
  tabs_.insert(tabs_.begin() + index, std::move(tab));
  customTab = index;
  CustomTabUpdate();
  return index;
}

bool LTabbedToolBarPrivate::IsItemOKForCustomTab(const LToolBarItemInternal& item) {
  return item.Caption()[0] != '\0' && item.Tip()[0] != '\0' && !item.IsSeparator();
}

// Inserts before the right-aligned separator (type 5), or at the end if there is none, so the tab
// keeps its tail. An index outside the tabs is ignored.
void LTabbedToolBarPrivate::AddItemToTab(int tab, const LToolBarItemInternal& item) {
  if (tab < 0 || tab >= GetTabCount())
    return;
  std::vector<LToolBarItemInternal>& items = tabs_[tab].items;
  auto at = items.begin();
  while (at != items.end() && at->type != 5)
    ++at;
  LToolBarItemInternal copy(item);
  // The source may be on screen under the mouse; its drawing and press state must not carry over
  // to a button that has not been painted yet.
  copy.drawn = copy.hovered = copy.pressed = copy.dropdownPartPressed = copy.toolTipShown = false;
  items.insert(at, copy);
}

void LTabbedToolBarPrivate::AddSeparatorToTab(int tab) {
  LToolBarItemInternal separator;
  separator.type = 6;
  AddItemToTab(tab, separator);
}

// Rebuilds the tab from the setting, so pointers to its old items die here. The tail goes in
// before the buttons because AddItemToTab looks for it.
void LTabbedToolBarPrivate::CustomTabUpdate() {
  if (customTab <= 0 || customTab >= GetTabCount())
    return;
  std::vector<LToolBarItemInternal>& items = tabs_[customTab].items;
  items.clear();
  items.push_back(MakeCustomiseButton());
  AppendTabEnd(items);

  LStringLongTemplate<char> value;
  LUserSettingGetString(kSection, kKey, "", value);
  const std::string stored = value.GetString();
  if (!stored.empty()) {
    size_t start = 0;
    while (start < stored.size()) {
      // A last id without a comma runs to the end of the text; after a trailing comma start equals
      // the size and the loop ends.
      size_t end = stored.find(',', start);
      if (end == std::string::npos)
        end = stored.size();
      const std::string token = stored.substr(start, end - start);
      start = end + 1;
      char* rest = nullptr;
      const long id = std::strtol(token.c_str(), &rest, 10);
      if (rest == token.c_str())
        continue;  // not a number: left in the stored value
      if (id == -1) {
        AddSeparatorToTab(customTab);
        continue;
      }
      if (const LToolBarItemInternal* item = GetItem(static_cast<int>(id)))
        if (item->command != static_cast<uint32_t>(LTabbedToolBar::kCustomiseCommand))
          AddItemToTab(customTab, LToolBarItemInternal(*item));
    }
    LUserSettingSetString(kSection, kKey, stored.c_str());
  }
  LayoutItems(surfaceWidth);
  Update();
}

// Returns pointers into the other tabs' items, good only until those lists change. The first tab
// with a command supplies its entry: 1007 is on Home, Clips and Audio, and Home's is taken.
std::vector<const LToolBarItemInternal*> LTabbedToolBarPrivate::GetCustomTabCandidates() const {
  std::vector<const LToolBarItemInternal*> candidates;
  for (int t = 0; t < GetTabCount(); ++t) {
    if (t == customTab)
      continue;
    for (const LToolBarItemInternal& item : tabs_[t].items) {
      if (!IsItemOKForCustomTab(item))
        continue;
      bool known = false;
      for (const LToolBarItemInternal* candidate : candidates)
        known = known || candidate->command == item.command;
      if (!known)
        candidates.push_back(&item);
    }
  }
  return candidates;
}

void LTabbedToolBarPrivate::CustomTabEdit() {
  if (customTab <= 0 || window == nullptr)
    return;
  const std::vector<const LToolBarItemInternal*> candidates = GetCustomTabCandidates();
  std::vector<const LToolBarItemInternal*> current;
  for (const LToolBarItemInternal& item : tabs_[customTab].items)
    if (IsItemOKForCustomTab(item))
      current.push_back(&item);
  LTabbedToolBarCustomiseDialog dialog(candidates, current);
  if (!dialog.OpenBlankNonResizable(*window, 100, 100))
    return;
  std::vector<const LToolBarItemInternal*> chosen;
  dialog.GetItemsToShow(chosen);
  // Chosen items are never separators, so saving drops a stored -1 as well as ids that matched no
  // button. With nothing checked the text is empty, which leaves only Customize.
  std::string text;
  for (const LToolBarItemInternal* item : chosen)
    text += std::to_string(item->command) + ",";
  LUserSettingSetString(kSection, kKey, text.c_str());
  CustomTabUpdate();
}
