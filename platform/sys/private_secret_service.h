// For tests only: a private session bus (dbus-daemon) with gnome-keyring's secret service
// on it, unlocked with a password of its own, pointed at by DBUS_SESSION_BUS_ADDRESS while
// it lives. Its keyrings lie under the test's own HOME.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace secrettest {

class PrivateSecretService {
public:
  // runtimeFolder: a private folder for the daemons' sockets.
  explicit PrivateSecretService(const std::string& runtimeFolder) {
    const char* old = getenv("DBUS_SESSION_BUS_ADDRESS");
    hadAddress_ = old != nullptr;
    if (old) oldAddress_ = old;
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    hadRuntime_ = runtime != nullptr;
    if (runtime) oldRuntime_ = runtime;
    mkdir(runtimeFolder.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);

    const std::string addressFile = runtimeFolder + "/bus-address";
    busPid_ = Spawn({"dbus-daemon", "--session", "--nofork", "--nosyslog", "--print-address=3"},
                    addressFile, "");
    std::string address;
    for (int i = 0; i < 200 && address.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      address = FirstLine(addressFile);
    }
    if (address.empty()) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    keyringPid_ =
        Spawn({"gnome-keyring-daemon", "--unlock", "--foreground", "--components=secrets"}, "",
              "test-keyring-password");
    // Ready once secret-tool reaches it.
    for (int i = 0; i < 300 && !ready_; ++i) {
      ready_ = Run({"secret-tool", "search", "--all", "service", "readiness-probe"}) >= 0 &&
               Owned(address);
      if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~PrivateSecretService() {
    for (pid_t pid : {keyringPid_, busPid_}) {
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (hadAddress_)
      setenv("DBUS_SESSION_BUS_ADDRESS", oldAddress_.c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (hadRuntime_)
      setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  PrivateSecretService(const PrivateSecretService&) = delete;
  PrivateSecretService& operator=(const PrivateSecretService&) = delete;

  bool ready() const { return ready_; }

  // Runs a tool on the private bus; its exit status (-1 when it did not end normally) and
  // what it printed.
  static int Run(const std::vector<std::string>& argv, std::string* out = nullptr) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string text;
    char chunk[512];
    ssize_t got;
    while (started == 0 && (got = read(pipeFds[0], chunk, sizeof(chunk))) > 0)
      text.append(chunk, size_t(got));
    close(pipeFds[0]);
    if (out) *out = text;
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

private:
  static std::string FirstLine(const std::string& path) {
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return "";
    char line[512] = {};
    const bool read = fgets(line, sizeof(line), f) != nullptr;
    fclose(f);
    if (!read || !strchr(line, '\n')) return "";
    line[strcspn(line, "\n")] = 0;
    return line;
  }

  // True when the secret service's name has an owner on the bus.
  static bool Owned(const std::string&) {
    std::string out;
    return Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                "string:org.freedesktop.secrets"},
               &out) == 0 &&
           out.find("boolean true") != std::string::npos;
  }

  // outFile receives fd 3 (the bus's address); input goes to standard input.
  static pid_t Spawn(const std::vector<std::string>& argv, const std::string& outFile,
                     const std::string& input) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int in[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outFile.empty())
      posix_spawn_file_actions_addopen(&actions, 3, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
    if (!input.empty() && pipe(in) == 0) {
      posix_spawn_file_actions_adddup2(&actions, in[0], 0);
      posix_spawn_file_actions_addclose(&actions, in[1]);
    } else {
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (in[0] >= 0) {
      close(in[0]);
      if (write(in[1], input.data(), input.size()) < 0) {}
      close(in[1]);
    }
    return pid;
  }

  pid_t busPid_ = -1;
  pid_t keyringPid_ = -1;
  bool ready_ = false;
  bool hadAddress_ = false;
  bool hadRuntime_ = false;
  std::string oldAddress_;
  std::string oldRuntime_;
};

}  // namespace secrettest
