// The kind of subtitle clip that the project reader makes for the records of a file: the
// subtitle editor's layer, above the project model, installs it. Until one is installed a
// reader has nothing to read subtitle records into and counts them as left out.
#pragma once

#include "project/subtitle_clip.h"

using QMSubtitleClipMaker = QMSubtitleClip* (*)();

// Null takes the maker away.
void QMSetSubtitleClipMaker(QMSubtitleClipMaker maker);
// A new subtitle clip, or null when no maker is installed.
QMSubtitleClip* QMNewSubtitleClip();
