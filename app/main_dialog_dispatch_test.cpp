/*
 * Sends commands, inter-window messages, timer ticks and queue notifications into a MainDialog
 * subclass and checks which handler or panel each one ends in. The subclass swaps the panels and
 * many handlers for recorders that append a text form of the call to one log held by the window. A
 * test body runs inside the window's own modal loop, after pending start-up events have been
 * drained: it sends something in, takes the log, which also empties it, and compares the entries.
 * State that a handler asks for, such as the selection, the playing clip or the free disk space,
 * comes from plain fields that the test sets first. The queue tests also count destructor calls,
 * to pin down which side deletes items and their data.
 */
#include "app/main_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/export_queue_test_support.h"
#include "engine/cache_manager.h"
#include "engine/image_queue.h"
#include "llib/effects/video_transition.h"
#include "llib/graphics/gl_paint.h"
#include "llib/gui/screen.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/test_pull_down.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/track_clip.h"
#include "platform/gl/gl_availability.h"
#include "ui/test_dialog_support.h"

namespace {

using qmtest::Later;
using Log = std::vector<std::string>;

// Writes into the window's log by reference, so calls on the panel and calls on the window land in
// one list in the order they happened.
class RecordingBins : public QMClipBinsPanel {
public:
  explicit RecordingBins(Log& log) : log_(log) {}
  void SetThumbStyle(bool thumbnails) override { log_.push_back(qmcall::Text("bins.SetThumbStyle", thumbnails)); }
  bool Sort(int column, bool ascending) override {
    log_.push_back(qmcall::Text("bins.Sort", column, ascending));
    return true;
  }
  int GetSortOrder() const override { return sortOrder; }
  void CmNewBin() override { log_.push_back("bins.CmNewBin()"); }
  void CmNewFolder() override { log_.push_back("bins.CmNewFolder()"); }
  void CmUnlinkSelected() override { log_.push_back("bins.CmUnlinkSelected()"); }
  void CmGoBack() override { log_.push_back("bins.CmGoBack()"); }
  void CmRename(uint32_t handle) override { log_.push_back(qmcall::Text("bins.CmRename", handle)); }
  void CmBrowseToSelected() override { log_.push_back("bins.CmBrowseToSelected()"); }
  // Adds to the list without emptying it and leaves no log entry. A command that asks for the
  // selection and then decides to do nothing therefore still yields an empty log.
  void GetSelectedItems(QMHandleList& list, bool) override {
    for (uint32_t handle : selected)
      list.AddHandle(handle);
  }
  // Both values are logged as int: one clip at 40 percent reads "bins.percent(1, 40)".
  void UpdateSoundClipTextProcessingPercent(const QMHandleList& clips, signed char percent) override {
    log_.push_back(qmcall::Text("bins.percent", static_cast<int>(clips.GetCount()), static_cast<int>(percent)));
  }
  void UpdateClipTextNotProcessing(const QMClip& clip) override {
    log_.push_back(qmcall::Text("bins.not processing", clip.handle));
  }
  // Reads the handle through the pointer, so the window has to look the clip up first; for a
  // handle the project lacks, the test expects no call at all.
  void SetClipInfoTip(const QMClip* clip) override { log_.push_back(qmcall::Text("bins.clip tip", clip->handle)); }
  // Keeps the type and ignores the record. Nothing is deleted here, so for a type passed on to
  // this panel the item and its data stay with the test.
  void EvQueuedNotifyData(unsigned type, const void*, unsigned long) override {
    log_.push_back(qmcall::Text("bins.EvQueuedNotifyData", type));
  }

  std::vector<uint32_t> selected;
  // Answer of GetSortOrder(). With 1 a column command is expected to sort ascending, with 2
  // descending.
  int sortOrder = 1;

private:
  Log& log_;
};

// Serves both preview panes. Kind 1 logs under "clip preview.", any other kind under "sequence
// preview.", so one expected string tells both the call and the pane that took it.
class RecordingPreview : public QMClipPreviewPanel {
public:
  RecordingPreview(Log& log, int kind) : log_(log), name_(kind == 1 ? "clip preview." : "sequence preview.") {}
  void ScrubForward() override { Say("ScrubForward()"); }
  void ScrubBack() override { Say("ScrubBack()"); }
  void CmZoomFull() override { Say("CmZoomFull()"); }
  void CmShowPrevNext() override { Say("CmShowPrevNext()"); }
  void CmPlayPause() override { Say("CmPlayPause()"); }
  // This and GetActiveClip() answer from the public fields and are not logged, so a question from
  // the window does not disturb the expected entries.
  bool IsPlayback() const override { return playing; }
  uint32_t GetActiveClip() const override { return active; }
  void ReloadSource(bool) override { Say("ReloadSource()"); }
  void OpenClip(uint32_t handle, bool) override { Say(qmcall::Text("OpenClip", handle)); }
  void UpdateThumbframes() override { Say("UpdateThumbframes()"); }

  bool playing = false;
  uint32_t active = 0;

private:
  bool Say(const std::string& what) {
    log_.push_back(name_ + what);
    return true;
  }
  Log& log_;
  std::string name_;
};

// IsStoryboard() is answered from a field without a log entry; the other overrides log their call.
class RecordingViews : public QMSequenceViewsPanel {
public:
  explicit RecordingViews(Log& log) : log_(log) {}
  bool IsStoryboard() const override { return storyboard; }
  void ReloadMoveBar() override { log_.push_back("views.ReloadMoveBar()"); }
  void UpdateThumbnails(const QMHandleList& clips) override {
    log_.push_back(qmcall::Text("views.UpdateThumbnails", static_cast<int>(clips.GetCount())));
  }
  void EvQueuedNotifyData(unsigned type, const void*, unsigned long) override {
    log_.push_back(qmcall::Text("views.EvQueuedNotifyData", type));
  }
  bool storyboard = false;

private:
  Log& log_;
};

// Keeps MainDialog's routing and replaces the ends of the routes. An override that calls
// ReportNotAvailable() gets a log entry and also goes through the base class's status bar logic;
// one that writes to the log directly leaves the status bar alone. Pick the form on purpose when
// adding a handler, because the status bar tests depend on the difference.
class DispatchWindow : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  // The hook runs after the base class has set the dialog up. Run() uses it to queue the test
  // body, not to execute it here.
  void InitDialog() override {
    MainDialog::InitDialog();
    if (beforeLoop)
      beforeLoop(*this);
  }
  // The first panel made becomes docked and a later one floating. Ownership goes to the caller, so
  // the raw pointers are good only as long as the window keeps the panels.
  std::unique_ptr<QMClipBinsPanel> MakeBinsPanel() override {
    auto bins = std::make_unique<RecordingBins>(log);
    (binsMade++ == 0 ? docked : floating) = bins.get();
    return bins;
  }
  // Remembers the first pane of each of the kinds 1 and 2. A further pane of the same kind still
  // logs under the same prefix but does not replace the pointer the tests work with.
  std::unique_ptr<QMClipPreviewPanel> MakeClipPreviewPanel(int kind) override {
    auto pane = std::make_unique<RecordingPreview>(log, kind);
    if (kind == 1 && clipPane == nullptr)
      clipPane = pane.get();
    if (kind == 2 && sequencePane == nullptr)
      sequencePane = pane.get();
    return pane;
  }
  std::unique_ptr<QMSequenceViewsPanel> MakeSequenceViews() override {
    auto made = std::make_unique<RecordingViews>(log);
    views = made.get();
    return made;
  }
  std::unique_ptr<QMExportQueueControl> MakeExportQueueControl() override {
    return std::make_unique<qmtest::QuietExportQueue>();
  }
  // Errors are dropped without a box or a log entry, so a test cannot learn from the log that one
  // was raised.
  void DisplayError(const char*, const char*) override {}
  // The entry is made only on request, since relayouts would otherwise turn up in logs that are
  // compared as a whole. The real layout runs either way.
  void LayoutControls(int width, int height) override {
    if (recordLayout)
      log.push_back("layout");
    MainDialog::LayoutControls(width, height);
  }
  // Logs first, then lets the base class decide about the status bar. Calls without an override in
  // this class, such as "CmUndo()" or "CmPaste(2)", can reach the log only through here.
  void ReportNotAvailable(const std::string& call) override {
    log.push_back(call);
    MainDialog::ReportNotAvailable(call);
  }
  // The editing handlers and the shell's members as calls, so each row shows where it went.
  std::unique_ptr<QMMainDialogHandlers> MakeHandlers() override { return std::make_unique<QMMainDialogHandlers>(); }
  void CmAddFiles() override {
    // As a built command whose pane reports back while it runs.
    if (addFilesSendsReport)
      SendInterWinMessage(22, 1, 0);
    else
      ReportNotAvailable(qmcall::Text("CmAddFiles"));
  }
  // When set, CmAddFiles() sends message 22 instead of reporting itself; that message is routed to
  // EvSelectedTrackRightClick(), which logs and writes no status text.
  bool addFilesSendsReport = false;
  void CmAdd3DFile() override { ReportNotAvailable(qmcall::Text("CmAdd3DFile")); }
  // Logged directly and not through ReportNotAvailable(), so opening the settings leaves no "Not
  // available yet" note.
  void CmSettings() override { log.push_back(qmcall::Text("CmSettings")); }
  void CmAddImageSequence() override { ReportNotAvailable(qmcall::Text("CmAddImageSequence")); }
  void CmAddBlank() override { ReportNotAvailable(qmcall::Text("CmAddBlank")); }
  void CmDevicePluggedIn(const char* device) override { ReportNotAvailable(qmcall::Text("CmDevicePluggedIn", device)); }
  void CmSubtitles() override { ReportNotAvailable(qmcall::Text("CmSubtitles")); }
  void CmSaveAudioFile() override { ReportNotAvailable(qmcall::Text("CmSaveAudioFile")); }
  void CmTextToSpeech() override { ReportNotAvailable(qmcall::Text("CmTextToSpeech")); }
  void CmScreenshot() override { ReportNotAvailable(qmcall::Text("CmScreenshot")); }
  void CmScreenshotGo() override { ReportNotAvailable(qmcall::Text("CmScreenshotGo")); }
  void CmSnapshot(bool clip) override { ReportNotAvailable(qmcall::Text("CmSnapshot", clip)); }
  void CmSnapshotAtResolution(int command, bool sequence) override {
    ReportNotAvailable(qmcall::Text("CmSnapshotAtResolution", command, sequence));
  }
  void CmAddCDAudio() override { ReportNotAvailable(qmcall::Text("CmAddCDAudio")); }
  void CmCapture() override { ReportNotAvailable(qmcall::Text("CmCapture")); }
  void CmOpenRecordAudioDialog() override { ReportNotAvailable(qmcall::Text("CmOpenRecordAudioDialog")); }
  void CmOpenNarrationDialog() override { ReportNotAvailable(qmcall::Text("CmOpenNarrationDialog")); }
  void CmAudioSetupWizard() override { ReportNotAvailable(qmcall::Text("CmAudioSetupWizard")); }
  void EvPowerResume() override { ReportNotAvailable(qmcall::Text("EvPowerResume")); }
  void CmAddClipArt() override { ReportNotAvailable(qmcall::Text("CmAddClipArt")); }
  void CmAddOrvaneLib() override { ReportNotAvailable(qmcall::Text("CmAddOrvaneLib")); }
  void CmOpenFullscreenPreview(bool fromStart) override {
    ReportNotAvailable(qmcall::Text("CmOpenFullscreenPreview", fromStart));
  }
  void SelectClipPreview(bool force) override { ReportNotAvailable(qmcall::Text("SelectClipPreview", force)); }
  void SelectSequencePreview(bool force) override { ReportNotAvailable(qmcall::Text("SelectSequencePreview", force)); }
  void EvSequenceModeStoryboard() override { ReportNotAvailable(qmcall::Text("EvSequenceModeStoryboard")); }
  void EvSequenceModeTimeline() override { ReportNotAvailable(qmcall::Text("EvSequenceModeTimeline")); }
  void CmToggleAudioScrubbing() override { ReportNotAvailable(qmcall::Text("CmToggleAudioScrubbing")); }
  void EvDropFiles(intptr_t files) override { ReportNotAvailable(qmcall::Text("EvDropFiles", files)); }
  void EvDropFilesToTrack(uint32_t track, int time, intptr_t files) override {
    ReportNotAvailable(qmcall::Text("EvDropFilesToTrack", track, time, files));
  }
  void EvAddNarrationClip(intptr_t clip) override { ReportNotAvailable(qmcall::Text("EvAddNarrationClip", clip)); }
  void EvAddRecordedAudioFile(const char* path, intptr_t window) override {
    ReportNotAvailable(qmcall::Text("EvAddRecordedAudioFile", path, window));
  }
  void HandleHelpLinkCommand(int id) override { log.push_back(qmcall::Text("help link", id)); }
  // The context menus' routes; what they show is tested with them.
  void EvSelectedTrackRightClick(intptr_t a, intptr_t b) override {
    log.push_back(qmcall::Text("EvSelectedTrackRightClick", a, b));
  }
  void CmDisplaySortListPopup() override { log.push_back("CmDisplaySortListPopup()"); }
  void EvPreviewTabBarRightClicked() override { log.push_back("EvPreviewTabBarRightClicked()"); }
  // The drive name is fixed because it is part of the expected tip text; the amount comes from
  // freeBytes, which a test changes before it fires the disk timer.
  bool GetCacheDriveFreeSpace(uint64_t& bytes, std::string& drive) override {
    bytes = freeBytes;
    drive = "/cache";
    return true;
  }
  void ShowToolbarBubbleTip(int buttonId, const char* title, const char* text) override {
    log.push_back(qmcall::Text("tip", buttonId, title, text));
  }
  // Stores a description instead of opening the menu, so nobody has to choose an item for the
  // command to return. The position is ignored, and shownMenu holds the latest menu until another
  // replaces it.
  void ShowPopupMenuAt(const LPopupMenu& menu, const LPoint&) override { shownMenu = Describe(menu.GetMenuRef()); }
  int GetMonitorCount() override { return monitors; }
  void OpenKnowledgeBaseArticle(int article) override { log.push_back(qmcall::Text("article", article)); }
  // Accepts the regions without using them or logging; the rows of notification type 3 therefore
  // check just what is freed.
  bool SetVideoCacheRegions(const QMQueueItemBase*, const QMQueueItemNotifyCustomDataVideoCache&) override {
    return true;
  }
  // Every request goes to armed, a list of its own that Take() does not empty, so a test clears it
  // before the step it wants to see. The start-up and welcome timers are recorded but not started;
  // other timers are started as usual.
  void ArmTimer(int id, unsigned milliseconds) override {
    armed.push_back(qmcall::Text("arm", id, static_cast<int>(milliseconds)));
    // The start-up road is driven by hand here.
    if (id != kStartUpTimer && id != kWelcomeTimer)
      MainDialog::ArmTimer(id, milliseconds);
  }
  // Lets a test act as if a modal window were open without opening one.
  bool IsBlockedByModal() override { return blocked; }
  void CheckAndRunStartUp() { EvTimer(kStartUpTimer); }

  // "text(id)" per item, "-" for a separator, a submenu in brackets.
  static std::string Describe(platform::ui::Menu* menu) {
    // Parts are joined with "; " and marks follow a fixed order: text and id, " disabled", "
    // checked", then the submenu. The current view in the view menu thus reads "Timeline(1908)
    // disabled checked".
    std::string out;
    // Items are numbered from 1 to the count inclusive. The null test comes first in the
    // condition, so a missing menu gives an empty string.
    for (int i = 1; menu != nullptr && i <= menu->GetItemCount(); ++i) {
      if (!out.empty())
        out += "; ";
      if (menu->IsSeparator(i)) {
        out += "-";
        continue;
      }
      out += menu->GetItemText(i) + "(" + std::to_string(menu->GetItemCommand(i)) + ")";
      if (!menu->IsItemEnabled(i))
        out += " disabled";
      // Compares with the value-initialised mark, so any other mark counts as checked, whatever
      // its shape.
      if (menu->GetItemMark(i) != platform::ui::MenuMark{})
        out += " checked";
      // A submenu is described by the same function, which gives nested text such as "Capture
      // Screenshot(0) [Entire Desktop ...; Monitor 1 ...]".
      if (platform::ui::Menu* sub = menu->GetItemSubmenu(i))
        out += " [" + Describe(sub) + "]";
    }
    return out;
  }
  // Swapping leaves log empty, so a comparison sees what happened since the previous Take(). Call
  // it before a step to drop entries left by the preparation.
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
  std::string StatusText() { return GetPart(0).text; }
  void FullScreenPreview() { RunFullScreenPreview(0, 0, 0, 0); }

  std::function<void(DispatchWindow&)> beforeLoop;
  Log log;
  // Timer requests as "arm(id, milliseconds)".
  Log armed;
  std::string shownMenu;
  int binsMade = 0;
  RecordingBins* docked = nullptr;
  RecordingBins* floating = nullptr;
  RecordingPreview* clipPane = nullptr;
  RecordingPreview* sequencePane = nullptr;
  RecordingViews* views = nullptr;
  // 5000 MB lies well above the 1000 MB at which the low disk tip stops, so the tip stays away
  // unless a test lowers the value.
  uint64_t freeBytes = uint64_t(5000) * 1048576;
  int monitors = 1;
  bool blocked = false;
  bool recordLayout = false;
};

class MainDialogDispatchTest : public qmtest::ModalWindowTest {
protected:
  // Runs one step inside the window's modal loop and returns after the window has closed. Because
  // it blocks until then, a step may capture the test's locals by reference. A failed ASSERT in a
  // step leaves just the step's own lambda, so CmExit() still runs and the loop still ends.
  void Run(std::function<void(DispatchWindow&)> step) {
    DispatchWindow window;
    // The step is copied into both lambdas; the window reference stays good because Run() on the
    // window does not return before CmExit().
    window.beforeLoop = [step](DispatchWindow& w) {
      Later([&w, step] {
        // Inside this zero timer the launch command posted by the window cannot arrive (the
        // loop does not re-enter the source of posted events): the steps run before it.
        platform::ui::test::RunPendingEvents();
        // Drops what the start-up and the drained events logged, so the step begins with an empty
        // log.
        w.Take();
        step(w);
        w.CmExit();
      });
    };
    // Declared after the window and before its loop: it covers the whole run and is destroyed
    // before the window it was given.
    qmtest::ModalWatchdog watchdog(window, 30000);
    window.Run();
  }
};

// A command id and the single log entry it must produce.
struct Row {
  int id;
  std::string call;
};

TEST_F(MainDialogDispatchTest, EveryCommandReachesItsHandlerWithItsArguments) {
  Run([](DispatchWindow& w) {
    // The id of the selected track is asked for at run time and built into the expected texts, so
    // the rows do not rely on a fixed number.
    const std::string track = std::to_string(w.GetSelectedTrack());
    // Ids in a range often carry their argument: 1745 - 1701 = 44 gives "CmTransitionSet(44, 0)"
    // and 2157 - 2150 = 7 gives sort column 7. Elsewhere several ids share one call, as 2001 and
    // 2002 both open effect window 2001, and 1251 to 1257 pass false where 1258 to 1265 pass true.
    // For the ranges, both ends are listed so that a moved bound shows up.
    const std::vector<Row> rows = {
        // Ranges and their edges.
        {1701, "CmTransitionSet(0, 0)"}, {1745, "CmTransitionSet(44, 0)"},
        {13000, "EvJumpToClipInSequence(13000, 0)"}, {13999, "EvJumpToClipInSequence(13999, 0)"},
        {14000, "EvBookmarksGoto(14000)"}, {14999, "EvBookmarksGoto(14999)"},
        {12000, "CmMoveToFolder(12000)"}, {12750, "CmMoveToFolder(12750)"},
        {1018, "CmScreenshot()"}, {1028, "CmScreenshot()"},
        {1251, "CmSnapshotAtResolution(1251, false)"}, {1257, "CmSnapshotAtResolution(1257, false)"},
        {1258, "CmSnapshotAtResolution(1258, true)"}, {1265, "CmSnapshotAtResolution(1265, true)"},
        {2150, "bins.Sort(0, true)"}, {2157, "bins.Sort(7, true)"},
        {2159, "bins.Sort(-1, true)"}, {2160, "bins.Sort(-1, false)"},
        // File and project.
        {1006, "CmOpenFullscreenPreview(false)"}, {1007, "CmAddFiles()"}, {1009, "CmAdd3DFile()"},
        {1010, "CmCapture()"}, {1011, "CmOpenRecordAudioDialog()"}, {1013, "CmScreenshot()"},
        {1017, "CmScreenshot()"}, {1244, "CmScreenshot()"}, {1014, "CmOpenNarrationDialog()"},
        {1015, "CmAudioSetupWizard()"}, {1029, "CmAddImageSequence()"}, {1245, "CmAddImageSequence()"},
        // Edit.
        {1100, "CmUndo()"}, {1101, "CmRedo()"}, {1102, "CmCutCopy(true)"}, {1103, "CmCutCopy(false)"},
        {1104, "CmPaste(0)"}, {1110, "CmPaste(2)"}, {1111, "CmPaste(1)"},
        {1105, "CmDelete(true)"}, {1109, "CmDelete(false)"}, {2102, "CmDelete(false)"},
        {2202, "CmDelete(false)"}, {2307, "CmDelete(false)"}, {1106, "CmSelectAllInSequence()"},
        // Clips.
        {1200, "CmAddText()"}, {1201, "CmAddBlank()"}, {1203, "CmAddCDAudio()"}, {1204, "CmAddOrvaneLib()"},
        {1249, "CmAddClipArt()"}, {1250, "CmTextToSpeech()"}, {1212, "EvClipPreviewSplit()"},
        {1213, "CmClipProperties()"}, {1215, "EvClipRemoveEffectsAndTransitions(0)"},
        {1407, "EvClipRemoveEffectsAndTransitions(0)"},
        {1229, "AddSelectedClipsToSequence(0, -1, -1, null)"}, {1230, "AddSelectedClipsToSequence(1, -1, -1, null)"},
        {1232, "AddSelectedClipsToSequence(2, -1, -1, null)"}, {1231, "AddSelectedClipsToSequence(3, -1, -1, null)"},
        {1241, "EvAddSelectedClipsToSequence(-1)"}, {1234, "bins.CmNewBin()"}, {1236, "bins.CmNewFolder()"},
        {1238, "CmSaveAudioFile()"}, {1239, "bins.CmUnlinkSelected()"},
        {1240, "EvTrackClipRestoreLinkedAudio(0)"}, {2411, "EvTrackClipRestoreLinkedAudio(0)"},
        // The players: a pane that does the command takes it; one that does not yet says so.
        {1217, "clip preview.ScrubForward()"}, {1218, "clip preview.ScrubBack()"},
        {1228, "clip preview.CmZoomFull()"}, {1415, "sequence preview.ScrubForward()"},
        {1419, "sequence preview.CmShowPrevNext()"},
        // Tracks.
        {1300, "EvToggleTrackOutput(" + track + ")"}, {1301, "EvToggleTrackLocked(" + track + ")"},
        {1302, "EvToggleTrackCollapsed(" + track + ")"}, {1303, "EvTrackRename(" + track + ")"},
        {1304, "EvTrackMoveUp(" + track + ", 1)"}, {1305, "EvTrackMoveDown(" + track + ", 1)"},
        {1306, "EvDeleteTrack(" + track + ")"}, {1307, "EvToggleTrackMute(" + track + ")"},
        {1308, "EvToggleTrackSolo(" + track + ")"},
        // The sequence.
        {1401, "CmSequenceDeleteSequence()"}, {1408, "EvSplitClipsSelected()"}, {1409, "EvSplitAllTracks()"},
        {1410, "EvSplitVideoTrack(0)"}, {1411, "EvSplitAudioTrack(0)"}, {1412, "EvGroupSelectedTrackClips()"},
        {1413, "EvUnGroupSelectedTrackClips(true)"}, {1420, "CmSequencePlayerGotoPosition()"},
        {1421, "CmSequencePlayerZoomIn()"}, {1422, "CmSequencePlayerZoomOut()"},
        {1423, "CmSequencePlayerZoomEntire()"}, {1425, "CmSequenceBookmarkSet(0)"},
        {1428, "CmSequenceZoomToSelection()"}, {1429, "CmIterateTimeToClipBorder(0)"},
        {1430, "CmIterateTimeToClipBorder(1)"}, {1431, "CmSequenceBookmarkPrev()"},
        {1432, "CmSequenceBookmarkNext()"}, {1433, "CmOpenFullscreenPreview(false)"},
        {2013, "CmOpenFullscreenPreview(false)"}, {2206, "CmOpenFullscreenPreview(false)"},
        {1434, "CmNavigateToClipBoundary(true)"}, {1445, "CmNavigateToClipBoundary(false)"},
        // Effects, transitions and audio.
        {1502, "AddVideoEffectAndOpenDialog(22)"}, {1518, "AddVideoEffectAndOpenDialog(8)"},
        {1520, "AddVideoEffectAndOpenDialog(11)"}, {1526, "AddVideoEffectAndOpenDialog(10)"},
        {1543, "AddVideoEffectAndOpenDialog(47)"}, {1544, "AddVideoEffectAndOpenDialog(49)"},
        {1545, "AddVideoEffectAndOpenDialog(50)"},
        {1607, "AddAudioEffectAndOpenDialog(1001)"}, {1615, "AddAudioEffectAndOpenDialog(1009)"},
        {1500, "CmEffectsDialog(true, 0)"}, {1600, "CmEffectsDialog(false, 0)"},
        {2001, "CmEffectPopupWindow(2001, true)"}, {2100, "CmEffectPopupWindow(2100, true)"},
        {2200, "CmEffectPopupWindow(2200, true)"}, {2304, "CmEffectPopupWindow(2304, true)"},
        {2011, "CmEffectPopupWindow(2011, false)"}, {2104, "CmEffectPopupWindow(2104, false)"},
        {2204, "CmEffectPopupWindow(2204, false)"}, {2301, "CmEffectPopupWindow(2301, false)"},
        {2002, "CmEffectPopupWindow(2001, true)"}, {2101, "CmEffectPopupWindow(2100, true)"},
        {2201, "CmEffectPopupWindow(2200, true)"}, {2305, "CmEffectPopupWindow(2304, true)"},
        {2012, "CmEffectPopupWindow(2011, false)"}, {2105, "CmEffectPopupWindow(2104, false)"},
        {2205, "CmEffectPopupWindow(2204, false)"}, {2303, "CmEffectPopupWindow(2301, false)"},
        {2003, "TransitionSelectionMenu(true)"}, {1799, "CmTransitionProperties()"},
        {1603, "EvClipFadeIn()"}, {1604, "EvClipFadeOut()"}, {1605, "EvTrackClipRemoveFadePoints()"},
        {2559, "EvClipSpeedChange(0)"}, {2560, "EvClipSpeedChange(0)"}, {2308, "CmToggleAudioScrubbing()"},
        // Tools and views.
        {1800, "CmSubtitles()"}, {2004, "CmSubtitles()"}, {2207, "CmSubtitles()"},
        {1801, "CmSnapshot(false)"}, {1802, "CmSnapshot(true)"}, {1803, "CmSettings()"}, {2005, "CmSettings()"},
        {1900, "bins.SetThumbStyle(false)"}, {1901, "bins.SetThumbStyle(true)"},
        {2103, "CmDisplaySortListPopup()"}, {1907, "EvSequenceModeStoryboard()"},
        {1908, "EvSequenceModeTimeline()"},
        // Context menus, tab bars and system notices.
        {2400, "EvDeleteSelectedTrackClips(true)"}, {2401, "EvDeleteSelectedTrackClips(false)"},
        {2402, "EvSelectedTrackClipEffect(false)"}, {2403, "EvSelectedTrackClipEffect(true)"},
        {2404, "EvSelectedTrackClipUnlink()"}, {2405, "EvSelectedTrackClipMuteUnmute()"},
        {2406, "EvGroupSelectedTrackClips()"}, {2407, "EvUnGroupSelectedTrackClips(true)"},
        {2408, "EvRemoveFromGroup()"}, {2409, "EvGoToOriginalClip()"}, {2410, "EvClipSpeedChange(0)"},
        {2412, "EvSplitClipsSelected()"}, {2413, "EvUnSplitClips()"}, {2414, "CmReverseClip(0)"},
        {2700, "CmCutCopyInSequence(true)"}, {2701, "CmCutCopyInSequence(false)"},
        {2702, "CmPasteInSequence(0)"}, {2703, "CmPasteInSequence(2)"}, {2704, "CmPasteInSequence(1)"},
        {2550, "CmDevicePluggedIn(\"\")"}, {2552, "bins.CmGoBack()"}, {2556, "EvRightClickRenameSequence()"},
        {2557, "DeleteSequence(0)"}, {2562, "EvVolumeSliderPopupWindowClosed()"},
        {2563, "EvTransitionPopupWindowClosed()"}, {2565, "EvPreviewTabBarRightClicked()"},
        {2605, "article(10265)"},
    };
    // Comparing with a one-entry log catches a missing call, a wrong argument and a second call
    // alike, and Take() clears the log for the next row.
    for (const Row& row : rows) {
      w.Command(row.id, 0);
      EXPECT_EQ(w.Take(), Log{row.call}) << "command " << row.id;
    }
    // Find Clip runs its dialog over the window until "Close".
    std::string caption;
    // Has to be queued before the command is sent: Command(1108) does not return while the dialog
    // is open, so closing it must come from inside the dialog's own loop.
    Later([&caption] {
      if (LWindow* dialog = qmtest::FrontDialog()) {
        char text[64] = {};
        dialog->GetCaption(text, sizeof text);
        caption = text;
        dialog->Close(kLCommandCancel);
      }
    });
    w.Command(1108, 0);
    EXPECT_EQ(caption, "Find Clips");
    // The dialog was opened by the window itself; no recorded handler or panel took part.
    EXPECT_EQ(w.Take(), Log{});
    // In the single-preview layout, playing first brings the pane to the front unless it plays.
    w.Command(1216, 0);
    EXPECT_EQ(w.Take(), (Log{"SelectClipPreview(false)", "clip preview.CmPlayPause()"}));
    w.Command(1414, 0);
    EXPECT_EQ(w.Take(), (Log{"SelectSequencePreview(false)", "sequence preview.CmPlayPause()"}));
    // With the pane already playing, the same command must leave out the SelectClipPreview() call
    // seen above.
    w.clipPane->playing = true;
    w.Command(1216, 0);
    EXPECT_EQ(w.Take(), Log{"clip preview.CmPlayPause()"});
    // The help links take their range and nothing else does.
    for (int id : {9021, 9030, 9039}) {
      w.Command(id, 0);
      EXPECT_EQ(w.Take(), Log{qmcall::Text("help link", id)}) << id;
    }
    // Ids of the effect ranges without an effect, and ids without an action.
    for (int id : {1501, 1519, 1525, 1602, 1616, 1008, 1012, 1016, 2558}) {
      // These gaps touch ids that do act: 1501 lies just before 1502, and 1616 just after 1615. A
      // range check that is off by one would open an effect here.
      w.Command(id, 0);
      EXPECT_EQ(w.Take(), Log{}) << id;
    }
  });
}

// Texts are gathered while the window lives and compared after Run() has returned; the captured
// locals outlast the window.
TEST_F(MainDialogDispatchTest, AMenuItemWithoutItsHandlerSaysSoInTheStatusBar) {
  std::string added, pasted, scrubbed, picture;
  std::vector<std::string> preferences;
  Run([&](DispatchWindow& w) {
    w.Command(1007, 0);
    added = w.StatusText();
    // The note uses the menu item's words, not the handler's name: 1110 logs "CmPaste(2)" but
    // shows "Paste Clip(s) in Sequence (Overwrite)".
    w.Command(1110, 0);
    pasted = w.StatusText();
    // Edit > Preferences... (the window's own item) and the toolbar's Preferences alike
    // reach the sheet.
    w.Take();
    // Four ASCII letters leave the top bit of the 32-bit code clear, so the cast to int in the
    // call keeps the value.
    for (uint32_t command : {platform::ui::FourCharCode("pref"), uint32_t(2005)})
      w.Command(int(command), 0);
    preferences = w.Take();
    // A pane's own command is the pane's to do: nothing in the status bar.
    w.StatusBarSetText("", 0);
    // The bar was emptied just before, so an empty text afterwards means that the scrub command
    // wrote nothing, not that an old note is missing.
    w.Command(1218, 0);
    scrubbed = w.StatusText();
    // Messages come from panels, not from the user: the status bar is left alone.
    w.StatusBarSetText("", 0);
    // Message 1000 ends in the same CmAddFiles() as command 1007, which did leave a note above.
    // The way in makes the difference, not the handler.
    w.SendInterWinMessage(1000, 0, 0);
    EXPECT_EQ(w.StatusText(), "");
    // Nor while a command runs: the command may have done its part.
    w.addFilesSendsReport = true;
    w.Command(1007, 0);
    EXPECT_EQ(w.StatusText(), "");
    // With the flag off again, the following command leaves its ordinary note, so the screenshot
    // shows the status bar with a text in it.
    w.addFilesSendsReport = false;
    w.Command(1007, 0);
    picture = qmtest::KeepScreenshot(w, "main_window_status_not_available");
  });
  EXPECT_EQ(added, "Not available yet: Add File(s)");
  EXPECT_EQ(pasted, "Not available yet: Paste Clip(s) in Sequence (Overwrite)");
  EXPECT_EQ(preferences, (std::vector<std::string>{"CmSettings()", "CmSettings()"}));
  EXPECT_EQ(scrubbed, "");
  EXPECT_FALSE(picture.empty());
}

// Stand-ins named what the user chose in words, and their notes stayed for good.
TEST_F(MainDialogDispatchTest, AStandInNamesItsChoiceInWordsAndItsNoteGoesAtTheNextCommandOrItsTimer) {
  // Gets one status text per step in this order: 1249, 1959, 1010, full-screen preview. The checks
  // below rely on these positions.
  std::vector<std::string> notes;
  std::string afterCommand, afterTimer, kept, tip, afterTip, accounts;
  // An upload whose service is not set up asks for its key instead of a note.
  LUserSettingSetString("WebService_Flickr", "APIKey", "");
  Run([&](DispatchWindow& w) {
    // The clip-art library, an upload not set up, a sequence tab's menu; then the full-screen
    // preview of a clip the project lacks, which shows nothing and leaves the note as it was.
    qmtest::WhenModal("Upload Accounts", [&](LWindow& sheet) {
      // Doubles as proof that the sheet appeared; the variable stays empty if the upload command
      // opens nothing.
      accounts = "asked";
      sheet.Close(kLCommandCancel);
    });
    // 1959 runs into the accounts sheet, which the callback above closes; until it is closed the
    // command does not come back to have its status read.
    for (int command : {1249, 1959, 1010}) {
      w.Command(command, 0);
      notes.push_back(w.StatusText());
    }
    w.FullScreenPreview();
    notes.push_back(w.StatusText());

    // Sets a fresh note. The next two commands must leave it in place, which kept records, and the
    // scrub command 1218 after them must remove it.
    w.Command(1249, 0);
    w.Command(w.kMenusOpeningCommand, 0);  // a menu opening is no choice
    w.Command(2561, 0);                    // nor a notification of the program
    kept = w.StatusText();
    w.Command(1218, 0);
    afterCommand = w.StatusText();
    w.Command(1249, 0);
    // The tick is delivered by hand, so the test does not wait for the real interval.
    w.EvTimer(MainDialog::kStatusNoteTimer);
    afterTimer = w.StatusText();
    // The export's tip on an empty timeline passes the same way.
    w.Command(1950, 0);
    tip = w.StatusText();
    w.EvTimer(MainDialog::kStatusNoteTimer);
    afterTip = w.StatusText();
  });
  EXPECT_EQ(accounts, "asked");
  // Has to be an ASSERT: the lines below index and erase entry 1, which needs the full list.
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[1].find("Not available yet"), std::string::npos) << notes[1];
  // Entry 1 belongs to the upload, whose exact status text is left open beyond not being a "Not
  // available yet" note. Of the three that remain the last two are equal, because the full-screen
  // preview left the note of command 1010 standing.
  notes.erase(notes.begin() + 1);
  EXPECT_EQ(notes, (std::vector<std::string>{"Not available yet: Add Images From Orvane Clipart Library",
                                             "Not available yet: Capture Video",
                                             "Not available yet: Capture Video"}));
  EXPECT_EQ(kept, "Not available yet: Add Images From Orvane Clipart Library");
  // rfind() with position 0 can match at the very start only, so npos means that the text does not
  // begin with these words.
  EXPECT_EQ(afterCommand.rfind("Not available yet", 0), std::string::npos) << afterCommand;
  EXPECT_EQ(afterTimer.rfind("Not available yet", 0), std::string::npos) << afterTimer;
  EXPECT_EQ(tip, "You must add at least one clip to your sequence before exporting is possible.");
  // Asks only that the tip is gone; what the bar shows in its place is left open.
  EXPECT_NE(afterTip, tip);
}

// Without a sound device the previews played silently with no word.
TEST_F(MainDialogDispatchTest, APreviewWithoutASoundDeviceIsToldOnceInTheStatusBar) {
  std::string first, again;
  Run([&](DispatchWindow& w) {
    w.SendInterWinMessage(4071, 0, 0);
    first = w.StatusText();
    // Emptied between the two messages, so that an empty text after the second one proves it wrote
    // nothing, not even the same sentence again.
    w.StatusBarSetText("", 0);
    w.SendInterWinMessage(4071, 0, 0);
    again = w.StatusText();
  });
  EXPECT_EQ(first, "No sound device could be opened: the previews play without sound.");
  EXPECT_EQ(again, "");
}

// A transition painted without OpenGL was told only on the standard error: its frame,
// painted on another thread, now says so in the status bar with the reason.
TEST_F(MainDialogDispatchTest, ATransitionPaintedWithoutOpenGLIsToldInTheStatusBar) {
  // The variable must be set before the environment is read again, and both must happen before the
  // paint below, which takes its decision from them.
  setenv("QUMARA_OPENGL", "0", 1);
  platform::gl::RereadEnvironmentForTests();
  // Clears the record of an earlier notice; without this, a paint in a previous test could have
  // used it up.
  LGLPaint::ResetProcessorNoticeForTests();
  std::string shown;
  Run([&](DispatchWindow& w) {
    // Joining at once makes sure that the painting is finished, but the painter ran off the main
    // thread: the text appears only once the main loop has handled what was sent to it.
    std::thread([] {
      LVideoTransition spin(40, "0 1 1");
      const LImageFormat format(LPF_B8G8R8A8, 64, 36);
      LImageBuffer a(format), b(format), out(format);
      EXPECT_TRUE(spin.Process(out, a, b, 0.5));
    }).join();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Pumps events until the status text begins with "Transitions" or 20 seconds have passed.
    // Events have to be run in each pass, as sleeping alone would not deliver the notice; after a
    // timeout the comparison at the end fails with the text that was there.
    while (w.StatusText().rfind("Transitions", 0) != 0 && std::chrono::steady_clock::now() < until) {
      platform::ui::test::RunPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    shown = w.StatusText();
  });
  // Environment and notice state belong to the process, not to the window. Both the variable and
  // the value read from it are reset, or later tests would go on painting without OpenGL.
  unsetenv("QUMARA_OPENGL");
  platform::gl::RereadEnvironmentForTests();
  EXPECT_EQ(shown, "Transitions are drawn without OpenGL (turned off by QUMARA_OPENGL=0)");
}

TEST_F(MainDialogDispatchTest, SelectAllGoesToTheBinsWhileTheyHaveTheFocus) {
  Run([](DispatchWindow& w) {
    w.EvChangeFocusedWindow(w.docked);
    EXPECT_FALSE(w.IsSequenceAreaFocused());
    // Changing the focus may log calls of its own; they are dropped so that the check sees the
    // Select All command alone.
    w.Take();
    w.Command(1106, 0);
    EXPECT_EQ(w.Take(), Log{"CmSelectAllInProject()"});
    w.EvChangeFocusedWindow(w.views);
    EXPECT_TRUE(w.IsSequenceAreaFocused());
    w.Take();
    // The same command id as before, now with the sequence views focused: the target follows the
    // last focused panel.
    w.Command(1106, 0);
    EXPECT_EQ(w.Take(), Log{"CmSelectAllInSequence()"});
    // A null focus changes nothing.
    w.EvChangeFocusedWindow(nullptr);
    EXPECT_TRUE(w.IsSequenceAreaFocused());
  });
}

TEST_F(MainDialogDispatchTest, SortingByAColumnKeepsADescendingOrder) {
  Run([](DispatchWindow& w) {
    // The id gives the column, 2153 - 2150 = 3, and the current order 2 gives ascending = false.
    w.docked->sortOrder = 2;
    w.Command(2153, 0);
    EXPECT_EQ(w.Take(), Log{"bins.Sort(3, false)"});
  });
}

TEST_F(MainDialogDispatchTest, RenameAndBrowseNeedExactlyOneSelectedBinItem) {
  Run([](DispatchWindow& w) {
    // No item and two items are the cases on either side of exactly one. Both commands are sent
    // before the log is taken, so an entry from either fails the check.
    for (const std::vector<uint32_t>& selected : {std::vector<uint32_t>{}, std::vector<uint32_t>{7, 8}}) {
      w.docked->selected = selected;
      w.Command(1214, 0);
      w.Command(1247, 0);
      EXPECT_EQ(w.Take(), Log{}) << selected.size();
    }
    w.docked->selected = {7};
    w.Command(1214, 0);
    w.Command(1247, 0);
    EXPECT_EQ(w.Take(), (Log{"bins.CmRename(7)", "bins.CmBrowseToSelected()"}));
  });
}

TEST_F(MainDialogDispatchTest, UnDockWindowFlipsEachPanelsDockState) {
  Run([](DispatchWindow& w) {
    // The command is sent twice to test both directions; the second one also puts the panel back,
    // so the bins are tested with the preview docked.
    w.Command(1905, 0);
    EXPECT_FALSE(w.GetClipPreview().IsDocked());
    w.Command(1905, 0);
    EXPECT_TRUE(w.GetClipPreview().IsDocked());
    w.Command(1904, 0);
    EXPECT_FALSE(w.GetBins().IsDocked());
    w.Command(1904, 0);
    EXPECT_TRUE(w.GetBins().IsDocked());
  });
}

TEST_F(MainDialogDispatchTest, ToolbarDropDownsListTheirItems) {
  // A toolbar button, the state the menu depends on, and the menu text in the form produced by
  // Describe().
  struct Case {
    int button;
    int monitors;
    bool storyboard;
    std::string menu;
  };
  // With no monitor the screenshot item is left out together with its separator; with one it is a
  // plain item, 1017. In the view menu the mode in use is the one that is both checked and
  // disabled.
  const std::vector<Case> cases = {
      {2000, 0, false, "Record Video...(1010); -; Record Audio...(1011); Narrate...(1014)"},
      {2000, 1, false,
       "Record Video...(1010); -; Capture Screenshot(1017); -; Record Audio...(1011); Narrate...(1014)"},
      {2300, 1, false, "Record Audio...(1011); Narrate...(1014)"},
      {2203, 1, false, "Timeline(1908) disabled checked; Storyboard(1907)"},
      {2203, 1, true, "Timeline(1908); Storyboard(1907) disabled checked"},
      {2306, 1, false, "Fade In(1603); Fade Out(1604); Remove Fade Effect(1605)"},
      {2316, 1, false, "Blu-ray Movie Disc(1952); Blu-ray Data Disc(1954)"},
      {2317, 1, false, "DVD Movie Disc(1951); DVD Data Disc(1953)"},
  };
  std::string several;
  Run([&](DispatchWindow& w) {
    for (const Case& c : cases) {
      w.monitors = c.monitors;
      w.views->storyboard = c.storyboard;
      w.Command(c.button, 0);
      EXPECT_EQ(w.shownMenu, c.menu) << c.button << " " << c.monitors;
    }
    w.monitors = 2;
    // GetMonitorCount() supplies only the number; the sizes come from LScreen. The two displays
    // stand side by side, so the desktop is 1920 + 1280 = 3200 wide and as high as the taller one,
    // 1080. Monitor n gets command 1017 + n.
    LScreen::SetDisplaySource([] {
      return std::vector<platform::ui::DisplayInfo>{{{0, 0, 1920, 1080}, 24}, {{1920, 0, 1280, 1024}, 24}};
    });
    w.Command(2000, 0);
    // The display source is set for LScreen as a whole, so it is removed as soon as the menu has
    // been built and does not reach later tests.
    LScreen::SetDisplaySource({});
    several = w.shownMenu;
  });
  // Several monitors: a submenu of the sources, the whole desktop first.
  EXPECT_NE(several.find("Capture Screenshot(0) [Entire Desktop ("), std::string::npos) << several;
  EXPECT_NE(several.find("Entire Desktop (3200 x 1080)(1017); -; Monitor 1 (1920 x 1080)(1018); Monitor 2 (1280 x 1024)(1019)]"),
            std::string::npos)
      << several;
}

TEST_F(MainDialogDispatchTest, MessagesReachTheirHandlers) {
  Run([](DispatchWindow& w) {
    // Stands for the record that a drop passes by address: entry 1 is the track and entry 2 the
    // time, giving "EvDropClipsToTrack(41, 2500, null)". Message 2015 takes entry 2 of the same
    // array for its rename. It must stay in scope for as long as rows are being sent.
    uint32_t record[3] = {0, 41, 2500};
    const intptr_t recordAt = reinterpret_cast<intptr_t>(record);
    // The clip buttons of the track view and the storyboard send the clip's address; the
    // handlers get its handle.
    QMClipVideo shown;
    QMTrackClip pressed(shown, 0);
    // A small handle makes the two kinds of route easy to tell apart: the log shows 9 where the
    // handle is passed on and a large number where the address itself is.
    pressed.handle = 9;
    const intptr_t pressedAt = reinterpret_cast<intptr_t>(&pressed);
    // Arguments do not always pass straight through. Message 1 swaps them, so (5, 6) becomes
    // "EvMoveClipsEnd(6, 5)"; 2000 turns the percentage 50 into 0.5; 2001 reads 1 as muted and 2
    // as not muted. A zero address for message 3 or 33 must arrive as handle 0 and not be
    // followed.
    const std::vector<std::tuple<int, intptr_t, intptr_t, std::string>> rows = {
        {1, 5, 6, "EvMoveClipsEnd(6, 5)"}, {3, pressedAt, 0, "EvTrackClipTransition(9)"},
        {4, pressedAt, 0, "EvClipVolume(9, true)"}, {55, pressedAt, 0, "EvTrackClipFadeIn(9)"},
        // The storyboard's duration request sends the track clip, the gradient pop-up a
        // blank clip holding the gradient: both addresses, the whole pointer kept.
        {33, pressedAt, 0, "EvTrackClipDuration(9)"}, {33, 0, 0, "EvTrackClipDuration(0)"},
        {4035, pressedAt, 0, "EvClipGradientColorChanged(" + std::to_string(pressedAt) + ")"},
        {4027, pressedAt, 0, "EvTextClipAttributesFinishedChanging(" + std::to_string(pressedAt) + ")"},
        {4026, pressedAt, 7, "EvTextClipAttributesChanging(" + std::to_string(pressedAt) + ", 7)"},
        {3, 0, 0, "EvTrackClipTransition(0)"}, {41, pressedAt, 0, "EvTrackClipTransitionDuration(9)"},
        {5, 70, 0, "EvResizeClipsEndSequence(true, 70)"}, {6, 70, 0, "EvResizeClipsEndSequence(false, 70)"},
        {7, 3, 0, "EvToggleTrackOutput(3)"}, {8, 3, 0, "EvToggleTrackLocked(3)"},
        {9, 3, 0, "EvToggleTrackCollapsed(3)"}, {10, 3, 80, "EvChangeTrackVolume(3, 80)"},
        {11, 3, -20, "EvChangeTrackPan(3, -20)"}, {14, 1, 2, "EvMoveClipsProgress(1, 2)"},
        {15, recordAt, 0, "EvDropClipsToTrack(41, 2500, null)"},
        {16, recordAt, 77, "EvDropFilesToTrack(41, 2500, 77)"},
        {18, 0, 0, "EvSelectedTrackClipEffect(false)"}, {19, 0, 0, "EvDeleteSelectedTrackClips(false)"},
        {20, 12, 0, "EvTrackClipSelection(12)"}, {22, 1, 2, "EvSelectedTrackRightClick(1, 2)"},
        {28, 3, 1, "EvTrackMoveUp(3, 1)"}, {29, 3, 1, "EvTrackMoveDown(3, 1)"}, {30, -1, 0, "EvDeleteTrack(-1)"},
        {34, 0, 0, "EvSequenceModeTimeline()"}, {35, 0, 0, "EvSequenceModeStoryboard()"},
        {46, 0, 0, "CmPasteInSequence(0)"}, {47, 0, 0, "CmPasteInSequence(2)"}, {48, 0, 0, "CmPasteInSequence(1)"},
        {56, 4, 900, "EvTransitionDurationChanged(4, 900)"}, {76, 0, 0, "EvSequenceRegionSelectionChanged()"},
        {79, 0, 0, "EvSequenceTimelinePositionChanged()"}, {3000, 0, 0, "EvSequenceTimelinePositionChanged()"},
        {90, 0, 0, "PrepareUndo(\"\")"}, {90, reinterpret_cast<intptr_t>("Move"), 0, "PrepareUndo(\"Move\")"},
        {201, 0, 0, "CmDelete(false)"}, {1000, 0, 0, "CmAddFiles()"}, {1002, 0, 0, "CmAddText()"},
        {1005, 0, 0, "CmAddCDAudio()"}, {1025, 13001, 8, "EvJumpToClipInSequence(13001, 8)"},
        {1036, 0, 0, "CmCutCopyInProject(true)"}, {1037, 0, 0, "CmCutCopyInProject(false)"},
        {1053, 16, 9, "EvForceAspectRatioProjectWindow(16, 9, false)"},
        {1054, 16, 9, "EvForceAspectRatioProjectWindow(16, 9, true)"},
        {1055, 1, 0, "EvFlipClipsProjectWindow(true, false)"}, {2000, 5, 50, "EvTrackClipVolumeChanged(5, 0.5)"},
        {2001, 5, 1, "EvTrackClipMuted(5, true)"}, {2001, 5, 2, "EvTrackClipMuted(5, false)"},
        {2015, recordAt, 0, "EvTrackRename(2500)"}, {4001, 1, 0, "EvResizeClipsBegin(true, true)"},
        {4014, 0, 30, "EvResizeSequenceProgress(false, 30)"}, {4020, 0, 0, "CmSnapshot(false)"},
        {4089, 0, 0, "CmSnapshot(true)"}, {4029, 6, 0, "EvClearFadePoints(6, true)"},
        {4036, 6, 1, "EvClipColorModeChanged(6, true)"}, {4050, 0, 0, "CmOpenFullscreenPreview(true)"},
        {4051, 0, 0, "CmOpenFullscreenPreview(false)"}, {4086, 0, 0, "CmNavigateToClipBoundary(false)"},
        {4087, 0, 0, "CmNavigateToClipBoundary(true)"}, {4088, 0, 1, "EvFlipClipClipPreview(false, true)"},
        {4090, 0, 0, "CmSettings()"},
        // The sequence preview's position while it plays, and its ruler's region.
        {4017, 123456, 0, "EvSequenceTimelinePositionChanged(123456)"},
        {4018, 10, 20, "EvSequenceTimelineViewRegionChanged(10, 20)"},
        {4007, 2, 0, "EvClipPreviewTimelineViewRegionChanged(2)"},
    };
    for (const auto& [id, a, b, call] : rows) {
      // The result says whether the id is known at all, which is separate from the handler having
      // been called; both are checked.
      EXPECT_TRUE(w.SendInterWinMessage(id, a, b)) << id;
      EXPECT_EQ(w.Take(), Log{call}) << "message " << id;
    }
    // Registered ids without an action are taken and change nothing; others are not taken.
    for (int id : {4005, 4006, 4009, 4028, 4037, 4041, 4052, 4071, 4072}) {
      EXPECT_TRUE(w.SendInterWinMessage(id, 1, 2)) << id;
      EXPECT_EQ(w.Take(), Log{}) << id;
    }
    for (int id : {27, 59, 997, 1006, 4003, 9001})
      EXPECT_FALSE(w.SendInterWinMessage(id, 1, 2)) << id;
    // The paste-target track and the drag flag.
    w.SendInterWinMessage(49, 44, 0);
    // Message 49 stores the track and 50 resets it to 0, which here means that no track is set.
    EXPECT_EQ(w.GetPasteTargetTrack(), 44u);
    w.SendInterWinMessage(50, 0, 0);
    EXPECT_EQ(w.GetPasteTargetTrack(), 0u);
    // Every end of a drag clears the flag.
    for (int end : {58, 15, 16, 1, 51}) {
      // The flag is raised anew for each end message, so every one of them has to clear it by
      // itself. Messages 15 and 16 come with a null record here, so the flag must drop even when
      // there is no track or time to read.
      w.SendInterWinMessage(38, 0, 0);
      EXPECT_TRUE(w.IsDraggingOverTracks());
      w.SendInterWinMessage(end, 0, 0);
      EXPECT_FALSE(w.IsDraggingOverTracks()) << end;
      // Some of the end messages also call a handler, as message 1 does; those entries are of no
      // interest here.
      w.Take();
    }
  });
}

TEST_F(MainDialogDispatchTest, QueriesAnswerWhenSentAndAPostedOneIsLeftUnanswered) {
  Run([](DispatchWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    auto* clip = new QMClipVideo;
    project.AddClip(clip);
    const uint32_t current = project.GetSequence()->handle;
    // Sends a query whose first argument is the address of a byte for the answer. The byte starts
    // as 0xAA, so a query that writes nothing comes back as 170 and matches neither 0 nor 1.
    auto ask = [&](int id, uint32_t b) {
      uint8_t cell = 0xAA;
      w.SendInterWinMessage(id, reinterpret_cast<intptr_t>(&cell), b);
      return static_cast<int>(cell);
    };
    // Query 1033 answers 0 for the current sequence and 1 for another clip, except while the clip
    // preview is playing that clip.
    EXPECT_EQ(ask(1033, current), 0);
    EXPECT_EQ(ask(1033, clip->handle), 1);
    w.clipPane->active = clip->handle;
    w.clipPane->playing = true;
    EXPECT_EQ(ask(1033, clip->handle), 0);  // the clip preview plays it
    w.clipPane->playing = false;
    EXPECT_EQ(ask(1033, clip->handle), 1);
    w.views->storyboard = true;
    EXPECT_EQ(ask(4045, 0), 1);
    w.views->storyboard = false;
    EXPECT_EQ(ask(4045, 0), 0);
    EXPECT_EQ(ask(43, 0), 0);  // nothing can be pasted yet
    EXPECT_EQ(ask(4085, 0), 0);
    MainDialog* window = nullptr;
    // Here the cell is a pointer and receives the window's own address.
    w.SendInterWinMessage(4048, reinterpret_cast<intptr_t>(&window), 0);
    EXPECT_EQ(window, &w);
    EXPECT_TRUE(w.SendInterWinMessage(4048, 0, 0));  // no cell: nothing written

    // A posted message is handled after the sender has gone on, when the address of a local may no
    // longer be good. The window must therefore not write through it, and both cells have to keep
    // their starting values.
    uint8_t posted = 0xAA;
    MainDialog* postedWindow = nullptr;
    ASSERT_TRUE(w.PostInterWinMessage(1033, reinterpret_cast<intptr_t>(&posted), clip->handle));
    ASSERT_TRUE(w.PostInterWinMessage(4048, reinterpret_cast<intptr_t>(&postedWindow), 0));
    bool after = false;
    // Works as a marker: posted last, its effect on the drag flag shows that the two queries
    // before it have been delivered. Without it, unchanged cells could simply mean that nothing
    // had arrived yet.
    w.PostInterWinMessage(38, 0, 0);
    platform::ui::test::RunMainLoopUntil([&] { return after = w.IsDraggingOverTracks(); }, 5000);
    EXPECT_TRUE(after);
    EXPECT_EQ(posted, 0xAA);
    EXPECT_EQ(postedWindow, nullptr);
  });
}

TEST_F(MainDialogDispatchTest, VolumeAndTipsFollowTheClipKindAndItsLinkedClip) {
  Run([](DispatchWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    auto* video = new QMClipVideo;
    auto* sound = new QMClipSound;
    auto* alone = new QMClipVideo;
    // The casts give the braced list a single element type, which the loop needs.
    for (QMClip* clip : {static_cast<QMClip*>(video), static_cast<QMClip*>(sound), static_cast<QMClip*>(alone)})
      project.AddClip(clip);
    // The link is made from both sides, so it can be followed from the video to its sound and
    // back.
    video->LinkClip(sound);
    sound->LinkClip(video);
    const std::string v = std::to_string(video->handle), s = std::to_string(sound->handle);
    // The clip tip goes to the bins for a handle the project knows; 999999 belongs to no clip and
    // must produce no call.
    const std::vector<std::tuple<int, uint32_t, Log>> rows = {
        {1040, video->handle, {"bins.clip tip(" + v + ")"}},
        {1040, 999999, {}},
    };
    for (const auto& [id, clip, said] : rows) {
      w.SendInterWinMessage(id, clip, 0);
      EXPECT_EQ(w.Take(), said) << id << " " << clip;
    }
    // The volume belongs to the sound: a video with linked audio gives way to it.
    w.docked->selected = {video->handle};
    // The selection holds the video's handle, but the expected call carries the sound's.
    w.Command(1606, 0);
    EXPECT_EQ(w.Take(), Log{"EvClipVolume(" + s + ", false)"});
    w.docked->selected = {alone->handle};
    w.Command(1606, 0);
    EXPECT_EQ(w.Take(), Log{"EvClipVolume(" + std::to_string(alone->handle) + ", false)"});
    // A selected handle that the project lacks ends the command without a volume call.
    w.docked->selected = {999999};
    w.Command(1606, 0);
    EXPECT_EQ(w.Take(), Log{});
  });
}

// Queue items and custom data that count their deletions.
int gItemsFreed = 0, gDataFreed = 0;
// Counts its deletion even when it is deleted through a base pointer, as the window does. The
// counters are global, so a test sets them to zero before each record it sends.
struct CountedItem : QMQueueItemBase {
  ~CountedItem() override { ++gItemsFreed; }
};
struct CountedFrames : QMQueueItemNotifyCustomDataThumbframes {
  ~CountedFrames() override { ++gDataFreed; }
};
struct CountedPercent : QMQueueItemNotifyCustomDataSoundProgress {
  ~CountedPercent() override { ++gDataFreed; }
};
struct CountedRegions : QMQueueItemNotifyCustomDataVideoCache {
  ~CountedRegions() override { ++gDataFreed; }
};
// Takes a real path because a finished sound job is matched to its clips by file.
struct CountedSound : QMQueueItemSound {
  explicit CountedSound(const char* path) : QMQueueItemSound(nullptr, path, nullptr, -1) {}
  ~CountedSound() override { ++gItemsFreed; }
};

// Packs raw pointers without taking ownership: copying the record does not copy the item or its
// data. The result is not set here; the image test fills it in itself.
QMProcessQueueNotificationData Record(int kind, QMQueueItemBase* item, QMQueueItemNotifyCustomData* data) {
  QMProcessQueueNotificationData record;
  record.kind = kind;
  record.item = item;
  record.customData = data;
  return record;
}

TEST_F(MainDialogDispatchTest, NotificationsFreeTheirDataAndItemsOnceAndReachTheirViews) {
  Run([](DispatchWindow& w) {
    // One record to send and what must follow from it: how many objects the window deletes and
    // which calls are logged.
    struct Case {
      unsigned type;
      int kind;
      bool withItem;
      int withData;  // 0 none, 1 frames, 2 percent, 3 regions
      int itemsFreed, dataFreed;
      Log said;
    };
    // For types 1 to 3, kind 3 carries data that the window frees and kind 0 hands over the item,
    // which it frees as well; kinds 1 and 2 free nothing. Types 4 and 6 go on to the bins and the
    // views with nothing freed, and an unknown type is left alone altogether.
    const std::vector<Case> cases = {
        {1, 1, true, 0, 0, 0, {}},  // started: nothing
        {1, 3, true, 1, 0, 1, {"views.UpdateThumbnails(2)"}},
        {1, 0, true, 0, 1, 0, {}},
        {1, 2, true, 0, 0, 0, {}},
        {2, 3, true, 2, 0, 1, {"bins.percent(1, 40)"}},
        {3, 3, true, 3, 0, 1, {}},
        {3, 0, true, 0, 1, 0, {}},
        {3, 1, true, 0, 0, 0, {}},
        {4, 3, true, 1, 0, 0, {"bins.EvQueuedNotifyData(4)"}},
        {6, 3, true, 1, 0, 0, {"views.EvQueuedNotifyData(6)"}},
        {9, 3, true, 1, 0, 0, {}},  // unknown type: ignored
    };
    for (const Case& c : cases) {
      // Reset at the top of each pass, which also wipes the counts caused by the clean-up of the
      // pass before.
      gItemsFreed = gDataFreed = 0;
      auto* item = new CountedItem;
      QMQueueItemNotifyCustomData* data = nullptr;
      if (c.withData == 1) {
        auto* frames = new CountedFrames;
        frames->trackClips.AddHandle(1);
        // The second handle makes the expected entry "views.UpdateThumbnails(2)", so the number of
        // clips is checked and not just the call.
        frames->trackClips.AddHandle(2);
        data = frames;
      } else if (c.withData == 2) {
        auto* percent = new CountedPercent;
        percent->percent = 40;
        percent->clips.AddHandle(3);
        data = percent;
      } else if (c.withData == 3) {
        data = new CountedRegions;
      }
      const QMProcessQueueNotificationData record = Record(c.kind, item, data);
      // The way the queues send it: a copy of the record, delivered on the main loop.
      w.PostNotifyFromSender(c.type, &record, sizeof record);
      // Delivers at once what was posted, so the counters and the log can be read straight after.
      w.QueuedNotifyDataHandlerDeliverPending();
      EXPECT_EQ(gItemsFreed, c.itemsFreed) << c.type << "/" << c.kind;
      EXPECT_EQ(gDataFreed, c.dataFreed) << c.type << "/" << c.kind;
      EXPECT_EQ(w.Take(), c.said) << c.type << "/" << c.kind;
      // Deletes only what the window left alone; a count above zero means that the object is
      // already gone. Item and data have separate counters, so this delete does not affect the
      // test for the data below, and deleting null data does nothing.
      if (gItemsFreed == 0)
        delete item;
      if (gDataFreed == 0)
        delete data;
    }
    // A null record is ignored.
    w.EvQueuedNotifyData(1, nullptr, 0);
    EXPECT_EQ(w.Take(), Log{});
  });
}

TEST_F(MainDialogDispatchTest, ASoundJobForAFileOfTwoClipsReloadsTheSequencePreviewOnce) {
  Run([](DispatchWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    QMSequence* sequence = project.GetSequence();
    ASSERT_NE(sequence, nullptr);
    const uint32_t track = sequence->GetTrackAtIndex(0, kQMTrackVideo, false);
    QMClipVideo* clips[2] = {new QMClipVideo, new QMClipVideo};
    // Both clips use the same file and sit on one track at 0 and 20000. Each is 10000 long, so
    // they do not overlap.
    for (QMClipVideo* clip : clips) {
      clip->SetFilePath("/media/walk.mp4");
      clip->SetSourceDuration(10000);
      clip->SetSourceOut(10000);
      project.AddClip(clip);
      sequence->AddClipToTrack(*clip, track, clip == clips[0] ? 0 : 20000);
    }
    auto* other = new QMClipVideo;
    other->SetFilePath("/media/other.mp4");
    project.AddClip(other);
    // Puts the second of the two clips in the clip preview, so that pane has to reload too.
    w.clipPane->active = clips[1]->handle;
    gItemsFreed = 0;
    const QMProcessQueueNotificationData record = Record(0, new CountedSound("/media/walk.mp4"), nullptr);
    // Calls the handler directly and not through the queue; the record on the stack is enough
    // because the call is finished before it goes out of scope.
    w.EvQueuedNotifyData(2, &record, sizeof record);
    EXPECT_EQ(gItemsFreed, 1);
    const Log said = w.Take();
    // Entries are counted rather than compared as a whole, since the log also holds the "not
    // processing" calls. Reloading once per clip instead of once per job would give 2 here.
    EXPECT_EQ(std::count(said.begin(), said.end(), "sequence preview.ReloadSource()"), 1) << testing::PrintToString(said);
    EXPECT_EQ(std::count(said.begin(), said.end(), "clip preview.ReloadSource()"), 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), qmcall::Text("bins.not processing", other->handle)), 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), qmcall::Text("bins.not processing", clips[0]->handle)), 1);
  });
}

struct CountedImage : QMQueueItemImage {
  CountedImage(const char* path, QMCacheManager& cache) : QMQueueItemImage(path, cache) {}
  ~CountedImage() override { ++gItemsFreed; }
};

TEST_F(MainDialogDispatchTest, AFinishedImageJobMarksItsPictureClipsAndShowsTheSelectedOne) {
  Run([](DispatchWindow& w) {
    QMProject& project = *w.GetData().GetProject();
    // Handed to each image item by reference, so it is declared outside the loop and outlives them
    // all.
    QMCacheManager cache;
    // Adds a picture clip in processing state 1, the state that a finished job has to replace.
    const auto picture = [&](const char* path) {
      auto* clip = new QMClipImage;
      clip->SetFilePath(path);
      clip->SetProcessingState(1);
      project.AddClip(clip);
      return clip;
    };
    QMClipImage* selected = picture("/media/still.png");
    QMClipImage* twin = picture("/media/still.png");
    QMClipImage* other = picture("/media/other.png");
    // Shares the file but is not a picture clip, so the image job must pass it by.
    auto* video = new QMClipVideo;
    video->SetFilePath("/media/still.png");
    project.AddClip(video);
    w.docked->selected = {selected->handle};
    struct Case {
      int kind;
      int result;
      uint32_t shown;  // the clip preview's clip
      int freed;
      int state;  // of the clips of the file afterwards
      bool opened;
    };
    // The clips change state only with kind 0, and then take the job's result: 0 leaves state 0,
    // and 2 leaves state 2. The selected picture is opened in either case unless the preview
    // already shows it.
    const Case cases[] = {
        {1, 0, 0, 0, 1, false},  // started: not the window's item yet
        {3, 0, 0, 0, 1, false},
        {0, 0, 0, 1, 0, true},   // done: the selected picture is shown
        {0, 2, 0, 1, 2, true},   // failed: the clips say so
        {0, 0, selected->handle, 1, 0, false},  // already shown: not opened again
    };
    for (const Case& c : cases) {
      for (QMClipImage* clip : {selected, twin})
        clip->SetProcessingState(1);
      // Set for every case, as the last row differs from the others only in the clip already
      // shown.
      w.clipPane->active = c.shown;
      gItemsFreed = 0;
      auto* item = new CountedImage("/media/still.png", cache);
      QMProcessQueueNotificationData record = Record(c.kind, item, nullptr);
      record.result = c.result;
      w.PostNotifyFromSender(5, &record, sizeof record);
      w.QueuedNotifyDataHandlerDeliverPending();
      const std::string at = std::to_string(c.kind) + "/" + std::to_string(c.result);
      EXPECT_EQ(gItemsFreed, c.freed) << at;
      EXPECT_EQ(selected->GetProcessingState(), c.state) << at;
      EXPECT_EQ(twin->GetProcessingState(), c.state) << at;
      EXPECT_EQ(other->GetProcessingState(), 1) << at;
      const Log said = w.Take();
      const auto count = [&](const std::string& what) { return std::count(said.begin(), said.end(), what); };
      // Only a finished job, kind 0, tells the bins that a clip is no longer processing, and it
      // does so once for each picture clip of the file.
      const int done = c.kind == 0 ? 1 : 0;
      EXPECT_EQ(count(qmcall::Text("bins.not processing", selected->handle)), done) << at;
      EXPECT_EQ(count(qmcall::Text("bins.not processing", twin->handle)), done) << at;
      EXPECT_EQ(count(qmcall::Text("bins.not processing", other->handle)), 0) << at;
      EXPECT_EQ(count(qmcall::Text("bins.not processing", video->handle)), 0) << at;
      EXPECT_EQ(count(qmcall::Text("clip preview.OpenClip", selected->handle)), c.opened ? 1 : 0) << at;
      // The twin has the same file but is not selected, so it must not be opened.
      EXPECT_EQ(count(qmcall::Text("clip preview.OpenClip", twin->handle)), 0) << at;
      // The window deletes the item for kind 0 only; for the other kinds it still belongs to the
      // test.
      if (gItemsFreed == 0)
        delete item;
    }
  });
}

TEST_F(MainDialogDispatchTest, TheLowDiskTipShowsOnTheHomeAndExportTabsBelowTheThreshold) {
  struct Case {
    int tab;
    uint64_t megabytes;
    bool tip;
  };
  // 999 and 1000 are the two sides of the threshold. Tabs 11 to 13 get the lower value as well,
  // which shows that the tab and not the space holds the tip back.
  const std::vector<Case> cases = {
      {10, 999, true}, {14, 999, true}, {11, 999, false}, {12, 999, false}, {13, 999, false},
      {10, 1000, false}, {14, 1000, false}, {10, 0, true},
  };
  Run([&](DispatchWindow& w) {
    for (const Case& c : cases) {
      // Selecting the tab may log calls, which the Take() after it drops.
      w.Command(c.tab, 0);
      w.Take();
      // Adds one byte less than a megabyte. For 999 that makes 1048575999 bytes, one short of 1000
      // MB, and the tip must still show, so the amount is not rounded up.
      w.freeBytes = c.megabytes * 1048576 + 1048575;  // whole megabytes count
      w.EvTimer(MainDialog::kLowDiskTimer);
      const Log expected = c.tip ? Log{qmcall::Text("tip", 2005, "Low Disk Space",
                                                    "You are running out of disk space on the cache drive /cache. To "
                                                    "delete unused cache files or disable this warning, open the "
                                                    "options dialog.")}
                                 : Log{};
      EXPECT_EQ(w.Take(), expected) << c.tab << " " << c.megabytes;
    }
    // The warning can be switched off, and the timer comes round again.
    w.Command(10, 0);
    LUserSettingSet<bool>("Settings", "WarnOnLowDiskSpace", false);
    w.freeBytes = 0;
    // Take() does not touch this list, and the timer ticks in the loop above have filled it.
    w.armed.clear();
    w.EvTimer(MainDialog::kLowDiskTimer);
    EXPECT_EQ(w.Take(), Log{});
    // The timer is armed again, for two minutes, even with the warning switched off, so switching
    // it back on takes effect without a restart.
    EXPECT_EQ(w.armed, Log{"arm(2510, 120000)"});
    // Settings outlast the window, so the warning is put back for the tests that follow.
    LUserSettingSet<bool>("Settings", "WarnOnLowDiskSpace", true);
  });
}

// The "InfoBar" keys of the settings file as Python reads them.
std::vector<std::string> StoredInfoBarKeys() {
  // Reads the file from another process, so it sees what has actually been written and not values
  // held in memory. The path goes in on standard input, the file's first line is skipped, the keys
  // are sorted, and the tab between key and value becomes "=", as in "InfoBar/OpenGLVersion=0".
  return qmtest::PythonLines(R"(
import sys
lines = open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\n')[1:]
for line in sorted(l for l in lines if l.startswith('InfoBar/')):
    print(line.replace('\t', '='))
)",
                             std::string(LSettingsGetStoreFilePath()) + "\n");
}

TEST_F(MainDialogDispatchTest, TheInformationBarNoticesComeInOrderAndClearTheirSettings) {
  std::vector<std::string> afterFirst, afterSecond;
  std::string first, second;
  // Starts as true so that the check at the end fails if the step never gets as far as reading the
  // bar.
  bool shownAfterClose = true;
  Run([&](DispatchWindow& w) {
    // Both notices are made due before the first tick, so the order in which they come out is the
    // window's choice.
    LUserSettingSet<bool>("InfoBar", "OpenGLVersion", true);
    LUserSettingSet<bool>("InfoBar", "AskUpdateDrivers", true);
    w.armed.clear();
    w.EvTimer(MainDialog::kInfoBarTimer);
    first = w.GetInfoBar().GetButton(0).text + std::string("/") + w.GetInfoBar().GetButton(1).text;
    // Read while the first notice is still on screen: its key is already 0, so it is cleared on
    // showing and not on closing, and the other key is still 1.
    afterFirst = StoredInfoBarKeys();
    // While the bar shows, the next notice waits.
    w.EvTimer(MainDialog::kInfoBarTimer);
    // Unchanged keys show that the waiting notice was neither shown nor used up.
    EXPECT_EQ(StoredInfoBarKeys(), afterFirst);
    // Closes the bar, which is what lets the next tick bring up the second notice.
    w.Command(2600, 0);
    shownAfterClose = w.GetInfoBar().IsShown();
    w.EvTimer(MainDialog::kInfoBarTimer);
    second = w.GetInfoBar().GetButton(0).text + std::string("/") + w.GetInfoBar().GetButton(1).text;
    afterSecond = StoredInfoBarKeys();
    // Three ticks, three new requests of ten minutes each, including the tick that found the bar
    // occupied.
    EXPECT_EQ(w.armed, (Log{"arm(2511, 600000)", "arm(2511, 600000)", "arm(2511, 600000)"}));
    w.Command(2605, 0);
    EXPECT_EQ(w.Take(), Log{"article(10265)"});
  });
  EXPECT_EQ(first, "Details/Close");
  EXPECT_EQ(afterFirst, (std::vector<std::string>{"InfoBar/AskUpdateDrivers=1", "InfoBar/OpenGLVersion=0"}));
  EXPECT_FALSE(shownAfterClose);
  EXPECT_EQ(second, "Show me how/No Thanks");
  EXPECT_EQ(afterSecond, (std::vector<std::string>{"InfoBar/AskUpdateDrivers=0", "InfoBar/OpenGLVersion=0"}));
}

TEST_F(MainDialogDispatchTest, TheStartUpTimersWaitForAModalWindowAndTheLayoutTimerDoesTheRelayoutToo) {
  Run([](DispatchWindow& w) {
    w.blocked = true;
    // Cleared so that the list holds just the two requests made below.
    w.armed.clear();
    w.EvTimer(MainDialog::kStartUpTimer);
    w.EvTimer(MainDialog::kWelcomeTimer);
    // Under a modal window both timers put themselves off by half a second instead of doing their
    // work. ArmTimer() records these two without starting them, so they do not fire later in the
    // test.
    EXPECT_EQ(w.armed, (Log{"arm(2500, 500)", "arm(2501, 500)"}));
    w.blocked = false;
    w.Take();
    w.recordLayout = true;
    w.EvTimer(2502);
    EXPECT_EQ(w.Take(), Log{"layout"});
    w.EvTimer(2503);
    // Timer 2503 does the work of 2502 as well, and in this order: the move bar is reloaded first
    // and the layout follows.
    EXPECT_EQ(w.Take(), (Log{"views.ReloadMoveBar()", "layout"}));
    // Switched off again so that a relayout cannot slip in between the entries checked next.
    w.recordLayout = false;
    w.EvTimer(2507);
    w.EvTimer(2508);
    EXPECT_EQ(w.Take(), (Log{"CmScreenshotGo()", "EvPowerResume()"}));
    w.armed.clear();
    w.Command(2561, 0);
    // The command does not call EvPowerResume() itself but arms timer 2508, whose tick does, two
    // seconds later.
    EXPECT_EQ(w.armed, Log{"arm(2508, 2000)"});
  });
}

}  // namespace
