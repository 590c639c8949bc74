// The menu and toolbar rules of the main window: after every change they say which items
// can be used, which are checked and how the items whose wording follows the context read.
// The rules read the selection profile, the project model and the views' report, and write
// through QMMenuStateTarget, which the main window carries to its menu bar and tabbed
// toolbar. Main thread only.
#pragma once

#include "app/selection_profile.h"
#include "project/project.h"

// Where the states go: menu items and toolbar buttons by command id; an id that names no
// item changes nothing.
class QMMenuStateTarget {
public:
  virtual ~QMMenuStateTarget() = default;
  virtual void EnableMenuItem(int id, bool enable) = 0;
  virtual void CheckMenuItem(int id, bool check) = 0;
  virtual void SetMenuItemText(int id, const char* text) = 0;
  virtual void RemoveMenuItem(int id) = 0;
  virtual void InsertMenuItem(int afterId, int id, const char* text) = 0;
  virtual void EnableToolBarItem(int id, bool enable) = 0;
  virtual void SetToolBarItemCheck(int id, bool check) = 0;
};

// What the rules need besides the profile.
struct QMMenuStateInput {
  QMProject& project;
  const QMSelectionViewState& views;
  const QMCurrentSelectionProfile& profile;
};

// The whole update: nothing at all while the project loads; otherwise the profile rebuilt
// (1407 given its text), the texts when the menus are opening, then the states.
void QMUpdateToolbarAndMenu(QMProject& project, const QMSelectionViewState& views, bool withMenus,
                            QMCurrentSelectionProfile& profile, QMMenuStateTarget& target);
// Rules of the texts and checks shown when the menus open (the submenus are the window's).
void QMApplyMenuTexts(const QMMenuStateInput& in, QMMenuStateTarget& target);
// Rules of the enable and check states, run after every change.
void QMApplyMenuStates(const QMMenuStateInput& in, QMMenuStateTarget& target);
// The Transitions menu: items 1701 to 1745 and 1799 for the main selection.
void QMApplyTransitionMenus(QMProject& project, QMMenuStateTarget& target);
// The snapshot size items 1251 to 1257 and 1258 to 1264 by "Snapshots"/"Width" and "Height".
void QMApplySnapshotMarks(QMMenuStateTarget& target);

// For 1105, 1109, 2102, 2202, 2307 and 1306; false for any other id.
bool QMIsDeleteMenuItemEnabled(int id, const QMCurrentSelectionProfile& profile, const QMSelectionViewState& views);
// One item selected in the bins, else a main selection in the current sequence.
bool QMIsClipPropertiesEnabled(QMProject& project, const QMSelectionViewState& views);

// The bins' columns and the sequence view mode that the toolbar tab asks for.
struct QMControlsLayout {
  bool dateShown = false;
  bool notesShown = false;
  int sequenceViewMode = 0;
  // The sort column is hidden now: sort by column 0 in the current direction.
  bool resortByFirstColumn = false;
};

// The items that follow the settings and the tab; writes "MainWindow_Tabs"/"StoryboardMode".
QMControlsLayout QMApplyEnableControls(QMProject& project, const QMSelectionViewState& views, int toolbarTab,
                                       QMMenuStateTarget& target);
