// LTabView: a dialog that switches between pages through its tab control (id 80): a click
// on another tab leaves the current one (_SwitchFromTab) and shows the new one
// (_SwitchToTab). Tabs count from 1.
#pragma once

#include "llib/gui/dialog.h"

class LTabView : public LDialog {
public:
  static constexpr int kTabControlId = 80;

  LTabView() = default;
  ~LTabView() override;

  // Takes the tab control and shows the tab.
  void InitTabView(int tab);
  void SwitchToTab(int tab);
  int GetCurrentTab() const { return currentTab_; }
  ControlRef GetTabControl() const { return tabControl_; }

protected:
  virtual void _SwitchFromTab() {}
  // Here it only makes the tab the current one.
  virtual void _SwitchToTab(int tab) { currentTab_ = tab; }

  int currentTab_ = 1;
  ControlRef tabControl_ = nullptr;

private:
  platform::ui::EventStatus TabHitHandler(platform::ui::Event& event);
  platform::ui::EventHandlerRef tabHandler_ = 0;
};
