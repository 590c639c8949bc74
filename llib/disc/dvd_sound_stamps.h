// The time stamps of a DVD title's AC-3 packs, mended in place once the title is written.
// The library's DVD writer fills every sound pack to its size, so that a frame may begin
// in the last few bytes of one pack, its header cut. The next pack's stamp is then rightly
// that of the frame after, the first that begins in it; but a reader finds a frame by its
// whole header and gives the cut frame that stamp as well (ffmpeg: "non monotonically
// increasing dts"). Such a pack loses its stamp (its bytes become stuffing): both frames
// then take their times from the frames before, as the stream's rate gives them.
#pragma once

#include <string>
#include <vector>

#include "llib/gen/process_interface.h"

// The bytes of an AC-3 frame's header that a reader needs whole.
inline constexpr int kLDVDAC3HeaderBytes = 7;

// paths: the VOB files in order, whole packs. 0 done, 1 stopped, 2 failed with error set.
LProcessResult LDVDDropCutSoundStamps(LProcessInterface& process, const std::vector<std::string>& paths,
                                      std::string& error);
