// QMEffectItemWindowBase: what every effect panel of the effects dialog shares. The panel
// edits its effect item in place (never a copy) and tells the dialog by inter-window
// messages: 10 a parameter changed, 11 show the keyframe lanes, 12 the selected keys
// changed, 13 a value was typed into a box (an undo point that more typing in the same box
// joins), 14 an edit is finished (an undo point). It owns the preset row under the panel's
// own controls and the keyframe lanes: each parameter has a 60-pixel lane whose values run
// from y 6 (maximum) to y 54 (minimum); the base finds, adds and drags keys there and paints
// the lanes for the panels' DrawParameter. Main thread only.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "llib/effects/animation.h"
#include "llib/effects/effect_item_t.h"
#include "llib/gui/embedded_window_titled.h"
#include "llib/gui/timer_handler.h"
#include "ui/widget_base.h"

class LDecimalInputControl;
class LPaintContext;
class LVideoTimeLineControl;
class QMPlaybackSourceClip;

inline constexpr int kQMEffectMessageChanged = 10;
inline constexpr int kQMEffectMessageShowKeyframes = 11;
inline constexpr int kQMEffectMessageSelectedKeys = 12;
// Posted, so that it comes after what the typed value changed in turn: value1 the panel's
// title-bar id, value2 the box.
inline constexpr int kQMEffectMessageTyped = 13;
inline constexpr int kQMEffectMessageFinished = 14;

class QMEffectItemWindowBase : public LEmbeddedWindowTitled, public LTimerHandler, public QMWidgetNotifyee {
public:
  static constexpr int kLaneHeight = 60;
  static constexpr int kCommonControlsHeight = 71;
  static constexpr int kPresetList = 2100;
  static constexpr int kSavePreset = 2101;
  static constexpr int kRenamePreset = 2102;
  static constexpr int kDeletePreset = 2103;
  static constexpr int kResetPreset = 2104;
  static constexpr int kCmCommit = 2105;
  static constexpr int kCmPresetChanged = 124;

  QMEffectItemWindowBase(LWindow& parent, int titleBarId, const LVideoTimeLineControl& ruler, int parameterCount,
                         LEffectItem& item);
  ~QMEffectItemWindowBase() override;

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void DestroyPanel() override;
  void EvTimer(int id) override { (void)id; }
  void EnableControls() override;
  void Command(int id, int code) override;

  virtual LEffectItem* GetEffectItemAtIndex(int index) const;
  // top is the lane's top in the context, width its width.
  virtual void DrawParameter(int index, LPaintContext& ctx, int top, int width) = 0;
  // Points in the panel's coordinates: the lanes begin under the 28-pixel title bar.
  virtual void EvKeyFrameMouseDown(int x, int y) { EvKeyFrameMouseDownT<double>(x, y); }
  virtual void EvKeyFrameMouseUp(int x, int y);
  virtual void EvKeyFrameMouseMove(int x, int y) { EvKeyFrameMouseMoveT<double>(x, y); }
  virtual void EvKeyFrameRMouseDown(int x, int y) { (void)x, (void)y; }
  virtual void UpdateSelectedKeys() {}
  virtual void ClearHighlight() { highlighted_ = nullptr; }
  // The key under the pointer: its value, whether it is on/off, its time and its percent.
  virtual bool GetSelectedKeyInfo(double& value, bool& isBool, int& position, double& percent) const;
  // The on-preview widget's reports.
  void EvWidgetChanged(QMWidgetBase& widget) override { (void)widget; }
  void EvWidgetFinishedChanging(QMWidgetBase& widget) override;
  // The widget the dialog attaches to its preview; null for a panel without one.
  virtual QMWidgetBase* GetWidget() { return nullptr; }
  // The result of the panel's analysis thread.
  virtual void EvThreadDone(bool ok) { (void)ok; }
  // For the panels that analyse the frame as it looks before their effect (green screen,
  // curves): a source of it, alive only during the call.
  virtual void SetPlaybackSource(const QMPlaybackSourceClip& source) { (void)source; }
  // Show the values at the position (0..1 of the clip).
  virtual void EvPositionChange(double percent) = 0;

  void EvEffectItemChanged(bool refreshPosition);
  void EvEffectItemFinishedChanging();
  void EvEffectItemTyped(int box);
  // The rows and the widget show the values at the ruler's position.
  void UiPositionChange();
  // 0 on a ruler of length 0.
  double GetPositionPercent() const;
  int GetParameterY(const LEffectItem* item) const;
  LEffectItem* GetEffectItemFromY(int y) const;
  // A range of 0 gives the lane's middle.
  static int GetEffectYFromValue(double value, double min, double max, int span);
  static double GetEffectValueFromY(int y, double min, double max, int span);
  static bool IsInRangeToAddKey(double value, double current, double min, double max);
  template <class T>
  void GetKeyAtPoint(int x, int y, LAnimationKey<T>** key) const;
  template <class T>
  void EvKeyFrameMouseDownT(int x, int y);
  template <class T>
  void EvKeyFrameMouseMoveT(int x, int y);

  void DrawAnimatedDoubleParameter(const LAnimation<double>& anim, double min, double max, LPaintContext& ctx, int top,
                                   int width, int height) const;
  void DrawAnimatedDoubleParameter(const LEffectItemT<double>& item, LPaintContext& ctx, int top, int width,
                                   int height) const {
    DrawAnimatedDoubleParameter(item, item.GetMinimum(), item.GetMaximum(), ctx, top, width, height);
  }
  void DrawAnimatedBoolParameter(const LAnimation<bool>& anim, LPaintContext& ctx, int top, int width,
                                 int height) const;
  void DrawAnimatedVoidParameter(const LAnimation<double>& anim, LPaintContext& ctx, int top, int width,
                                 int height) const;
  static void DrawNonAnimatableParameter(LPaintContext& ctx, int top, int width, int height);

  // The up-down's integer, or the decimal input's value as it formats it, into the edit
  // box udId + 1.
  void UpdateUDInput(int udId);
  void UpdateUDInput(int udId, LDecimalInputControl& input);
  // Whether the edit box udId + 1 holds a number within the range; else a bubble tip
  // shows the range. Callers clamp the value themselves.
  bool ValidateUDInput(int udId);
  bool ValidateUDInput(int udId, const LDecimalInputControl& input);

  void UpdatePresetsPDL();
  void PostInitPanel();
  void CmPresetChanged();
  void CmSavePreset();
  void CmRenamePreset();
  void CmDeletePreset();
  void CmDefaultPreset();

  void SetPlayback(bool on) { playback_ = on; }
  bool IsPlayback() const { return playback_; }
  int GetHeightForCommonControls() const { return kCommonControlsHeight; }
  int GetTotalHeight() const { return parameterCount_ * kLaneHeight + kCommonControlsHeight + extraHeight; }
  int GetParameterCount() const { return parameterCount_; }
  LEffectItem& GetEffectItem() const { return item_; }
  const LVideoTimeLineControl& GetRuler() const { return ruler_; }
  const std::set<double>& GetSelectedKeyPositions() const { return selectedKeys_; }
  const LAnimationKeyBase* GetHighlightedKey() const { return highlighted_; }
  const LAnimationKeyBase* GetDraggedKey() const { return dragged_; }
  const char* GetName() const { return name_.c_str(); }
  const char* GetLabel() const { return label_.c_str(); }
  // The preset list's text; empty without one.
  std::string GetPresetText();

  int extraHeight = 0;
  // Given by the dialog before InitPanel: an analysis thread sends it back with its result,
  // so that a result for an effect whose address was reused is dropped.
  int threadSerial = 0;
  // A numeric lane highlights every key at the highlighted key's time.
  bool highlightByTime = false;

protected:
  void SendToParent(int message);
  // After keys may have gone (a preset loaded, keys deleted): no pointer into them is kept.
  void ForgetKeys();
  void SetParameter(int index, LEffectItem* item);
  // The key's pixel on the ruler.
  int KeyPixel(double position) const;
  // The clip time (ms) of a fraction of the clip.
  int KeyTime(double position) const;
  // Of the keys within 3 pixels of x, the one nearest the cursor in time (the earlier on a
  // tie); null without one.
  template <class T>
  LAnimationKey<T>* NearestKeyAtCursor(LAnimation<T>& anim) const;
  void AddPresetButtonTip(int id, const char* tip);
  // A key square's colour: 0 plain, 1 selected, 2 highlighted.
  int StateOf(bool highlighted, double position) const;
  // The lanes' context menu: one item, "Delete This Keyframe" over a key, else "Delete All
  // Keyframes", greyed while the parameter has no key.
  void ShowDeleteKeyframesMenu(int command, bool overKey, bool hasKeys);
  // The grey separator lines under the parameter rows (each 58 pixels below the row's top)
  // and along the bottom edge.
  void PaintRowSeparators(LPaintContext& ctx, int rows, int height);
  const char* HelpPage() const;

  friend class QMEffectValueRow;

  LWindow& parent_;
  const LVideoTimeLineControl& ruler_;
  LEffectItem& item_;
  std::string name_;
  std::string label_;
  int parameterCount_;
  std::vector<LEffectItem*> parameters_;
  int committedPresetIndex_ = -1;
  std::set<double> selectedKeys_;
  const LAnimationKeyBase* highlighted_ = nullptr;
  bool positionShown_ = true;
  LAnimationKeyBase* dragged_ = nullptr;
  LEffectItem* draggedParameter_ = nullptr;
  LAnimationKeyBase* rightClicked_ = nullptr;
  bool initialising_ = false;
  bool playback_ = false;
  // Set while the panel handles its own number box, so that the refresh its change causes
  // keeps the text being typed.
  bool editing_ = false;
  // Cleared while several rows take a widget's values: their inputs only note the change
  // (changedUnheard_), and the dialog hears of it once.
  bool notifyOnInput_ = true;
  bool changedUnheard_ = false;
  LToolTip tip_;
};
