/*
 * Builds the context menu of a track clip as plain rows, without touching a window.
 * QMBuildTrackClipMenu looks up the clip, its track, its project clip and any linked partner,
 * gives up if one is gone, then appends rows in display order. Two lock flags steer it, one for
 * the clicked clip's track and one for the selection, and they can differ. SelectionSpansPosition
 * and CanUnsplit decide on the split and join rows.
 */
#include "app/track_clip_menu.h"

#include "llib/gui/key.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

// Two neighbours on a track are pieces of one cut that nothing has made different since.
bool CanUnsplit(const QMProject& project, const QMSequence& sequence, const QMTrack& track, const QMTrackClip& first,
                const QMTrackClip& second) {
  if (first.shownClip != second.shownClip) return false;
  const QMClip* shown = project.GetProjectClip(first.shownClip);
  if (shown == nullptr) return false;
  // Except for stills, the first must end in the source where the second begins: 0-800 and
  // 800-2000 can join, 0-800 and 900-2000 cannot.
  if (!shown->IsClipStill() && first.GetOut(true) != second.GetIn(true)) return false;
  if (!(first.GetEffectChain() == second.GetEffectChain())) return false;
  if (first.transition != 0) return false;
  // A transition is reached through the clip before it, so second's predecessor is asked whether
  // its transition has second as hclipb.
  const QMTrackClip* before = track.GetPreviousClip(second);
  const QMTransitionBase* into = before != nullptr && before->transition != 0 ? sequence.GetTransition(before->transition)
                                                                              : nullptr;
  return into == nullptr || into->hclipb != second.handle;
}

// Any selected clip that the position cuts strictly inside.
bool SelectionSpansPosition(const QMSequence& sequence) {
  const int position = sequence.GetTimelinePosition();
  for (const QMHandle& handle : sequence.selection) {
    const QMTrackClip* clip = sequence.GetTrackClip(handle.handle);
    // Both ends are excluded: a clip from 0 to 2000 counts at 800, but not at 0 or 2000.
    if (clip != nullptr && clip->offset < position && position < clip->GetOffsetEnd(true)) return true;
  }
  return false;
}

class Rows {
public:
  explicit Rows(std::vector<QMContextMenuRow>& rows) : rows_(rows) {}
  void Item(int id, const char* text, bool enabled = true, uint32_t key = 0) {
    rows_.push_back({id, text, enabled, false, false, key});
  }
  void Separator() { rows_.push_back({}); }

private:
  std::vector<QMContextMenuRow>& rows_;
};

}  // namespace

std::string QMShortcutText(uint32_t key) {
  char text[260];
  LKey(key).GetDescription(text);
  return text;
}

bool QMBuildTrackClipMenu(const QMProject& project, const QMSequence& sequence, uint32_t trackClip, int hitPart,
                          const QMTrackClipMenuState& state, QMTrackClipMenu& menu) {
  menu = {};
  const QMTrackClip* clip = sequence.GetTrackClip(trackClip);
  if (clip == nullptr) return false;
  const uint32_t trackHandle = sequence.GetTrackForClip(trackClip);
  const QMTrack* track = sequence.GetTrack(trackHandle);
  const QMClip* shown = project.GetProjectClip(clip->shownClip);
  if (track == nullptr || shown == nullptr) return false;
  const QMTrackClip* linked = nullptr;
  const QMClip* linkedShown = nullptr;
  if (clip->GetLinkedClip() != 0) {
    linked = sequence.GetTrackClip(clip->GetLinkedClip());
    // Null here covers a missing partner and a missing partner's clip alike, so below this block a
    // non-null linked implies a non-null linkedShown.
    linkedShown = linked != nullptr ? project.GetProjectClip(linked->shownClip) : nullptr;
    if (linkedShown == nullptr) return false;
  }
  menu.track = trackHandle;

  const bool locked = track->locked;
  const bool selectionLocked = sequence.IsSelectedClipLocked();
  const int selected = static_cast<int>(sequence.GetSelectedClipsSize());
  const int type = shown->GetType();
  const bool sound = type == kQMClipSound;
  const bool timeline = !state.storyboard;
  Rows rows(menu.rows);

  bool splitting = false;
  if (!state.playing && !selectionLocked) {
    if (SelectionSpansPosition(sequence)) {
      rows.Item(2412, "Split Selected Clips", !locked, 0x2004C);
      splitting = true;
    }
    // Edge 5 pairs the clip with its predecessor, edge 6 with its successor, and first is the
    // earlier of the two. Either side of the same cut therefore gives the same pair; another
    // hitPart gives none.
    const QMTrackClip* before = hitPart == 5 ? track->GetPreviousClip(*clip) : nullptr;
    const QMTrackClip* after = hitPart == 6 ? track->GetNextClip(clip->handle) : nullptr;
    const QMTrackClip* first = before != nullptr ? before : (after != nullptr ? clip : nullptr);
    const QMTrackClip* second = before != nullptr ? clip : after;
    if (first != nullptr && second != nullptr && CanUnsplit(project, sequence, *track, *first, *second)) {
      rows.Item(2413, "Un-split Clips");
      menu.unsplitFirst = first->handle;
      menu.unsplitSecond = second->handle;
      splitting = true;
    }
  }
  // Added only after a row, so the menu does not open with a separator.
  if (splitting) rows.Separator();

  bool saving = false;
  if (sound || type == kQMClipSequence) {
    rows.Item(1238, sound ? "Save Audio Clip as New File" : "Save Sequence Audio as New File");
    saving = true;
  }
  // A count of 2 is taken as the clip plus its partner. The text names the other side: a sound
  // clip reads "Unlink from Video".
  if (timeline && linked != nullptr && selected == 2) {
    rows.Item(2404, sound ? "Unlink from Video" : "Unlink from Audio", !locked);
    saving = true;
  }
  if (type == kQMClipVideo && shown->GetHadLinkedAudio() && linked == nullptr && !locked) {
    rows.Item(2411, "Restore Linked Audio", !locked);
    saving = true;
  }
  if (saving) rows.Separator();

  // A linked clip with a count of 2 gets no group rows; two unlinked clips or a selection of three
  // do.
  if (selected > 1 && !locked && !selectionLocked && !(selected == 2 && linked != nullptr)) {
    rows.Item(2406, "Group Selected Clips");
    rows.Item(2407, "Ungroup Selected Clips");
    rows.Item(2408, "Remove Clip from Group", sequence.GetGroupForTrackClip(clip->handle) != nullptr);
    rows.Separator();
  }

  rows.Item(2409, "Show Original Clip");
  // A linked clip is expected to count 2 and a lone one 1, so a larger selection hides the item.
  if (shown->IsClipFile() && state.profileSelectedClips == (linked != nullptr ? 2 : 1))
    rows.Item(1246, "Change Clip File...");
  if (timeline) rows.Item(1428, "Zoom to Selected Clips", selected > 0);
  rows.Separator();

  // Cut and both deletes depend on the selection's lock, not on the clicked track's.
  rows.Item(2700, "Cut", !selectionLocked, 0x10058);
  rows.Item(2701, "Copy", true, 0x10043);
  rows.Item(2702, "Paste (insert)", state.pasteInsert, 0x10056);
  rows.Item(2703, "Paste (overwrite)", state.pasteOverwrite, 0x90056);
  rows.Item(2704, "Paste (overlay)", state.pasteOverlay, 0x30056);
  rows.Separator();

  rows.Item(2400, "Delete", !selectionLocked);
  if (timeline) rows.Item(2401, "Delete (ripple)", !selectionLocked, 0x33010000);
  rows.Separator();

  if (sound) {
    rows.Item(2405, clip->GetEffectChain().IsMute() ? "Unmute Audio" : "Mute Audio");
  } else if (linkedShown != nullptr && linkedShown->GetType() == kQMClipSound) {
    const bool muted = linked->GetEffectChain().IsMute();
    if (state.storyboard)
      rows.Item(2405, muted ? "Unmute Audio" : "Mute Audio");
    else
      rows.Item(2405, muted ? "Unmute Linked Audio" : "Mute Linked Audio");
  }
  // The separator belongs to the fade rows, so on a locked track the effects follow mute directly.
  if (sound && !locked) {
    rows.Item(1603, "Fade In");
    rows.Item(1604, "Fade Out");
    if (!clip->GetFadeList().IsEmpty()) rows.Item(1605, "Remove All Fades");
    rows.Separator();
  }

  if (state.storyboard && linked != nullptr) {
    rows.Item(2402, "Video Effects...", !locked, 0x80056);
    rows.Item(2403, "Audio Effects...", !locked, 0x80041);
  } else {
    rows.Item(2402, "Effects...", !locked, sound ? 0x80041 : 0x80056);
  }
  rows.Item(2414, "Reverse Clip", !locked);
  // Item takes no check state, so it is set on the row just added; nothing may be appended in
  // between.
  menu.rows.back().checkable = true;
  menu.rows.back().checked = clip->GetEffectChain().speed < 0;
  rows.Item(2410, "Change Clip Speed...", !locked);
  if (state.propertiesEnabled) rows.Item(1213, "Properties...", true, 0x10049);
  return true;
}
