// The navigation of a one-title Blu-ray movie folder, written once its stream is encoded:
// the clip information moved from beside the stream to CLIPINF, the playlist with the
// chapter marks, the movie objects and the index, then the same four under BACKUP. Every
// file goes through a work file in its folder, the index last, so a stop or a failure
// never leaves one half written.
#pragma once

#include <string>

#include "llib/disc/bd_navigation_templates.h"
#include "llib/disc/chapter_points.h"
#include "llib/gen/process_interface.h"

// Below BDMV, in the order they are written.
inline constexpr const char* kLBDNavigationFiles[] = {"PLAYLIST/00000.mpls", "CLIPINF/00000.clpi",
                                                      kLBDMovieObjectName, kLBDIndexName};
inline constexpr const char* kLBDStreamFile = "STREAM/00000.m2ts";
// Where the stream's writer leaves the clip information.
inline constexpr const char* kLBDStreamClipFile = "STREAM/00000.clpi";
// The playlist's marks at most.
inline constexpr int kLBDMaxChapters = 999;

// bdmv: the folder's BDMV, whose STREAM holds the clip and its information; chapters may be
// null. Stopped and failed (error says why) leave what they wrote for the caller to clear.
LProcessResult LBDWriteNavigation(LProcessInterface& process, const std::string& bdmv,
                                  const ChapterPoints* chapters, LBDNavigationTemplates templates,
                                  std::string& error);
