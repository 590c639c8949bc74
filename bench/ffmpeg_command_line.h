// The ffmpeg program as the peer of a benchmark: run with an argv (no shell), its
// standard error kept in a file, and the wall time its -benchmark report gives, with its
// peak memory where GNU time measures it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace benchtools {

// The program's exit status; -1 when it could not be started or did not exit.
inline int RunWithErrorFile(const std::vector<std::string>& args, const std::string& errorFile) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid;
  int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs ffmpeg with -benchmark and the arguments; its "rtime" in seconds, -1 when it
// failed or gave no report.
inline double FFmpegBenchmarkSeconds(const std::vector<std::string>& arguments,
                                     const std::string& errorFile) {
  std::vector<std::string> args = {"ffmpeg", "-nostdin", "-benchmark"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  if (RunWithErrorFile(args, errorFile) != 0) return -1;
  std::ifstream in(errorFile);
  std::stringstream text;
  text << in.rdbuf();
  size_t at = text.str().find("rtime=");
  return at == std::string::npos ? -1 : std::atof(text.str().c_str() + at + 6);
}

// The same under GNU time, which reports the child's own peak (a child's ru_maxrss would
// start from ours): the seconds (-1 on failure) and the peak in MB.
inline double FFmpegSecondsAndPeak(const std::vector<std::string>& arguments,
                                   const std::string& errorFile, double& peakMB) {
  std::vector<std::string> args = {"/usr/bin/time", "-f",       "qmpeak=%M",
                                   "ffmpeg",        "-nostdin", "-benchmark"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  if (RunWithErrorFile(args, errorFile) != 0) return -1;
  std::ifstream in(errorFile);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const size_t peak = all.find("qmpeak="), rtime = all.find("rtime=");
  if (peak != std::string::npos) peakMB = std::atof(all.c_str() + peak + 7) / 1024;
  return rtime == std::string::npos ? -1 : std::atof(all.c_str() + rtime + 6);
}

}  // namespace benchtools
