// QMSubtitlesDialog ("Subtitles - name"): writes, times, styles, loads and saves the subtitles
// of the current sequence. It edits a private copy of the whole project, with an undo history
// of its own, shows the copy's sequence with its subtitles in a sequence preview, and hands the
// track back only when the user applies it: the caller then compares and copies the track.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "llib/effects/clip_state.h"
#include "llib/gui/font_list_control.h"
#include "llib/gui/frame_window.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/list_view_sorter.h"
#include "llib/gui/timer_handler.h"
#include "ui/color_picker_control.h"
#include "ui/subtitle_margins_dialog.h"

class QMClipPreviewSequenceCached;
class QMEngine;
class QMEngineSourceServices;
class QMGUICacheManager;
class QMProject;
class QMSequence;
class QMSubtitleClip;
class QMSubtitleTrack;
class LTextTitleEffectSettings;

class QMSubtitlesDialog : public LFrameWindow,
                          public LListViewSorter,
                          public LInterWinMessageHandler,
                          public QMMarginsDlgNotifyee,
                          public LTimerHandler,
                          public QMColorPickerControlNotifyee {
public:
  enum Control : int {
    kPreview = 3,
    kFontLabel = 1002,
    kFont = 1003,
    kBold = 1004,
    kItalic = 1005,
    kUnderline = 1006,
    kTextColorLabel = 1007,
    kTextColor = 1008,
    kOutlineColorLabel = 1009,
    kOutlineColor = 1010,
    kShowOutline = 1011,
    kSizeLabel = 1012,
    kSize = 1013,  // the up-down; its input is 1014
    kAlignFirst = 1015,
    kAlignMiddle = 1019,
    kAlignLast = 1023,
    kMargins = 1024,
    kList = 1025,
    kText = 1026,
    kBackground = 1027,
    kBackgroundColor = 1028,
    kBackgroundColorLabel = 1029,
  };
  enum Command : int {
    kCmFontChanged = 3001,
    kCmListRightClick = 3002,
    kCmTextChanged = 3004,
    kCmSelectionChanged = 3005,
    kCmSelectAll = 3006,
    kCmPlayPause = 3007,
    kCmSaveSSA = 3008,
    kCmSaveSRT = 3009,
    kCmDelete = 3109,
    kCmEraseAll = 3110,
    kCmLoad = 3111,
    kCmSave = 3112,
    kCmAdd = 3113,
    kCmMoveUp = 3114,
    kCmMoveDown = 3115,
    kCmUndo = 3116,
    kCmRedo = 3117,
    kCmShow = 3118,
    kCmSizeLeft = 4000,
  };
  enum Timer : int { kTimerStart = 1000, kTimerPreview = 1001, kTimerTip = 1002 };
  static constexpr int kStyleColumnWidth = 276;
  static constexpr int kNewDuration = 3000;
  static constexpr const char* kSection = "SubtitlesDialog";
  static constexpr const char* kTypeHereTip = "Type here to set the text of your new subtitle.";

  static const LMenuItem* MenuTable(int& count);
  static std::vector<LToolBar::ToolBarItem> ToolBarTable();
  static const LKeyToCommandMap* KeyMap(int& count);

  // engine may be null (no thumbnail requests to cancel). The project's current sequence is
  // the one edited.
  QMSubtitlesDialog(QMProject& project, QMEngineSourceServices& services, QMEngine* engine,
                    QMGUICacheManager* cacheManager);
  ~QMSubtitlesDialog() override;

  // Modal; true unless the editor was cancelled.
  bool Open(WindowRef parent);
  // The working sequence's track (null when the project had no current sequence).
  QMSubtitleTrack* GetSubtitleTrack();
  // The working track's state differs from the one the editor was made with.
  bool IsSubtitlesTrackChanged();
  void UpdateThumbFrames();
  void UpdateTimelineMarkRegions();
  bool IsCancelled() const { return cancelled_; }

  void InitDialog() override;
  void DestroyDialog() override;
  bool CmOk() override;
  bool CmCancel() override;
  void CmHelp() override;
  void EnableControls() override;
  void Command(int id, int code) override;
  void LayoutControls(int width, int height) override;
  bool EvKeyDown(LKey key) override;
  bool EvKeyRepeat(LKey key) override;
  int EvMouseWheelMsg(int x, int y, int delta) override;
  int EvMouseHWheelMsg(int x, int y, int delta) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;
  void EvTimer(int id) override;
  void EvMarginsChanged(int32_t horizontal, int32_t vertical) override;
  void EvColorPickerClicked(QMColorPickerControl& control) override;
  // The time columns by their times, the text column as text.
  int LVCompareFunc(LListViewSorter* sorter, const char* a, const char* b) override;

  // What the file panels' choices lead to; false when nothing was loaded or written.
  bool LoadFromPath(const char* path);
  bool SaveToPath(const char* path, bool ssa);

  void FillList();
  void SelectionChanged();
  void UpdatePreview();
  void CmAdd();
  void CmMove(bool up);
  void CmDelete(bool ask);
  void CmEraseAll();
  void CmUndoRedo(bool undo);
  void CmShow();
  void CmSize();
  void CmAlign(int id);
  void CmFontStyle();

  QMProject& GetWorkingProject() { return *working_; }
  QMSequence* GetWorkingSequence();
  QMClipPreviewSequenceCached* GetPreview() { return preview_.get(); }
  uint32_t GetCurrentClip() const { return current_; }
  bool IsShowingSubtitles() const { return showSubtitles_; }
  bool IsCommandEnabled(int id) const;
  // The handles of the selected rows, top to bottom.
  std::vector<uint32_t> GetSelectedClips();
  QMColorPickerControl& GetSwatch(int id);

protected:
  // The desktop's colour picker; false when the user cancelled.
  virtual bool PickColour(LGuiColor& colour);
  // The title and author of an SSA file (260 bytes each); false when cancelled.
  virtual bool AskFileDetails(char* title, char* author);

private:
  QMSubtitleClip* GetClip(uint32_t handle);
  // The markers of a new subtitle: 3 seconds from the preview's position, within the sequence.
  void SetNextSubtitleMarkers();
  void TextChanged();
  void AddRow(const QMSubtitleClip& clip, int at = -1);
  void SetRowTimes(int row, const QMSubtitleClip& clip);
  void ShowStyle(const QMSubtitleClip& clip);
  // Runs change over every selected subtitle, each marked changed; the count of those it changed.
  template <typename Change> int ChangeSelected(Change change);
  void SchedulePreviewUpdate(int ms = 50);
  void ShowTip(int id, const char* text);
  void DestroyPreview();
  int SequenceDuration();
  void CmSaveMenu();
  void CmSaveAs(bool ssa);
  void CmLoad();
  void ShowListMenu();

  std::unique_ptr<QMProject> working_;
  uint32_t sequenceHandle_ = 0;
  std::string sequenceName_;
  QMClipState initialState_;
  QMEngineSourceServices& services_;
  QMEngine* engine_;
  QMGUICacheManager* cacheManager_;
  std::unique_ptr<QMClipPreviewSequenceCached> preview_;
  QMColorPickerControl textSwatch_{*this}, outlineSwatch_{*this}, backgroundSwatch_{*this};
  LFontListControl fonts_;
  LToolTip tip_;
  uint32_t current_ = 0;
  uint32_t previous_ = 0;
  int previewWidth_ = 0, previewHeight_ = 0;
  bool showSubtitles_ = true;
  bool previewDestroyed_ = false;
  bool previewOpened_ = false;
  bool cancelled_ = false;
  bool selectedByTyping_ = false;
  bool settingText_ = false;
  bool settingStyle_ = false;
  bool initialised_ = false;
  std::vector<LToolBar::ToolBarItem> toolItems_;
  std::map<int, bool> enabled_;
  // Each row's start and end, for sorting by time.
  std::unordered_map<uint32_t, std::pair<int64_t, int64_t>> times_;
};
