// One HTTPS exchange, HTTP/1.0: the request goes out, the whole answer (status line,
// headers and body) comes back into the caller's buffer, cut at size - 1 bytes and
// terminated. An answer that does not fit, has no status line, is shorter than its
// Content-Length or sends the request on to another host is a failure (result 2, the
// reason told to the progress interface); the buffer then holds what came.
#pragma once

#include <cstddef>

#include "llib/gen/process_interface.h"

constexpr unsigned kLHTTPSConnectTimeoutMs = 22000;

LProcessResult ProcessHTTPSGet(LProcessInterface& process, const char* url, char* buffer,
                               size_t size, unsigned receiveTimeoutMs);
// The body is sent with the content type given (a form for the sign-in exchanges).
LProcessResult ProcessHTTPSPost(LProcessInterface& process, const char* url,
                                const char* contentType, const char* body, char* buffer,
                                size_t size, unsigned receiveTimeoutMs);
// Any method, with header lines of the caller's (each ended by CR LF, may be null) and a
// body (null for none).
LProcessResult ProcessHTTPSRequest(LProcessInterface& process, const char* method, const char* url,
                                   const char* headers, const char* contentType, const char* body,
                                   char* buffer, size_t size, unsigned receiveTimeoutMs);

// A part of an open file sent as a request's body, between the texts before and after it
// (a form's parts); done and total (bytes of the whole upload) turn what is sent into the
// progress of the upload.
struct LHTTPSFileBody {
  int fd;
  unsigned long long offset;
  unsigned long long length;
  unsigned long long done;
  unsigned long long total;
  const char* before = nullptr;
  const char* after = nullptr;
};
LProcessResult ProcessHTTPSSendFile(LProcessInterface& process, const char* method, const char* url,
                                    const char* headers, const char* contentType,
                                    const LHTTPSFileBody& file, char* buffer, size_t size,
                                    unsigned receiveTimeoutMs);

// The status code of the answer's status line ("HTTP/1.x nnn"); 0 without one.
int LHTTPGetReturnCode(const char* answer);
// The body: what follows the first empty line; null when the headers do not end.
const char* LHTTPGetBody(const char* answer);
// The value of the header of that name (case-insensitive) into out (size bytes, cut and
// terminated); false when the headers have none.
bool LHTTPGetHeader(const char* answer, const char* name, char* out, size_t size);

// An https address split up: host (no brackets), port (443 unless given) and the path with
// its query ("/" when none). False for any other scheme or a host longer than 255 bytes.
struct LHTTPSAddress {
  char host[256];
  unsigned port;
  const char* path;
};
bool LHTTPSParseAddress(const char* url, LHTTPSAddress& address);
