// One running program per user: the first start listens on a local socket in
// $XDG_RUNTIME_DIR that only its user can reach (mode 0600, the peer's user checked), and
// a later start hands it one block of bytes there and ends. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// "<$XDG_RUNTIME_DIR>/<name>.socket"; empty when the variable is not set or not absolute.
std::string SingleInstanceSocketPath(const char* name);

class SingleInstanceListener {
public:
  using BlockHandler = std::function<void(const std::vector<uint8_t>& block)>;
  // maxBytes bounds a block; a longer one is dropped unread.
  SingleInstanceListener(const std::string& socketPath, size_t maxBytes, BlockHandler onBlock);
  ~SingleInstanceListener();
  SingleInstanceListener(const SingleInstanceListener&) = delete;
  SingleInstanceListener& operator=(const SingleInstanceListener&) = delete;

  // False when another running program listens already (or the socket cannot be made).
  bool IsListening() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// True when a running program took the block.
bool SendToRunningInstance(const std::string& socketPath, const std::vector<uint8_t>& block);

}  // namespace platform::ui
