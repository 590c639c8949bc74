/*
 * Finds clips in two stages: an edit only marks the search as changed, and the next press of the
 * OK button reads the fields, folds them and collects the matching handles. Further presses step
 * through that stored list with next_, sending the parent one handle at a time. CmOk returns false
 * on every path, so finding a clip never ends the dialog. Patterns and clip texts go through the
 * same folding, without which a plain substring search would miss differences of case or spacing.
 */
#include "ui/find_clips_dialog.h"

#include <unordered_set>

#include "llib/gen/utf8_text.h"
#include "llib/gui/charsets_lower_case.h"
#include "llib/gui/window_codes.h"
#include "project/clip.h"
#include "project/project.h"
#include "project/project_data.h"

namespace {

// These are all ASCII characters, so no byte of a multi-byte UTF-8 character is taken for white
// space.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string Folded(std::string_view text) { return LCharsetsLowerCase(RemoveLeadingTrailingAndDoubleSpaces(text)); }

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  // The fields are 540 - 84 - 16 = 440 wide and follow kWidth.
  constexpr int kLabelWidth = 60, kFieldX = 84, kFieldWidth = QMFindClipsDialog::kWidth - kFieldX - 16;
  dialog.AddStatic(QMFindClipsDialog::kNameLabel, "Name:", x + 16, y + 14, kLabelWidth);
  dialog.AddInput(QMFindClipsDialog::kName, x + kFieldX, y + 12, kFieldWidth);
  dialog.AddStatic(QMFindClipsDialog::kNotesLabel, "Notes:", x + 16, y + 42, kLabelWidth);
  dialog.AddInput(QMFindClipsDialog::kNotes, x + kFieldX, y + 40, kFieldWidth);
  dialog.AddStatic(QMFindClipsDialog::kFoundLabel, "Found:", x + 16, y + 70, kLabelWidth);
  // Empty until the first search; CmOk writes the match's name or "No match found" here.
  dialog.AddStatic(QMFindClipsDialog::kFound, "", x + kFieldX, y + 70, kFieldWidth);
  dialog.AddHLine(QMFindClipsDialog::kLine, x + 16, y + QMFindClipsDialog::kHeight - 46,
                  QMFindClipsDialog::kWidth - 32);
  if (standardButtons) {
    dialog.AddHelpButton();
    dialog.AddOkButton("Find Next");
    dialog.AddCancelButton("Close");
  }
}

}  // namespace

std::string RemoveLeadingTrailingAndDoubleSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (char c : text) {
    if (IsWhite(c)) {
      // A blank is only remembered here and written before the next visible character, so leading
      // and trailing ones never reach the output: "  a  b " becomes "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

void RemoveLeadingTrailingAndDoubleSpaces(char* text) {
  if (text == nullptr) return;
  const std::string condensed = RemoveLeadingTrailingAndDoubleSpaces(std::string_view(text));
  // The condensed text is never longer than the original, so it fits where the original stood.
  LUTF8CopyCut(text, condensed.c_str(), 259);
}

bool QMFindClipsDialog::Open(LWindow& parent) {
  parent_ = &parent;
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, "Find Clips", false, Layout});
}

void QMFindClipsDialog::InitDialog() {
  HandleControlEvent(kLNotifyEdit, kName, kNameEdited);
  HandleControlEvent(kLNotifyEdit, kNotes, kNotesEdited);
  CenterToParent();
  SetFocus(kName);
}

void QMFindClipsDialog::Command(int id, int) {
  if (id == kNameEdited || id == kNotesEdited) searchChanged_ = true;
}

void QMFindClipsDialog::CmHelp() { DisplayHelpPage("concepts_clips"); }

std::vector<uint32_t> QMFindClipsDialog::Match(const QMProject& project, const std::string& name,
                                               const std::string& notes) {
  std::vector<uint32_t> out;
  const QMProjectData* data = project.GetCurrentData();
  // Two empty patterns find nothing rather than every clip.
  if (data == nullptr || (name.empty() && notes.empty())) return out;
  std::unordered_set<uint32_t> taken;
  for (const QMClip& clip : data->clips) {
    if (!name.empty() && (*clip.GetName() == 0 || Folded(clip.GetName()).find(name) == std::string::npos)) continue;
    if (!notes.empty() && (*clip.GetNote() == 0 || Folded(clip.GetNote()).find(notes) == std::string::npos)) continue;
    // A linked sound is skipped even when its video does not match. If the linked clip is no
    // longer in the project, the sound counts as a clip of its own.
    const uint32_t linked = clip.GetLinkedClip();
    // The sound of a video is found through the video.
    if (clip.GetType() == kQMClipSound && linked != 0 && project.GetProjectClip(linked) != nullptr) continue;
    // For other linked pairs, the one that comes first in project order stands for both.
    if (taken.count(clip.handle) != 0 || (linked != 0 && taken.count(linked) != 0)) continue;
    taken.insert(clip.handle);
    out.push_back(clip.handle);
  }
  return out;
}

bool QMFindClipsDialog::Search() {
  // The old matches go before the fields are checked. When a check fails, searchChanged_ stays
  // true, so the next press reads the fields again instead of stepping through an empty list.
  matches_.clear();
  next_ = 0;
  std::string patterns[2];
  const int fields[2] = {kName, kNotes};
  for (int i = 0; i < 2; ++i) {
    LStringLongTemplate<char> text;
    GetText(fields[i], text);
    const std::string typed = text.GetString();
    if (typed.empty()) continue;
    patterns[i] = Folded(typed);
    // Something was typed but folding left nothing. This refuses the whole search, even if the
    // other field holds a usable pattern.
    if (patterns[i].empty()) {
      PopupControlDataInvalid(fields[i], "Your search must contain more than blank spaces.");
      return false;
    }
  }
  if (patterns[0].empty() && patterns[1].empty()) {
    PopupControlDataInvalid(kName, "Please enter something to search for into one of the fields.");
    return false;
  }
  matches_ = Match(project_, patterns[0], patterns[1]);
  searchChanged_ = false;
  return true;
}

bool QMFindClipsDialog::CmOk() {
  if (searchChanged_ && !Search()) return false;
  // Handles, looked up at each press: a clip deleted meanwhile drops out.
  const QMClip* clip = nullptr;
  while (!matches_.empty()) {
    // Needed when the erase below removed the last entry and left next_ one past the end.
    if (next_ >= matches_.size()) next_ = 0;
    clip = project_.GetProjectClip(matches_[next_]);
    if (clip != nullptr) break;
    // Erasing moves the following match into this position, so next_ stays as it is.
    matches_.erase(matches_.begin() + std::ptrdiff_t(next_));
  }
  if (clip == nullptr) {
    SetStaticText(kFound, "No match found");
    return false;
  }
  SetStaticText(kFound, clip->GetName());
  // Read before next_ moves on, so the handle sent belongs to the name just shown. With two
  // matches next_ goes 0, 1, 0.
  const uint32_t handle = matches_[next_];
  next_ = (next_ + 1) % matches_.size();
  if (parent_ != nullptr && parent_->IsWindowValid()) parent_->SendInterWinMessage(kFoundMessage, intptr_t(handle), 0);
  return false;
}

bool QMOpenFindClipDialog(LWindow& parent, const QMProject& project) {
  QMFindClipsDialog dialog(project);
  return dialog.Open(parent);
}
