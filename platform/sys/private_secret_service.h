// For tests only: a private session bus (dbus-daemon) with gnome-keyring's secret service
// on it, unlocked with a password of its own, pointed at by DBUS_SESSION_BUS_ADDRESS while
// it lives. Its keyrings lie under the test's own HOME. The bus starts no service of the
// machine's own when a message names it (D-Bus activation): a keyring daemon started so
// would have no password, could win the service's name and have no collection to write to.
// Ready means that the default collection keeps an item and gives it back.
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
  // How the secret service starts: at once, or when a message first names it, as the
  // session bus of a desktop starts it for the first program that asks after log-in.
  enum class Start { kAtOnce, kWhenAsked };

  // runtimeFolder: a private folder for the daemons' sockets.
  explicit PrivateSecretService(const std::string& runtimeFolder, Start start = Start::kAtOnce) {
    const char* old = getenv("DBUS_SESSION_BUS_ADDRESS");
    hadAddress_ = old != nullptr;
    if (old) oldAddress_ = old;
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    hadRuntime_ = runtime != nullptr;
    if (runtime) oldRuntime_ = runtime;
    mkdir(runtimeFolder.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);

    const std::string addressFile = runtimeFolder + "/bus-address";
    busPid_ = Spawn({"dbus-daemon", "--config-file=" + BusConfig(runtimeFolder, start), "--nofork",
                     "--nosyslog", "--print-address=3"},
                    addressFile, "");
    std::string address;
    for (int i = 0; i < 1000 && address.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      address = FirstLine(addressFile);
    }
    if (address.empty()) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    if (start == Start::kWhenAsked) {
      ready_ = true;
      return;
    }
    keyringPid_ = Spawn(KeyringCommand(), "", kPassword);
    // Ready once an item goes into the default collection and comes back, within 30 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ready_ && std::chrono::steady_clock::now() < deadline) {
      std::string out;
      ready_ = Run({"secret-tool", "store", "--label=readiness probe", "service", "readiness-probe"}, nullptr,
                   "probe") == 0 &&
               Run({"secret-tool", "lookup", "service", "readiness-probe"}, &out) == 0 && out == "probe";
      if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ready_) Run({"secret-tool", "clear", "service", "readiness-probe"});
  }
  ~PrivateSecretService() {
    // A service the bus started is the bus's child; it goes first, by the pid the bus knows.
    std::string owner;
    if (keyringPid_ <= 0 && busPid_ > 0 &&
        Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:org.freedesktop.secrets"},
            &owner) == 0) {
      const size_t at = owner.find("uint32 ");
      const pid_t pid = at == std::string::npos ? 0 : pid_t(atol(owner.c_str() + at + 7));
      if (pid > 1 && pid != getpid()) kill(pid, SIGTERM);
    }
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

  // Runs a tool on the private bus with that input; its exit status (-1 when it did not end
  // normally) and what it printed.
  static int Run(const std::vector<std::string>& argv, std::string* out = nullptr,
                 const std::string& input = "") {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    int in[2] = {-1, -1};
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!input.empty() && pipe(in) == 0) {
      posix_spawn_file_actions_adddup2(&actions, in[0], 0);
      posix_spawn_file_actions_addclose(&actions, in[1]);
    } else {
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    pid_t pid;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (in[0] >= 0) {
      close(in[0]);
      if (started == 0 && write(in[1], input.data(), input.size()) < 0) {}
      close(in[1]);
    }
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

  static constexpr const char* kPassword = "test-keyring-password";

  static std::vector<std::string> KeyringCommand() {
    return {"gnome-keyring-daemon", "--unlock", "--foreground", "--components=secrets"};
  }

  // A bus of the user's session that listens in the folder and starts only our own secret
  // service, and that only when asked to.
  static std::string BusConfig(const std::string& folder, Start start) {
    std::string services;
    if (start == Start::kWhenAsked) {
      const std::string dir = folder + "/services", launcher = folder + "/start-secret-service";
      mkdir(dir.c_str(), 0700);
      std::string command = "printf %s '" + std::string(kPassword) + "' | exec";
      for (const std::string& word : KeyringCommand()) command += " " + word;
      WriteText(launcher, "#!/bin/sh\n" + command + "\n");
      chmod(launcher.c_str(), 0700);
      WriteText(dir + "/org.freedesktop.secrets.service",
                "[D-BUS Service]\nName=org.freedesktop.secrets\nExec=" + launcher + "\n");
      services = "<servicedir>" + dir + "</servicedir>";
    }
    const std::string path = folder + "/bus.conf";
    WriteText(path,
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig><type>session</type><listen>unix:tmpdir=" + folder + "</listen>"
              "<auth>EXTERNAL</auth>" + services +
              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    return path;
  }

  static void WriteText(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "w");
    if (!f) return;
    fputs(text.c_str(), f);
    fclose(f);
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
