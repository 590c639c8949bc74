/*
 * Asks for a clock text in a small dialog and checks it before handing it back. InitDialog fills
 * the field from the caller's buffer; CmOk passes the typed text through IsValidTime and
 * TimeTextProblem and writes the buffer only when no problem is found. The caption, buffer and
 * range are to be set before Open, because InitDialog reads the first two.
 */
#include "ui/new_position_dialog.h"

#include <algorithm>
#include <cctype>

#include "llib/gui/text_cut.h"
#include "llib/media/sound_time.h"

namespace {

enum : int { kPrompt = 102, kTime = 103, kLine = 104 };

constexpr int kWidth = 414;
constexpr int kHeight = 118;
constexpr int64_t kDayMs = 86'400'000;
constexpr const char* kPositive = "You must enter a positive number.";

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(kPrompt, "Enter Position", x + 18, y + 14, 378);
  dialog.AddInput(kTime, x + 18, y + 40, 378);
  dialog.AddHLine(kLine, x + 18, y + 72, 378);
  if (standardButtons) {
    dialog.AddHelpButton();
    dialog.AddOkButton("Set");
    dialog.AddCancelButton();
  }
}

}  // namespace

// The caption is copied, but only the pointer to the text is kept: the buffer must outlive the
// dialog and hold 260 bytes, the size CmOk writes with.
void LNewPositionDlg::SetPositionDlgVars(const char* caption, char* timeText, int value1,
                                         int value2) {
  caption_ = caption != nullptr ? caption : "";
  timeText_ = timeText;
  value1_ = value1;
  value2_ = value2;
}

void LNewPositionDlg::SetTimeMinMax(int minMs, int maxMs, const char* rangeMessage) {
  minMs_ = std::max(0, minMs);
  // A highest value at or below the lowest is lifted to one above it: (5000, 10) gives 5000 to
  // 5001, and (-50, 100000000) gives 0 to 86400000.
  maxMs_ = std::max<int64_t>(std::min<int64_t>(maxMs, kDayMs), minMs_ + 1);
  if (rangeMessage != nullptr) rangeMessage_ = std::string(rangeMessage).substr(0, 259);
}

bool LNewPositionDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, "Enter Position", false, Layout});
}

// Reads the caller's buffer, not the field, so a newly typed time counts only after CmOk has
// accepted it.
int64_t LNewPositionDlg::GetTimeInt() const {
  LSoundTime time;
  time.SetText(timeText_);
  return time.GetTime();
}

// The text is scanned from the left and the first fault met decides the message: in "1.5:2" the
// point is noted, then the colon is refused. The range is checked last, on a text that passed the
// scan.
std::string LNewPositionDlg::TimeTextProblem(const char* text) const {
  if (text == nullptr) return "";
  std::string whole = text;
  if (whole.empty()) return kPositive;
  bool point = false;
  int colons = 0;
  for (char c : whole) {
    if (isdigit(static_cast<unsigned char>(c))) continue;
    if (c == '-') return kPositive;
    if (c == '.') {
      if (whole == ".") return kPositive;
      if (point) return "More than 1 decimal point found.";
      point = true;
    } else if (c == ':') {
      if (whole == ":") return kPositive;
      if (point) return "Colon appears after a decimal point.";
      if (++colons > 3) return "More than 3 colons found.";
    } else {
      return "Invalid character(s) found.\n\nValid characters are '0123456789.:'";
    }
  }
  if (!rangeMessage_.empty()) {
    LSoundTime time;
    time.SetText(text);
    // Both ends belong to the range: with a highest of 5001, "5.001" passes and "5.002" is
    // refused.
    if ((minMs_ >= 0 && time.GetTime() < minMs_) || (maxMs_ >= 0 && time.GetTime() > maxMs_))
      return rangeMessage_;
  }
  return "";
}

bool LNewPositionDlg::IsValidTime(const char* text) {
  // Null needs its own test, since the empty message TimeTextProblem gives for it would read as
  // valid below.
  if (text == nullptr) return false;
  std::string problem = TimeTextProblem(text);
  if (problem.empty()) return true;
  PopupControlDataInvalid(kTime, problem.c_str());
  return false;
}

void LNewPositionDlg::InitDialog() {
  SetCaption(caption_.c_str());
  std::string lower = caption_;
  // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
  // behaviour is undefined.
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  SetText(kPrompt, ("Enter new " + lower + ":").c_str());
  SetText(kTime, timeText_ != nullptr ? timeText_ : "");
  SetFocus(kTime);
  SetTextSelectionAll(kTime);
}

bool LNewPositionDlg::CmOk() {
  LStringLongTemplate<char> typed;
  GetText(kTime, typed);
  if (!IsValidTime(typed.GetString())) {
    // The refused text gives way to the caller's, which is still unchanged; returning false keeps
    // the dialog open.
    SetText(kTime, timeText_ != nullptr ? timeText_ : "");
    return false;
  }
  if (timeText_ != nullptr) LCopyTextCut(timeText_, 260, typed.GetString());
  return true;
}

void LNewPositionDlg::CmHelp() { DisplayHelpPage("getnewposition"); }
