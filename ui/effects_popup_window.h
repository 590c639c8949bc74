// QMEffectsPopupWindow: the drop-down of a Video Effects or Audio Effects toolbar button:
// a list of the effects that can go on the clip, then what can be done to the clip itself
// (its speed, its fades, its volume, the effects it has). A row chosen goes to the
// notifyee, the main window, which does the work on its selection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/popup_window.h"

class QMEffectsPopupWindow;

class QMEffectsPopupWindowNotifyee {
public:
  virtual ~QMEffectsPopupWindowNotifyee() = default;
  virtual void EvEffectsPopupWindowApplyTransition(QMEffectsPopupWindow& popup) = 0;
  virtual void EvEffectsPopupWindowTransitionProperties(QMEffectsPopupWindow& popup) = 0;
  // Video effects up to 51 and 500 to 999, audio effects 1000 to 1010.
  virtual void EvEffectsPopupWindowApplyEffect(int number) = 0;
  virtual void EvEffectsPopupWindowCurrentVideoEffects(uint32_t clip) = 0;
  virtual void EvEffectsPopupWindowCurrentSoundEffects(uint32_t clip) = 0;
  virtual void EvEffectsPopupWindowSpeedChange(uint32_t clip) = 0;
  virtual void EvEffectsPopupWindowFadeIn(uint32_t clip) = 0;
  virtual void EvEffectsPopupWindowFadeOut(uint32_t clip) = 0;
  virtual void EvEffectsPopupWindowNoFade(uint32_t clip) = 0;
  virtual void EvEffectsPopupWindowVolume(uint32_t clip) = 0;
};

class QMEffectsPopupWindow : public LPopupWindow {
public:
  enum class Action { kApplyEffect, kCurrentVideoEffects, kCurrentSoundEffects, kSpeedChange, kFadeIn, kFadeOut,
                      kNoFade, kVolume };
  struct Entry {
    std::string text;
    Action action = Action::kApplyEffect;
    int effect = 0;  // for kApplyEffect
  };
  static constexpr int kList = 6801;
  static constexpr int kChoose = 6802;
  static constexpr int kWidth = 260, kHeight = 320;

  explicit QMEffectsPopupWindow(QMEffectsPopupWindowNotifyee& notifyee)
      : LPopupWindow(kWidth, kHeight), notifyee_(notifyee) {}

  // The rows of the next opening: the effects, then the clip's own rows when clip is not 0.
  void SetContents(bool video, uint32_t clip, std::vector<Entry> effects);
  // The clip's own rows for the kind.
  static std::vector<Entry> ClipEntries(bool video);
  bool IsVideo() const { return video_; }
  uint32_t GetClip() const { return clip_; }
  const std::vector<Entry>& GetEntries() const { return entries_; }
  // The highlighted row, -1 for none.
  int GetSelectedRow();
  void SelectRow(int row);

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int id, int notification) override;

protected:
  void EvPopupApply() override;
  bool EvPopupKey(LKey key) override;

private:
  QMEffectsPopupWindowNotifyee& notifyee_;
  bool video_ = true;
  uint32_t clip_ = 0;
  std::vector<Entry> entries_;
};
