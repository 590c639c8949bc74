// Test doubles of the editing commands' tests: sequence views that note what they are
// asked, and a host window with a project, a bins selection and recorded boxes.
#pragma once

#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "project/project.h"

namespace qmtest {

// Sequence views at 10 ms a pixel that note what they were asked.
class FakeViews : public QMSequenceViewsPanel {
public:
  bool IsStoryboard() const override { return storyboard; }
  // The scale is fixed and takes no account of the visible region, so pixel 345 is 3450 ms even
  // after scrolling.
  int GetPositionFromPixel(int x) const override { return x * 10; }
  int GetTrackAreaWidth() const override { return width; }
  void GetTimelineRegion(int& start, int& end) const override {
    start = regionStart;
    end = regionEnd;
  }
  // Stores the region as well as noting it, so a later read returns what was set and a test can
  // detect scrolling by the start alone.
  void SetTimelineRegion(int start, int end) override {
    regionStart = start;
    regionEnd = end;
    log.push_back("region " + std::to_string(start) + "-" + std::to_string(end));
  }
  int GetTimelineLength() const override { return length; }
  void SetTimelineLength(int value) override { length = value; }
  void ShowTip(const char* text, int) override { tip = text; }
  // A hidden tip is the same as an empty one, which is how the tests check that it went.
  void HideTip() override { tip.clear(); }
  void SetSnapLine(int position) override { snapLine = position; }
  // Counts the outlines without keeping what they showed. The count grows until RemoveGhosts or a
  // test resets it.
  void AddGhost(const QMGhostClip&, bool, int) override { ++ghosts; }
  void RemoveGhosts() override { ghosts = 0; }
  void SetDragCursor(int cursor) override { this->cursor = cursor; }
  void ReloadViewData() override { log.push_back("view data"); }
  void ReloadTrackData() override { log.push_back("track data"); }
  void Relayout() override { log.push_back("relayout"); }
  void Redraw() override { log.push_back("redraw"); }
  void RedrawCursor() override { log.push_back("cursor"); }
  // Only noted, not stored: the position itself belongs to the sequence.
  void SetTimelinePosition(int position) override { log.push_back("position " + std::to_string(position)); }
  // Both ends are written even when nothing is marked. An empty or reversed range, such as the
  // default 0 and 0, returns false.
  bool GetMarkedRegion(int& start, int& end) const override {
    start = markStart;
    end = markEnd;
    return markStart < markEnd;
  }
  void ClearMarkedRegion() override {
    markStart = markEnd = 0;
    log.push_back("mark cleared");
  }

  std::vector<std::string> log;
  std::string tip;
  int snapLine = -1, ghosts = 0, cursor = 0;
  int regionStart = 0, regionEnd = 20000, length = 20000, width = 1200;
  int markStart = 0, markEnd = 0;  // none marked
  bool storyboard = false;
};

class FakeHost : public QMEditCommandsHost {
public:
  QMProject& GetEditProject() override { return project; }
  QMSequenceViewsPanel& GetEditViews() override { return views; }
  // Handed out by reference, so a caller changes the pending bits directly. UpdateViews below just
  // drops them and no view is touched.
  unsigned& PendingViewUpdates() override { return pending; }
  // Takes the project's text at the moment of the call, so each entry is a snapshot that later
  // edits do not alter.
  void AutoSave() override {
    ++autosaves;
    LStringLongTemplate<char> text;
    project.SaveToString(text, false, true);
    autosaved.push_back(text.GetString());
  }
  void SetDirty(bool dirty) override { project.SetDirty(dirty); }
  void EvUndoRedoComplete() override { ++undoRedoCompleted; }
  void UpdateViews() override { pending = 0; }
  void UpdateTimeline() override {}
  void UpdateGUI() override {}
  bool IsKeyPressed(unsigned modifier) override { return (keys & modifier) != 0; }
  bool IsBinsFocused() override { return binsFocused; }
  // Appends a new handle object for each selected item, in selection order, and does not empty the
  // list first.
  void GetBinsSelection(QMHandleList& items) override {
    for (uint32_t item : binsSelection) items.AddBottom(new QMHandle(item));
  }
  void ClearBinsSelection() override { binsSelection.clear(); }
  void SelectAllInBins() override {
    binsSelection.clear();
    // Covers the clips of the whole project, whatever bin they are in, and leaves out the bins
    // themselves.
    for (const QMClip& clip : project.GetCurrentData()->clips) binsSelection.push_back(clip.handle);
  }
  uint32_t GetCurrentBin() override { return currentBin; }
  // Uses the marker a test supplies, if there is one, and otherwise the one that lives inside this
  // host.
  QMClipboardMarker& GetClipboardMarker() override { return systemMarker ? *systemMarker : marker; }
  void AddFile(const char* path) override { added.push_back(path); }
  // Title and message are joined as "title: message", the form the tests compare against.
  // Questions are recorded the same way.
  void ShowWarning(const char* message, const char* title) override {
    warnings.push_back(std::string(title) + ": " + message);
  }
  bool AskYesNo(const char* message, const char* title, const char*, const char*) override {
    questions.push_back(std::string(title) + ": " + message);
    return answer;
  }
  // Returns the prepared choice at once, so a test must set it before the command runs. The
  // default, 1, stands for the first button.
  int AskChoice(const char* message, const char* title, const char*, const char*, const char*) override {
    questions.push_back(std::string(title) + ": " + message);
    return choice;
  }
  bool OpenTransitionsBrowser(const QMTransitionsBrowserRequest& request) override {
    browsers.push_back(request);
    return browserOpens;
  }

  QMProject project{true};
  FakeViews views;
  QMInProcessClipboardMarker marker;
  QMClipboardMarker* systemMarker = nullptr;  // set before the commands are made
  std::vector<std::string> added;
  unsigned pending = 0;
  unsigned keys = 0;
  bool binsFocused = false;
  bool answer = true;
  int choice = 1;  // of three buttons, 3 Cancel
  std::vector<uint32_t> binsSelection;
  uint32_t currentBin = 0;
  std::vector<std::string> warnings, questions;
  // One entry for each autosave, oldest first: the front is the state at the first autosave and
  // the back the latest.
  std::vector<std::string> autosaved;
  int autosaves = 0, undoRedoCompleted = 0;
  std::vector<QMTransitionsBrowserRequest> browsers;
  bool browserOpens = false;
};

}  // namespace qmtest
