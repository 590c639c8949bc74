// QMEffectsPopupWindow: the browser from which a video effect, a sound effect or a
// transition is picked: a grid of 64 x 36 pictures with captions in groups, where the video
// effect or transition under the mouse plays a short preview in place of its picture. Below
// the list the clip's own buttons (speed, fades, volume, its effects, the transition's
// properties) and, for a transition with a known longest duration, the duration field.
// Everything chosen goes to the notifyee, after the pop-up has been asked to close; the
// browser changes nothing itself. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gui/decimal_input_control.h"
#include "llib/gui/list_view_hover_handler.h"
#include "llib/media/video_source.h"
#include "llib/unix/file.h"
#include "ui/list_view_icon_animator.h"
#include "ui/popup_window.h"

class LEffectItem;
template <class T> class LEffectItemT;
class QMEffectsPopupWindow;

class QMEffectsPopupWindowNotifyee {
public:
  virtual ~QMEffectsPopupWindowNotifyee() = default;
  // The owner reads GetSelectedTransition and GetTransitionDuration.
  virtual void EvEffectsPopupWindowApplyTransition(QMEffectsPopupWindow& popup) { (void)popup; }
  virtual void EvEffectsPopupWindowTransitionProperties(QMEffectsPopupWindow& popup) { (void)popup; }
  // Video effects up to 50, sound effects 1000 to 1009.
  virtual void EvEffectsPopupWindowApplyEffect(int type) { (void)type; }
  virtual void EvEffectsPopupWindowCurrentVideoEffects(uint32_t clip) { (void)clip; }
  virtual void EvEffectsPopupWindowCurrentSoundEffects(uint32_t clip) { (void)clip; }
  virtual void EvEffectsPopupWindowSpeedChange(uint32_t clip) { (void)clip; }
  virtual void EvEffectsPopupWindowFadeIn(uint32_t clip) { (void)clip; }
  virtual void EvEffectsPopupWindowFadeOut(uint32_t clip) { (void)clip; }
  virtual void EvEffectsPopupWindowNoFade(uint32_t clip) { (void)clip; }
  virtual void EvEffectsPopupWindowVolume(uint32_t clip) { (void)clip; }
};

// One row of a list being filled: the catalogue's type and display name (not owned).
struct QMEffectISLItem {
  int type = 0;
  const char* name = "";
  // Byte-wise by name.
  bool operator<(const QMEffectISLItem& other) const;
};
// By name; rows of equal names keep their order, so a list is the same on every run.
void QMEffectISLItemSort(std::vector<QMEffectISLItem>& items);

class QMEffectsPopupWindow : public LPopupWindow,
                             public LListviewMouseHoverHandler,
                             public QMListViewIconAnimator,
                             public LDecimalInputControlNotify {
public:
  enum ListType : int {
    kMainVideo = 0,       // the main window, a clip's video effects
    kMainSound = 1,       // the main window, a clip's sound effects
    kDialogVideo = 2,     // the effects dialog's video chain
    kDialogSound = 3,     // the effects dialog's sound chain
    kTransitions = 4,     // the main window, a transition
  };
  enum Id : int {
    kTransitionList = 3000,
    kVideoList = 3001,
    kSoundList = 3002,
    kTransitionProperties = 3003,
    kSpeedChange = 3004,
    kVideoEffectProperties = 3007,
    kFadeIn = 3008,
    kFadeOut = 3009,
    kNoFade = 3010,
    kVolume = 3011,
    kSoundEffectProperties = 3012,
    kDurationArrows = 3013,
    kDurationField = 3014,
    kDurationLabel = 3015,
    kApplySelected = 4000,
    kDurationEdited = 4002,
    // A click in a list: 4000 once the list is done with the click, since closing
    // takes the list with the window.
    kListClicked = 4003,
  };
  static constexpr int kPictureWidth = 64, kPictureHeight = 36;
  static constexpr int kCellWidth = 74, kCellHeight = 72;
  static constexpr int kCaptionLines = 4;
  // The previews' frame rate and lengths.
  static constexpr double kPreviewFrameRate = 30;
  static constexpr int kTransitionPreviewMs = 1000, kEffectPreviewMs = 2000;

  // notifyee may be null (nothing is told). The clip handle goes with the clip buttons.
  QMEffectsPopupWindow(QMEffectsPopupWindowNotifyee* notifyee, int listType, uint32_t clipHandle);
  ~QMEffectsPopupWindow() override;

  // Before opening a transitions browser; without a maximum there is no duration field.
  void SetMaximumTransitionDuration(int ms) { maximumDuration_ = ms; }
  // Both the shown and the old duration.
  void SetTransitionDuration(int ms);
  int GetOldTransitionDuration() const { return oldDuration_; }
  // After opening: selects the type's item and scrolls it into view.
  void SetSelectedTransition(int type);
  int GetSelectedTransition() const { return selectedTransition_; }
  // The entered duration in ms (truncated), no longer than the maximum; without a duration
  // field the duration the browser was opened with.
  int GetTransitionDuration() const;

  int GetListType() const { return listType_; }
  uint32_t GetClipHandle() const { return clipHandle_; }
  bool IsVideo() const { return video_; }
  bool IsSound() const { return sound_; }
  bool IsFromEffectsDialog() const { return fromEffectsDialog_; }
  // The list the browser is about: 3000, 3002 or 3001.
  int GetMainListId() const;
  int GetHoveredItem() const { return hovered_; }

  // The item's picture becomes the cached resource picture of that number.
  void ReplaceISLImage(int list, int item, int pictureNumber);
  // The duration field's text is a number from 0 to the maximum; otherwise a bubble tip
  // under the field says so. Only informs: the entered duration stays the field's value.
  bool ValidateUDInput();

  // The minimum at 0, the maximum at 0.5, the minimum at 1, each where no key is.
  static void AddEffectItemKeyframesMinMax(LEffectItemT<double>& parameter);
  // The keys (and constants) a new effect of its type plays in its preview.
  static void CreatePreviewAnimationGraph(LEffectItem& effect);
  // The preview played for a transition or a video effect type over a checkerboard, at the
  // preview pictures' size; an error source for types without a preview or when a picture
  // or the transition cannot be made.
  LVideoSource CreateTransitionPreviewSource(int type) const;
  LVideoSource CreateEffectPreviewSource(int type) const;
  // The three preview pictures: "template_a.png", "template_b.png", "none.png".
  const char* GetPreviewPicturePath(int which) const { return previewPaths_[which]; }

  // The pop-up's size for a list of that many items: rows of 9 cells (6 for sound) and the
  // buttons' rows, no higher than 595 (340 for sound), with room for a scroll bar when cut.
  static void ComputePopupSize(int listType, int items, int& width, int& height);
  // Picture numbers and group ids of the lists' items.
  static int GetTransitionPictureNumber(int type);
  static int GetEffectPictureNumber(int type);
  static int GetTransitionGroup(int type);
  static int GetEffectGroup(int type);
  static bool HasEffectPreview(int type);

  void InitDialog() override;
  void DestroyDialog() override;
  void LayoutControls(int width, int height) override;
  void Command(int id, int notification) override;
  bool EvKeyDown(LKey key) override;
  void dinEnter() override;
  void EvLVMouseHoverListView() override;
  void EvLVMouseHoverExit() override;
  void EvLVMouseHoverRow(int position, int column, LPoint& global) override;

protected:
  void LayoutVideoEffectControls(int x, int y, int width, int height);
  void LayoutSoundEffectControls(int x, int y, int width, int height);

private:
  void FillTransitions();
  void FillVideoEffects();
  void FillSoundEffects();
  // Adds the items whose pictures load; pictureOf and groupOf by type.
  void AddItems(int list, const std::vector<QMEffectISLItem>& items, int (*pictureOf)(int), int (*groupOf)(int));
  void ForceOnFirstMonitor();
  // The hovered item's animation stops and its picture comes back.
  void EndPreview();
  int HoverListId() const { return transitions_ ? int(kTransitionList) : int(kVideoList); }
  void CloseAndApplyTransition();

  QMEffectsPopupWindowNotifyee* notifyee_;
  int listType_;
  bool fromEffectsDialog_, sound_, video_, transitions_;
  int maximumDuration_ = 0;
  int duration_ = 0;
  int oldDuration_ = 0;
  double enteredDuration_ = 0;
  LDecimalInputControl durationInput_;
  int selectedTransition_ = 0;
  uint32_t clipHandle_;
  int hovered_ = -1;
  LFilePathBuffer previewPaths_[3];
  LToolTip durationTip_;
  bool durationFieldMade_ = false;
};
