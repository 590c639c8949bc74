// The index build: one pass over a file's packets, without decoding, that records the
// main video stream's packets from its first key frame on (see video_file_index.h).
#pragma once

#include "engine/video_file_index.h"
#include "llib/gen/process_interface.h"

struct BuildVideoFileIndexData {
  const char* path = nullptr;
  LVideoFileIndex* index = nullptr;
};

// 0, 1 when stopped, 2 when the file has no decodable video stream, no key frame, a
// jump of more than 10 s in a container that allows them, or cannot be read.
LProcessResult Process(LProcessInterface& process, BuildVideoFileIndexData& data);
