// Private to platform code: the Qt fonts behind the text engine's faces and styles.
#pragma once

#include <QFont>

#include "platform/paint/font_style.h"

namespace platform::paint {

// The dots per inch that Qt turns point sizes into pixels with, when no device is given.
double FontDotsPerInch();
// The font of a style: its face (the desktop's general font for 0 or an unknown face) at its
// size in pixels, with its attributes.
QFont QtFontOf(const FontStyle& style);

}  // namespace platform::paint
