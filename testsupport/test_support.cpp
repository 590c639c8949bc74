/*
 * Gives tests temporary folders, small file helpers, child processes with captured output and
 * checks that report a missing tool or module. RunTool carries the Python helpers and the comma
 * locale: it starts a program, moves data through three pipes and reaps it. The Require functions
 * record a non-fatal gtest failure and return false, so a caller has to stop by itself. The locale
 * helper changes process-wide state, LC_NUMERIC and LOCPATH, for as long as it lives.
 */
#include "testsupport/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <random>
#include <sstream>

extern char** environ;

namespace qmtest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // Shared by every TempDir in the process, so two alive at once under one root get different
  // names: tmp0, then tmp1.
  static std::atomic<int> counter{0};
  path_ = TestRoot() + "/tmp" + std::to_string(counter++);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of a destructor.
  fs::remove_all(path_, ec);
}

ToolResult RunTool(const std::vector<std::string>& argv, const std::string& input) {
  ToolResult result;
  if (argv.empty()) return result;
  int inPipe[2], outPipe[2], errPipe[2];
  // Close-on-exec matters most for the parent's end of stdin: a child that inherited a copy would
  // never see the end of its own input. The dup2 copies at 0, 1 and 2 lose the flag and stay open.
  if (pipe2(inPipe, O_CLOEXEC) != 0) return result;
  if (pipe2(outPipe, O_CLOEXEC) != 0) return result;
  if (pipe2(errPipe, O_CLOEXEC) != 0) return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its copies of the child's ends. While it held a write end of stdout or
  // stderr, the reads below would never return 0 and the loop would not end.
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  if (rc != 0) {
    close(inPipe[1]);
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
  }

  // Feed stdin and drain both outputs together so no pipe fills up.
  size_t written = 0;
  int inFd = inPipe[1];
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  } else {
    // Poll promises room for some bytes, not for all of a large input. A blocking write could then
    // stall here while the tool waits for its output to be read.
    fcntl(inFd, F_SETFL, O_NONBLOCK);
  }
  bool outOpen = true, errOpen = true;
  char buf[65536];
  while (outOpen || errOpen || inFd >= 0) {
    pollfd fds[3];
    int n = 0;
    if (outOpen) fds[n++] = {outPipe[0], POLLIN, 0};
    if (errOpen) fds[n++] = {errPipe[0], POLLIN, 0};
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < n; ++i) {
      // Any event counts, POLLHUP and POLLERR too: a hang-up leads to the read that returns 0 and
      // closes that output.
      if (!fds[i].revents) continue;
      if (fds[i].fd == inFd) {
        ssize_t w = write(inFd, input.data() + written, input.size() - written);
        if (w > 0) written += size_t(w);
        if (w < 0 && errno != EAGAIN) written = input.size();
        if (written >= input.size()) {
          close(inFd);
          inFd = -1;
        }
        continue;
      }
      ssize_t r = read(fds[i].fd, buf, sizeof buf);
      if (r > 0) {
        (fds[i].fd == outPipe[0] ? result.out : result.err).append(buf, size_t(r));
      } else if (r == 0 || errno != EINTR) {
        (fds[i].fd == outPipe[0] ? outOpen : errOpen) = false;
      }
    }
  }
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  // Reaped only after both outputs are at their end; waiting first could hang on a tool blocked on
  // a full pipe.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ArtifactsFolder() {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  // Climbs from the program's folder to the nearest one with a CMakeCache.txt. A failed
  // read_symlink leaves an empty path, which ends the loop at once and falls back to the test
  // root, as reaching / does.
  while (!folder.empty() && folder != folder.root_path() && !fs::exists(folder / "CMakeCache.txt"))
    folder = folder.parent_path();
  if (folder.empty() || folder == folder.root_path()) folder = TestRoot();
  fs::create_directories(folder / "artifacts", error);
  return (folder / "artifacts").string();
}

namespace {

// The Debian package of each outside tool the tests run (tools/packages.txt lists them).
std::string PackageOfTool(const std::string& name) {
  static const std::map<std::string, std::string> packages = {
      {"identify", "imagemagick"},
      {"convert", "imagemagick"},
      {"png2icns", "icnsutils"},
      {"icotool", "icoutils"},
      {"setxkbmap", "x11-xkb-utils"},
      {"xmllint", "libxml2-utils"},
      {"md5sum", "coreutils"},
      {"sha256sum", "coreutils"},
      {"ffprobe", "ffmpeg"},
      {"localedef", "locales"},
      {"flock", "util-linux"},
      {"opj_decompress", "libopenjp2-tools"},
      {"opj_compress", "libopenjp2-tools"},
      {"cwebp", "webp"},
      {"dwebp", "webp"},
      {"mkvinfo", "mkvtoolnix"},
      {"fc-list", "fontconfig"},
      {"fc-match", "fontconfig"},
  };
  auto found = packages.find(name);
  // A tool that is not in the map is taken to come from a package of its own name, so sox gives
  // sox.
  return found != packages.end() ? found->second : name;
}

}  // namespace

bool RequireTool(const std::string& name) {
  const char* path = getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  }
  ADD_FAILURE() << "the test needs '" << name << "': install the Debian package '"
                << PackageOfTool(name)
                << "' (tools/install-deps installs every package the tests use)";
  return false;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(f);
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int RunUnderFileSizeLimit(unsigned long long limit, const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    // With the signal ignored the child is not killed, and the write returns EFBIG for the body to
    // handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit l{rlim_t(limit), rlim_t(limit)};
    setrlimit(RLIMIT_FSIZE, &l);
    // _exit leaves out the exit handlers and stdio flushing that the child copied from the test
    // program. Only the low 8 bits of the result survive: 256 would come back as 0.
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool ReturnsWithoutAWriter(const std::string& fifo, const std::function<void()>& use) {
  std::future<void> done = std::async(std::launch::async, use);
  if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) return true;
  // A reader held in its open goes on once a writer came, even one that left at once; a
  // use that opens the pipe again and again is let go each time.
  do {
    // Without a reader waiting, a non-blocking open for writing fails at once instead of hanging.
    // The loop must run until use is done, since the destructor of a std::async future waits for
    // it.
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) close(fd);
  } while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
  return false;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // Unsigned, so that bytes from 0x80 up index the table from the front: 0xAB gives digits[10] and
  // digits[11], "ab".
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

const std::string& PythonProgram() {
  static const std::string program =
      access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  return program;
}

bool RequirePythonModule(const std::string& module, const std::string& package) {
  if (RunTool({PythonProgram(), "-c", "import " + module}).exitCode == 0) return true;
  ADD_FAILURE() << "the test needs the Python module '" << module
                << "': install the Debian package '" << package
                << "' (tools/install-deps installs every package the tests use)";
  return false;
}

std::vector<std::string> PythonLines(const std::string& script, const std::string& input) {
  ToolResult r = RunTool({PythonProgram(), "-c", script}, input);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> lines;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

CommaDecimalLocale::CommaDecimalLocale() {
  std::string source = dir_.file("comma.def");
  if (!WriteFile(source,
                 "LC_NUMERIC\n"
                 "decimal_point \"<U002C>\"\n"
                 "thousands_sep \"<U002E>\"\n"
                 "grouping 3;3\n"
                 "END LC_NUMERIC\n")) {
    return;
  }
  // localedef warns about the categories left out; the locale is made anyway.
  RunTool({"localedef", "-c", "-i", source, dir_.file("qm_COMMA")});
  // Has to come before setlocale, which looks in this folder for qm_COMMA. The result of
  // setlocale, not localedef's exit code, decides whether the locale is usable.
  setenv("LOCPATH", dir_.path().c_str(), 1);
  active_ = setlocale(LC_NUMERIC, "qm_COMMA") != nullptr;
  if (!active_)
    ADD_FAILURE() << "no comma-decimal locale could be made with localedef: install the Debian "
                     "package 'locales'";
}

CommaDecimalLocale::~CommaDecimalLocale() {
  // Runs before dir_ is destroyed, so the locale is let go before its folder is deleted.
  setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
}

}  // namespace qmtest
