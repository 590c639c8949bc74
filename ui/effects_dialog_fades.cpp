// The sound fade points that the effects dialog's preview edits: each change lands in the
// three copies of the clip (the edit project's, the preview project's and the working
// clip) and the preview then plays and draws the new curve.
#include "project/clip.h"
#include "project/project.h"
#include "project/sound_fade_length_prompt.h"
#include "ui/clip_preview_cached.h"
#include "ui/effects_dialog.h"
#include "ui/sound_fade_length_dialogs.h"

namespace {

// Applies sound fade edits to the edit project's clip first; CopyFadesFrom then overwrites the
// other fade lists with the result, so the edit clip is the source for the rest. The handlers do
// nothing without a working clip, call PrepareUndo before they touch the list, and look the clip
// up by handle after that call. Fade in and fade out share AddSoundFade, which asks for the length
// before PrepareUndo, so a prompt that returns false changes nothing.
bool TimeAtOrBefore(const LSoundClipFadePoint& point, int64_t time) { return point.position.GetTime() <= time; }

}  // namespace

bool QMEffectsDialog::AskSoundFadeLength(bool fadeIn, LSoundTime& length) {
  QMWindowSoundFadeLengthDialogs dialogs(*this);
  return QMGetSoundFadeLength(dialogs, fadeIn, length);
}

// The preview's active clip wins when its handle is non-zero; otherwise the edit falls on the
// dialog's own clipHandle_.
uint32_t QMEffectsDialog::FadeClipHandle() const {
  return preview_ != nullptr && preview_->GetActiveClip() != 0 ? preview_->GetActiveClip() : clipHandle_;
}

// The preview is refreshed last, once the lists have been replaced. A missing copy is skipped, not
// treated as an error.
void QMEffectsDialog::CopyFadesFrom(const QMClip& edit) {
  if (QMClip* shown = previewProject_->GetClip(edit.handle)) shown->CopyFadeList(edit.GetFadeList());
  if (working_ != nullptr) working_->CopyFadeList(edit.GetFadeList());
  if (preview_ != nullptr) preview_->UpdateFadePoints();
}

void QMEffectsDialog::EvSoundFadeNone() {
  if (working_ == nullptr) return;
  PrepareUndo();
  QMClip* edit = editProject_->GetClip(FadeClipHandle());
  if (edit == nullptr || previewProject_->GetClip(edit->handle) == nullptr) return;
  edit->GetFadeList().Clear();
  CopyFadesFrom(*edit);
}

void QMEffectsDialog::EvSoundFadeChanged(const LList<LSoundClipFadePoint>* list) {
  if (working_ == nullptr || list == nullptr) return;
  PrepareUndo();
  QMClip* edit = editProject_->GetClip(FadeClipHandle());
  if (edit == nullptr || previewProject_->GetClip(edit->handle) == nullptr) return;
  edit->CopyFadeList(*list);
  CopyFadesFrom(*edit);
}

void QMEffectsDialog::EvSoundFadeDelete(int time) {
  if (working_ == nullptr) return;
  PrepareUndo();
  QMClip* edit = editProject_->GetClip(FadeClipHandle());
  if (edit == nullptr || previewProject_->GetClip(edit->handle) == nullptr) return;
  LList<LSoundClipFadePoint>& points = edit->GetFadeList();
  // Only an exact time match counts, and at most one point goes per call. Returning straight after
  // Delete means the iterator is not used again.
  for (LListIterator<LSoundClipFadePoint> at(points); at.IsValid(); at.Next()) {
    if (at->position.GetTime() == int64_t(time)) {
      points.Delete(at);
      CopyFadesFrom(*edit);
      return;
    }
  }
}

void QMEffectsDialog::EvSoundFadeIn() { AddSoundFade(true); }

void QMEffectsDialog::EvSoundFadeOut() { AddSoundFade(false); }

void QMEffectsDialog::AddSoundFade(bool fadeIn) {
  if (working_ == nullptr) return;
  const uint32_t handle = FadeClipHandle();
  const QMClip* before = editProject_->GetClip(handle);
  if (before == nullptr) return;
  LSoundTime length;
  if (!AskSoundFadeLength(fadeIn, length)) return;
  const int64_t in = before->GetIn(false), out = before->GetOut(false);
  PrepareUndo();
  // The clip is fetched again by handle, so the pointer taken before PrepareUndo is not used past
  // it.
  QMClip* edit = editProject_->GetClip(handle);
  if (edit == nullptr) return;
  LList<LSoundClipFadePoint>& points = edit->GetFadeList();
  if (fadeIn) {
    const int64_t end = in + length.GetTime();
    // The level is sampled while the old points still exist, so the new end point meets the old
    // curve. With in 0, length 1000 and points at 0, 500 and 2000, the first two are replaced by
    // points at 0 and 1000, and 2000 stays.
    const double level = edit->GetFadeAmplitudeAtPosition(int(end));
    while (!points.IsEmpty() && TimeAtOrBefore(*points.GetFirst(), end)) {
      LListIterator<LSoundClipFadePoint> head(points);
      points.Delete(head);
    }
    points.Sort();
    points.AddOrdered(new LSoundClipFadePoint(LSoundTime(in), -1.0, LSoundClipFadePoint::kFadeTypeDefault));
    points.AddOrdered(new LSoundClipFadePoint(LSoundTime(end), level, LSoundClipFadePoint::kFadeTypeDefault));
  } else {
    const int64_t start = out - length.GetTime();
    const double level = edit->GetFadeAmplitudeAtPosition(int(start));
    // Next runs only when nothing was deleted, as the loop relies on Delete to move the iterator
    // on. With out 10000 and length 3000, a point at 7000 goes and one at 6999 stays.
    for (LListIterator<LSoundClipFadePoint> at(points); at.IsValid();) {
      if (at->position.GetTime() >= start)
        points.Delete(at);
      else
        at.Next();
    }
    points.AddOrdered(new LSoundClipFadePoint(LSoundTime(start), level, LSoundClipFadePoint::kFadeTypeDefault));
    points.AddOrdered(new LSoundClipFadePoint(LSoundTime(out), -1.0, LSoundClipFadePoint::kFadeTypeDefault));
  }
  points.Sort();
  CopyFadesFrom(*edit);
}
