// A control drawn in a style of its own font: bold, italic or underlined, for a button
// whose label shows the style it stands for.
#pragma once

namespace platform::ui {

class View;

void SetViewFontStyle(View* view, bool bold, bool italic, bool underline);

}  // namespace platform::ui
