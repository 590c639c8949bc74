// The rows of the menu a right-click on a track clip opens: which items are offered, in what
// order, which are enabled or checked and which shortcut each shows, from the project model
// and the state of the window; and the pair of pieces "Un-split Clips" would join.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/project.h"
#include "project/sequence.h"

struct QMContextMenuRow {
  int id = 0;  // 0: a separator
  std::string text;
  bool enabled = true;
  bool checkable = false;
  bool checked = false;
  uint32_t key = 0;  // LKey shown beside the item, 0 for none
};

// What the window knows beyond the project model.
struct QMTrackClipMenuState {
  bool playing = false;     // the sequence preview
  bool storyboard = false;  // the sequence window's mode
  bool propertiesEnabled = false;
  int profileSelectedClips = 0;  // iSequenceSelectedClips of the selection profile
  bool pasteInsert = false, pasteOverwrite = false, pasteOverlay = false;
};

struct QMTrackClipMenu {
  uint32_t track = 0;
  uint32_t unsplitFirst = 0, unsplitSecond = 0;
  std::vector<QMContextMenuRow> rows;
};

// hitPart 5 is the clip's left edge, 6 its right edge. False, with no rows, when the track
// clip, its track, its project clip, or a linked partner or that partner's clip is gone.
bool QMBuildTrackClipMenu(const QMProject& project, const QMSequence& sequence, uint32_t trackClip, int hitPart,
                          const QMTrackClipMenuState& state, QMTrackClipMenu& menu);

// The shortcut's text as the desktop names it ("Ctrl+Shift+V").
std::string QMShortcutText(uint32_t key);
