// QMClipControlPanel: the strip of controls under a preview pane: transport, the cursor,
// start, end and duration times, placing and splitting, snapshots, the colour of a blank
// clip, the text of a text clip, ruler zoom and a level meter. Which groups of controls
// show depends on the pane's kind and the clip's type; when the strip is too narrow the
// groups of higher id are dropped and a chevron offers them. The panel never edits the
// project: every action becomes a command or a message to its pane.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "llib/effects/rich_text_source_settings.h"
#include "llib/gui/cool_button_container.h"
#include "llib/gui/db_display_horizontal.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/gui_font.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/layout_table.h"
#include "llib/gui/paint_background.h"
#include "llib/gui/timer_handler.h"
#include "llib/gen/string_long.h"
#include "ui/clip_color_popup_window.h"
#include "ui/color_picker_control.h"
#include "ui/duration_control.h"
#include "ui/video_position_control.h"

class LPopupMenu;
class LVideoTimeLineControl;
class QMClip;
class QMClipBlank;
class QMClipText;
class QMProject;

// What the panel reads of its pane. The pane also answers the queries 4045 (storyboard
// shown), 4084 and 4085 (may the main timeline zoom in, out) sent to it as messages.
class QMClipControlPanelPane {
public:
  virtual ~QMClipControlPanelPane() = default;
  virtual LWindow& GetPaneWindow() = 0;
  // 1 clip pane, 2 sequence pane, 3 the subtitles dialog's, 4 the effects dialog's.
  virtual int GetPreviewInstance() const = 0;
  virtual bool IsPlayback() const = 0;
  virtual bool ArePlaybackSourcesOpen() const = 0;
  virtual bool IsReloadingSource() const = 0;
  virtual LVideoTimeLineControl& GetRuler() = 0;
  // The cursor lies before the out point (after the in point).
  virtual bool CanMoveInPointToCursor() const = 0;
  virtual bool CanMoveOutPointToCursor() const = 0;
};

// The text entry pop-up as the panel drives it: it edits the RTF text and layout settings
// of a text clip, tells its notifyee of each change, and posts its close command to the
// window it was opened over when it goes.
class QMClipControlPanelTextPopup;
class QMClipControlPanelTextPopupNotifyee {
public:
  virtual ~QMClipControlPanelTextPopupNotifyee() = default;
  virtual void EvTextAreaPopupWindowTextChanged(QMClipControlPanelTextPopup& popup) = 0;
};
class QMClipControlPanelTextPopup {
public:
  virtual ~QMClipControlPanelTextPopup() = default;
  // Before opening.
  virtual void SetText(const LStringLongTemplate<char>& rtf, const QMRichTextSourceSettings& settings) = 0;
  // The top-left corner on the screen point, not kept inside the parent.
  virtual bool Open(LWindow& parent, int closeCommand, int screenX, int screenY, int width, int height) = 0;
  // Without the close command.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void GetRTFText(LStringLongTemplate<char>& rtf) const = 0;
  virtual const QMRichTextSourceSettings& GetSettings() const = 0;
};
// Makes a text pop-up for the notifyee; without one the text box opens nothing.
using QMClipControlPanelTextPopupFactory =
    std::function<std::unique_ptr<QMClipControlPanelTextPopup>(QMClipControlPanelTextPopupNotifyee&)>;
// The text entry pop-up with its floating text tool: the panel's default.
std::unique_ptr<QMClipControlPanelTextPopup> QMOpenClipControlPanelTextPopup(QMClipControlPanelTextPopupNotifyee&);
// The desktop's colour picker as the panel calls it (QMOpenColorPicker unless replaced).
using QMClipControlPanelColorAsk = std::function<bool(WindowRef, LGuiColor&)>;

enum QMControlGroupID : int {
  kQMGroupTransport = 0,
  kQMGroupZoomInOut = 1,
  kQMGroupTextInput = 2,
  kQMGroupAddToSequence = 3,
  kQMGroupClipSplit = 4,
  kQMGroupSplit = 5,
  kQMGroupInOut = 6,
  kQMGroupInOutDuration = 7,
  kQMGroupSequenceCurrent = 8,
  kQMGroupColour = 9,
  kQMGroupTakeSnapshot = 10,
  kQMGroupDuration = 11,
  kQMGroupChevron = 12,
  kQMGroupSpacer = 14,
};

extern const LKeyToCommandMap arControlPanelKeyMapClipPreview[12];
extern const LKeyToCommandMap arControlPanelKeyMapSequencePreview[11];
extern const ToolListItem arClipControlPanelToolTips[];
extern const int kClipControlPanelToolTipCount;

class QMClipControlPanel : public LEmbeddedWindow,
                           public LVideoPositionControlNotify,
                           public LTimerHandler,
                           public LCoolButtonContainer,
                           public LPaintBackgroundCustom,
                           public LInterWinMessageHandler,
                           public QMColorPickerControlNotifyee,
                           public QMClipColorPopupWindowNotifyee,
                           public QMClipControlPanelTextPopupNotifyee {
public:
  enum : int {
    kPlay = 2020, kPreviousFrame = 2021, kNextFrame = 2022, kPreviousFrameUp = 2023, kNextFrameUp = 2024,
    kGoStart = 2025, kGoEnd = 2026, kZoomIn = 2028, kZoomOut = 2029, kShowAll = 2030, kShowInOut = 2031,
    kChevron = 2032, kPlace = 2033, kPlaceMenu = 2034, kClipSplit = 2035, kSnapshotMenu = 2036,
    kSnapshot = 2051, kSplit = 2052, kSplitMenu = 2053, kSplitSelected = 2054, kCursorTime = 2056,
    kStartTime = 2057, kDash = 2058, kInOutLength = 2060, kEndTime = 2061, kSetStart = 2062, kSetEnd = 2063,
    kDurationTime = 2069, kSolidPicker = 2070, kSolidRadio = 2071, kGradientPicker = 2072, kGradientRadio = 2073,
    kTextBox = 2074, kTextChanged = 2075, kTextOpen = 2076, kTextAttributes = 2078, kTextFrame = 2080,
    kLevelMeter = 2084, kInlineEdit = 2085, kInlineAccept = 2086, kInlineCancel = 2087, kNextEdge = 2112,
    kPreviousEdge = 2113, kScrubBack = 2114, kScrubForward = 2115,
    kTimerPrevious = 2000, kTimerNext = 2001, kTimerText = 2002,
    kTextPopupClosed = 2079, kGradientPopupClosed = 2089,
    kSnapshotFirst = 2117, kSnapshotCustom = 2123,
    kPlaceOverlay = 2129, kPlaceCursor = 2130, kPlaceEnd = 2131, kPlaceStart = 2132,
    kSplitVideoTracks = 2200, kSplitAudioTracks = 2250,
  };
  static constexpr int kTextPauseMs = 500;
  // Stops a gradient is handed with; a project file may bring more.
  static constexpr int kMaxGradientStops = QMColorPickerControl::kMaxStopsShown;
  static constexpr int kFirstRepeatMs = 500, kRepeatMs = 25;
  static constexpr int kChevronReserve = 48, kMinimumWidth = 28;

  struct ControlGroup {
    int id = 0;
    std::unique_ptr<LGUILayoutTable> table;
    bool visible = true;
  };

  explicit QMClipControlPanel(QMProject& project);
  ~QMClipControlPanel() override;

  using LWindow::SetParent;
  // Stores the pane and picks the key map of its kind.
  void SetParent(QMClipControlPanelPane& pane);
  void InitDialog() override;
  void DestroyDialog() override;
  void EnableControls() override;
  void Command(int command, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;
  void EvTimer(int id) override;
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override;
  void PaintBackground(LPaintContext& ctx) override;
  void pcnControlClicked(int id) override;

  void OpenClip(const QMClip& clip, bool force);
  void CloseClip();
  void SetClipPositions(const QMClip& clip);
  void SetInPosition(int ms);
  void SetOutPosition(int ms);
  void SetCursorPosition(int ms) { cursor_.SetPosition(ms); }
  void UpdateDurationStaticText();
  void UpdateTimelineFormat();
  void EnableChangingInOut(bool allowed);
  void ShowTextAttributesButtonBubbleTip();
  bool IsTextPopupWindowOpen() const { return textPopup_ != nullptr && textPopup_->IsOpen(); }
  bool IsGradientPopupWindowOpen() { return gradientPopup_ != nullptr && gradientPopup_->IsPopupOpen(); }
  QMClipColorPopupWindow* GetGradientPopup() { return gradientPopup_.get(); }
  void SetTextPopupFactory(QMClipControlPanelTextPopupFactory factory) { textPopupFactory_ = std::move(factory); }
  void SetColorPicker(QMClipControlPanelColorAsk ask) { askColor_ = std::move(ask); }

  // The menus, filled for the pane and clip as they are now, and their showing.
  std::unique_ptr<LPopupMenu> GetChevronMenu();
  void CmShowChevronMenu();
  void GetShowAddtoSequenceContextMenu(LPopupMenu& menu);
  void CmShowAddToSequenceContextMenu();
  void GetShowSplitContextMenu(LPopupMenu& menu);
  void CmShowSplitContextMenu();
  void GetShowSnapshotContextMenu(LPopupMenu& menu);
  void CmShotSnapshotContextMenu();
  // 2117 to 2123: stores the size and takes the snapshot.
  void CmSnapshotSize(int command);

  // The typed time of a display.
  void CmInlineEditAccept();
  void CmInlineEditClose();
  // The display being edited, or 0.
  int GetInlineEditedDisplay() const { return inlineEdited_; }

  // The text of the open text clip through the pop-up.
  void CmOpenTextPopup();
  void CmTextPopupClosed();
  void EvTextAreaPopupWindowTextChanged(QMClipControlPanelTextPopup& popup) override;
  // The text box's text as RTF (empty when it holds none) and the title's layout as the
  // pop-up last left it: what the pane hands on when the text changed.
  std::string GetTextBoxRTF();
  const QMRichTextSourceSettings& GetTextSettings() const { return textSettings_; }

  // The colour of the open blank clip.
  void EvColorRadioButtonChanged(bool solid);
  void EvColorPickerClicked(QMColorPickerControl& picker) override;
  void EvClipColorPopupWindowChanged() override;
  void CmGradientPopupClosed();
  void ClearDBDisplay();
  // The open text clip, or the text clip an open track clip places; null otherwise.
  const QMClip* GetActiveTextClip() const;

  uint32_t GetOpenClip() const { return handle_; }
  int GetOpenClipType() const { return type_; }
  bool IsOpenClipTrackClip() const { return trackClip_; }
  const std::vector<ControlGroup>& GetControlGroups() const { return groups_; }
  // The records made for the open clip, the chevron aside.
  int GetControlGroupCount() const { return int(groups_.empty() ? 0 : groups_.size() - 1); }
  bool IsChevronVisible() const { return !groups_.empty() && groups_.back().visible; }
  const LKeyToCommandMap* GetKeyMap(int& count) const {
    count = keyCount_;
    return keyMap_;
  }
  LDBDisplayHorizontal& GetLevelMeter() { return meter_; }
  LVideoPositionControl& GetTimeDisplay(int id);

  // The layout table of the group (null for ids without one), made for this panel.
  std::unique_ptr<LGUILayoutTable> CreateGroupLayoutFromGroupId(int id);
  // The group records for the pane's kind and the open clip, the chevron last.
  void InitControlGroups();
  // Hides groups from the first one that does not fit the width on.
  void CullControlGroups(int width);

private:
  std::unique_ptr<LGUILayoutTable> GroupTransportControlsCreate();
  std::unique_ptr<LGUILayoutTable> GroupZoomInOutCreate();
  std::unique_ptr<LGUILayoutTable> GroupTextInputCreate();
  std::unique_ptr<LGUILayoutTable> GroupAddToSequenceCreate();
  std::unique_ptr<LGUILayoutTable> GroupClipSplitCreate();
  std::unique_ptr<LGUILayoutTable> GroupSplitCreate();
  std::unique_ptr<LGUILayoutTable> GroupInOutCreate();
  std::unique_ptr<LGUILayoutTable> GroupInOutDurationCreate();
  std::unique_ptr<LGUILayoutTable> GroupSequenceCurrent();
  std::unique_ptr<LGUILayoutTable> GroupColourCreate();
  std::unique_ptr<LGUILayoutTable> GroupTakeSnapshotCreate();
  std::unique_ptr<LGUILayoutTable> GroupDurationCreate();
  std::unique_ptr<LGUILayoutTable> GroupChevronCreate();
  std::unique_ptr<LGUILayoutTable> ElasticAround(int before, int id, int width, int height, int after);
  int TextWidth(const char* word);
  int DropDownWidth(const char* word);
  void HideAllControls();
  void ResetControls();
  void ResetLayoutTable(int width, int height);
  void PlaceTextBox();
  void UpdateZoomInOutButtonVisible();
  void SetFrameStepTips();
  void SetTip(int id, const char* text);
  bool Query(int id);
  void GetTextFromClip(const QMClip& clip);
  // The project clip or track clip open, or null.
  const QMClip* OpenClipRecord() const;
  // The open clip, or the project clip an open track clip shows; null otherwise.
  QMClip* OpenProjectClip() const;
  // The open blank clip (through a track clip), or null.
  QMClipBlank* OpenBlankClip() const;
  void ShowMenuUnder(const LPopupMenu& menu, int id);
  void AddSnapshotSubmenu(LPopupMenu& menu);
  void PlaceInlineEdit();
  void CloseTextPopup();
  void CloseGradientPopup();

  QMProject& project_;
  QMClipControlPanelPane* pane_ = nullptr;
  const LKeyToCommandMap* keyMap_ = nullptr;
  int keyCount_ = 0;
  uint32_t handle_ = 0;
  int type_ = 0;
  bool trackClip_ = false;
  bool inOutAllowed_ = true;
  bool repeated_ = false;
  bool opening_ = false;
  bool made_ = false;
  LVideoPositionControl cursor_, start_, end_, duration_;
  QMDurationControl inOut_;
  LDBDisplayHorizontal meter_;
  // The blank clip's colour and gradient.
  QMColorPickerControl solid_{*this}, gradient_{*this};
  QMRichTextSourceSettings textSettings_;
  std::vector<ControlGroup> groups_;
  std::vector<size_t> cullOrder_;  // indexes into groups_ by group id
  std::unique_ptr<LGUILayoutTable> outer_;
  // The groups outer_ was built with.
  uint32_t outerGroups_ = 0;
  LToolTip tips_;
  std::map<std::string, int> textWidths_;
  int inlineEdited_ = 0;
  QMClipControlPanelTextPopupFactory textPopupFactory_ = QMOpenClipControlPanelTextPopup;
  std::unique_ptr<QMClipControlPanelTextPopup> textPopup_;
  std::unique_ptr<QMClipText> textCopy_;
  bool textChanged_ = false;
  QMClipControlPanelColorAsk askColor_;
  std::unique_ptr<QMClipColorPopupWindow> gradientPopup_;
  std::unique_ptr<QMClipBlank> blankCopy_;
  // Bit n: the controls of group n are shown.
  uint32_t shownGroups_ = 0;
};
