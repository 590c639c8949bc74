// A killed export for the tests: a child process prepares the target as an export does
// (before may set up its companions first), leaves what leave writes, and ends without a
// word or a clean-up. The work file's path; "" when the child could not prepare it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "export/video_export_target.h"

namespace exporttest {

inline std::string KilledExport(const std::string& target, const std::function<void(LVideoExportTarget&)>& leave,
                                const std::function<void(LVideoExportTarget&)>& before = nullptr) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "";
  pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    LVideoExportTarget work;
    if (before) before(work);
    if (work.PrepareFile(target.c_str())) {
      leave(work);
      ssize_t n = write(pipeEnds[1], work.GetWorkPath(), strlen(work.GetWorkPath()));
      (void)n;
    }
    _exit(0);
  }
  close(pipeEnds[1]);
  char path[4096] = {};
  ssize_t n = read(pipeEnds[0], path, sizeof path - 1);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return n > 0 ? std::string(path, size_t(n)) : "";
}

}  // namespace exporttest
