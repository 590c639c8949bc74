/*
 * Reads the main screen's depth from the platform layer and maps it to a pixel-encoding text and
 * back.
 */
#include "llib/gui/display_depth.h"

#include <strings.h>

#include "platform/ui/screen.h"

namespace {

constexpr const char* kEncoding32 = "--------RRRRRRRRGGGGGGGGBBBBBBBB";
constexpr const char* kEncoding16 = "-RRRRRGGGGGBBBBB";
constexpr const char* kEncoding8 = "PPPPPPPP";

}  // namespace

int LMacGetCurrentColorDepth() { return platform::ui::GetMainScreenDepth(); }

LDisplayMode LGetCurrentDisplayMode() {
  int depth = platform::ui::GetMainScreenDepth();
  // Depths 24 and 32 share one text, so a 24-bit screen reads back as 32; likewise 15 reads back
  // as 16.
  if (depth == 24 || depth == 32) return {kEncoding32};
  if (depth == 15 || depth == 16) return {kEncoding16};
  if (depth == 8) return {kEncoding8};
  return {};
}

int LMacGetDisplayBitsPerPixelForMode(const LDisplayMode& mode) {
  // strcasecmp must not be given a null pointer.
  if (mode.pixelEncoding == nullptr) return 0;
  if (strcasecmp(mode.pixelEncoding, kEncoding32) == 0) return 32;
  if (strcasecmp(mode.pixelEncoding, kEncoding16) == 0) return 16;
  if (strcasecmp(mode.pixelEncoding, kEncoding8) == 0) return 8;
  return 0;
}
