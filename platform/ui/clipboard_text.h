// The desktop's clipboard as text: whether it holds text (plain or rich), its plain text,
// and putting a text on it. Main thread only.
#pragma once

#include <string>

namespace platform::ui {

bool ClipboardHasText();
std::string GetClipboardText();
void SetClipboardText(const std::string& text);

}  // namespace platform::ui
