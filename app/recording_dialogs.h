// QMRecordingDialogs: what the main window's recording commands open of the capture and
// recording subsystem: the video capture dialog, the record-audio and narration dialogs, and
// the two pages of the audio set-up wizard. Each answers kNotAvailable (or no page) while
// that part is not built; the window then says so and changes nothing. Tests put fakes in.
#pragma once

#include <memory>

class MainDialog;
class QMProject;
class QMEngine;
class LWizardPage;

class QMRecordingDialogs {
public:
  enum Result { kNotAvailable, kCancel, kOk };

  virtual ~QMRecordingDialogs() = default;

  // The capture dialog, modal over the window, which also receives the captured files.
  virtual Result RunCapture(MainDialog& window);
  // The record-audio dialog, modal over the window, width by height with that caption; its
  // recordings reach the window while it is up.
  virtual Result RunRecordAudio(MainDialog& window, int width, int height, const char* caption);
  // The narration dialog over the project from the sequence's position (ms); engine may be
  // null while the window runs without one.
  virtual Result RunNarration(MainDialog& window, QMProject& project, QMEngine* engine, int position);
  // The wizard's pages: the microphone and record volume, and the output device and volume
  // playing the test sound. Null while not available.
  virtual std::unique_ptr<LWizardPage> MakeRecordSettingPage();
  virtual std::unique_ptr<LWizardPage> MakePlaybackSettingPage(const char* testSoundPath);
};
