// The desktop's clipboard: its text (plain or rich), and its whole content as MIME formats
// with their data. The program owns the clipboard from ClearClipboard until anyone else
// (another program, or a text copied here) puts something there; only while it owns it does
// PutClipboardData add formats, so nothing of the program's is ever mixed into someone
// else's content. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace platform::ui {

bool ClipboardHasText();
std::string GetClipboardText();
void SetClipboardText(const std::string& text);

// There is a clipboard: the program runs as an application with a display.
bool IsClipboardAvailable();
// The formats on the clipboard now, in its order; none without a clipboard.
std::vector<std::string> GetClipboardFormats();
// False when the format is not there now or no data came for it.
bool GetClipboardData(const std::string& mime, std::string& data);
// Empties the clipboard and makes the program its owner; false without a clipboard.
bool ClearClipboard();
// Adds the format, or replaces its data; false unless the program owns the clipboard. UTF-8
// text also goes under the desktop's plain-text name, which every program reads.
bool PutClipboardData(const std::string& mime, const std::string& data);

}  // namespace platform::ui
