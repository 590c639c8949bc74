// QMSimpleVideoPreview: a picture over a time ruler, showing the frame of a playback
// source at the ruler's cursor; it plays nothing. The batch conversion's pages show with
// it what their transforms and effects make of a file.
#pragma once

#include "engine/playback_source.h"
#include "llib/gui/embedded_window.h"
#include "llib/media/video_sink.h"
#include "ui/playback_video.h"
#include "ui/playback_video_notify.h"
#include "ui/time_line_notify.h"
#include "ui/video_time_line_control.h"

class QMSimpleVideoPreview : public LEmbeddedWindow, public LTimeLineNotify, public QMPlaybackVideoNotify {
public:
  static constexpr int kPicture = 3000;
  static constexpr int kRuler = 3001;
  static constexpr int kRulerHeight = 20;

  QMSimpleVideoPreview() = default;
  ~QMSimpleVideoPreview() override;

  // Shows the source at position (the ruler scrolled to it) once the source is open.
  void SetSource(const QMPlaybackSource& source, int position);
  int GetPosition() const { return ruler_.GetPosition(); }
  void CloseSource();

  void InitDialog() override;
  void DestroyDialog() override;
  void EnableControls() override {}
  void Command(int, int) override {}
  void LayoutControls(int x, int y, int width, int height) override;

  void tlnPositionChanged(unsigned int id) override;
  void qmntfVideoSourceOpened(int length) override;

  LVideoTimeLineControl& GetRuler() { return ruler_; }

private:
  LVideoTimeLineControl ruler_;
  LVideoSink sink_;
  QMPlaybackVideo engine_;
  bool engineLive_ = false;
  int pending_ = -1;  // the position of a source not open yet
};
