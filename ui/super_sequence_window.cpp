/*
 * Runs the sequence part of the main window, which shows either the video and sound track areas
 * with their ruler or the storyboard with its own. The project's sequence is the source of state:
 * the refresh methods read its view region, position and bookmarks and push them into the rulers
 * and views. User actions travel the other way, as numbered messages and tln callbacks that mostly
 * end in SendMessage to the host. eSequenceWindowMode decides which half most methods act on.
 * InitDialog must have run before the full refreshes do anything, and after an edit the views'
 * data has to be renewed before something repaints.
 */
#include "ui/super_sequence_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "llib/gui/frame_window.h"
#include "llib/gui/gui_cursor.h"
#include "llib/gui/gui_geometry.h"
#include "llib/gui/key.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/input_state.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

// The ids the host takes from its children; the rest never reach it. Ids no child sends
// (18, 19, 21, 36, 79) are left out.
constexpr int kRelayRanges[][2] = {{1, 17},  {20, 20},     {22, 26},     {28, 33},     {37, 57},
                                   {75, 78}, {80, 80},     {82, 82},     {90, 90},     {200, 201},
                                   {1100, 1101}, {2007, 2008}, {2015, 2015}, {2018, 2018}, {9000, 9000}};

const LGuiColorRef kBand(196, 218, 187);
const LGuiColorRef kSelection(113, 172, 230);
const LGuiColorRef kRule(173, 173, 173);

// Shared by both rulers, which differ in the edit flags alone. The values set here hold only until
// the first UiUpdateSequence with a loaded sequence replaces the end and the region.
void SetUpRuler(LVideoTimeLineControl& ruler, LTimeLineNotify* listener, int flags) {
  ruler.SetNotify(listener, 0);
  ruler.crZoomTop = kBand;
  ruler.crZoomBottom = kBand;
  ruler.crSelection = kSelection;
  ruler.bShowMilliseconds = true;
  ruler.sizeText = {0, 0};
  ruler.SetEnd(QMSuperSequenceWindow::kFreeSpaceMs);
  // Reads the end back, so it has to follow SetEnd; the ruler then starts out showing its whole
  // length.
  ruler.SetViewRegion(0, ruler.GetEnd());
  ruler.nUserEdit = flags;
}

// "Split All Tracks (L)": the action and the desktop's name of its key.
void MakeTip(char* out, const char* action, LKey key) {
  // Zeroed first, so that a key without a description still leaves a terminated string to print.
  char name[260] = {};
  key.GetDescription(name);
  // The 260 is the size of the caller's buffer as well: out must have at least that much room. A
  // longer text is cut and still terminated.
  std::snprintf(out, 260, "%s (%s)", action, name);
}

}  // namespace

// A scrolling window is judged by its scroll view and any other by its root control. A view that
// is no longer valid counts as not shown.
bool QMSuperSequenceWindow::IsEmbeddedWindowShown(LEmbeddedWindow& window) {
  platform::ui::View* shown = window.IsScrolling() ? window.GetScrollView().scrollView : window.GetRootControl();
  return platform::ui::View::IsValid(shown) && shown->IsVisible();
}

// The starting mode comes from the user's settings, with the timeline as default. Both track areas
// and the panel get the same Timeline object, so one zoom or scroll serves them together. A caller
// may pass no storyboard, and a plain one is then made, so Storyboard() has an object to work on.
QMSuperSequenceWindow::QMSuperSequenceWindow(QMProject& project, QMEngine& engine, QMGUICacheManager& guiCache,
                                             std::unique_ptr<QMStoryboardView> storyboard)
    : eSequenceWindowMode(LUserSettingGet<bool>("MainWindow_Tabs", "StoryboardMode", false) ? kModeStoryboard
                                                                                           : kModeTimeline),
      Project(&project),
      Engine(&engine),
      GUICacheManager(&guiCache),
      TimelinePanel(Timeline, *this, project),
      StoryboardSequenceWindow(storyboard != nullptr ? std::move(storyboard) : std::make_unique<QMStoryboardView>()),
      VideoSequenceWindow(project, engine, guiCache, Timeline, kQMTrackVideo),
      SoundSequenceWindow(project, engine, guiCache, Timeline, kQMTrackAudio) {}

// The palette was opened with this window as its owner, so it goes while the other members still
// exist; they are destroyed only after this body.
QMSuperSequenceWindow::~QMSuperSequenceWindow() { ptrToolWindow.reset(); }

// Asked of the project at each call and not kept. The result can be null, which is why callers
// test it before use.
QMSequence* QMSuperSequenceWindow::Sequence() const { return Project->GetSequence(); }

void QMSuperSequenceWindow::InitDialog() {
  InitFocusWindow();
  // Both ends of a range are included: {20, 20} registers one id and {1, 17} registers seventeen.
  // An id that a child starts to send must be added to the table, or EvInterWinMessage will not
  // see it.
  for (const auto& range : kRelayRanges) {
    for (int id = range[0]; id <= range[1]; ++id)
      HandleInterWinMessage(*this, id);
  }
  TimerInit(*this);
  VideoSequenceWindow.Init(*this);
  SoundSequenceWindow.Init(*this);
  Storyboard().Init(*this);
  mbMoveBar.Init(*this, kMoveBarId, 0, 0);

  AddPaintControl(kTooltipId);
  ShowControl(kTooltipId, false);
  EnableControl(kTooltipId, false);
  TrackableToolTipInit(*this, kTooltipId);

  AddPaintControl(kTabBarId);
  TabBar.Init(*this, kTabBarId);
  // The order of the two AddTab calls matters: EnableControls and Command take index 0 for the
  // timeline and 1 for the storyboard.
  TabBar.SetTabTooltip(TabBar.AddTab("Timeline", 0), "Switch to timeline sequence style");
  TabBar.SetTabTooltip(TabBar.AddTab("Storyboard", 1), "Switch to storyboard sequence style");
  // A click on a tab comes back to Command under this id.
  TabBar.commandIdTabSelected = kTabBarId;

  AddPaintControl(kTimelineId);
  Timeline.Init(*this, kTimelineId);
  SetUpRuler(Timeline, this, 27);
  AddPaintControl(kStoryboardTimelineId);
  StoryboardTimeline.Init(*this, kStoryboardTimelineId);
  SetUpRuler(StoryboardTimeline, this, 25);
  // The storyboard works with the ruler owned here, so it is handed over once that ruler has been
  // initialised and set up.
  Storyboard().SetTimeline(StoryboardTimeline);

  TimelinePanel.Init(*this);
  // Set before the refresh below, which returns at once while this is false.
  initialised_ = true;
  UiUpdateSequence();
  // The initial tracks are expanded between two full refreshes: the first fills the areas from the
  // sequence, the second lays them out again with the tracks expanded.
  VideoSequenceWindow.ExpandInitialTrack();
  SoundSequenceWindow.ExpandInitialTrack();
  UiUpdateSequence();
  MouseHandlerInit(*this);
}

// Takes the parts down while the window itself still exists, the palette first and the focus
// window last. Clearing initialised_ makes later calls of the full refreshes and of
// ShowCursorTool(true) do nothing.
void QMSuperSequenceWindow::DestroyDialog() {
  ShowCursorTool(false);
  TimelinePanel.Destroy();
  VideoSequenceWindow.Destroy();
  SoundSequenceWindow.Destroy();
  Storyboard().Destroy();
  TimerDestroy(*this);
  TipHide();
  TabBar.DestroyPaintControl();
  mbMoveBar.DestroyPaintControl();
  Timeline.DestroyPaintControl();
  StoryboardTimeline.DestroyPaintControl();
  MouseHandlerDestroy();
  initialised_ = false;
  DestroyFocusWindow();
}

// ---- Layout and painting ----

void QMSuperSequenceWindow::LayoutControls(int x, int y, int w, int h) {
  // A window without height is left alone. Going on would store -2 as the last height and place
  // the divider by it.
  if (h == 0)
    return;
  int width = 0, height = 0;
  GetClientSize(width, height);
  // The tip's control covers the whole client area, so tip positions are counted from its corner;
  // ShowTip relies on that.
  MoveControlPixels(kTooltipId, 0, 0, width, height);
  MoveControlPixels(kTabBarId, x - 1, y + 2, 208, 30);
  MoveControlPixels(kTimelineId, x + 207, y + 1, IsStoryboard() ? w - 206 : w - 221, 30);
  MoveControlPixels(kStoryboardTimelineId, x + 207, y + 1, w - 206, 30);
  if (eSequenceWindowMode >= 0 && eSequenceWindowMode <= 2) {
    const int hh = h - 2;
    if (bMoveBarInitialised && hh == iLastWindowHeight) {
      // The same height: the divider was dragged, so its place is the tab's from now on.
      dMoveBarRatio = mbMoveBar.GetProportion();
      mbMoveBar.SetRatio(iTabbedToolbarTab, dMoveBarRatio);
      ClampMoveBar(hh);
    } else {
      // A new height, or the first layout after SetCurrentTab. The divider's present place belongs
      // to the old height or the old tab, so it is not read; the ratio stored for the tab decides,
      // and is applied to the new height.
      iLastWindowHeight = hh;
      dMoveBarRatio = mbMoveBar.GetRatio(iTabbedToolbarTab);
      mbMoveBar.SetProportion(dMoveBarRatio);
      mbMoveBar.EvSize(hh);
      ClampMoveBar(hh);
      bMoveBarInitialised = true;
    }
    // Read after the clamp, since both areas hang on it. With y = 0, h = 600 and p = 300 the video
    // area takes rows 31 to 298 and the sound area 309 to 577. The ten rows between are bounded by
    // the two lines PaintBackground draws at 299 and 308.
    const int p = mbMoveBar.GetControlPosition();
    iLastVideoSequenceWindowHeight = p - 32;
    VideoSequenceWindow.MovePixels(x - 1, y + 31, w + 2, p - 32);
    iSoundSequenceWindowY = iLastSoundSequenceWindowY = y + p + 9;
    SoundSequenceWindow.MovePixels(x - 1, y + p + 9, w + 2, h - p - 31);
  } else if (IsStoryboard()) {
    Storyboard().MovePixels(x - 1, y + 31, w + 2, h - 32);
  }
  TimelinePanel.MovePixels(0, h - 23, w - 13, 21);
  LPaintBackground::Update();
  VideoSequenceWindow.RelayoutWindow();
}

// Keeps the divider between the tab's smallest and largest share of the height less 23. With
// shares of 20 and 80 percent and a height of 623 the limits are 120 and 480: a divider at 500
// goes to 480, one at 300 stays. The lower limit is tested first, so it wins should the two ever
// cross.
void QMSuperSequenceWindow::ClampMoveBar(int height) {
  const int c = height - 23;
  const int lo = static_cast<int>(QMMoveBarRatio::GetMinPercent(iTabbedToolbarTab, 4) / 100.0 * c);
  const int hi = static_cast<int>(c * (QMMoveBarRatio::GetMaxPercent(iTabbedToolbarTab, 4) / 100.0));
  const int at = mbMoveBar.GetControlPosition();
  const int to = lo >= at ? lo : hi <= at ? hi : at;
  if (to != at)
    mbMoveBar.SetControlPosition(to);
}

void QMSuperSequenceWindow::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  FillRect(ctx, LGuiColor::GetSysControlBackgroundColor(), 0, (height - 30) / 2 + 17, width - 16, 4);
  SetPenColor(ctx, kRule);
  DrawLine(ctx, 0, 1, 208, 1);
  if (!IsStoryboard()) {
    // These two places were noted by the last LayoutControls. A change to the offsets there has to
    // be matched here, or the lines leave the edges of the areas.
    const int videoBottom = 31 + iLastVideoSequenceWindowHeight;
    DrawLine(ctx, 0, videoBottom, width, videoBottom);
    DrawLine(ctx, 0, iSoundSequenceWindowY - 1, width, iSoundSequenceWindowY - 1);
  }
  QMSequenceViewsPanel::PaintBackground(ctx);
}

// Makes the visible controls agree with the mode. It can be called at any time after the controls
// exist, and the full refresh does so each time.
void QMSuperSequenceWindow::EnableControls() {
  const bool storyboard = IsStoryboard();
  VideoSequenceWindow.ShowWindow(!storyboard);
  SoundSequenceWindow.ShowWindow(!storyboard);
  Storyboard().ShowWindow(storyboard);
  ShowControl(kMoveBarId, !storyboard);
  ShowControl(kTimelineId, !storyboard);
  ShowControl(kStoryboardTimelineId, storyboard);
  // The tab is set only where it disagrees with the mode, as when the mode was changed by a call
  // and not by a click on the tab.
  if (TabBar.GetSelectedTabIndex() != (storyboard ? 1 : 0))
    TabBar.SelectTabAtIndex(storyboard ? 1 : 0);
  // Being shown is wrong in storyboard mode and being hidden is wrong in timeline mode, so "shown
  // equals storyboard" is the test for a panel that must be switched. In the other two cases it is
  // left untouched.
  if (TimelinePanel.IsInitialized() && IsEmbeddedWindowShown(TimelinePanel) == storyboard)
    TimelinePanel.ShowWindow(!storyboard);
}

// Any value other than the storyboard's is taken as the timeline. Before InitDialog the mode is
// only stored, and the refresh there applies it; afterwards the controls are switched first, then
// laid out, then filled from the sequence.
void QMSuperSequenceWindow::SetSequenceWindowMode(int mode) {
  const int wanted = mode == kModeStoryboard ? kModeStoryboard : kModeTimeline;
  if (wanted == eSequenceWindowMode)
    return;
  eSequenceWindowMode = wanted;
  if (!initialised_)
    return;
  EnableControls();
  RelayoutWindow();
  UiUpdateSequence();
}

void QMSuperSequenceWindow::Relayout() {
  if (IsStoryboard())
    return;
  // Each area repaints its tracks as well: what moved must show where it went.
  VideoSequenceWindow.RelayoutWindow();
  SoundSequenceWindow.RelayoutWindow();
  VideoSequenceWindow.GetTrackView().Update();
  SoundSequenceWindow.GetTrackView().Update();
}

// Clearing the flag sends the next LayoutControls down its "new height" branch. Otherwise the
// unchanged height would look like a drag, and the old tab's divider place would be saved as the
// new tab's ratio.
void QMSuperSequenceWindow::SetCurrentTab(int tab) {
  iTabbedToolbarTab = tab;
  bMoveBarInitialised = false;
}

// ---- Refreshes ----

void QMSuperSequenceWindow::UpdateBookmarks() {
  // With no sequence both rulers are still emptied, so bookmarks of a closed one do not stay on
  // show.
  const QMSequence* sequence = Sequence();
  for (LVideoTimeLineControl* ruler : {&Timeline, static_cast<LVideoTimeLineControl*>(&StoryboardTimeline)}) {
    // The clicked bookmark is one of the copies about to go.
    ruler->SetActiveBookmark(nullptr);
    ruler->GetBookmarks().Clear();
    if (sequence == nullptr)
      continue;
    // Each ruler gets copies of its own. A bookmark that a ruler reports back is therefore not the
    // sequence's, and tlnBookmarkLButtonUp has to find the original by its values.
    for (const LTimeLineBookmark& bookmark : sequence->bookmarks)
      ruler->GetBookmarks().AddBottom(new LTimeLineBookmark(bookmark));
  }
}

// The full refresh, for when tracks, clips or the whole sequence may have changed. It does nothing
// while the project loads, without a sequence, or before InitDialog has built the controls.
void QMSuperSequenceWindow::UiUpdateSequence() {
  QMSequence* sequence = Sequence();
  if (Project->IsLoading() || sequence == nullptr || !initialised_)
    return;
  // Anything below may repaint at once (the rulers, the panel, the headers), and the views
  // it repaints would still hold the tracks and clips an edit may have deleted: the views'
  // data goes first of all.
  UpdateViewData();
  for (LVideoTimeLineControl* ruler : {&Timeline, static_cast<LVideoTimeLineControl*>(&StoryboardTimeline)}) {
    ruler->bShowMilliseconds = true;
    ruler->sizeText = {0, 0};
  }
  // A length of 5000 gives d = 4999: the timeline ends kFreeSpaceMs later, the storyboard at 4999.
  // An empty sequence gives 0, not -1, and the storyboard's end is then raised to 1 so that its
  // ruler never has zero length.
  int d = std::max(sequence->GetMaxDuration(true) - 1, 0);
  if (d <= 1) {
    Timeline.SetViewRegion(0, 1);
    StoryboardTimeline.SetViewRegion(0, 1);
  }
  Timeline.SetEnd(d + kFreeSpaceMs);
  StoryboardTimeline.SetEnd(std::max(d, 1));
  UpdateBookmarks();
  // Stored in the sequence and not just shown, because the region is read back from there a few
  // lines below.
  if (sequence->IsEmpty())
    sequence->SetViewRegion(0, kFreeSpaceMs, false);
  int s = 0, e = 0;
  sequence->GetViewRegion(s, e, IsStoryboard());
  if (Timeline.GetEnd() < e) {
    // A region stored past the ruler's end is cut, and the cut one kept.
    e = Timeline.GetEnd();
    sequence->SetViewRegion(s, e, false);
  }
  LVideoTimeLineControl& ruler = GetCurrentTimeline();
  ruler.SetViewRegion(s, e);
  // The cursor is held to the end of the region on the ruler only; the sequence keeps its own
  // position. The ruler must have its end and region before this.
  ruler.SetPosition(std::min(sequence->GetTimelinePosition(), e), false);
  TimelinePanel.UpdateControls();
  EnableControls();
  VideoSequenceWindow.UiUpdateSequence();
  SoundSequenceWindow.UiUpdateSequence();
  Storyboard().UiUpdateStoryboard();
  Storyboard().Relayout();
  RelayoutWindow();
}

void QMSuperSequenceWindow::RefreshTrackAreas() {
  VideoSequenceWindow.UiUpdateAllTracks();
  SoundSequenceWindow.UiUpdateAllTracks();
  UpdateViews();
}

// The light refresh for moves of the cursor or the view. The track areas or the storyboard are
// rebuilt only when the region has moved by a visible amount or the caller forces it; otherwise
// the position and the cursor are enough.
void QMSuperSequenceWindow::UiSimpleRedraw(bool force) {
  QMSequence* sequence = Sequence();
  if (Project->IsLoading() || sequence == nullptr || !initialised_)
    return;
  int s = 0, e = 0;
  sequence->GetViewRegion(s, e, IsStoryboard());
  const int p = sequence->GetTimelinePosition();
  Timeline.SetViewRegion(s, e);
  Timeline.SetPosition(p, false);
  StoryboardTimeline.SetPosition(p, false);
  const LVideoTimeLineControl& ruler = GetCurrentTimeline();
  // Compared in pixels, not milliseconds: at 100 ms to a pixel, a shift of 10 ms usually lands on
  // the same pixel and needs no rebuild. Old and new edges are both converted at the ruler's
  // present scale.
  const bool changed = force || ruler.GetPixelFromPosition(tpViewStartBefore) != ruler.GetPixelFromPosition(s) ||
                       ruler.GetPixelFromPosition(tpViewEndBefore) != ruler.GetPixelFromPosition(e);
  if (IsStoryboard()) {
    if (changed)
      Storyboard().UiUpdateStoryboard();
  } else {
    if (changed)
      RefreshTrackAreas();
    Timeline.Update();
    TimelinePanel.UpdateControls();
  }
  UiUpdateTimelineCursor();
  // Remembered only after a rebuild. Storing the region each time would let a run of tiny shifts,
  // each below a pixel, move the view far without ever rebuilding it.
  if (changed) {
    tpViewStartBefore = s;
    tpViewEndBefore = e;
  }
}

// Follows a scroll without the pixel test of UiSimpleRedraw and without touching the region
// remembered there. Both rulers get the position, but only the shown mode's views are moved.
void QMSuperSequenceWindow::UiUpdateScroll(bool scroll) {
  QMSequence* sequence = Sequence();
  if (sequence == nullptr)
    return;
  int s = 0, e = 0;
  sequence->GetViewRegion(s, e, IsStoryboard());
  const int p = sequence->GetTimelinePosition();
  Timeline.SetViewRegion(s, e);
  Timeline.SetPosition(p, scroll);
  StoryboardTimeline.SetPosition(p, scroll);
  TimelinePanel.UpdateControls();
  if (IsStoryboard()) {
    Storyboard().UiUpdateScroll();
    StoryboardTimeline.Update();
  } else {
    SoundSequenceWindow.UiUpdateScroll();
    VideoSequenceWindow.UiUpdateScroll();
    Timeline.Update();
  }
}

// Fetches the position from the sequence before the cursor is redrawn. UpdateTimelineCursor alone
// leaves the ruler's position as it is, so it suits callers that have already set it.
void QMSuperSequenceWindow::UiUpdateTimelineCursor() {
  QMSequence* sequence = Sequence();
  if (Project->IsLoading() || sequence == nullptr)
    return;
  GetCurrentTimeline().SetPosition(sequence->GetTimelinePosition(), false);
  UpdateTimelineCursor();
}

void QMSuperSequenceWindow::UpdateTimelineCursor() {
  if (IsStoryboard()) {
    Storyboard().UpdateTimelineCursor();
    return;
  }
  VideoSequenceWindow.UpdateTimelineCursor();
  SoundSequenceWindow.UpdateTimelineCursor();
}

// Runs one operation on the video area and then on the sound area. It takes only methods without
// arguments; those with one, such as SetSnapLine, call the two areas themselves.
void QMSuperSequenceWindow::BothAreas(void (QMSequenceWindow::*op)()) {
  (VideoSequenceWindow.*op)();
  (SoundSequenceWindow.*op)();
}

void QMSuperSequenceWindow::UpdateTrackData() { BothAreas(&QMSequenceWindow::UpdateTrackData); }

// Renews what the track views hold of the sequence. It must come before a repaint whenever tracks
// or clips were added or deleted, as the views would otherwise draw from objects that are gone.
void QMSuperSequenceWindow::UpdateViewData() {
  VideoSequenceWindow.GetTrackView().UpdateViewData();
  SoundSequenceWindow.GetTrackView().UpdateViewData();
}

void QMSuperSequenceWindow::UpdateViews() {
  if (IsStoryboard()) {
    Storyboard().Redraw();
    // Its ticks are the blocks' edges, which a reorder moves even where the length stays.
    StoryboardTimeline.Update();
    return;
  }
  UpdateViewData();
  VideoSequenceWindow.GetTrackView().Update();
  SoundSequenceWindow.GetTrackView().Update();
}

// The variant for scrolling, called from tlnScrolled: the data is renewed as in UpdateViews, but
// the track views are asked for UpdateNow.
void QMSuperSequenceWindow::UpdateViewsNow() {
  if (IsStoryboard()) {
    Storyboard().Redraw();
    return;
  }
  UpdateViewData();
  VideoSequenceWindow.GetTrackView().UpdateNow();
  SoundSequenceWindow.GetTrackView().UpdateNow();
}

// Draws from the data the views already hold, without renewing it. After an edit to tracks or
// clips UpdateViews is the one to call.
void QMSuperSequenceWindow::Redraw() {
  if (IsStoryboard()) {
    Storyboard().Redraw();
    StoryboardTimeline.Update();
    return;
  }
  VideoSequenceWindow.GetTrackView().UpdateNow();
  SoundSequenceWindow.GetTrackView().UpdateNow();
  Timeline.UpdateNow();
}

// ---- Rulers ----

void QMSuperSequenceWindow::GetTimelineViewRegion(int& start, int& end) {
  GetCurrentTimeline().GetViewRegion(start, end);
}

// In timeline mode only the ruler is changed. The sequence's own region stays as it was, and the
// next refresh puts that one back on the ruler unless it has been stored in the meantime.
void QMSuperSequenceWindow::SetTimelineViewRegion(int start, int end) {
  if (IsStoryboard())
    Storyboard().SetViewRegion(start, end);
  else
    Timeline.SetViewRegion(start, end);
  TimelinePanel.UpdateControls();
}

// The storyboard may not be able to show exactly the region asked for, so it is scrolled to the
// wanted end and both values are replaced by what it then shows. The start passed in is not used,
// and in timeline mode neither value changes.
void QMSuperSequenceWindow::CorrectViewRegion(int& start, int& end) {
  if (!IsStoryboard())
    return;
  Storyboard().ScrollToEndPosition(end);
  Storyboard().GetViewRegion(start, end);
}

// Both rulers get the same length as given. UiUpdateSequence sets them apart again, adding the
// free space to the timeline's end.
void QMSuperSequenceWindow::SetTimelineEnd(int length) {
  Timeline.SetEnd(length);
  StoryboardTimeline.SetEnd(length);
  // The same region is a smaller part of a longer timeline: the bars show what is left.
  TimelinePanel.UpdateControls();
}

// Both marks at zero stand for no region. The ruler is repainted only if there was one to remove.
void QMSuperSequenceWindow::ClearMarkRegion() {
  const bool was = Timeline.tpMarkStart != 0 || Timeline.tpMarkEnd != 0;
  Timeline.tpMarkStart = Timeline.tpMarkEnd = 0;
  if (was)
    Timeline.Update();
}

void QMSuperSequenceWindow::ScrollToShowClip(unsigned handle) {
  const QMSequence* sequence = Sequence();
  const QMTrackClip* clip = sequence != nullptr ? sequence->GetTrackClip(handle) : nullptr;
  if (clip == nullptr)
    return;
  if (IsStoryboard()) {
    Storyboard().ScrollToShowClip(handle);
    return;
  }
  int s = 0, e = 0;
  sequence->GetViewRegion(s, e, false);
  // The length of the view is kept and only its place changes. With a view of 10000 to 20000, a
  // clip at 4000 to 6000 gives 4000 to 14000, and one at 30000 to 32000 gives 22000 to 32000. A
  // clip at 18000 to 25000 is partly visible, and the view stays.
  const int span = e - s, start = clip->offset, end = clip->GetOffsetEnd(true);
  if (end <= s) {
    s = start, e = start + span;
  } else if (start < e) {
    return;
  } else {
    s = end - span, e = end;
  }
  Timeline.SetViewRegion(s, e);
  // The same message a region change on the ruler sends, so the host handles this scroll like one
  // made by the user.
  SendMessage(3001, 0, 0);
}

// ---- Track areas ----

QMTrackWindow* QMSuperSequenceWindow::GetControlsForTrack(unsigned handle) {
  // Handles are not sorted by kind here, so the video area is asked first and the sound area next.
  // The result is null when neither has the track.
  QMTrackWindow* header = VideoSequenceWindow.GetControlsForTrack(handle);
  return header != nullptr ? header : SoundSequenceWindow.GetControlsForTrack(handle);
}

// The insert line and the snap line are marks of a drag too, so they go with the ghosts; -1 is the
// position for no insert line.
void QMSuperSequenceWindow::ClearAllGhostClips() {
  BothAreas(&QMSequenceWindow::ClearAllGhostClips);
  ShowRippleInsertLine(-1);
  ClearSnapLine();
}

void QMSuperSequenceWindow::ShowRippleInsertLine(int position) {
  VideoSequenceWindow.ShowRippleInsertLine(position);
  SoundSequenceWindow.ShowRippleInsertLine(position);
}

void QMSuperSequenceWindow::SetSnapLine(int position) {
  VideoSequenceWindow.SetSnapLine(position);
  SoundSequenceWindow.SetSnapLine(position);
}

void QMSuperSequenceWindow::ClearSnapLine() { BothAreas(&QMSequenceWindow::ClearSnapLine); }

// The storyboard is told in either mode, so no drag lives on in a view that is hidden at the
// moment.
void QMSuperSequenceWindow::CancelDrag() {
  BothAreas(&QMSequenceWindow::CancelDrag);
  Storyboard().CancelDrag();
}

void QMSuperSequenceWindow::ClearSelection() {
  BothAreas(&QMSequenceWindow::ClearSelection);
  Storyboard().ClearSelection();
}

// Repaints one clip's rectangle instead of the whole area. A handle that is no longer in the
// sequence, a track its area does not show and an empty rectangle are passed over quietly.
void QMSuperSequenceWindow::UpdateViewForClip(unsigned handle) {
  if (IsStoryboard()) {
    Storyboard().Redraw();
    return;
  }
  const QMSequence* sequence = Sequence();
  if (sequence == nullptr || sequence->GetTrackClip(handle) == nullptr)
    return;
  QMSequenceWindow& area =
      sequence->GetTrackType(handle) == kQMTrackAudio ? SoundSequenceWindow
                                                                                 : VideoSequenceWindow;
  const int index = area.FindTrack(sequence->GetTrackForClip(handle));
  if (index < 0)
    return;
  const LRectangle r = area.ComputeClipBounds(index, handle);
  if (r.left < r.right && r.top < r.bottom)
    RedrawClipRect(area, r);
}

void QMSuperSequenceWindow::UpdateClips(const QMHandleList& handles) {
  if (handles.IsEmpty())
    return;
  if (IsStoryboard()) {
    Storyboard().Redraw();
    return;
  }
  const QMSequence* sequence = Sequence();
  if (sequence == nullptr)
    return;
  // One walk of the tracks for the whole list: a notice names every clip of a file, and a
  // look-up of each alone walked every track again.
  struct Place {
    QMSequenceWindow* area;
    int index;
    const QMTrackClip* clip;
  };
  std::unordered_map<uint32_t, Place> places;
  // Each wanted handle starts without a clip. A handle listed twice shares one entry, and one
  // found on no track keeps its null clip and is skipped in the last loop.
  for (const QMHandle& h : handles)
    places.emplace(h.handle, Place{nullptr, -1, nullptr});
  for (const QMTrack& track : sequence->tracks) {
    QMSequenceWindow& area = track.type == kQMTrackAudio ? SoundSequenceWindow : VideoSequenceWindow;
    // -2 means "not looked up yet", apart from the negative answer for a track the area does not
    // show. FindTrack is thus called only once a wanted clip turns up, and tracks without one cost
    // no look-up.
    int index = -2;
    for (const QMTrackClip& placed : track.clips) {
      auto found = places.find(placed.handle);
      if (found == places.end() || found->second.clip != nullptr)
        continue;
      if (index == -2)
        index = area.FindTrack(track.handle);
      // Points into the sequence's own lists, which is fine only because the places die with this
      // call and the tracks are not changed in between.
      found->second = {&area, index, &placed};
    }
  }
  for (const QMHandle& h : handles) {
    const Place& place = places[h.handle];
    if (place.clip == nullptr || place.index < 0)
      continue;
    const LRectangle r = place.area->ComputeClipBounds(place.index, *place.clip);
    if (r.left < r.right && r.top < r.bottom)
      RedrawClipRect(*place.area, r);
  }
}

// In the timeline a clip's cache bar is redrawn along with the rest of its rectangle. The
// storyboard can renew the bar alone, clip by clip.
void QMSuperSequenceWindow::UpdateCacheBarsForClips(const QMHandleList& handles) {
  if (!IsStoryboard()) {
    UpdateClips(handles);
    return;
  }
  for (const QMHandle& h : handles)
    Storyboard().UpdateCacheBarsForClip(h.handle);
}

// Needs a sequence; both callers have checked that it exists and holds the clip. The handle only
// picks the area: the rectangle is the hot handle its view has noted, turned into screen
// coordinates.
bool QMSuperSequenceWindow::ScreenRectOfTrackViewHit(LRectangle& r, unsigned handle) {
  const QMSequence* sequence = Sequence();
  QMSequenceWindow& area =
      sequence->GetTrackType(handle) == kQMTrackAudio ? SoundSequenceWindow
                                                                                 : VideoSequenceWindow;
  const LRectangle& hot = area.GetTrackView().rcHotHandle;
  RECT rect{hot.left, hot.top, hot.right, hot.bottom};
  QMClientToScreen(area.GetWindowRef(), area.GetTrackView().GetView(), rect);
  r = LRectangle(rect.left, rect.top, rect.right, rect.bottom);
  return true;
}

bool QMSuperSequenceWindow::GetHitTransitionButtonRect(LRectangle& r, unsigned handle) {
  const QMSequence* sequence = Sequence();
  if (sequence == nullptr || sequence->GetTrackClip(handle) == nullptr)
    return false;
  if (!IsStoryboard())
    return ScreenRectOfTrackViewHit(r, handle);
  Storyboard().GetTransitionsButton(handle, r);
  RECT rect{r.left, r.top, r.right, r.bottom};
  QMClientToScreen(Storyboard().GetWindowRef(), Storyboard().GetRootControl(), rect);
  r = LRectangle(rect.left, rect.top, rect.right, rect.bottom);
  return true;
}

bool QMSuperSequenceWindow::GetHitVolumeButtonRect(LRectangle& r, unsigned handle) {
  const QMSequence* sequence = Sequence();
  if (sequence == nullptr || sequence->GetTrackClip(handle) == nullptr)
    return false;
  if (!IsStoryboard())
    return ScreenRectOfTrackViewHit(r, handle);
  Storyboard().GetSoundEffectsButton(handle, r);
  // Kept aside because r.left is overwritten before the right edge is worked out. With a button
  // starting at 100 the result runs from 128 to 146, an 18 pixel part of the whole button.
  const int left = r.left;
  r.left = left + 28;
  r.right = left + 46;
  RECT rect{r.left, r.top, r.right, r.bottom};
  QMClientToScreen(Storyboard().GetWindowRef(), Storyboard().GetRootControl(), rect);
  r = LRectangle(rect.left, rect.top, rect.right, rect.bottom);
  return true;
}

// ---- The arrow keys ----

uint32_t QMSuperSequenceWindow::FindClipAcross(const QMTrackClip& c, int dy) {
  // Relies on MoveSelection having checked that the sequence, the clip and its track exist. A
  // result of 0 means there is no clip to go to, and the selection is then left alone.
  QMSequence& sequence = *Sequence();
  const uint32_t own = sequence.GetTrackForClip(c.handle);
  int type = sequence.GetTrack(own)->type;
  // Video tracks are shown bottom-up, so down is towards index 0.
  const int step = type == kQMTrackVideo ? -dy : dy;
  int i = sequence.GetTrackIndex(own, type) + step;
  // Index 0 of both kinds lies at the border between the areas. Down from video track 0 gives -1
  // and crosses to audio track 0; up from audio track 0 crosses to video track 0 in the same way.
  if (i < 0) {
    type = type == kQMTrackVideo ? kQMTrackAudio : kQMTrackVideo;
    i = 0;
  }
  const QMTrack* candidate = nullptr;
  while (candidate == nullptr) {
    if (i < 0 || i > sequence.GetTrackCount(type))
      return 0;
    const QMTrack* track = sequence.GetTrack(sequence.GetTrackAtIndex(i, type, false));
    if (track == nullptr)
      return 0;
    if (!track->IsEmpty())
      candidate = track;
    else
      i += step;
  }
  const int S = c.offset, E = c.GetOffsetEnd(false);
  const QMTrackClip *after = nullptr, *before = nullptr, *best = nullptr;
  // The clip that shares the most time with c is wanted. With c from 1000 to 5000, one that starts
  // at 4500 and runs past the end weighs 500, while one lying inside weighs its own duration, say
  // 2000, and wins. On equal weights the earlier in the list stays.
  int bestWeight = 0;
  for (const QMTrackClip& k : candidate->clips) {
    const int ks = k.offset, ke = k.GetOffsetEnd(false);
    // Only the first clip beyond c is kept here, while below the last one ahead of it is kept.
    // With the clips in time order these are the two nearest neighbours.
    if (ks > E) {
      if (after == nullptr)
        after = &k;
      continue;
    }
    if (ke < S) {
      before = &k;
      continue;
    }
    bool weighed = true;
    int weight = 0;
    if (ks >= S && ke <= E)
      weight = k.GetDuration(true);
    else if (ks > S && ke > E)
      weight = E - ks;
    else if (ks < S && ke > S)
      weight = ks + k.GetDuration(true) - S;
    else
      weighed = false;
    if (weighed && (best == nullptr || weight > bestWeight))
      best = &k, bestWeight = weight;
  }
  // When no clip was weighed, the neighbour ahead of c is taken, and the one behind it only if
  // there is none, whichever of them is closer.
  if (best == nullptr)
    best = before != nullptr ? before : after;
  return best != nullptr ? best->handle : 0;
}

// Moves by one clip at most, whatever the size of dx and dy. An up or down step takes precedence
// over a sideways one, and the storyboard, having a single row, uses dx alone.
void QMSuperSequenceWindow::MoveSelection(int dx, int dy) {
  dx = std::clamp(dx, -1, 1);
  dy = std::clamp(dy, -1, 1);
  if (IsStoryboard()) {
    Storyboard().MoveSelection(dx);
    return;
  }
  QMSequence* sequence = Sequence();
  if (sequence == nullptr)
    return;
  const QMTrackClip* c = sequence->GetTrackClip(sequence->GetMainSelection());
  QMTrack* track = c != nullptr ? sequence->GetTrack(sequence->GetTrackForClip(c->handle)) : nullptr;
  if (track == nullptr)
    return;
  // Stays the clip itself when there is no neighbour on that side. The selection is then still
  // rebuilt, which narrows a larger one to this clip and its group.
  uint32_t target = c->handle;
  if (dy != 0) {
    target = FindClipAcross(*c, dy);
    if (target == 0)
      return;
  } else if (dx != 0) {
    const QMTrackClip* next = dx > 0 ? track->GetNextClip(c->handle) : track->GetPreviousClip(*c);
    if (next != nullptr)
      target = next->handle;
  }
  sequence->selection.Clear();
  sequence->SelectClipAndGroup(*Project, target);
  UiUpdateSequence();
}

// ---- Hints and the palette ----

void QMSuperSequenceWindow::ScrollToTrack(uint32_t track) {
  if (const QMTrackWindow* header = VideoSequenceWindow.GetControlsForTrack(track))
    VideoSequenceWindow.ScrollToShowTrack(header);
  else if (const QMTrackWindow* header = SoundSequenceWindow.GetControlsForTrack(track))
    SoundSequenceWindow.ScrollToShowTrack(header);
}

// x is a pixel of the track areas, which share their left edge; the tip stands at the
// mouse's height, over whichever area it is in.
void QMSuperSequenceWindow::ShowTip(const char* text, int x) {
  QMTrackView& view = VideoSequenceWindow.GetTrackView();
  RECT area{0, 0, 0, 0};
  QMClientToScreen(VideoSequenceWindow.GetWindowRef(), view.GetView(), area);
  int left = 0, top = 0;
  GetControlAbsoluteScreenPositionPixels(kTooltipId, left, top);
  const platform::ui::Point mouse = platform::ui::GetCurrentMouseLocation();
  // Stops a time-out still running from an earlier bubble, which would otherwise take this tip
  // away too soon.
  TimerReset(kTipTimer);
  // Screen positions become positions within the tip's control. With the areas at screen column
  // 500, the control at 300 and x = 40, the tip stands at 240.
  TipShow(text, area.left - left + x, mouse.y - top, nullptr);
}

void QMSuperSequenceWindow::HideTip() {
  ResetTipPosition();
  TipHide();
}

// Called again and again during a drag, so the system cursor is set only when the wanted one
// changes.
void QMSuperSequenceWindow::SetDragCursor(int cursor) {
  if (cursor == dragCursor_)
    return;
  dragCursor_ = cursor;
  LGuiCursor::SetCursor(cursor);
}

void QMSuperSequenceWindow::EmptySequenceBubbleTipShow(const char* text) {
  int x = 0, y = 0;
  if (IsStoryboard()) {
    const int th = Storyboard().GetTrackHeight(), ty = Storyboard().GetTrackTop();
    x = th / 2 + 209, y = ty + th / 2 + 32;
  } else {
    // Without a first video track there is nothing for the bubble to point at.
    if (VideoSequenceWindow.GetTrackAtIndex(0) == nullptr)
      return;
    const LRectangle header = VideoSequenceWindow.ComputeTrackBounds(0);
    // The middle of the first track's height, moved down by 32 for what lies above the area: a
    // track from row 0 to 59 gives 30 + 32 = 62.
    x = 283, y = header.top + (header.bottom + 1 - header.top) / 2 + 32;
  }
  TipShow(text, x, y, nullptr);
  TimerSet(kTipTimer, kTipMs);
}

void QMSuperSequenceWindow::EvTimer(int id) {
  if (id != kTipTimer)
    return;
  // Reset at the first tick, so the time-out works once for each bubble.
  TimerReset(kTipTimer);
  ResetTipPosition();
  TipHide();
}

void QMSuperSequenceWindow::ShowCursorTool(bool open) {
  // An open palette always goes first, even when a new one is asked for. Its buttons and place
  // then match the present mark region and cursor.
  ptrToolWindow.reset();
  if (!open || !initialised_)
    return;
  const int x = Timeline.GetPixelFromPosition(Timeline.GetPosition());
  auto palette = std::make_unique<QMTimelineToolWindow>();
  char tip[260];
  MakeTip(tip, "Split All Tracks", LKey('L'));
  // The button ids 200 and 201 return through EvInterWinMessage, so they must stay in step with
  // the cases there and with kRelayRanges.
  palette->AddToolButton(200, 587, tip);
  if (IsMarkRegion()) {
    MakeTip(tip, "Delete Selected Region", LKey(LKey::kCommand | (0x33u << 24)));
    palette->AddToolButton(201, 586, tip);
  }
  LWindow* top = GetHost();
  // This window may sit in several embedded ones. The climb stops at the first host that is not
  // embedded, whose place and size limit the palette, or at null, which leaves them zero.
  while (auto* embedded = dynamic_cast<LEmbeddedWindow*>(top))
    top = embedded->GetHost();
  int left = 0, topY = 0, width = 0, height = 0;
  if (top != nullptr) {
    top->GetWindowPosition(left, topY);
    top->GetWindowSize(width, height);
  }
  const LRectangle bounds(left + 208, topY, left + width, topY + height);
  // Kept only when it opened. A palette that fails is destroyed at the end of this function, and
  // ptrToolWindow stays empty.
  if (palette->Open(this, x, bounds))
    ptrToolWindow = std::move(palette);
}

// ---- What the user does ----

void QMSuperSequenceWindow::Command(int id, int) {
  switch (id) {
    case 20:
      Timeline.ZoomIn();
      return;
    case 30:
      Timeline.ZoomOut();
      return;
    case 40:
      Timeline.SetViewRegion(0, Timeline.GetEnd());
      // Called by hand so that the host learns of the new region by the same message as after a
      // change on the ruler.
      tlnViewRegionChanged(0);
      return;
    case 60:
      SendMessage(4042, 0, 0);
      return;
    case 70:
      SendMessage(4044, 0, 0);
      return;
    case 80:
      SendMessage(4043, 0, 0);
      return;
    case kTabBarId:
      // The tip was placed for the layout now being left, so it goes together with its timer. The
      // mode itself is not switched here: the host is only told which tab was chosen, 35 for the
      // storyboard and 34 for the timeline.
      ResetTipPosition();
      TipHide();
      TimerReset(kTipTimer);
      SendMessage(TabBar.GetSelectedTabIndex() != 0 ? 35 : 34, 0, 0);
      return;
    default:
      return;
  }
}

void QMSuperSequenceWindow::EvMouseWheel(int x, int y, int delta) {
  if (IsStoryboard()) {
    Storyboard().EvMouseWheel(x, y, delta);
  } else {
    Timeline.EvMouseWheel(x, y, delta);
    TimelinePanel.UpdateControls();
  }
  // The palette was placed at the cursor's pixel, which a zoom or a scroll moves away from it.
  ShowCursorTool(false);
}

void QMSuperSequenceWindow::EvMouseHWheel(int x, int y, int delta) {
  if (IsStoryboard()) {
    Storyboard().EvMouseWheel(x, y, delta);
  } else {
    Timeline.EvMouseHWheel(x, y, delta);
    TimelinePanel.UpdateControls();
  }
  ShowCursorTool(false);
}

void QMSuperSequenceWindow::tlnViewRegionChanged(unsigned int) { SendMessage(3001, 0, 0); }
// Only repaints the views; unlike its neighbours it sends the host nothing.
void QMSuperSequenceWindow::tlnScrolled(unsigned int) { UpdateViewsNow(); }
void QMSuperSequenceWindow::tlnPositionChanged(unsigned int) { SendMessage(3000, 0, 0); }
void QMSuperSequenceWindow::tlnCursorDrag() { SendMessage(78, 0, 0); }
void QMSuperSequenceWindow::tlnCursorDrop() { SendMessage(80, 0, 0); }
void QMSuperSequenceWindow::tlnBookmarkChanged(const LTimeLineBookmark&, int) { SendMessage(83, 0, 0); }

void QMSuperSequenceWindow::tlnBookmarkLButtonDown(const LTimeLineBookmark& bookmark) {
  // A record of the bookmark as it was before the drag. On release the ruler's copy has a new
  // position, and these old values are what still matches the sequence's own bookmark.
  tlnBookmarkDragging.SetName(bookmark.GetName());
  tlnBookmarkDragging.position = bookmark.position;
  tlnBookmarkDragging.colour = bookmark.colour;
  SendMessage(78, reinterpret_cast<intptr_t>(&bookmark), 0);
}

void QMSuperSequenceWindow::tlnBookmarkLButtonUp(const LTimeLineBookmark& bookmark) {
  SendMessage(80, 0, 0);
  // Sent before the bookmark is changed, so the host still finds the sequence in its old state
  // when it gets the action's name.
  SendMessage(90, reinterpret_cast<intptr_t>("Move Sequence Bookmark"), 0);
  QMSequence* sequence = Sequence();
  if (sequence == nullptr)
    return;
  const LGuiColorRef& c = tlnBookmarkDragging.colour;
  for (LTimeLineBookmark& mark : sequence->bookmarks) {
    // Position, colour and name must agree. Where two bookmarks are equal in these, the first is
    // moved; a bookmark that matches nothing leaves the sequence unchanged.
    if (mark.position == tlnBookmarkDragging.position && mark.colour.red == c.red && mark.colour.green == c.green &&
        mark.colour.blue == c.blue && std::strcmp(mark.GetName(), tlnBookmarkDragging.GetName()) == 0) {
      mark.position = bookmark.position;
      return;
    }
  }
}

bool QMSuperSequenceWindow::tlnContextMenu(int x) {
  // The cursor comes first, even inside a marked region, with 7 pixels of play: a cursor at 300 is
  // hit from 293 to 307. Next comes the marked region, both edges included, and elsewhere the
  // general menu opens for the time under the mouse.
  const int cursor = Timeline.GetPixelFromPosition(Timeline.GetPosition());
  if (std::abs(x - cursor) <= 7)
    SendMessage(2018, 0, 0);
  else if (IsMarkRegion() && Timeline.GetPixelFromPosition(Timeline.tpMarkStart) <= x &&
           x <= Timeline.GetPixelFromPosition(Timeline.tpMarkEnd))
    SendMessage(82, 0, 0);
  else
    OpenGeneralMenu(Timeline.GetPositionFromPixel(x));
  return true;
}

// ---- The relay ----

void QMSuperSequenceWindow::EvInterWinMessage(int id, intptr_t a, intptr_t b) {
  // Drag and resize messages go to both areas, whichever sent them, so that the two stay in the
  // same state. The areas are told before the host, which may answer a message by refreshing them.
  QMSequenceWindow& video = VideoSequenceWindow;
  QMSequenceWindow& sound = SoundSequenceWindow;
  switch (id) {
    case 1:
      video.EndDrag(), sound.EndDrag();
      SendMessage(1, a, b);
      return;
    case 5:
    case 6:
      video.EndDrag(), sound.EndDrag();
      SendMessage(id, a, 0);
      return;
    case 12:
      video.ResizeStart(int(a)), sound.ResizeStart(int(a));
      SendMessage(12, a, 0);
      return;
    case 13:
      video.ResizeEnd(int(a)), sound.ResizeEnd(int(a));
      SendMessage(13, a, 0);
      return;
    case 23:
      video.BeginDrag(int(a), int(b)), sound.BeginDrag(int(a), int(b));
      SendMessage(23, a, b);
      return;
    case 24:
      video.BeginResizeStart(int(a)), sound.BeginResizeStart(int(a));
      SendMessage(24, a, 0);
      return;
    case 25:
      video.BeginResizeEnd(int(a)), sound.BeginResizeEnd(int(a));
      SendMessage(25, a, 0);
      return;
    case 51:
      video.EndDrag(), sound.EndDrag();
      SendMessage(51, 0, 0);
      return;
    case 200: {
      SendMessage(4021, 0, 0);
      // With a region marked the palette stays open, as it then holds the button for deleting that
      // region as well.
      if (!IsMarkRegion())
        ShowCursorTool(false);
      return;
    }
    case 201:
      SendMessage(201, 0, 0);
      ShowCursorTool(false);
      return;
    case 1100:
      SendMessage(3001, 0, 0);
      return;
    case 2008:
      video.OnMouseOut(), sound.OnMouseOut();
      SendMessage(58, 0, 0);
      return;
    case 9000:
      // Cast to the base first, as the number must be the address of that base part, which can
      // differ from this. The receiver has to turn it back into the same base type.
      SendMessage(9000, reinterpret_cast<intptr_t>(static_cast<QMFocusWindowBase*>(this)), 0);
      return;
    default:
      // Ids without work to do here go on unchanged, both arguments included.
      SendMessage(id, a, b);
  }
}
