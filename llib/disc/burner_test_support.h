// What the burner tests share: a progress interface that keeps what it was told.
#pragma once

#include <string>

#include "llib/unix/process_interface_void.h"

class RecordingProcess : public LProcessInterfaceVoid {
public:
  void SetStatus(const char* text, int line) override { (line == 0 ? status0 : status1) = text; }
  void SetError(const char* text) override { error = text; }
  std::string status0, status1, error;
};
