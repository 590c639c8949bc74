// The movie playlist of a one-clip Blu-ray title ("PLAYLIST/00000.mpls"): one play item
// over the whole clip, its streams as the clip information lists them, and the chapters as
// entry marks.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/disc/bd_clip_info.h"

// The chapter positions in ms from the title's start (0 first, as ChapterPoints gives them)
// as mark times of the clip: those at or past its end dropped, a time reached twice once.
// A player starts a chapter from the entry point before its mark, so a mark needs no key
// frame of its own.
std::vector<uint32_t> LBDChapterMarks(const LBDClipInfo& clip, const std::vector<int64_t>& chapters);

// clipName: the five digits of the stream and clip files. An interactive graphics stream
// of the clip is listed after the sound; still: the item's last picture stays shown.
std::vector<uint8_t> LBDPlaylistBytes(const LBDClipInfo& clip, const char* clipName,
                                      const std::vector<uint32_t>& marks, bool still = false);
