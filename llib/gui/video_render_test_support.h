// For the render display tests: a window that records the messages its display controls
// send, a smooth test picture (so that two scalers agree), the settings file read afresh.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/video_display_sink_callback.h"
#include "llib/media/video_frame.h"
#include "platform/sys/preferences_domain.h"

namespace qmtest {

class DisplayMessageWindow : public RecordingWindow, public LInterWinMessageHandler {
public:
  static LVideoDisplaySinkCallbackInterWins AllIds() {
    LVideoDisplaySinkCallbackInterWins ids;
    for (int i = 0; i < LVideoDisplaySinkCallbackInterWins::kCount; ++i) ids.ids[i] = 700 + i;
    return ids;
  }
  void Listen() {
    for (int id : AllIds().ids) HandleInterWinMessage(*this, id);
  }
  void EvInterWinMessage(int id, intptr_t, intptr_t) override { got.push_back(id - 700); }
  int Count(int event) const {
    int n = 0;
    for (int each : got) n += each == event;
    return n;
  }
  std::vector<int> got;  // events, by index
};

// Blue rises left to right, green top to bottom, red stays at 128: no edge inside.
inline void SmoothPicture(LVideoFrame& frame, int width, int height, int position) {
  frame.SetFrame(LImageFormat(LPF_B8G8R8A8, width, height), position);
  for (int y = 0; y < height; ++y) {
    auto* row = frame.image.GetPictureRowAs<uint8_t>(y);
    for (int x = 0; x < width; ++x) {
      row[4 * x + 0] = uint8_t(40 + 175 * x / (width > 1 ? width - 1 : 1));
      row[4 * x + 1] = uint8_t(40 + 175 * y / (height > 1 ? height - 1 : 1));
      row[4 * x + 2] = 128;
      row[4 * x + 3] = 255;
    }
  }
}

// "Settings"/"VideoRenderer" as the settings file holds it now ("" when it has none).
inline std::string StoredVideoRenderer() {
  platform::sys::PreferencesDomain file(platform::sys::PreferencesDomain::DefaultFolder(), "com.orvanelabs.qumara");
  std::string value;
  return file.Get("Settings/VideoRenderer", &value) ? value : std::string();
}

}  // namespace qmtest
