// Private to platform code: the text engine over a Qt font, for the window layer, whose
// controls draw in Qt fonts and must measure as painted text does.
#pragma once

#include <QFont>
#include <QString>

namespace platform::paint {

// The widest line (its glyphs' bounds, rounded up) and the height of all lines of the text,
// broken at its line breaks and, when wrapWidth is above 0, at that width. False without an
// application object.
bool MeasureQtText(const QFont& font, const QString& text, double wrapWidth, int* width,
                   int* height);

}  // namespace platform::paint
