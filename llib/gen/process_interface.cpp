#include "llib/gen/process_interface.h"

#include <cstdarg>
#include <cstdio>

namespace {
constexpr int kFormatBufferSize = 8192;
}

void LProcessInterface::SetError(const char*) {}
void LProcessInterface::SetStatus(const char*, int) {}
void LProcessInterface::SetProgress(double) {}
void LProcessInterface::SetProgressIndeterminateOn() {}
void LProcessInterface::SetProgressIndeterminateOff() {}

void LProcessInterface::SetStatusF(int line, const char* format, ...) {
  char text[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  SetStatus(text, line);
}

void LProcessInterface::SetErrorF(const char* format, ...) {
  char text[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  SetError(text);
}

int LProcessInterface::ProcessWaitSignalForever(const LSignalObjectRef& object) {
  return ProcessWaitSignal(object, kLWaitForever);
}
