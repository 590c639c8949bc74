// A progress interface for the pump tests: it records every report and asks for a stop
// once IsToStop has been called a given number of times.
#pragma once

#include <string>
#include <vector>

#include "llib/gen/process_interface.h"

namespace soundtest {

class RecordingProgress : public LProcessInterface {
public:
  bool IsToStop() override { return ++asks > stopAfterAsks && stopAfterAsks >= 0; }
  int ProcessWait(unsigned) override { return kLWaitTimeout; }
  int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return kLWaitTimeout; }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return kLWaitTimeout; }
  void SetError(const char* text) override { errors.push_back(text); }
  void SetStatus(const char* text, int line) override {
    (line == 0 ? status0 : status1).push_back(text);
  }
  void SetProgress(double fraction) override { progress.push_back(fraction); }
  void SetProgressIndeterminateOn() override { indeterminate = true; }
  void SetProgressIndeterminateOff() override { indeterminate = false; }

  int stopAfterAsks = -1;  // never
  int asks = 0;
  std::vector<std::string> errors;
  std::vector<std::string> status0;
  std::vector<std::string> status1;
  std::vector<double> progress;
  bool indeterminate = false;
};

}  // namespace soundtest
