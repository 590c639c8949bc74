/*
 * Sends each request as HTTP/1.0 over a TLS connection of its own and leaves the answer, from
 * status line to body, as zero-terminated text in the caller's buffer. The public Process
 * functions all lead to Exchange, which parses the address, connects, writes the request, streams
 * a file if there is one and reads until the server closes. The LHTTPGet helpers work on that same
 * text without any state, both for the checks in Exchange and for callers afterwards. A completed
 * result does not mean a good status code: judging the code is the caller's task.
 */
#include "llib/net/https_request.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <vector>

#include "llib/net/ssl_socket_tcp.h"
#include "llib/net/wiped_text.h"

namespace {

// Streams the file's part in pieces, so that a file of any size takes little memory and a
// stop is seen between pieces; progress goes out in whole percent steps.
LProcessResult SendFile(LProcessInterface& process, LSSLSocketTCP& socket, const LHTTPSFileBody& file,
                        unsigned timeoutMs) {
  constexpr size_t kPiece = 1024 * 1024;
  std::vector<char> piece(kPiece);
  unsigned long long sent = 0;
  // -1 differs from any real percentage, so the first piece reports progress even at 0 percent.
  int percent = -1;
  while (sent < file.length) {
    const size_t want = size_t(file.length - sent < kPiece ? file.length - sent : kPiece);
    // pread leaves the descriptor's own position alone. A short read is fine, as sent grows by
    // what came; 0 means that the file ended before the length that Content-Length has already
    // promised.
    const ssize_t got = pread(file.fd, piece.data(), want, off_t(file.offset + sent));
    if (got <= 0) {
      process.SetError("The file to upload could not be read to its end.");
      return kLProcessFailed;
    }
    const LProcessResult result = socket.Write(process, piece.data(), size_t(got), timeoutMs);
    if (result != kLProcessCompleted) return result;
    sent += (unsigned long long)got;
    if (file.total > 0) {
      // done counts the bytes before this part, so progress covers the whole file: 524288 done and
      // 131089 sent of 655377 make 100 percent.
      const int now = int((file.done + sent) * 100 / file.total);
      if (now != percent) {
        percent = now;
        process.SetProgress(now / 100.0);
      }
    }
  }
  return kLProcessCompleted;
}

LProcessResult Exchange(LProcessInterface& process, const char* method, const char* url,
                        const char* headers, const char* contentType, const char* body,
                        const LHTTPSFileBody* file, char* buffer, size_t size,
                        unsigned receiveTimeoutMs) {
  if (!buffer || size == 0) return kLProcessFailed;
  // Emptied before anything else can fail, so that after an early return the caller finds an empty
  // string and not an older answer.
  buffer[0] = 0;
  LHTTPSAddress address;
  if (!url || !LHTTPSParseAddress(url, address)) {
    process.SetError("The address is not a secure web address.");
    return kLProcessFailed;
  }
  LSSLSocketTCP socket;
  LProcessResult result =
      socket.Connect(process, address.host, address.port, kLHTTPSConnectTimeoutMs);
  if (result != kLProcessCompleted) return result;

  // A colon in the host means an IPv6 address, whose brackets were removed in parsing. The Host
  // header needs them back, as in [::1]:8443; the default port 443 is left out.
  const bool bracket = strchr(address.host, ':') != nullptr;
  char hostHeader[300];
  if (address.port == 443)
    snprintf(hostHeader, sizeof(hostHeader), bracket ? "[%s]" : "%s", address.host);
  else
    snprintf(hostHeader, sizeof(hostHeader), bracket ? "[%s]:%u" : "%s:%u", address.host,
             address.port);
  // The headers carry the account's token and the body may carry secrets: the text is wiped
  // when it goes, and so is every buffer it outgrew.
  LWipedText request;
  // With HTTP/1.0 a server should not answer in chunked encoding, which nothing here would decode,
  // and the close of the connection marks the end.
  request.append(method).append(" ").append(address.path).append(" HTTP/1.0\r\nHost: ").append(hostHeader);
  request.append("\r\nUser-Agent: Qumara\r\nAccept: */*\r\nConnection: close\r\n");
  // Each line in headers must bring its own CRLF, because the next header or the blank line
  // follows directly.
  if (headers) request.append(headers);
  if (body || file) {
    char length[64];
    // The leading CRLF ends the Content-Type line, which is appended first. For a file the length
    // is the sum of before, the file's part and after, since the three form one body.
    snprintf(length, sizeof(length), "\r\nContent-Length: %llu\r\n",
             file ? file->length + (file->before ? strlen(file->before) : 0) +
                        (file->after ? strlen(file->after) : 0)
                  : (unsigned long long)strlen(body));
    request.append("Content-Type: ").append(contentType ? contentType : "application/x-www-form-urlencoded");
    request.append(length);
  }
  request.append("\r\n");
  if (body && !file) request.append(body);
  if (file && file->before) request.append(file->before);
  result = socket.Write(process, request.data(), request.size(), receiveTimeoutMs);
  if (result == kLProcessCompleted && file) result = SendFile(process, socket, *file, receiveTimeoutMs);
  if (result == kLProcessCompleted && file && file->after)
    result = socket.Write(process, file->after, strlen(file->after), receiveTimeoutMs);
  if (result != kLProcessCompleted) return result;

  size_t used = 0;
  bool larger = false;
  for (;;) {
    size_t got = 0;
    if (used + 1 < size) {
      result = socket.Read(process, buffer + used, size - 1 - used, &got, receiveTimeoutMs);
      used += got;
    } else {
      // The buffer is full, with one byte kept for the final zero. One more read tells an answer
      // that just fits from one that is too large: with a size of 65536, 65535 bytes pass and
      // another one fails.
      char probe[1];
      result = socket.Read(process, probe, 1, &got, receiveTimeoutMs);
      larger = got > 0;
    }
    // Ends the text before the returns below, so that the buffer is a valid string even after a
    // failed read.
    buffer[used] = 0;
    if (result != kLProcessCompleted) return result;
    if (larger) {
      process.SetErrorF("The server's answer is larger than %zu bytes.", size - 1);
      return kLProcessFailed;
    }
    // A completed read without a byte means that the server has closed the connection.
    if (got == 0) break;
  }
  socket.KeepSession();

  if (LHTTPGetReturnCode(buffer) == 0) {
    process.SetError("The server's answer has no status line.");
    return kLProcessFailed;
  }
  const char* answerBody = LHTTPGetBody(buffer);
  char value[512];
  if (answerBody && LHTTPGetHeader(buffer, "Content-Length", value, sizeof(value))) {
    char* end = nullptr;
    const unsigned long long expected = strtoull(value, &end, 10);
    // A length that is no number or is larger than the body received counts as cut off; extra
    // bytes are let pass. Without Content-Length there is nothing to compare, and the answer is
    // accepted.
    if (end == value || size_t(buffer + used - answerBody) < expected) {
      process.SetError("The server's answer was cut off.");
      return kLProcessFailed;
    }
  }
  const int code = LHTTPGetReturnCode(buffer);
  // Redirects are not followed here, just checked. A Location with a single leading slash stays on
  // the host and needs no check; two slashes name a host, so it goes on to the parser, which
  // refuses it for lack of https.
  if (code >= 300 && code < 400 && LHTTPGetHeader(buffer, "Location", value, sizeof(value)) &&
      (value[0] != '/' || value[1] == '/')) {
    LHTTPSAddress next;
    if (!LHTTPSParseAddress(value, next) || strcasecmp(next.host, address.host) != 0) {
      process.SetError("The server sent the request on to another host.");
      return kLProcessFailed;
    }
  }
  return kLProcessCompleted;
}

}  // namespace

LProcessResult ProcessHTTPSRequest(LProcessInterface& process, const char* method, const char* url,
                                   const char* headers, const char* contentType, const char* body,
                                   char* buffer, size_t size, unsigned receiveTimeoutMs) {
  return Exchange(process, method, url, headers, contentType, body, nullptr, buffer, size,
                  receiveTimeoutMs);
}

LProcessResult ProcessHTTPSSendFile(LProcessInterface& process, const char* method, const char* url,
                                    const char* headers, const char* contentType,
                                    const LHTTPSFileBody& file, char* buffer, size_t size,
                                    unsigned receiveTimeoutMs) {
  return Exchange(process, method, url, headers, contentType, nullptr, &file, buffer, size,
                  receiveTimeoutMs);
}

LProcessResult ProcessHTTPSGet(LProcessInterface& process, const char* url, char* buffer,
                               size_t size, unsigned receiveTimeoutMs) {
  return ProcessHTTPSRequest(process, "GET", url, nullptr, nullptr, nullptr, buffer, size,
                             receiveTimeoutMs);
}

LProcessResult ProcessHTTPSPost(LProcessInterface& process, const char* url,
                                const char* contentType, const char* body, char* buffer,
                                size_t size, unsigned receiveTimeoutMs) {
  // A null body becomes an empty one, so that the request still carries a Content-Type and a
  // Content-Length of 0.
  return ProcessHTTPSRequest(process, "POST", url, nullptr, contentType, body ? body : "", buffer,
                             size, receiveTimeoutMs);
}

int LHTTPGetReturnCode(const char* answer) {
  // The tests run from left to right and stop at the final zero, so a short text is not read past
  // its end. "HTTP/1.1 200 OK" gives 200; a code of two or four digits gives 0, which callers take
  // as no status line.
  if (!answer || strncmp(answer, "HTTP/1.", 7) != 0 || !answer[7] || answer[8] != ' ') return 0;
  const char* digits = answer + 9;
  for (int i = 0; i < 3; ++i)
    if (digits[i] < '0' || digits[i] > '9') return 0;
  if (digits[3] != ' ' && digits[3] != '\r' && digits[3] != '\n' && digits[3] != 0) return 0;
  return (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
}

const char* LHTTPGetBody(const char* answer) {
  if (!answer) return nullptr;
  // Bare line feeds are understood too, as a second choice. Null means that the headers never
  // ended, while an empty body gives a pointer to the final zero.
  const char* end = strstr(answer, "\r\n\r\n");
  if (end) return end + 4;
  end = strstr(answer, "\n\n");
  return end ? end + 2 : nullptr;
}

bool LHTTPGetHeader(const char* answer, const char* name, char* out, size_t size) {
  if (!answer || !name || !out || size == 0) return false;
  out[0] = 0;
  const char* body = LHTTPGetBody(answer);
  const size_t nameLength = strlen(name);
  const char* line = strchr(answer, '\n');
  // Stops at the body, so that text in it cannot pass for a header. The search starts after the
  // first line feed, which leaves out the status line.
  while (line && (!body || line + 1 < body)) {
    ++line;
    // The colon must follow at once, so that Content does not match Content-Length. Case is
    // ignored, and the first match wins.
    if (strncasecmp(line, name, nameLength) == 0 && line[nameLength] == ':') {
      const char* value = line + nameLength + 1;
      while (*value == ' ' || *value == '\t') ++value;
      size_t n = strcspn(value, "\r\n");
      while (n > 0 && (value[n - 1] == ' ' || value[n - 1] == '\t')) --n;
      // A value that is too long is cut to fit and true is still returned, so out must be large
      // enough for the header asked for.
      if (n >= size) n = size - 1;
      memcpy(out, value, n);
      out[n] = 0;
      return true;
    }
    line = strchr(line, '\n');
  }
  return false;
}

bool LHTTPSParseAddress(const char* url, LHTTPSAddress& address) {
  address.host[0] = 0;
  address.port = 443;
  address.path = "/";
  if (!url || strncasecmp(url, "https://", 8) != 0) return false;
  const char* p = url + 8;
  const char* hostEnd;
  if (*p == '[') {
    ++p;
    hostEnd = strchr(p, ']');
    if (!hostEnd) return false;
  } else {
    hostEnd = p + strcspn(p, ":/?#");
  }
  const size_t hostLength = size_t(hostEnd - p);
  // An @ would mean a user name in front of the real host, so such an address is refused.
  if (hostLength == 0 || hostLength > 255 || memchr(p, '@', hostLength)) return false;
  memcpy(address.host, p, hostLength);
  address.host[hostLength] = 0;
  // Steps over the closing bracket of an IPv6 address, so that the port is looked for in the same
  // place in both forms.
  p = hostEnd + (*hostEnd == ']' ? 1 : 0);
  if (*p == ':') {
    char* end = nullptr;
    const unsigned long port = strtoul(p + 1, &end, 10);
    if (end == p + 1 || port == 0 || port > 65535) return false;
    address.port = unsigned(port);
    p = end;
  }
  if (*p == '/')
    address.path = p;
  else if (*p != 0)
    return false;  // a query needs its path, and a fragment is never sent
  return true;
}
