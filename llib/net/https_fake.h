// For tests and benchmarks only: a test CA and certificates made with the openssl program,
// and the loopback HTTPS fake of testdata/fake_https_server.py run with Python. Nothing of
// it is part of the program.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace lnettest {

// Runs a program found through PATH, waits for it and returns its exit code, or -1 if it did not
// start or was ended by a signal. Its error output is thrown away, and so is its standard output
// unless outFd takes it.
inline int Run(const std::vector<std::string>& argv, int outFd = -1) {
  std::vector<char*> args;
  // The pointers refer into argv's own strings, so argv must stay unchanged until the program has
  // been started.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (outFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// In folder: ca.pem (the CA the tests trust), and key and certificate pairs
// good (localhost and 127.0.0.1), expired, otherhost (other.example) and stranger
// (localhost, from a CA nobody trusts). False when openssl failed.
inline bool MakeCertificates(const std::string& folder) {
  const std::string f = folder + "/";
  auto ca = [&](const std::string& name) {
    // -x509 makes a self-signed certificate instead of a request, and -nodes leaves the key
    // without a passphrase, which nobody could type in here.
    return Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                f + name + ".key", "-out", f + name + ".pem", "-days", "2", "-subj",
                "/CN=Qumara Test " + name}) == 0;
  };
  // Works in two steps: openssl makes a key and a request, then the issuer's key signs the
  // request. The issuer's files must already be in the folder.
  auto leaf = [&](const std::string& name, const std::string& issuer, const std::string& host,
                  const std::string& days) {
    FILE* ext = fopen((f + name + ".ext").c_str(), "w");
    if (!ext) return false;
    fprintf(ext, "subjectAltName=DNS:%s%s\n", host.c_str(),
            host == "localhost" ? ",IP:127.0.0.1" : "");
    fclose(ext);
    return Run({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", f + name + ".key",
                "-out", f + name + ".csr", "-subj", "/CN=" + host}) == 0 &&
           Run({"openssl", "x509", "-req", "-in", f + name + ".csr", "-CA", f + issuer + ".pem",
                "-CAkey", f + issuer + ".key", "-CAcreateserial", "-out", f + name + ".pem",
                "-days", days, "-extfile", f + name + ".ext"}) == 0;
  };
  // The order matters, as a CA must exist before it signs, and the chain stops at the first
  // failure. The -1 days put the end of the expired certificate's validity in the past.
  return ca("ca") && ca("strangerca") && leaf("good", "ca", "localhost", "2") &&
         leaf("expired", "ca", "localhost", "-1") &&
         leaf("otherhost", "ca", "other.example", "2") &&
         leaf("stranger", "strangerca", "localhost", "2");
}

// The build names the script by its absolute path (QM_NET_FAKE_SERVER).
inline std::string FakeServerScript() {
#ifdef QM_NET_FAKE_SERVER
  return QM_NET_FAKE_SERVER;
#else
  return "testdata/fake_https_server.py";
#endif
}

// The fake, serving one certificate pair of MakeCertificates's folder while it lives.
class HttpsFake {
public:
  // Starts the server with a pipe as its standard output and waits for its first line, which holds
  // the port. If the start fails or no number comes, port() is 0.
  HttpsFake(const std::string& folder, const std::string& pair,
            const std::string& dataFolder = "") {
    int out[2];
    if (pipe(out) != 0) return;
    const std::string python =
        access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    std::vector<std::string> argv = {python, FakeServerScript(), folder + "/" + pair + ".pem",
                                     folder + "/" + pair + ".key"};
    if (!dataFolder.empty()) argv.push_back(dataFolder);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int started = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end; otherwise the read below would hang if the
    // server died before printing anything.
    close(out[1]);
    if (started != 0) {
      // Set back to -1 because the destructor signals any positive pid.
      pid_ = -1;
      close(out[0]);
      return;
    }
    char line[32] = {};
    size_t n = 0;
    while (n + 1 < sizeof(line)) {
      // Reads single bytes up to the line's end, at most 31, so the last zero of line stays. A
      // newline that was read does no harm, as atoi stops there.
      const ssize_t got = read(out[0], line + n, 1);
      if (got <= 0 || line[n] == '\n') break;
      ++n;
    }
    close(out[0]);
    port_ = unsigned(atoi(line));
  }
  ~HttpsFake() {
    if (pid_ > 0) {
      // The wait after the signal reaps the child, so no zombie is left behind.
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // A copy would signal and reap the same process a second time.
  HttpsFake(const HttpsFake&) = delete;
  HttpsFake& operator=(const HttpsFake&) = delete;

  unsigned port() const { return port_; }
  std::string Url(const std::string& path, const std::string& host = "localhost") const {
    return "https://" + host + ":" + std::to_string(port_) + path;
  }

private:
  pid_t pid_ = -1;
  unsigned port_ = 0;
};

}  // namespace lnettest
