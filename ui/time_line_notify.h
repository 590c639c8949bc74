// LTimeLineNotify: what a time ruler tells its owner: region and cursor changes, drags of
// the cursor, the in and out points and bookmarks, and the wish for a context menu. Every
// report does nothing here; a ruler without an owner listens to itself.
#pragma once

#include "project/timeline_bookmark.h"

enum TimeDisplayModeType : int { kTimeDisplayModeDefault = 0 };

class LTimeLineNotify {
public:
  virtual ~LTimeLineNotify() = default;
  virtual void tlnViewRegionChanged(unsigned int id) { (void)id; }
  virtual void tlnScrolled(unsigned int id) { (void)id; }
  virtual void tlnPositionChanged(unsigned int id) { (void)id; }
  virtual void tlnMarkChanged() {}
  virtual void tlnTimeDisplayModeChanged(TimeDisplayModeType mode) { (void)mode; }
  virtual void tlnCursorDrag() {}
  virtual void tlnCursorDrop() {}
  // True when the listener showed a menu of its own.
  virtual bool tlnContextMenu(int x) {
    (void)x;
    return false;
  }
  virtual void tlnNewBookmark(const LTimeLineBookmark& bookmark) { (void)bookmark; }
  virtual void tlnBookmarkChanged(const LTimeLineBookmark& bookmark, int oldPosition) {
    (void)bookmark, (void)oldPosition;
  }
  virtual void tlnBookmarkRemoved(const LTimeLineBookmark& bookmark) { (void)bookmark; }
  virtual void tlnBookmarkLButtonDown(const LTimeLineBookmark& bookmark) { (void)bookmark; }
  virtual void tlnBookmarkLButtonUp(const LTimeLineBookmark& bookmark) { (void)bookmark; }
  virtual void tlnInPointStartDrag(bool in) { (void)in; }
  virtual void tlnInPointDragging(bool in) { (void)in; }
  virtual void tlnInPointEndDrag(bool in) { (void)in; }
};
