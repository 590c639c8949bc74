/*
 * Carries a change of media file over to the clips that use it: their names, lengths and regions.
 * QMApplyClipFileLength gathers the clip, its linked partner and the clips derived from either,
 * adjusts them one by one and updates the sequence durations last. Only placed clips are renamed
 * here, through QMClipNameAfterFileChange.
 */
#include "project/clip_file_change.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "llib/gen/utf8_text.h"
#include "project/handle_list.h"
#include "project/sequence.h"

namespace {

std::string FilePart(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// N of "(N)" when the text between the first "(" and the next ")" is all digits, fits an
// int and is at least 1; else 0.
int NumberInParentheses(const char* name) {
  const char* open = strchr(name, '(');
  if (!open) return 0;
  const char* close = strchr(open + 1, ')');
  if (!close || close == open + 1) return 0;
  long long n = 0;
  for (const char* c = open + 1; c < close; ++c) {
    if (*c < '0' || *c > '9') return 0;
    n = n * 10 + (*c - '0');
    // Tested after each digit, so a long row of digits cannot overflow the 64-bit sum.
    if (n > INT_MAX) return 0;
  }
  return int(n);
}

}  // namespace

std::string QMClipNameAfterFileChange(const char* name, const char* oldPath, const char* newPath) {
  const std::string newFile = FilePart(newPath);
  // A name equal to the old file's name follows the file; other names are kept unless they carry a
  // number. "old (2).mov" with a new file "new.wav" becomes "new (2).wav".
  if (FilePart(oldPath) == name) return newFile;
  const int n = NumberInParentheses(name);
  if (n < 1) return name;
  const size_t dot = newFile.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : newFile.substr(dot);
  std::string stem = newFile.substr(0, newFile.size() - extension.size());
  const std::string tail = " (" + std::to_string(n) + ")" + extension;
  constexpr size_t kLimit = 259;
  if (stem.size() + tail.size() > kLimit) {
    const size_t room = tail.size() < kLimit ? kLimit - tail.size() : 0;
    // Only the stem is shortened, so the number and extension survive, and the cut does not split
    // a UTF-8 character.
    stem.resize(LUTF8CutLength(stem.c_str(), stem.size(), room));
  }
  return stem + tail;
}

void QMApplyClipFileLength(QMProject& project, QMClip& clip, int oldLength, int newLength, const char* oldPath,
                           const char* newPath) {
  QMHandleList targets;
  targets.AddBottom(new QMHandle(clip.handle));
  project.GetDerivedClips(clip.handle, targets);
  if (const uint32_t linked = clip.GetLinkedClip(); project.GetProjectClip(linked) != nullptr) {
    targets.AddBottom(new QMHandle(linked));
    project.GetDerivedClips(linked, targets);
  }
  for (const QMHandle& target : targets) {
    QMClip* each = project.GetClip(target.handle);
    if (!each) continue;
    // Stored (source-time) values: the new length is the file's, whatever the speed.
    each->SetSourceDuration(newLength);
    // The project clips' names are the caller's: the rule read twice could count twice.
    const bool placed = each->GetType() == kQMClipTrackClip;
    if (placed) each->SetName(QMClipNameAfterFileChange(each->GetName(), oldPath, newPath).c_str());
    int in = each->GetIn(false);
    if (in > 0) {
      in = std::clamp(in, 0, std::max(0, newLength - 1));
      each->SetSourceIn(in);
    }
    const int out = each->GetOut(false);
    // An out point at the old end follows the new end, even when the file grew. Others are held to
    // the new length but stay past the in point: with 10000 cut to 6000, a region 7000..9000
    // becomes 5999..6000.
    each->SetSourceOut(out == oldLength ? newLength : std::max(in + 1, std::min(out, newLength)));
    QMSequence* sequence = placed ? project.GetSequenceForTrackClip(*each) : nullptr;
    if (sequence) {
      QMHandleList alone;
      alone.AddBottom(new QMHandle(each->handle));
      project.ResolveTrackClipConflicts(alone, sequence);
    }
  }
  project.UpdateAllSequenceDurations();
}
