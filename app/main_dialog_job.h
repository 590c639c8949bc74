// QMMainDialogJob: one step of the main window's project commands run as a long operation
// under a progress dialog, so that one seam shows them all (and tests run them directly).
#pragma once

#include <functional>

#include "llib/gen/process_interface.h"

struct QMMainDialogJob {
  std::function<LProcessResult(LProcessInterface&)> run;
};

inline LProcessResult Process(LProcessInterface& process, QMMainDialogJob& job) { return job.run(process); }
