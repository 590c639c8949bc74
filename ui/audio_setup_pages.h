// The two pages of the audio device set-up wizard: the microphone (the input device and a
// level meter that follows it while the page shows) and the sound output (the test sound,
// played when the page shows and again on Play Again, with its level).
#pragma once

#include <string>
#include <vector>

#include "llib/capture/playback_sound.h"
#include "llib/capture/sound_input.h"
#include "llib/capture/sound_recorder.h"
#include "llib/gui/db_display_horizontal.h"
#include "llib/gui/wizard.h"

class LRecordSettingPage : public LWizardPage, private LSoundRecorderNotify {
public:
  static constexpr int kWidth = 684;
  static constexpr int kHeight = 298;
  static constexpr int kDeviceId = 101;
  static constexpr int kMeterId = 102;
  static constexpr int kNoteId = 103;

  explicit LRecordSettingPage(LSoundInputs& inputs = LGetSoundInputs()) : inputs_(inputs) {}
  ~LRecordSettingPage() override;

  void AddTo(LWizard& wizard);
  void InitDialog() override;
  void DestroyDialog() override;
  void Activate() override;
  void Deactivate() override;
  void Command(int command, int notification) override;

  bool IsMeasuring() const { return recorder_.IsRecording(); }
  int GetLastLevel() const { return lastLevel_; }

private:
  void StartMeasuring();
  void srntfStop(intptr_t id) override;
  void srntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t id) override;

  LSoundInputs& inputs_;
  std::vector<LSoundInputDevice> devices_;
  LSoundRecorder recorder_;
  LDBDisplayHorizontal meter_;
  int lastLevel_ = -128;
};

class LPlaybackSettingPage : public LWizardPage, private LSoundPlayerNotify {
public:
  static constexpr int kWidth = 684;
  static constexpr int kHeight = 179;
  static constexpr int kPlayId = 101;
  static constexpr int kMeterId = 102;
  static constexpr int kNoteId = 103;

  explicit LPlaybackSettingPage(const char* testSoundPath) : testSound_(testSoundPath) {}
  ~LPlaybackSettingPage() override;

  void AddTo(LWizard& wizard);
  void InitDialog() override;
  void DestroyDialog() override;
  void Activate() override;
  void Deactivate() override;
  void Command(int command, int notification) override;

  // Reports of the playing test sound heard so far.
  int GetTimeReports() const { return timeReports_; }

private:
  void Play();
  void spntfTime(LSoundTime time, intptr_t id) override;
  void spntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t id) override;

  std::string testSound_;
  QMPlaybackSound player_;
  LDBDisplayHorizontal meter_;
  int timeReports_ = 0;
};

// The wizard "Audio Device Setup" with both pages; true when finished.
bool LOpenAudioSetupWizard(WindowRef parent, const char* testSoundPath);
