// The slant of a view's text, which TextStyle leaves out: a caption set in italic (the text
// tool's "I" button) takes it after its style, and a later style sets it upright again.
#pragma once

namespace platform::ui {

class View;

void SetTextItalic(View* view, bool italic);
bool IsTextItalic(const View* view);

}  // namespace platform::ui
