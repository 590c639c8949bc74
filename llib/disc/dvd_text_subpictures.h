// Text subtitles as DVD subpictures: a DVD carries subtitles only as pictures, so each
// clip of a plain-text or SSA stream is drawn (centred lines of white text with a dark
// outline, near the bottom of the frame) into an 8-bit bitmap of the subpicture's colour
// indices: 0 clear, 1 outline, 3 text. Picture streams pass as they are.
#pragma once

#include "llib/gen/counted_ptr.h"
#include "llib/media/subtitle_container.h"

// The streams of in, each as a picture stream, for frames of width x height. Null when
// text had to be drawn and there is no text engine (no application object).
LCountedPtr<LSubtitleContainer> LDVDSubpictureStreams(const LSubtitleContainer& in, int width,
                                                      int height);
