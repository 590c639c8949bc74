// Private to platform/ui: what the widgets behind views tell their views. Each call turns
// one thing the user did with a control (a press, a click, a menu opened, a text typed, a
// wheel turned) into the view's event and sends it, or asks the view a question and
// answers it, so that the widgets themselves stay plain Qt.
#pragma once

#include <QString>

#include <functional>

#include "platform/ui/view.h"

namespace platform::ui {

// ---- Presses and clicks ----
// A press on the view before it acts; true when a handler took it.
bool ReportClick(View* view);
// A click on a control as the user made it: the hit, and the view's command when no
// handler takes the hit. A radio button in a radio group turns on first, its group's
// others off.
void ReportHit(View* view);
// A click into a text field: the hit alone (a field issues no command).
void ReportFieldHit(View* view);
void ReportContextMenu(View* view);
// A press that a track handler may take; true when one did, and the press is then the
// handler's until ReportTrackingEnded. The point is on the screen.
bool AskToTrack(View* view, Point mouse);
void ReportTrackingEnded(View* view);
// The user chose another tab.
void ReportValueChanged(View* view);

// ---- Tracking of sliders, scroll bars and little arrows ----
// The user moved the value itself (a slider, a scroll bar's thumb).
void ReportValueTracked(View* view);
// A step of an arrow held down, up (or left) or down; the view's action changes the value.
void ReportArrowStep(View* view, bool up);
// A press in a scroll bar's page area, before (up) or after the thumb.
void ReportPageStep(View* view, bool up);

// ---- Text fields ----
// Whether the field that holds previous may hold candidate; true when it may.
bool AskShouldChange(View* view, const QString& previous, const QString& candidate);
void ReportTextChanged(View* view);
void ReportTextAccepted(View* view);

// ---- Pop-up buttons and combo boxes; items from 1, 0 for none ----
void ReportMenuOpening(View* view);
void ReportMenuTarget(View* view, int item);
void ReportMenuClosed(View* view);
// A mouse press on an item of the open menu.
void ReportMenuItemPress(View* view, int item);
// A combo box's list opened or closed.
void ReportListShownOrHidden(View* view);

// ---- Scroll views and their content ----
struct ScrollInfo {
  Point image;   // the content's whole size
  Point page;    // the part shown
  Point origin;  // the content's point shown top left
  Point line;    // one step of an arrow; kept when the content gives none
};
// Asks the content; false unless it answered its image, page and origin.
bool AskScrollInfo(View* content, ScrollInfo* info);
void AskToScrollTo(View* content, Point origin);
// Wheel notches (up or left positive) over the content; true when the content took them.
bool ReportWheel(View* content, bool horizontal, int notches);
// Runs changed whenever the scroll view is told that its content's answers changed.
void OnScrollInfoChanged(View* scrollView, std::function<void()> changed);

}  // namespace platform::ui
