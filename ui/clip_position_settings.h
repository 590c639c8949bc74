// Where clips added to a sequence go, and whether to ask each time: the user's choice kept
// in the settings ("Settings"/"AddClipPosition": 0 the start of the sequence, 1 the cursor,
// 2 the end, 3 the cursor on a new track; "Settings"/"DoNotAskClipPosition"). The bins, the
// previews' add commands and the Media options page read and set it here.
#pragma once

class QMClipPositionDlg {
public:
  // 2 when nothing is stored.
  static int GetAddClipPosition();
  static void SetAddClipPosition(int position);
  // False when nothing is stored.
  static bool IsDoNotAskChecked();
  // The options page passes true when the user chose to be asked each time: the stored flag
  // is the negation of the argument.
  static void SetDoNotAsk(bool ask);
};
