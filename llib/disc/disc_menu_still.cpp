/*
 * Takes one picture out of a video source as an independent BGRA buffer. The reader seeks, waits
 * for the frame and passes its image to the copier. The caller's buffer is assigned as the last
 * step, so a failure leaves it as it was.
 */
#include "llib/disc/disc_menu_still.h"

#include <algorithm>

#include "llib/graphics/pixel_format.h"
#include "llib/unix/process_interface_void.h"

namespace {
// A sequence opens its clips' decoders on the first read after a seek.
constexpr unsigned kReadWaitMs = 5000;
}  // namespace

bool LDiscMenuCopyPicture(const LImageBuffer& from, LImageBuffer& to) {
  if (!from.IsValid() || from.GetPixelFormat() != LPF_B8G8R8A8 || from.GetWidth() < 1 || from.GetHeight() < 1)
    return false;
  LImageBuffer copy(LImageFormat(LPF_B8G8R8A8, from.GetWidth(), from.GetHeight()));
  if (!copy.IsValid()) return false;
  for (int y = 0; y < from.GetHeight(); ++y)
    std::copy_n(from.GetPictureRow(y), size_t(from.GetWidth()) * 4, copy.GetPictureRow(y));
  to = std::move(copy);
  return true;
}

bool LDiscMenuReadStill(const LVideoSource& source, int64_t position, LImageBuffer& still) {
  if (source.Error() || position < 0) return false;
  const int length = source.GetLength();
  // Kept inside the movie: position 500 of a 300-frame source seeks to 299, and a length of 0
  // seeks to 0.
  const int at = int(std::min<int64_t>(position, length > 0 ? length - 1 : 0));
  if (!source.Seek(at)) return false;
  LProcessInterfaceVoid quiet;
  LVideoFrame frame;
  if (!source.ReadFrame(quiet, frame, kReadWaitMs)) return false;
  return LDiscMenuCopyPicture(frame.image, still);
}
