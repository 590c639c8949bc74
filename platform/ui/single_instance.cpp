#include "platform/ui/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::ui {

namespace {

bool MakeAddress(const std::string& path, sockaddr_un& address) {
  memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path)
    return false;
  memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int Connect(const std::string& path) {
  sockaddr_un address;
  if (!MakeAddress(path, address))
    return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool PeerIsThisUser(int fd) {
  ucred peer = {};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

}  // namespace

std::string SingleInstanceSocketPath(const char* name) {
  const char* folder = getenv("XDG_RUNTIME_DIR");
  if (folder == nullptr || folder[0] != '/')
    return {};
  return std::string(folder) + "/" + name + ".socket";
}

struct SingleInstanceListener::Impl {
  int fd = -1;
  std::string path;
  size_t maxBytes = 0;
  BlockHandler onBlock;
  std::unique_ptr<QSocketNotifier> notifier;

  void Accept() {
    int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
      return;
    if (!PeerIsThisUser(client)) {
      close(client);
      return;
    }
    // The sender writes its block at once and closes; a silent one is not waited for long.
    timeval limit = {2, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::vector<uint8_t> block;
    uint8_t buffer[16384];
    bool tooLong = false;
    for (;;) {
      ssize_t n = read(client, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0) {
        tooLong = tooLong || n < 0;
        break;
      }
      if (block.size() + static_cast<size_t>(n) > maxBytes) {
        tooLong = true;
        break;
      }
      block.insert(block.end(), buffer, buffer + n);
    }
    close(client);
    if (!tooLong && onBlock)
      onBlock(block);
  }
};

SingleInstanceListener::SingleInstanceListener(const std::string& socketPath, size_t maxBytes, BlockHandler onBlock)
    : impl_(std::make_unique<Impl>()) {
  impl_->maxBytes = maxBytes;
  impl_->onBlock = std::move(onBlock);
  sockaddr_un address;
  if (!MakeAddress(socketPath, address))
    return;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return;
  // The socket file is made 0600 from the start, whatever the process's mask.
  mode_t mask = umask(0177);
  int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  if (bound != 0 && errno == EADDRINUSE) {
    int running = Connect(socketPath);
    struct stat info;
    // Only a socket left by a program that ended goes; anything else is not ours to remove.
    if (running < 0 && lstat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
        info.st_uid == getuid()) {
      unlink(socketPath.c_str());
      bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (running >= 0)
      close(running);
  }
  umask(mask);
  if (bound != 0 || listen(fd, 8) != 0) {
    close(fd);
    return;
  }
  impl_->fd = fd;
  impl_->path = socketPath;
  impl_->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  Impl* impl = impl_.get();
  QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, [impl] { impl->Accept(); });
}

SingleInstanceListener::~SingleInstanceListener() {
  if (impl_->fd < 0)
    return;
  impl_->notifier.reset();
  close(impl_->fd);
  unlink(impl_->path.c_str());
}

bool SingleInstanceListener::IsListening() const { return impl_->fd >= 0; }

bool SendToRunningInstance(const std::string& socketPath, const std::vector<uint8_t>& block) {
  int fd = Connect(socketPath);
  if (fd < 0)
    return false;
  bool sent = true;
  size_t done = 0;
  while (done < block.size()) {
    ssize_t n = send(fd, block.data() + done, block.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      sent = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  close(fd);
  return sent;
}

}  // namespace platform::ui
