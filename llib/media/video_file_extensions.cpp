/*
 * Answers both extension questions by a linear search through a fixed table, ignoring case. The
 * tables are independent: ".mp3" is in neither, so it is not supported, yet it is not refused
 * either.
 */
#include "llib/media/video_file_extensions.h"

#include <iterator>

#include "llib/gen/text_functions.h"

namespace {

template <class Table>
bool IsIn(const Table& table, const char* extension) {
  // A null extension is in no table. The dot is part of the match, so "mkv" fails where ".MKV"
  // succeeds.
  if (!extension) return false;
  for (const char* e : table)
    if (tstricmp(extension, e) == 0) return true;
  return false;
}

constexpr const char* kSupported[] = {
    ".264",  ".3g2",  ".3gp",    ".3gpp", ".asf", ".asx",   ".avi", ".bik", ".dat",  ".dav", ".div",
    ".divx", ".dv",   ".dvr-ms", ".evo",  ".f4v", ".flc",   ".flv", ".gif", ".k3g",  ".kmv", ".m1v",
    ".m2p",  ".m2t",  ".m2ts",   ".m2v",  ".m4v", ".mjpeg", ".mkv", ".mod", ".moov", ".mov", ".mp4",
    ".mp4v", ".mpe",  ".mpeg",   ".mpg",  ".mqv", ".mts",   ".mtv", ".mxf", ".nsv",  ".nut", ".ogg",
    ".ogm",  ".ogv",  ".rm",     ".rmvb", ".rv",  ".swf",   ".thp", ".tod", ".ts",   ".ts4", ".vob",
    ".vro",  ".webm", ".wmv",    ".wtv",  ".xmv", ".xvid"};
// Adding or removing an entry stops the build until this count is changed too.
static_assert(std::size(kSupported) == 61);

constexpr const char* kIgnored[] = {".com", ".dll", ".exe", ".pdf", ".wnj", ".txt", ".qmj"};

}  // namespace

bool LVidSourceIsSupported(const char* extension) { return IsIn(kSupported, extension); }

bool LVidSourceIsIgnored(const char* extension) { return IsIn(kIgnored, extension); }
