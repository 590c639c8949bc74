// The opener of sound files: the one entry through which imported sound files, the sound
// of clips the engine caches and the playback of sound files become sound sources. Files
// go, by their lower-cased extension, first to a reader of their own format, then to a
// decoder program that writes a temporary WAVE file, last to the media libraries: an
// opening on a thread of its own, then a decode into the temporary WAVE file. The
// temporary file goes with the source that reads it.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/media/sound_source.h"

// Hands every operation on to the inner interface, and says whether settings dialogs may
// be shown, with their owner window (may be none).
class LGenSourceOpenInterfaceProcess : public LProcessInterface {
public:
  explicit LGenSourceOpenInterfaceProcess(LProcessInterface& inner, bool allowDialogs = false,
                                          const void* window = nullptr)
      : inner_(inner), allowDialogs_(allowDialogs), window_(window) {}

  bool IsToStop() override { return inner_.IsToStop(); }
  int ProcessWait(unsigned ms) override { return inner_.ProcessWait(ms); }
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) override {
    return inner_.ProcessWaitSignal(object, ms);
  }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override {
    return inner_.ProcessWaitSignalObjectGroup(group, ms);
  }
  void SetError(const char* text) override { inner_.SetError(text); }
  void SetStatus(const char* text, int line) override { inner_.SetStatus(text, line); }
  void SetProgress(double fraction) override { inner_.SetProgress(fraction); }
  void SetProgressIndeterminateOn() override { inner_.SetProgressIndeterminateOn(); }
  void SetProgressIndeterminateOff() override { inner_.SetProgressIndeterminateOff(); }

  bool AreDialogsAllowed() const { return allowDialogs_; }
  const void* GetWindow() const { return window_; }

private:
  LProcessInterface& inner_;
  bool allowDialogs_;
  const void* window_;
};

// 0 with a working source, 1 cancelled (a settings dialog or a stop), 2 failed with the
// last failed source in source; unless quiet the error text is set on the interface.
// hintPath: a file whose folder takes the temporary WAVE file (empty: the caches folder).
LProcessResult ProcessGenSourceOpenSource(LSoundSource& source, const char* path,
                                          LGenSourceOpenInterfaceProcess& progress, bool quiet,
                                          const char* hintPath);

// Without dialogs and quietly.
LProcessResult LGenSourceOpenProcess(LProcessInterface& progress, LSoundSource& source, const char* path,
                                     const char* extraPath);
