// QMExportQueueDialogItem: one job of the export queue as its window lists it: the title
// with the export type's icon, the state (pending, running with a progress bar, done), a
// link that cancels or removes it and, for a finished file export, one that shows the
// file in the file manager. Title and state are shown whole, wrapped onto as many lines
// as they need at the list's width (also in their tips), so the entry's height follows
// the width. It acts on nothing itself: removal is a message to the list that holds it,
// which asks the queue.
#pragma once

#include <cstdint>
#include <string>

#include "llib/gui/embedded_window.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/paint_background.h"
#include "llib/unix/file.h"

class LVideoExportSettings;
class LVideoOutputSettings;

// From an item to its list and from the list to the window: the item with the job
// handle of the first value asks to be removed (3000), or changed its height (3001).
inline constexpr int kQMMsgExportQueueRemoveItem = 3000;
inline constexpr int kQMMsgExportQueueItemResized = 3001;
// From an item to its list: the user wants the running or waiting job stopped, once asked.
inline constexpr int kQMMsgExportQueueConfirmCancel = 3002;

// The title of a job ("name (width x height @ rate FPS)") and the icon of its export
// type, -1 for none.
std::string QMExportQueueItemTitle(const LVideoExportSettings& settings,
                                   const LVideoOutputSettings& output, int& icon);
// The file or folder a finished job leaves for the user to find; null for the other types.
const char* QMExportQueueItemOutputPath(const LVideoExportSettings& settings);

class QMExportQueueDialogItem : public LEmbeddedWindow, public LPaintBackgroundCustom {
public:
  enum : int { kTitle = 1101, kState = 1102, kProgress = 1103, kOpenFolder = 1104, kCancel = 1105 };
  enum : int { kResultCompleted = 0, kResultFailed = 2 };
  // With title and state on one line each.
  static constexpr int kHeight = 58;
  static constexpr int kHeightRunning = 86;

  // outputPath (may be null): what the job writes, shown once it completed.
  QMExportQueueDialogItem(uint32_t job, const std::string& title, int icon, const char* outputPath);
  ~QMExportQueueDialogItem() override;

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int x, int y, int width, int height) override;
  void Command(int command, int code) override;
  void PaintBackground(LPaintContext& ctx) override;

  void SetStarted();
  void SetProgress(double value);
  void SetStatus(const char* text);
  void SetError(const char* text);
  // result 0 or 2 (anything else counts as failed).
  void SetDone(int result);
  void SetSeparator(bool on) { separator_ = on; }
  // A done job of a run of the queue that has ended: the progress of later runs leaves it out.
  void SetOfEarlierRun() { earlierRun_ = true; }
  bool IsOfEarlierRun() const { return earlierRun_; }

  uint32_t GetJob() const { return job_; }
  bool IsPending() const { return pending_; }
  bool IsDone() const { return done_; }
  bool IsRunning() const { return !pending_ && !done_; }
  bool IsFailed() const { return done_ && result_ != kResultCompleted; }
  double GetProgress() const { return progress_; }
  // At the list's width, whose texts wrap.
  int GetHeightPixels(int width);
  int GetIcon() const { return icon_; }
  const char* GetFilePath() const { return filePath_; }
  // What the job said went wrong; empty when it said nothing.
  const std::string& GetErrorText() const { return error_; }
  // What the state control shows now.
  std::string GetStateText() const;

private:
  // Where the texts go at a width: the rows below the title move down as it wraps.
  struct Rows {
    int titleX, titleWidth, titleHeight;
    int secondRow;
    int stateX, stateY, stateWidth, stateHeight;
    int linkWidth;
    int height;
  };
  Rows Measure(int width);
  void AskToBeRemoved();

  int icon_;
  uint32_t job_;
  char status_[260] = {};
  std::string error_;
  double progress_ = 0;
  bool pending_ = true;
  bool done_ = false;
  int result_ = kResultCompleted;
  bool separator_ = false;
  bool earlierRun_ = false;
  LFilePathBuffer filePath_ = {};
  LFilePathBuffer outputPath_ = {};
  int lastBottom_ = -1;
  int titleWidth_ = -1;  // measured at the first layout
  std::string title_;
  LGuiIcon picture_;
  int iconX_ = 0;
  int iconY_ = 0;
  LToolTip tips_;
};
