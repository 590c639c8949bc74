/*
 * Receives the answer of a sign-in that a web browser sends back to this computer. Open must come
 * first: it listens on a loopback port and builds the redirect address from it. OpenAndWait then
 * opens the page and calls Wait, which accepts connections until one brings data, takes the query
 * from its request line, compares the state and copies out the named parameters. Waiting goes on
 * in short slices, so a stop or a missing browser is noticed soon.
 */
#include "llib/net/loopback_redirect.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "llib/gen/process_interface_nested.h"
#include "llib/sys/cf_url.h"

namespace {

// The longest single poll, and so about the longest time until a stop is noticed.
constexpr int kSliceMs = 20;
constexpr unsigned kRequestTimeoutMs = 10000;

// The monotonic clock keeps deadlines right when the time of day is changed.
long long NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Waits for fd to be readable; 0, 1 stopped, 2 time-out.
LProcessResult WaitReadable(LProcessInterface& process, int fd, long long deadline) {
  for (;;) {
    if (process.IsToStop()) return kLProcessStopped;
    const long long left = deadline - NowMs();
    if (left <= 0) return kLProcessFailed;
    pollfd entry = {fd, POLLIN, 0};
    // A negative result with EINTR only means that a signal came in: the loop goes on with the
    // time that is left. A closed or broken connection also counts as ready, and the accept or
    // recv that follows reports it.
    const int ready = poll(&entry, 1, int(left < kSliceMs ? left : kSliceMs));
    if (ready > 0) return kLProcessCompleted;
    if (ready < 0 && errno != EINTR) return kLProcessFailed;
  }
}

void Answer(int fd, bool ok) {
  const char* page = ok ? "<html><body><p>You are signed in. You can close this window and go back "
                          "to Qumara.</p></body></html>"
                        : "<html><body><p>The sign-in did not succeed. Go back to Qumara and try "
                          "again.</p></body></html>";
  std::string answer =
      std::string(ok ? "HTTP/1.0 200 OK" : "HTTP/1.0 400 Bad Request") +
      "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
      std::to_string(strlen(page)) + "\r\n\r\n" + page;
  size_t sent = 0;
  while (sent < answer.size()) {
    // MSG_NOSIGNAL keeps a browser that has already closed the connection from ending the program
    // with SIGPIPE. Any failed send just ends the page: the result of the sign-in does not depend
    // on it.
    const ssize_t n = send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += size_t(n);
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Decodes form encoding: "a+b%41" gives "a bA". A percent sign without two hex digits behind it,
// as in "%4" or "%zz", is kept as it stands.
std::string LQueryDecode(const char* p, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == '+') {
      out += ' ';
    } else if (p[i] == '%' && i + 2 < n && HexValue(p[i + 1]) >= 0 && HexValue(p[i + 2]) >= 0) {
      out += char(HexValue(p[i + 1]) * 16 + HexValue(p[i + 2]));
      i += 2;
    } else {
      out += p[i];
    }
  }
  return out;
}

bool LQueryGetParameter(const char* query, const char* name, std::string& value) {
  value.clear();
  if (!query || !name) return false;
  const size_t nameLength = strlen(name);
  const char* p = query;
  while (*p) {
    const size_t n = strcspn(p, "&");
    const char* equals = static_cast<const char*>(memchr(p, '=', n));
    const size_t keyLength = equals ? size_t(equals - p) : n;
    // The name is decoded before it is compared, and the first match wins. A parameter without an
    // equals sign counts as present with an empty value.
    if (LQueryDecode(p, keyLength) == std::string(name, nameLength)) {
      value = equals ? LQueryDecode(equals + 1, n - keyLength - 1) : std::string();
      return true;
    }
    p += n;
    // Steps over the separator only, so that the terminator still ends the loop.
    if (*p == '&') ++p;
  }
  return false;
}

LLoopbackRedirect::~LLoopbackRedirect() {
  if (listener_ >= 0) close(listener_);
}

bool LLoopbackRedirect::Open() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return false;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one; getsockname below writes it into address, from which
  // the redirect address is built.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 4) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener_);
    listener_ = -1;
    return false;
  }
  redirectURI_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  return true;
}

LProcessResult LLoopbackRedirect::Wait(LProcessInterface& process, const char* stateName,
                                       const std::string& state, const char* const* names,
                                       std::string* values, size_t count, unsigned timeoutMs) {
  // Cleared before anything can fail, so a caller never finds values from an earlier attempt.
  for (size_t i = 0; i < count; ++i) values[i].clear();
  if (listener_ < 0) return kLProcessFailed;
  // Browsers may open a connection ahead and close it unused: those are passed over until
  // one brings a request.
  const long long overall = NowMs() + timeoutMs;
  LProcessResult result = kLProcessCompleted;
  std::string request;
  int client = -1;
  while (request.empty()) {
    result = WaitReadable(process, listener_, overall);
    if (result == kLProcessFailed)
      process.SetError("The sign-in in the web browser did not finish in time.");
    if (result != kLProcessCompleted) return result;
    client = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // The connection may be gone again between poll and accept. The listener does not block, so
    // this comes back at once and the wait goes on.
    if (client < 0) continue;
    // Only the request line matters; it must come whole within a few kilobytes.
    const long long deadline = std::min(overall, NowMs() + kRequestTimeoutMs);
    // The size is checked before each read of at most 2048 bytes, so the request stays below 16384
    // + 2048 bytes.
    while (request.find("\r\n") == std::string::npos && request.size() < 16384) {
      result = WaitReadable(process, client, deadline);
      if (result != kLProcessCompleted) break;
      char chunk[2048];
      const ssize_t n = recv(client, chunk, sizeof(chunk), 0);
      if (n <= 0) {
        result = kLProcessFailed;
        break;
      }
      request.append(chunk, size_t(n));
    }
    // A stop leaves without an answer page. Other failures are settled below: with nothing
    // received the next connection is awaited, and with a part received the request is answered as
    // a bad one.
    if (result == kLProcessStopped) {
      close(client);
      return result;
    }
    if (request.empty()) {
      close(client);
      client = -1;
    }
  }
  const size_t lineEnd = request.find("\r\n");
  std::string query;
  if (result == kLProcessCompleted && lineEnd != std::string::npos &&
      request.compare(0, 4, "GET ") == 0) {
    // For "GET /?a=1 HTTP/1.1" the line is "/?a=1 HTTP/1.1", the mark is at 1, the space at 5, and
    // the query becomes "a=1". A question mark behind the space does not belong to the target.
    const std::string line = request.substr(4, lineEnd - 4);
    const size_t target = line.find(' ');
    const size_t mark = line.find('?');
    if (mark != std::string::npos && mark < target)
      query = line.substr(mark + 1, target - mark - 1);
  }
  std::string got;
  // The state ties the answer to this attempt. An empty one is never accepted, since a request
  // with an empty parameter would match it.
  const bool matched =
      !state.empty() && LQueryGetParameter(query.c_str(), stateName, got) && got == state;
  // A name that the query lacks leaves its value empty and the result is still completed, so the
  // caller has to check the values it needs.
  if (matched)
    for (size_t i = 0; i < count; ++i) LQueryGetParameter(query.c_str(), names[i], values[i]);
  Answer(client, matched);
  close(client);
  if (!matched) {
    for (size_t i = 0; i < count; ++i) values[i].clear();
    process.SetError(
        "The web browser came back with an answer that does not belong to this sign-in.");
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}

namespace {

// Ends the wait once the opener said that no browser could take the page: nothing would
// come back.
class NoBrowserStop : public LProcessInterfaceNested {
public:
  NoBrowserStop(LProcessInterface& inner, std::shared_ptr<std::atomic<bool>> noBrowser)
      : LProcessInterfaceNested(inner), noBrowser_(std::move(noBrowser)) {}
  // Asked in each slice of WaitReadable, so the flag ends the wait as a stop would; OpenAndWait
  // then tells the two apart.
  bool IsToStop() override { return *noBrowser_ || LProcessInterfaceNested::IsToStop(); }

private:
  std::shared_ptr<std::atomic<bool>> noBrowser_;
};

}  // namespace

LProcessResult LLoopbackRedirect::OpenAndWait(LProcessInterface& process, const char* serviceName,
                                              const std::string& page, const char* stateName,
                                              const std::string& state, const char* const* names,
                                              std::string* values, size_t count, unsigned timeoutMs) {
  // Shared and captured by value, so the flag stays alive for the callback even if that runs after
  // this function has returned.
  auto noBrowser = std::make_shared<std::atomic<bool>>(false);
  if (!LCFURL::GotoURL(page.c_str(), [noBrowser] { *noBrowser = true; })) {
    process.SetErrorF("No web browser could be opened for the sign-in to %s: the system has no program "
                      "to open web pages (xdg-open).", serviceName);
    return kLProcessFailed;
  }
  NoBrowserStop waiting(process, noBrowser);
  const LProcessResult result = Wait(waiting, stateName, state, names, values, count, timeoutMs);
  // A stop asked for by the caller takes precedence and is passed on as such; only a stop caused
  // by the flag alone becomes a failure with a message.
  if (result == kLProcessStopped && *noBrowser && !process.IsToStop()) {
    // The page's address is this attempt's own: once the wait ends it would lead nowhere.
    process.SetErrorF("No web browser could be opened for the sign-in to %s. Set a default web browser "
                      "for your desktop, then try again.", serviceName);
    return kLProcessFailed;
  }
  return result;
}
