// LDialogMenu: a small dialog that offers a list of choices as command links under a
// message, with an optional Cancel and an optional "Show this dialog again" box, and
// answers the id of the choice the user took (-1 when cancelled).
#pragma once

#include "llib/gui/dialog.h"

// A choice; a list ends at the first id of 0 or less.
struct LDialogMenuItem {
  int id = 0;
  const char* text = nullptr;
  const char* note = nullptr;
};

class LDialogMenu : public LDialog {
public:
  static constexpr int kMessageId = 101;
  static constexpr int kSecondMessageId = 102;
  static constexpr int kLineId = 103;
  static constexpr int kShowAgainId = 104;
  static constexpr int kFirstChoiceId = 200;

  // The texts and the items must outlive Run.
  LDialogMenu(WindowRef parent, const char* caption, const char* message, const char* secondMessage,
              const LDialogMenuItem* items, int defaultItemId, bool closeBox);

  // The chosen item's id, -1 when the dialog was cancelled or could not open.
  int Run();
  void SetCancelAllowed(bool allowed) { cancelAllowed_ = allowed; }
  void SetShowAgainBox(bool shown, bool state) {
    showAgainBox_ = shown;
    showAgain_ = state;
  }
  bool GetShowAgain() const { return showAgain_; }

  void InitDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  bool CmCancel() override;

private:
  void ReadShowAgain();

  WindowRef parent_;
  const char* caption_;
  const char* message_;
  const char* secondMessage_;
  int itemCount_ = 0;
  const LDialogMenuItem* items_;
  int chosen_ = -1;
  int defaultItemId_;
  bool cancelAllowed_ = true;
  bool showAgainBox_ = false;
  bool showAgain_ = true;
  const char* showAgainText_ = "Show this dialog again";
  bool closeBox_;
};
