/*
 * Opens a non-blocking TCP connection, runs a TLS client handshake over it and moves bytes through
 * it. Connect looks the host up on a separate thread, tries the addresses in turn, then takes the
 * process-wide context and, where one is kept, a session for the same peer. Write and Read call
 * the library first and go through WaitFor only when it asks for the socket. KeepSession has to
 * come before CloseSocketAndContext, because it takes the session out of the live SSL object and
 * hands it to the shared store for a later Connect.
 */
#include "llib/net/ssl_socket_tcp.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "llib/net/loopback_only.h"
#include "llib/unix/ssl_library.h"

namespace {

// The longest a wait goes without asking whether to stop.
constexpr int kSliceMs = 20;

// Monotonic, so that setting the system's clock neither shortens nor stretches a deadline. 5 s and
// 250000000 ns give 5250.
long long NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// A peer that has gone makes the library's writes raise SIGPIPE, which would end the
// program where nobody ignores it: while one lives, the signal is held back on this thread
// and one it raised is taken away unseen.
class NoPipeSignal {
public:
  NoPipeSignal() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was already pending is not ours: it is noted here so that the destructor
    // leaves it in place.
    hadPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~NoPipeSignal() {
    sigset_t pending;
    sigpending(&pending);
    if (!hadPending_ && sigismember(&pending, SIGPIPE) == 1) {
      // The zero time-out takes the pending signal without waiting for one; only an interrupted
      // call is repeated.
      const timespec none = {0, 0};
      while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {}
    }
    // The old mask comes back last: unblocking while our SIGPIPE was still pending would deliver
    // it.
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  NoPipeSignal(const NoPipeSignal&) = delete;
  NoPipeSignal& operator=(const NoPipeSignal&) = delete;

private:
  sigset_t pipe_;
  sigset_t old_;
  bool hadPending_ = false;
};

// The system's resolver cannot be interrupted, so it runs on a thread of its own; a stop or
// the deadline leaves it to finish and clean up alone.
struct Lookup {
  // Guards done, abandoned, status and found. The host and service are written before the thread
  // starts and only read after that.
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  bool abandoned = false;
  int status = EAI_FAIL;
  addrinfo* found = nullptr;
  std::string host;
  std::string service;

  // Looks the name up without holding the lock, so that the waiting side can wake for its slices.
  // Under the lock the address list then gets exactly one owner: Run frees it if the lookup was
  // abandoned, otherwise it is published for Resolve.
  static void Run(const std::shared_ptr<Lookup>& lookup) {
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(lookup->host.c_str(), lookup->service.c_str(), &hints, &found);
    std::lock_guard<std::mutex> hold(lookup->lock);
    if (lookup->abandoned) {
      if (found) freeaddrinfo(found);
      return;
    }
    lookup->status = status;
    lookup->found = found;
    lookup->done = true;
    lookup->finished.notify_all();
  }
};

// 0 with the addresses in *found (freed with freeaddrinfo), 1 stopped, 2 not found or
// past the deadline.
LProcessResult Resolve(LProcessInterface& process, const char* host, unsigned port,
                       long long deadlineMs, addrinfo** found) {
  *found = nullptr;
  // Shared with the thread, whose own copy keeps the Lookup alive after Resolve has returned
  // early.
  auto lookup = std::make_shared<Lookup>();
  lookup->host = host;
  lookup->service = std::to_string(port);
  // If no thread can be started, the lookup runs right here and cannot be stopped; done is then
  // set before the loop below, which ends at its first test.
  try {
    std::thread([lookup] { Lookup::Run(lookup); }).detach();
  } catch (const std::system_error&) { Lookup::Run(lookup); }
  std::unique_lock<std::mutex> hold(lookup->lock);
  for (;;) {
    // Gives the value of done even when the slice runs out, so an answer that came in the last
    // moment is still taken.
    if (lookup->finished.wait_for(hold, std::chrono::milliseconds(kSliceMs),
                                  [&] { return lookup->done; }))
      break;
    const bool stop = process.IsToStop();
    if (stop || NowMs() >= deadlineMs) {
      // The wait has taken the lock again by now, so Run sees either the flag or has already set
      // done, never something in between.
      lookup->abandoned = true;
      return stop ? kLProcessStopped : kLProcessFailed;
    }
  }
  if (lookup->status != 0 || !lookup->found) {
    if (lookup->found) freeaddrinfo(lookup->found);
    return kLProcessFailed;
  }
  *found = lookup->found;
  return kLProcessCompleted;
}

// An unset variable and an empty one both give an empty string and so count as the same setting.
std::string Environment(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

// One context for the process while the trust settings stay the same, and the sessions
// it made with each host and port, so that a later connection can resume one instead of
// a whole handshake. A change of SSL_CERT_FILE or SSL_CERT_DIR starts afresh.
class SharedContext {
public:
  // A reference of the caller's (freed with SSL_CTX_free), or null.
  SSL_CTX* Take() {
    const LSslLibrary& tls = LSslGetLibrary();
    std::lock_guard<std::mutex> hold(lock_);
    // The line break keeps the two values apart: text that moves from one variable to the other
    // still counts as a change.
    const std::string trust = Environment("SSL_CERT_FILE") + '\n' + Environment("SSL_CERT_DIR");
    if (!context_ || trust != trust_) {
      // Sessions made under the old trust settings go with their context. If building the new one
      // fails, context_ stays null and the next call tries again.
      Clear();
      SSL_CTX* context = tls.SSL_CTX_new(tls.TLS_client_method());
      if (!context) return nullptr;
      if (tls.SSL_CTX_ctrl(context, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr) != 1 ||
          tls.SSL_CTX_set_default_verify_paths(context) != 1) {
        tls.SSL_CTX_free(context);
        return nullptr;
      }
      // On a client this makes the handshake itself fail when the peer's chain does not verify.
      tls.SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
      // The answer's own length tells a cut answer; servers that close without a goodbye
      // are common.
      tls.SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
      context_ = context;
      trust_ = trust;
    }
    // One reference stays here and one goes to the caller, so a later Clear does not pull the
    // context away from an open connection.
    tls.SSL_CTX_up_ref(context_);
    return context_;
  }

  // A session of the context for the peer, with a reference of the caller's; or null.
  SSL_SESSION* Session(SSL_CTX* context, const std::string& peer) {
    std::lock_guard<std::mutex> hold(lock_);
    // Another thread may have replaced the context since the caller took it; a session is not
    // handed across contexts.
    if (context != context_) return nullptr;
    auto found = sessions_.find(peer);
    if (found == sessions_.end()) return nullptr;
    SSL_SESSION* session = found->second;
    // The map's reference passes to the caller with the entry, so the count is not raised.
    sessions_.erase(found);  // each ticket serves once
    return session;
  }

  // Takes over the caller's reference.
  void Keep(SSL_CTX* context, const std::string& peer, SSL_SESSION* session) {
    const LSslLibrary& tls = LSslGetLibrary();
    std::lock_guard<std::mutex> hold(lock_);
    // The size is tested before the peer is looked for: with 64 entries a session is dropped even
    // if its peer already has one.
    if (context != context_ || sessions_.size() >= 64) {
      tls.SSL_SESSION_free(session);
      return;
    }
    auto [place, added] = sessions_.emplace(peer, session);
    // The newer session takes the peer's place, and the older one's reference is released.
    if (!added) {
      tls.SSL_SESSION_free(place->second);
      place->second = session;
    }
  }

private:
  // Called with lock_ held; it must not take the lock itself, as a std::mutex cannot be locked
  // twice by one thread.
  void Clear() {
    const LSslLibrary& tls = LSslGetLibrary();
    for (auto& entry : sessions_) tls.SSL_SESSION_free(entry.second);
    sessions_.clear();
    if (context_) tls.SSL_CTX_free(context_);
    context_ = nullptr;
  }

  std::mutex lock_;
  SSL_CTX* context_ = nullptr;
  std::string trust_;
  std::map<std::string, SSL_SESSION*> sessions_;
};

SharedContext& Shared() {
  // Lives as long as the process: sockets may close during its end.
  static SharedContext& shared = *new SharedContext;
  return shared;
}

bool IsAddressLiteral(const char* host) {
  unsigned char bytes[sizeof(in6_addr)];
  return inet_pton(AF_INET, host, bytes) == 1 || inet_pton(AF_INET6, host, bytes) == 1;
}

}  // namespace

// Does nothing without a connection. With TLS 1.3 the server sends its tickets after the
// handshake, so a session may become resumable only once some of the answer has been read.
void LSSLSocketTCP::KeepSession() {
  if (!ssl_ || !context_) return;
  const LSslLibrary& tls = LSslGetLibrary();
  SSL_SESSION* session = tls.SSL_get1_session(ssl_);
  if (!session) return;
  if (!tls.SSL_SESSION_is_resumable(session)) {
    tls.SSL_SESSION_free(session);
    return;
  }
  // Closed as agreed, so that the library keeps the session resumable; nothing is sent.
  tls.SSL_set_shutdown(ssl_, SSL_SENT_SHUTDOWN | SSL_RECEIVED_SHUTDOWN);
  Shared().Keep(context_, peer_, session);
}

// May be called in any state and more than once, as each handle is reset when it is released.
// SSL_set_fd leaves the descriptor with its owner, so SSL_free does not close it and close is
// needed here.
void LSSLSocketTCP::CloseSocketAndContext() {
  const LSslLibrary& tls = LSslGetLibrary();
  if (ssl_) {
    tls.SSL_free(ssl_);
    ssl_ = nullptr;
  }
  if (context_) {
    tls.SSL_CTX_free(context_);
    context_ = nullptr;
  }
  if (socket_ >= 0) {
    close(socket_);
    socket_ = -1;
  }
}

// Asks for a stop before each slice, so a stop wins over a deadline that has passed too. With 50
// ms left the slices are about 20, 20 and 10 ms.
LProcessResult LSSLSocketTCP::WaitFor(LProcessInterface& process, bool forWriting,
                                      long long deadlineMs) {
  for (;;) {
    if (process.IsToStop()) return kLProcessStopped;
    const long long left = deadlineMs - NowMs();
    if (left <= 0) return kLProcessFailed;
    pollfd entry = {socket_, short(forWriting ? POLLOUT : POLLIN), 0};
    const int ready = poll(&entry, 1, int(left < kSliceMs ? left : kSliceMs));
    // An error or a hang-up on the socket also counts as ready; the caller's next operation on it
    // then brings the failure to light.
    if (ready > 0) return kLProcessCompleted;
    // A signal only interrupts the slice: the loop goes round and works out the time left anew.
    if (ready < 0 && errno != EINTR) return kLProcessFailed;
  }
}

// Leaves the connected socket in socket_ on success and -1 otherwise. The addresses share one
// deadline, so a first address that never answers can use up the time of those after it.
LProcessResult LSSLSocketTCP::ConnectTcp(LProcessInterface& process, const char* host,
                                         unsigned port, long long deadlineMs) {
  addrinfo* found = nullptr;
  const LProcessResult resolved = Resolve(process, host, port, deadlineMs, &found);
  if (resolved == kLProcessFailed) process.SetErrorF("The host %s could not be found.", host);
  if (resolved != kLProcessCompleted) return resolved;
  bool refused = false;
  LProcessResult result = kLProcessFailed;
  for (addrinfo* a = found; a && result == kLProcessFailed; a = a->ai_next) {
    if (LNetIsLoopbackOnly() && !LNetIsLoopbackAddress(a->ai_addr)) {
      // Remembered so that the message can tell a forbidden address from a failed attempt.
      refused = true;
      continue;
    }
    socket_ = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (socket_ < 0) continue;
    if (connect(socket_, a->ai_addr, a->ai_addrlen) == 0) {
      result = kLProcessCompleted;
    } else if (errno == EINPROGRESS) {
      result = WaitFor(process, true, deadlineMs);
      // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
      int error = 0;
      socklen_t length = sizeof(error);
      if (result == kLProcessCompleted &&
          (getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0))
        result = kLProcessFailed;
    }
    if (result != kLProcessCompleted) {
      close(socket_);
      socket_ = -1;
      // A stop ends the search; a failure goes on to the next address.
      if (result == kLProcessStopped) break;
    }
  }
  freeaddrinfo(found);
  if (result == kLProcessCompleted) {
    const int on = 1;
    // Sends small writes at once instead of holding them back for an acknowledgement. The result
    // is not looked at, since the connection works without it.
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  } else if (result == kLProcessFailed) {
    if (refused)
      process.SetErrorF(
          "The address of %s is not on this computer, and only such addresses are allowed.", host);
    else
      process.SetErrorF("No connection could be made to %s.", host);
  }
  return result;
}

// Closes any earlier connection first, and leaves nothing open unless it completes. One deadline
// covers the lookup, the TCP connection and the handshake: of 5000 ms, 1200 spent before the
// handshake leave it 3800.
LProcessResult LSSLSocketTCP::Connect(LProcessInterface& process, const char* host, unsigned port,
                                      unsigned timeoutMs) {
  CloseSocketAndContext();
  if (!LSslTlsInit()) {
    process.SetError(kLTlsMissingMessage);
    return kLProcessFailed;
  }
  const LSslLibrary& tls = LSslGetLibrary();
  const long long deadline = NowMs() + timeoutMs;
  LProcessResult result = ConnectTcp(process, host, port, deadline);
  if (result != kLProcessCompleted) return result;

  // SSL_get_error also looks at the thread's error queue, where an old entry would make a mere
  // wait look like a failure.
  tls.ERR_clear_error();
  context_ = Shared().Take();
  // The key of the session store, such as "localhost:443"; KeepSession uses the same one later.
  peer_ = std::string(host) + ':' + std::to_string(port);
  bool ready = context_ != nullptr;
  if (ready) {
    ssl_ = tls.SSL_new(context_);
    // The expected name has to be set before SSL_connect, because it is checked as part of
    // verifying the certificate.
    ready = ssl_ && tls.SSL_set_fd(ssl_, socket_) == 1 && tls.SSL_set1_host(ssl_, host) == 1;
    // A name, never an address, goes into the handshake.
    if (ready && !IsAddressLiteral(host))
      ready = tls.SSL_ctrl(ssl_, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                           const_cast<char*>(host)) == 1;
    // A session is only ever resumed with the peer it was made with, after the same checks.
    if (ready) {
      if (SSL_SESSION* session = Shared().Session(context_, peer_)) {
        // The SSL object takes a reference of its own, so the one from the store is released
        // either way. The result is not needed: without a session the handshake is simply a full
        // one.
        tls.SSL_set_session(ssl_, session);
        tls.SSL_SESSION_free(session);
      }
    }
  }
  if (!ready) {
    process.SetError("The secure connection could not be prepared.");
    CloseSocketAndContext();
    return kLProcessFailed;
  }
  const NoPipeSignal noPipe;
  for (;;) {
    // On a non-blocking socket one call seldom finishes; after each wait the next call goes on
    // where the last one stopped.
    const int done = tls.SSL_connect(ssl_);
    if (done == 1) break;
    const int error = tls.SSL_get_error(ssl_, done);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
      result = WaitFor(process, error == SSL_ERROR_WANT_WRITE, deadline);
      if (result == kLProcessCompleted) continue;
      if (result == kLProcessFailed)
        process.SetErrorF("The secure connection to %s timed out.", host);
    } else {
      // Read before the close below frees the SSL object. It separates a refused certificate, a
      // wrong host name included, from other handshake failures.
      const long verify = tls.SSL_get_verify_result(ssl_);
      if (verify != X509_V_OK)
        process.SetErrorF("The certificate of %s was refused: %s.", host,
                          tls.X509_verify_cert_error_string(verify));
      else
        process.SetErrorF("The secure connection to %s failed.", host);
      result = kLProcessFailed;
    }
    CloseSocketAndContext();
    return result;
  }
  return kLProcessCompleted;
}

// Returns completed only when everything was handed over; after a stop or a failure part of the
// data may have gone out, and the connection stays open until the caller closes it.
LProcessResult LSSLSocketTCP::Write(LProcessInterface& process, const void* data, size_t n,
                                    unsigned timeoutMs) {
  if (!ssl_) return kLProcessFailed;
  const LSslLibrary& tls = LSslGetLibrary();
  const char* p = static_cast<const char*>(data);
  const NoPipeSignal noPipe;
  while (n > 0) {
    if (process.IsToStop()) return kLProcessStopped;
    // SSL_write takes an int, and pieces of at most 1 MiB let a stop be noticed between them: 2.5
    // MiB go as 1, 1 and 0.5.
    const int chunk = n > (1u << 20) ? (1 << 20) : int(n);
    const int wrote = tls.SSL_write(ssl_, p, chunk);
    if (wrote > 0) {
      p += wrote;
      n -= size_t(wrote);
      continue;
    }
    // Nothing was taken, so p and n stay as they are and the call is repeated with the same
    // arguments, as the library requires. Either direction may be wanted, whichever way the data
    // goes.
    const int error = tls.SSL_get_error(ssl_, wrote);
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
      process.SetError("The secure connection broke off while sending.");
      return kLProcessFailed;
    }
    // The time starts anew for each wait, so a slow upload that keeps moving is not cut off.
    const LProcessResult result =
        WaitFor(process, error == SSL_ERROR_WANT_WRITE, NowMs() + timeoutMs);
    if (result == kLProcessFailed)
      process.SetError("The server took too long to accept the request.");
    if (result != kLProcessCompleted) return result;
  }
  return kLProcessCompleted;
}

LProcessResult LSSLSocketTCP::Read(LProcessInterface& process, void* data, size_t n, size_t* got,
                                   unsigned timeoutMs) {
  *got = 0;
  if (!ssl_) return kLProcessFailed;
  // Looks the same as the end of the stream, so a caller that wants to tell them apart must ask
  // for at least one byte.
  if (n == 0) return kLProcessCompleted;
  const LSslLibrary& tls = LSslGetLibrary();
  const int chunk = n > (1u << 30) ? (1 << 30) : int(n);
  // Set once per call: records that carry no data for the caller wake the wait but do not prolong
  // it.
  const long long deadline = NowMs() + timeoutMs;
  for (;;) {
    if (process.IsToStop()) return kLProcessStopped;
    // Tried before any wait, because the library may already hold decrypted bytes that poll on the
    // socket would not announce.
    const int read = tls.SSL_read(ssl_, data, chunk);
    if (read > 0) {
      *got = size_t(read);
      return kLProcessCompleted;
    }
    const int error = tls.SSL_get_error(ssl_, read);
    // The peer's closing message, or a bare close, which the context's options make look the same.
    // The caller has to compare lengths to notice a cut answer.
    if (error == SSL_ERROR_ZERO_RETURN) return kLProcessCompleted;
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
      process.SetError("The secure connection broke off while receiving.");
      return kLProcessFailed;
    }
    const LProcessResult result = WaitFor(process, error == SSL_ERROR_WANT_WRITE, deadline);
    if (result == kLProcessFailed) process.SetError("The server took too long to answer.");
    if (result != kLProcessCompleted) return result;
  }
}
