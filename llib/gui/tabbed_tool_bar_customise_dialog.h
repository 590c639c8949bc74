// LTabbedToolBarCustomiseDialog: the check list of the buttons the custom tab may show,
// "Customize Toolbar". The candidates are borrowed; the check flags are the dialog's own
// and follow every change of a row's check box.
#pragma once

#include <vector>

#include "llib/gui/dialog.h"

class LToolBarItemInternal;

class LTabbedToolBarCustomiseDialog : public LDialog {
public:
  static constexpr int kList = 1000;
  static constexpr int kCheckChanged = 2000;

  LTabbedToolBarCustomiseDialog(const std::vector<const LToolBarItemInternal*>& candidates,
                                const std::vector<const LToolBarItemInternal*>& current);

  void InitDialog() override;
  void CmHelp() override;
  void Command(int command, int notification) override;
  // The checked candidates in candidate order.
  void GetItemsToShow(std::vector<const LToolBarItemInternal*>& out) const;
  const std::vector<bool>& GetChecks() const { return checks_; }

private:
  const std::vector<const LToolBarItemInternal*>& candidates_;
  std::vector<bool> checks_;
};
