/*
 * Decides by number ranges which media suit a project, and turns media and project numbers into
 * display names. The range tests and the name table both depend on the order of the platform's
 * media constants, so a change there must be carried into both. Numbers outside the known ones get
 * a refusal or an "Unknown" text.
 */
#include "llib/disc/burn_media_names.h"

#include <cstdio>

#include "llib/disc/burn_data_disk.h"
#include "platform/disc/mmc_drive.h"

namespace pd = platform::disc;

namespace {

// The array reference lets only buffers of exactly kLBurnNameSize compile. snprintf cuts longer
// text to 63 characters and always ends it with a zero.
void Put(char (&out)[kLBurnNameSize], const char* text) { std::snprintf(out, kLBurnNameSize, "%s", text); }

}  // namespace

bool IsMediaMatchProject(int mediaType, int projectType) {
  // Runs before the project is looked at, so even kLBurnProjectData, which takes every family,
  // refuses pressed discs and numbers out of range.
  if (mediaType < 0 || mediaType > pd::kMediaBDRE || pd::IsReadOnlyMedia(mediaType)) return false;
  bool cd = mediaType <= pd::kMediaCDRW;
  bool hdDVD = mediaType >= pd::kMediaHDDVDROM && mediaType <= pd::kMediaHDDVDRAM;
  // Needs no upper bound, as numbers above kMediaBDRE have already been refused.
  bool bd = mediaType >= pd::kMediaBDROM;
  // DVD is whatever the other three ranges leave: media 10 is above the CDs and below the HD DVDs,
  // so it counts as DVD.
  bool dvd = !cd && !hdDVD && !bd;
  switch (projectType) {
    case kLBurnProjectData: return true;
    case kLBurnProjectDataCD: return cd;
    case kLBurnProjectDVDVideo:
    case kLBurnProjectDataDVD: return dvd;
    case kLBurnProjectDataHDDVD: return hdDVD;
    case kLBurnProjectBluray:
    case kLBurnProjectDataBluray: return bd;
    default: return false;
  }
}

void GetMediaTypeString(int mediaType, char (&out)[kLBurnNameSize]) {
  // Indexed directly by media type, so the position is the meaning: 10 gives "DVD+R". Types 6 and
  // 7 share one name, so the text cannot be turned back into a type.
  static const char* const kNames[] = {"CD-ROM",     "CD-R",      "CD-RW",      "DVD-ROM", "DVD-R",  "DVD-RAM",
                                       "DVD-RW",     "DVD-RW",    "DVD-R DL",   "DVD+RW",  "DVD+R",  "DVD+R DL",
                                       "HD DVD-ROM", "HD DVD-R",  "HD DVD-RAM", "BD-ROM",  "BD-R",   "BD-RE"};
  if (mediaType >= 0 && mediaType < int(sizeof kNames / sizeof kNames[0])) {
    Put(out, kNames[mediaType]);
  } else {
    Put(out, mediaType == pd::kMediaNone ? "No Disc" : "Unknown Disc");
  }
}

void GetProjectTypeString(int projectType, char (&out)[kLBurnNameSize]) {
  switch (projectType) {
    case kLBurnProjectData: Put(out, "ISO+Joliet Disc"); break;
    case kLBurnProjectDVDVideo: Put(out, "Video DVD"); break;
    case kLBurnProjectBluray: Put(out, "Video Blu-ray"); break;
    case kLBurnProjectDataCD: Put(out, "ISO+Joliet CD"); break;
    case kLBurnProjectDataDVD: Put(out, "ISO+Joliet DVD"); break;
    case kLBurnProjectDataHDDVD: Put(out, "ISO HD DVD"); break;
    case kLBurnProjectDataBluray: Put(out, "ISO Blu-ray"); break;
    default: Put(out, "Unknown Project"); break;
  }
}
