// The movie playlist of a one-clip Blu-ray title ("PLAYLIST/00000.mpls"): one play item
// over the whole clip, its streams as the clip information lists them, and the chapters as
// entry marks.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/disc/bd_clip_info.h"

// The chapter positions in ms from the title's start (0 first, as ChapterPoints gives them)
// as mark times of the clip: each the presentation time of the frame shown at its position
// at the clip's frame rate (where the authoring has the encoder start a key frame, an entry
// point), as the stream stamps it; those at or past its end dropped, a frame reached twice
// once. A clip without a known rate takes the positions as they are.
std::vector<uint32_t> LBDChapterMarks(const LBDClipInfo& clip, const std::vector<int64_t>& chapters);

// clipName: the five digits of the stream and clip files. An interactive graphics stream
// of the clip is listed after the sound; still: the item's last picture stays shown.
std::vector<uint8_t> LBDPlaylistBytes(const LBDClipInfo& clip, const char* clipName,
                                      const std::vector<uint32_t>& marks, bool still = false);
