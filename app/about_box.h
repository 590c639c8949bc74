// LAboutBox: the program's icon, the product's name, version and rights notice with a link
// to its web page, and the licence terms and credits that the components registered, each
// on a tab of its own. A tab without text goes; the About tab goes too when it would be
// alone, so no tab row shows then. OK closes the box.
#pragma once

#include <string>
#include <vector>

#include "llib/gui/modeless.h"

class LAboutBox : public LModelessDialog {
public:
  static constexpr int kLogo = 101;
  static constexpr int kLink = 107;
  static constexpr int kTabs = 108;
  static constexpr int kText = 110;

  bool Open(LWindow& parent);
  void InitDialog() override;
  void Command(int command, int notification) override;
  // The page of the selected tab.
  void TabViewUpdate();

private:
  std::string terms_;
  std::string credits_;
  std::vector<int> pages_;  // per tab: 0 about, 1 terms, 2 credits
};
