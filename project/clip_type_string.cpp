#include "project/clip_type_string.h"

#include "project/clip_image.h"

const char* LQMGetClipTypeStringFromClip(const QMClip* clip) {
  if (clip == nullptr) return "";
  // Formats 0 and 1 open as ordinary pictures; a video counts as 3D only from 2 on.
  auto stereo = [clip] {
    const auto* image = dynamic_cast<const QMClipImage*>(clip);
    return image != nullptr ? image->stereoFormat : 0;
  };
  switch (clip->GetType()) {
    case kQMClipBlank: return "Blank";
    case kQMClipImage: return stereo() != 0 ? "3D Image" : "Image";
    case kQMClipVideo: return stereo() >= 2 && stereo() <= 7 ? "3D Video" : "Video";
    case kQMClipText: return "Text";
    case kQMClipSound: return "Audio";
    case kQMClipSequence: return "Sequence";
    default: return "";
  }
}
