// QMTrackWindow: the header at the left of one track row: the track's name, the collapse,
// output, solo and lock buttons and, for an expanded audio track, volume and pan sliders
// and a level meter. It changes nothing in the project: every click, slider move and drag
// is a message to its parent, the sequence window, which is handled before the send
// returns; the header then shows the track as the receiver left it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "llib/gen/owning_list.h"
#include "llib/gui/db_display_horizontal.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/mouse_capture.h"
#include "llib/gui/paint_background.h"
#include "ui/paint_button.h"
#include "ui/volume_slider.h"

class QMEngine;
class QMGUICacheManager;
class QMProject;
class QMTrack;

class QMTrackWindow : public LEmbeddedWindow,
                      public LListable,
                      public LMouseCapture,
                      public QMPaintButtonNotifyee,
                      public QMVolumeSliderNotifyee,
                      public LPaintBackgroundCustom {
public:
  enum : int {
    kVolume = 1002,
    kPan = 1003,
    kCollapse = 1004,
    kOutput = 1005,
    kLock = 1006,
    kName = 1007,
    kSolo = 1008,
    kMeter = 1009,
  };
  static constexpr int kNameRight = 204;
  static constexpr int kNameMaxWidth = 100;
  static constexpr const char* kPeakWarning =
      "Peak limiter: This track's audio output level has exceeded its peak and has been clipped. Try reducing the "
      "track's volume.";

  // type: 1 a video track, 2 an audio track.
  QMTrackWindow(QMProject& project, QMEngine& engine, const QMGUICacheManager& guiCache, int type);
  ~QMTrackWindow() override;

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int, int) override {}
  void LayoutControls(int x, int y, int width, int height) override;
  void PaintBackground(LPaintContext& ctx) override;

  void EvMouseMove(int x, int y) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvRButtonDown(int x, int y) override;
  void EvRButtonUp(int x, int y) override;
  void EvDoubleClick(int x, int y) override;
  void EvPaintButtonPressed(int id, bool on) override;
  void EvSliderChanged(QMVolumeSlider& slider) override;
  void EvSliderFinishedChanging(QMVolumeSlider& slider, double before) override;

  // 0 for none: the header shows no controls.
  void SetTrack(uint32_t handle) { hTrack = handle; }
  uint32_t GetTrackHandle() const { return hTrack; }
  void UpdateTrack();
  void ShowControls();
  void UpdateDBDisplay();
  void ResetDBDisplays();
  bool IsLocked() const;
  bool IsSelected() const;
  bool IsCollapsed() const;
  void SetCollapsed(bool collapsed);
  bool IsHeaderDragging() const { return bDragging; }

  // The picture resource a button shows now.
  int GetButtonPicture(int id) const;
  QMPaintButton& GetButton(int id);
  QMVolumeSlider& GetVolumeSlider() { return volume_; }
  QMVolumeSlider& GetPanSlider() { return pan_; }
  LDBDisplayHorizontal& GetMeter() { return meter_; }

private:
  struct Button {
    int id;
    int onPicture;
    int offPicture;
    QMPaintButton* control;
  };

  QMTrack* Track() const;
  // To the parent window, else to the host it is embedded in.
  void Send(int id, intptr_t value1, intptr_t value2);
  void ShowSliderTips(const QMTrack& track);

  QMProject& Project;
  QMEngine& Engine;
  const QMGUICacheManager& GUICacheManager;
  int Type;
  uint32_t hTrack = 0;
  bool bDragging = false;
  QMPaintButton collapse_, output_, solo_, lock_;
  Button buttons_[4];
  QMVolumeSlider volume_{false};
  QMVolumeSlider pan_{true};
  LDBDisplayHorizontal meter_;
  LToolTip tips_;
  int height_ = 0;
  // What the header last showed of its track: a refresh after an edit that left the track
  // as it was (every clip drop refreshes every header) repaints nothing.
  struct Shown {
    uint32_t track = 0;
    std::string name;
    bool output = false, solo = false, locked = false, collapsed = false, selected = false;
    double volume = 0, pan = 0;
    int width = 0, height = 0;
    bool operator==(const Shown&) const = default;
  };
  Shown Showing();
  std::optional<Shown> shown_;
};
