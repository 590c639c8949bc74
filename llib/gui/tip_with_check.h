// LTipWithCheck<T>: a tip that is not shown again while the same text (in any letter case)
// is already up at the same place, so that a tip asked for on every mouse move does not
// flicker. T provides TipShow (text, x, y, second text) and IsTipActive (). Main thread.
#pragma once

#include <climits>
#include <cstring>

#include "llib/gui/charsets_lower_case.h"

template <typename T> class LTipWithCheck : public T {
public:
  using T::T;

  bool TipShow(const char* text, int x, int y, const char* secondText) {
    if (text == nullptr) text = "";
    char lower[260];
    LowerCopy(text, lower);
    if (x == lastX_ && y == lastY_ && std::strcmp(lower, lastLower_) == 0 && T::IsTipActive())
      return true;
    std::strncpy(lastText_, text, sizeof(lastText_) - 1);
    lastText_[sizeof(lastText_) - 1] = '\0';
    std::memcpy(lastLower_, lower, sizeof(lastLower_));
    lastX_ = x;
    lastY_ = y;
    return T::TipShow(lastText_, x, y, secondText);
  }

  const char* GetLastText() const { return lastText_; }
  // Forgets the tip shown: the next one shows whatever is up.
  void ResetTipPosition() {
    lastText_[0] = lastLower_[0] = '\0';
    lastX_ = lastY_ = INT_MIN;
  }

private:
  static void LowerCopy(const char* text, char* out) {
    std::strncpy(out, text, 259);
    out[259] = '\0';
    LCharsetsLowerCase(out);
  }

  char lastText_[260] = {};
  char lastLower_[260] = {};
  int lastX_ = -1;
  int lastY_ = -1;
};
