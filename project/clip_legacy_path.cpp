/*
 * Tells the clip kind from the prefix of an old-style path and rewrites the path in place to what
 * the kind needs: a file path or colour numbers.
 */
#include "project/clip_legacy_path.h"

#include <cstring>

#include "project/clip.h"

namespace {

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

int QMGetLegacyStillFrameTypeFromPath(const char* path) {
  if (!path) return -1;
  if (StartsWith(path, "SolidBlack")) return 0;
  if (StartsWith(path, "SolidWhite")) return 1;
  if (StartsWith(path, "SolidRGB")) return 2;
  if (StartsWith(path, "ImageFile")) return 3;
  return -1;
}

// The path must not be null, as the first comparison reads it at once. "SoundFile/a.wav" becomes
// "/a.wav".
int QMGetClipTypeFromLegacyPath(char* path) {
  if (StartsWith(path, "SoundFile")) {
    LStringRemoveLeadingCharacters(path, 9);
    return kQMClipSound;
  }
  switch (QMGetLegacyStillFrameTypeFromPath(path)) {
    case 1:
      // The colour text is one character longer than the bare prefix, so the buffer needs spare
      // room.
      std::strcpy(path, "255 255 255");
      return kQMClipBlank;
    case 0:
      std::strcpy(path, "0 0 0");
      return kQMClipBlank;
    case 2:
      LStringRemoveLeadingCharacters(path, 8);
      return kQMClipBlank;
    case 3:
      LStringRemoveLeadingCharacters(path, 9);
      return kQMClipImage;
    default:
      return kQMClipVideo;
  }
}

void LStringRemoveLeadingCharacters(char* text, unsigned long count) {
  size_t length = std::strlen(text);
  if (count < length) {
    // The ranges overlap, hence memmove; the extra byte carries the terminator along.
    std::memmove(text, text + count, length - count + 1);
  } else {
    text[0] = 0;
  }
}
