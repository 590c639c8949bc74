/*
 * Sorts a list of image paths into loaded, mismatched and failed by loading them one after the
 * other, and formats such a list for a warning. A bad image does not end the run; only a stop
 * does. The result lists are appended to and not cleared, so each check needs fresh data.
 */
#include "export/image_sequence_check.h"

#include "llib/graphics/image.h"
#include "llib/unix/file.h"

std::string LImageSequencePathLines(const std::vector<std::string>& paths, size_t shown) {
  std::string lines;
  for (size_t i = 0; i < paths.size() && i < shown; ++i) lines += "    " + paths[i] + "\n";
  // The comparison comes before the unsigned subtraction, which would wrap around for a short
  // list. Five paths with three shown end in "and 2 more".
  if (paths.size() > shown) lines += "    and " + std::to_string(paths.size() - shown) + " more\n";
  return lines;
}

LProcessResult Process(LProcessInterface& process, LImageSequenceLoadTestData& data) {
  process.SetStatus("Checking Images", 0);
  const size_t count = data.images.size();
  for (size_t i = 0; i < count; ++i) {
    process.SetProgress(double(i) / double(count));
    // Asked between images, so at a stop each image already taken is in exactly one of the lists.
    if (process.IsToStop()) return kLProcessStopped;
    const std::string& path = data.images[i];
    LFilePathBuffer name;
    if (LFile::_GetFileNameFromPath(name, path.c_str())) process.SetStatus(name, 1);
    LImageBuffer image;
    if (LImage::Load(image, path.c_str(), LImageSequenceLoadTestData::kLoadTimeout) == 0 || !image.IsValid()) {
      data.failed.push_back(path);
      continue;
    }
    // Reached only by an image that loaded, so a damaged first file cannot set the size. The width
    // alone is tested; both values are then replaced together.
    if (data.expectedWidth < 0) {
      data.expectedWidth = image.GetWidth();
      data.expectedHeight = image.GetHeight();
    }
    if (image.GetWidth() != data.expectedWidth || image.GetHeight() != data.expectedHeight) {
      data.sizeMismatch = true;
      data.mismatched.push_back(path);
      continue;
    }
    data.loaded.push_back(path);
  }
  return kLProcessCompleted;
}
