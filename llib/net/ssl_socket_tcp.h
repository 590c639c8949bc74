// A TLS client connection over a TCP socket: TLS 1.2 or later, the peer's chain verified
// against the system's store (which honours SSL_CERT_FILE and SSL_CERT_DIR), its name
// checked against the host asked for, the name sent in the handshake. A failed check ends
// the connection before any byte of the answer is read. Every wait is cut into short
// slices that ask the progress interface whether to stop, so a stop ends a call quickly.
#pragma once

#include <cstddef>
#include <string>

#include "llib/gen/process_interface.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_session_st SSL_SESSION;

inline constexpr const char* kLTlsMissingMessage = "The TLS library (libssl3) is not installed.";

class LSSLSocketTCP {
public:
  LSSLSocketTCP() = default;
  LSSLSocketTCP(const LSSLSocketTCP&) = delete;
  LSSLSocketTCP& operator=(const LSSLSocketTCP&) = delete;
  ~LSSLSocketTCP() { CloseSocketAndContext(); }

  // Connects and completes the handshake within timeoutMs; 0, 1 stopped, 2 failed with
  // the reason told to process.
  LProcessResult Connect(LProcessInterface& process, const char* host, unsigned port,
                         unsigned timeoutMs);
  // All n bytes, each wait no longer than timeoutMs.
  LProcessResult Write(LProcessInterface& process, const void* data, size_t n, unsigned timeoutMs);
  // Up to n bytes into *got; 0 in *got at the end of the stream. A wait of more than
  // timeoutMs for the next bytes is a failure.
  LProcessResult Read(LProcessInterface& process, void* data, size_t n, size_t* got,
                      unsigned timeoutMs);
  // After an exchange that ended as agreed: keeps the session, so that the next
  // connection to the same host and port may resume it.
  void KeepSession();
  void CloseSocketAndContext();

private:
  // Waits for the socket to be readable (or writable); 0, 1 stopped, 2 time-out.
  LProcessResult WaitFor(LProcessInterface& process, bool forWriting, long long deadlineMs);
  LProcessResult ConnectTcp(LProcessInterface& process, const char* host, unsigned port,
                            long long deadlineMs);

  int socket_ = -1;
  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
  std::string peer_;
};
