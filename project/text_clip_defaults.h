// A new title set up from the text tool's last choices in the settings section
// "TextClipSettings": face, colour, height, weight, underline and italic as the text's
// first format, and the layout (background, border, outline, alignment, scrolling).
#pragma once

#include <memory>

#include "project/clip_text.h"

// An empty "TextFace" becomes "Arial" and is written back.
std::unique_ptr<QMClipText> QMNewTextClipFromSettings();
