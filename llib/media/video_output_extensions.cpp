// The file extensions of the output types, both ways.
#include "llib/gen/text_functions.h"
#include "llib/media/video_output_settings.h"

namespace {

// One row serves both lookups, so its extension is kept in lower case with the leading dot.
struct ExtensionType {
  const char* extension;
  int type;
};

// What LGetSettingsTypeFromExtension knows, case-sensitively; GetTypeFromExtension
// ignores the case and never gives DPG or M2TS.
constexpr ExtensionType kExtensions[] = {
    {".avi", kLOutputTypeAVI},
    {".wmv", kLOutputTypeWindowsMedia},
    {".asf", kLOutputTypeWindowsMedia},
    {".mpg", kLOutputTypeMPG},
    {".3gp", kLOutputType3GP},
    {".mp4", kLOutputTypeMP4},
    {".mov", kLOutputTypeMOV},
    {".flv", kLOutputTypeFLV},
    {".dpg", kLOutputTypeDPG},
    {".swf", kLOutputTypeSWF},
    {".rm", kLOutputTypeRM},
    {".gif", kLOutputTypeGIF},
    {".dv", kLOutputTypeDV},
    {".m2ts", kLOutputTypeM2TS},
    {".mkv", kLOutputTypeMKV},
    {".ogv", kLOutputTypeOGG},
    {".webm", kLOutputTypeWEBM},
};

// Gives the type of the first matching row, or -1 for a null or unknown extension. The flag picks
// the comparison as well as the rows that count.
int Lookup(const char* extension, bool settingsTable) {
  if (!extension) return -1;
  for (const ExtensionType& e : kExtensions) {
    // The conditional binds more loosely than &&, so the two exclusions belong to the comparison
    // without case alone: ".m2ts" is found with settingsTable and gives -1 without it.
    if (settingsTable ? tstrcmp(e.extension, extension) == 0
                      : e.type != kLOutputTypeDPG && e.type != kLOutputTypeM2TS &&
                            tstricmp(e.extension, extension) == 0) {
      return e.type;
    }
  }
  return -1;
}

}  // namespace

// Not an exact inverse of the lookups: types left to the default read back as AVI, and both
// Windows Media extensions give the type without its Format.
const char* LVideoOutputSettings::GetExtension() const {
  switch (type_) {
    case kLOutputTypeWindowsMedia:
      return WindowsMedia.Format == 1 ? ".asf" : ".wmv";
    case kLOutputTypeMPG:
      return ".mpg";
    case kLOutputType3GP:
      return ".3gp";
    case kLOutputTypeMP4:
      return ".mp4";
    case kLOutputTypeMOV:
      return ".mov";
    case kLOutputTypeFLV:
      return ".flv";
    case kLOutputTypeSWF:
      return ".swf";
    case kLOutputTypeRM:
      return ".rm";
    case kLOutputTypeGIF:
      return ".gif";
    case kLOutputTypeDV:
      return ".dv";
    case kLOutputTypeM2TS:
      return ".m2ts";
    case kLOutputTypeMKV:
      return ".mkv";
    case kLOutputTypeOGG:
      return ".ogv";
    case kLOutputTypeWEBM:
      return ".webm";
    default:
      return ".avi";  // AVI, VOB, DPG, HLS and unknown types
  }
}

// ".MP4" is found here, but ".dpg" gives -1.
int LVideoOutputSettings::GetTypeFromExtension(const char* extension) {
  return Lookup(extension, false);
}

// ".dpg" is found here, but ".MP4" gives -1.
int LGetSettingsTypeFromExtension(const char* extension) { return Lookup(extension, true); }
