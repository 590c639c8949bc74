/*
 * Turns a paused state into a resume request in one atomic step.
 */
#include "llib/capture/capture_thread_base.h"

void LCaptureThreadBase::Resume() {
  int paused = kPaused;
  iState.compare_exchange_strong(paused, kResumeRequested);
}
