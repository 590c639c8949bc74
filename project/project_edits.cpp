// The edits of a project's content: adding and deleting clips and sequences, unique clip
// names, processing states, clip positions within their media, sequence lengths and the
// order of transitions.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "llib/gen/formatter.h"
#include "llib/gen/utf8_text.h"
#include "project/clip_file.h"
#include "project/media_file_release.h"
#include "project/project.h"
#include "project/sequence.h"

void QMProject::AddClip(QMClip* clip) {
  if (current_ && clip) current_->clips.AddBottom(clip);
}

namespace {

// The number after the first space of a sequence's name; 0 without one. Held below
// INT_MAX so that the next name's number still fits.
int SequenceNumber(const char* name) {
  const char* space = std::strchr(name, ' ');
  if (!space) return 0;
  long long value = std::strtoll(space + 1, nullptr, 10);
  return int(std::clamp<long long>(value, 0, INT_MAX - 1));
}

}  // namespace

QMSequence* QMProject::AddSequence() {
  if (!current_) return nullptr;
  auto* sequence = new QMSequence;
  uint32_t bin = GetDefaultBin(kQMClipSequence);
  sequence->SetFolder(bin ? bin : CreateDefaultBin(kQMClipSequence));
  int highest = 0;
  for (const QMClip& clip : current_->clips) {
    if (clip.GetType() == kQMClipSequence) highest = std::max(highest, SequenceNumber(clip.GetName()));
  }
  char name[260];
  tplsnprintf(name, sizeof name, "Sequence %i", highest + 1);
  sequence->SetName(name);
  current_->clips.AddBottom(sequence);
  SetSelectedSequence(sequence->handle);
  return sequence;
}

namespace {

// stem + " (n)" + extension in 260 bytes. A long stem is cut, never the number or the
// extension: a cut number would give the same candidate for every count.
void UniqueCandidate(char* out, const std::string& stem, int number, const std::string& extension) {
  char suffix[300];
  if (number < 1) {
    tplsnprintf(suffix, sizeof suffix, "%s", extension.c_str());
  } else {
    tplsnprintf(suffix, sizeof suffix, " (%i)%s", number, extension.c_str());
  }
  size_t suffixLength = std::strlen(suffix);
  if (suffixLength > 259) {
    LUTF8CopyCut(out, (stem + suffix).c_str(), 259);
    return;
  }
  LUTF8CopyCut(out, stem.c_str(), 259 - suffixLength);
  std::strcat(out, suffix);
}

}  // namespace

bool QMProject::GetUniqueClipName(const char* name, char* unique, uint32_t bin) const {
  std::string text = name ? name : "";
  size_t slash = text.find_last_of("/\\");
  std::string file = slash == std::string::npos ? text : text.substr(slash + 1);
  size_t dot = file.rfind('.');
  std::string extension = dot == std::string::npos ? "" : file.substr(dot);
  std::string stem = dot == std::string::npos ? file : file.substr(0, dot);

  int number = 0;
  size_t open = stem.rfind('(');
  if (extension.empty() && stem.size() >= 3 && stem.back() == ')' && open != std::string::npos &&
      open + 2 < stem.size()) {
    std::string digits = stem.substr(open + 1, stem.size() - open - 2);
    bool allDigits = digits.size() <= 9 && std::all_of(digits.begin(), digits.end(), [](char c) {
      return c >= '0' && c <= '9';
    });
    if (allDigits && std::atoi(digits.c_str()) >= 1) {
      number = std::atoi(digits.c_str());
      stem.erase(open);
      if (!stem.empty() && stem.back() == ' ') stem.pop_back();
    }
  }

  UniqueCandidate(unique, stem, number, extension);
  // Each try is a name no earlier try had, so one more try than there are clips finds a
  // free one; the bound keeps the search finite whatever the names.
  size_t tries = current_ ? current_->clips.GetCount() + 1 : 1;
  bool counted = false;
  while (tries-- > 0 && GetClipWithName(unique, bin) != 0 && number < INT_MAX) {
    UniqueCandidate(unique, stem, ++number, extension);
    counted = true;
  }
  return counted;
}

bool QMProject::DeleteClip(uint32_t handle) {
  if (!current_ || handle == 0) return false;
  bool found = false;
  for (LListIterator<QMClip> at = current_->clips.begin(); at.IsValid(); at.Next()) {
    if (at->handle == handle) {
      if (at->IsClipFile()) QMReleaseMediaFile(static_cast<const QMClipFile&>(*at).GetFilePath());
      current_->clips.Delete(at);
      found = true;
      break;
    }
    if (at->GetType() != kQMClipSequence) continue;
    auto& sequence = static_cast<QMSequence&>(*at);
    while (sequence.GetTrackClip(handle)) {
      sequence.RemoveTrackClip(handle);
      found = true;
    }
  }
  if (found && handle == GetSelectedSequence()) SelectFirstSequence();
  return found;
}

void QMProject::DeleteProjectClip(uint32_t handle) {
  if (!current_ || handle == 0) return;
  for (LListIterator<QMClip> at = current_->clips.begin(); at.IsValid(); at.Next()) {
    if (at->handle != handle) continue;
    if (at->IsClipFile()) QMReleaseMediaFile(static_cast<const QMClipFile&>(*at).GetFilePath());
    current_->clips.Delete(at);
    if (handle == GetSelectedSequence()) SelectFirstSequence();
    return;
  }
}

void QMProject::DeleteAllClips() {
  if (current_) current_->DeleteAllClips();
}

void QMProject::SetClipsState(const char* path, int state) {
  if (!current_ || !path) return;
  // The file's clips first, then one walk of the sequences: a walk for each clip made a
  // file of many clips (a project's thousands of one file) cost their square.
  std::unordered_set<uint32_t> files;
  for (QMClip& clip : current_->clips) {
    if (clip.IsClipFile() && std::strcmp(static_cast<const QMClipFile&>(clip).GetFilePath(), path) == 0) {
      clip.SetProcessingState(state);
      files.insert(clip.handle);
    }
  }
  if (files.empty()) return;
  for (QMClip& clip : current_->clips) {
    if (clip.GetType() != kQMClipSequence) continue;
    for (QMTrack& track : static_cast<QMSequence&>(clip).tracks) {
      for (QMTrackClip& placed : track.clips) {
        if (files.count(placed.shownClip) != 0) placed.SetProcessingState(state);
      }
    }
  }
}

void QMProject::ClampClipPositions(QMClip& clip) const {
  if (clip.GetOut(false) > clip.GetMaxDuration(false)) clip.SetSourceOut(clip.GetMaxDuration(false));
  if (clip.GetIn(false) >= clip.GetOut(false)) clip.SetSourceIn(clip.GetOut(false) - 1);
}

int QMProject::UpdateSequenceDuration(uint32_t handle) {
  QMClip* clip = GetProjectClip(handle);
  if (!clip || clip->GetType() != kQMClipSequence) return 0;
  int length = static_cast<QMSequence&>(*clip).UpdateDuration(true);
  int full = clip->GetMaxDuration(false);
  QMHandleList placed;
  GetDerivedClips(handle, placed);
  for (const QMHandle& node : placed) {
    QMTrackClip* onTrack = GetTrackClip(node.handle);
    if (!onTrack) continue;  // a track clip of handle 0 (a damaged file) is found by none
    onTrack->SetDuration(full);
    int max = onTrack->GetMaxDuration(false);
    if (onTrack->GetIn(false) > max) onTrack->SetSourceIn(max - 1);
    if (onTrack->GetOut(false) > max) onTrack->SetSourceOut(max);
    if (onTrack->GetIn(false) >= onTrack->GetOut(false)) onTrack->SetSourceIn(onTrack->GetOut(false) - 1);
  }
  for (const QMHandle& node : placed) {
    QMHandleList one;
    one.AddHandle(node.handle);
    ResolveTrackClipConflicts(one, nullptr);
  }
  return length;
}

void QMProject::UpdateAllSequenceDurations() {
  if (!current_) return;
  QMHandleList sequences;
  GetSequenceHandles(sequences);
  for (const QMHandle& sequence : sequences) UpdateSequenceDuration(sequence.handle);
}

namespace {

// Ascending by start among the places of the transitions whose first clip is on the
// track; the others keep their places. Equal starts keep their order.
void SortTrackTransitions(QMTrack& track) {
  std::vector<QMTransitionBase*> items;
  for (LListIterator<QMTransitionBase> at(track.transitions); at.IsValid();) {
    items.push_back(track.transitions.Detach(at));
  }
  std::vector<size_t> keyed;
  std::vector<std::pair<int64_t, QMTransitionBase*>> byKey;
  for (size_t i = 0; i < items.size(); ++i) {
    const QMTrackClip* first = track.GetClip(items[i]->hclipa);
    if (!first) continue;
    keyed.push_back(i);
    byKey.emplace_back(int64_t(first->GetOffsetEnd(true)) - items[i]->durationa, items[i]);
  }
  std::stable_sort(byKey.begin(), byKey.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 0; k < keyed.size(); ++k) items[keyed[k]] = byKey[k].second;
  LListIterator<QMTransitionBase> last;
  for (QMTransitionBase* item : items) {
    track.transitions.AddAfter(item, last);
    last.Set(item);
  }
}

}  // namespace

void QMProject::SortTransitions() {
  if (!current_) return;
  // The list's own record of its sequences: a walk of every clip of a large bin to find
  // them took longer than the sort.
  for (QMClip* clip : current_->clips.GetSequences()) {
    for (QMTrack& track : static_cast<QMSequence*>(clip)->tracks) SortTrackTransitions(track);
  }
}
