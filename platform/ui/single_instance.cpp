#include "platform/ui/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>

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

// A sender writes its block at once and closes: the whole message has this long.
constexpr int kMessageDeadlineMs = 2000;
// Senders served at once; more wait in the listen queue.
constexpr size_t kMostClients = 8;

struct SingleInstanceListener::Impl {
  // One sender being read: its bytes come as they arrive, never with a wait on the main
  // thread, and it is dropped when its message is not whole by the deadline.
  struct Client {
    int fd = -1;
    std::vector<uint8_t> block;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer deadline;
  };

  int fd = -1;
  std::string path;
  size_t maxBytes = 0;
  BlockHandler onBlock;
  std::unique_ptr<QSocketNotifier> notifier;
  std::list<Client> clients;
  size_t live = 0;

  void Accept() {
    int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0)
      return;
    if (!PeerIsThisUser(client)) {
      close(client);
      return;
    }
    Client& added = clients.emplace_back();
    added.fd = client;
    auto at = std::prev(clients.end());
    added.notifier = std::make_unique<QSocketNotifier>(client, QSocketNotifier::Read);
    QObject::connect(added.notifier.get(), &QSocketNotifier::activated, [this, at] { Read(at); });
    added.deadline.setSingleShot(true);
    QObject::connect(&added.deadline, &QTimer::timeout, [this, at] { Drop(at); });
    added.deadline.start(kMessageDeadlineMs);
    // Above the limit the next ones wait in the listen queue.
    if (++live >= kMostClients)
      notifier->setEnabled(false);
  }

  void Read(std::list<Client>::iterator at) {
    uint8_t buffer[16384];
    for (;;) {
      ssize_t n = read(at->fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
      if (n < 0 || at->block.size() + static_cast<size_t>(n) > maxBytes) {
        Drop(at);
        return;
      }
      if (n == 0)
        break;
      at->block.insert(at->block.end(), buffer, buffer + n);
    }
    std::vector<uint8_t> block = std::move(at->block);
    Drop(at);
    // Handed on from the loop, not from inside the sender's notifier: the handler may run a
    // modal loop, in which the sender's record goes.
    if (onBlock)
      QTimer::singleShot(0, notifier.get(), [this, block = std::move(block)] { onBlock(block); });
  }

  void Drop(std::list<Client>::iterator at) {
    if (at->fd < 0)
      return;
    at->notifier->setEnabled(false);
    at->deadline.stop();
    close(at->fd);
    at->fd = -1;
    --live;
    notifier->setEnabled(true);
    // Deleted once its notifier's or timer's signal has returned.
    QTimer::singleShot(0, notifier.get(), [this, at] { clients.erase(at); });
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
  for (Impl::Client& client : impl_->clients) {
    if (client.fd >= 0)
      close(client.fd);
  }
  impl_->clients.clear();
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
