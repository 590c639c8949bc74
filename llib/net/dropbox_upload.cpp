/*
 * Sends a file to Dropbox through an upload session, one HTTPS request for each turn of a single
 * loop. The state carried between turns is the session ID and the offset: an empty ID means the
 * session must be started, and the offset moves on only after an accepted, readable answer. Errors
 * inside the loop break out of it rather than return, so that the bearer header is wiped at the
 * end.
 */
#include "llib/net/dropbox_upload.h"

#include <stdio.h>

#include <string>
#include <vector>

#include "llib/net/cloud.h"
#include "llib/net/https_request.h"
#include "llib/net/json_value.h"

namespace {
constexpr unsigned kTimeoutMs = 60000;

// A header's value must be ASCII: every other character of the JSON becomes its escape.
std::string AsciiJSON(const std::string& json) {
  std::string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(json.c_str());
  while (*p) {
    unsigned c = *p;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c < 0x80) {
      out += char(c);
      ++p;
      continue;
    }
    c &= 0x3Fu >> more;
    ++p;
    // Stops at the first byte that is not a continuation, the closing zero included, so a cut-off
    // sequence is not read past the end.
    for (; more > 0 && (*p & 0xC0) == 0x80; --more, ++p) c = (c << 6) | (*p & 0x3Fu);
    char hex[16];
    if (c >= 0x10000) {
      c -= 0x10000;
      snprintf(hex, sizeof hex, "\\u%04x\\u%04x", 0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF));
    } else {
      snprintf(hex, sizeof hex, "\\u%04x", c);
    }
    out += hex;
  }
  return out;
}

}  // namespace

LProcessResult LDropboxUpload(LProcessInterface& process, const char* path,
                              const LUploadMetadata& metadata, bool* authorisationFailed,
                              unsigned long long chunk) {
  *authorisationFailed = false;
  const LCloud cloud(LWebServiceKind::kDropbox);
  const LWebService& service = cloud.GetService();
  LUploadFile file;
  LProcessResult result = file.Open(process, path);
  if (result != kLProcessCompleted) return result;
  if (chunk == 0) chunk = kLDropboxUploadChunk;
  std::string bearer;
  result = LUploadBearerHeader(process, cloud.GetCacheSection(), bearer, authorisationFailed);
  if (result != kLProcessCompleted) return result;

  std::vector<char> answer(65536);
  std::string session;
  unsigned long long offset = 0;
  for (;;) {
    const unsigned long long left = file.size() - offset;
    const bool first = session.empty();
    // Start carries the first chunk and finish the last, so a complete upload takes at least two
    // requests. With 8 MiB chunks, 20 MiB goes as 8, 8 and 4; 5 MiB goes as 5 and then a finish
    // without data.
    const bool last = !first && left <= chunk;
    const unsigned long long length = left < chunk ? left : chunk;
    std::string step, arg;
    char cursor[64];
    snprintf(cursor, sizeof cursor, ",\"offset\":%llu}", offset);
    if (first) {
      step = "start";
      arg = "{\"close\":false}";
    } else if (!last) {
      step = "append_v2";
      arg = "{\"cursor\":{\"session_id\":" + LUploadJSONString(session) + cursor + ",\"close\":false}";
    } else {
      step = "finish";
      arg = "{\"cursor\":{\"session_id\":" + LUploadJSONString(session) + cursor +
            ",\"commit\":{\"path\":" + LUploadJSONString("/" + metadata.fileName) +
            ",\"mode\":\"add\",\"autorename\":true,\"mute\":false}}";
    }
    std::string headers = bearer + "Dropbox-API-Arg: " + AsciiJSON(arg) + "\r\n";
    const std::string url = std::string(service.uploadURL) + "/2/files/upload_session/" + step;
    const LHTTPSFileBody body = {file.fd(), offset, length, offset, file.size()};
    result = ProcessHTTPSSendFile(process, "POST", url.c_str(), headers.c_str(),
                                  "application/octet-stream", body, answer.data(), answer.size(),
                                  kTimeoutMs);
    LUploadWipe(headers);
    if (result == kLProcessCompleted)
      result = LUploadCheckStatus(process, service, answer.data(), false, authorisationFailed);
    if (result != kLProcessCompleted) break;
    LJSONDocument document;
    const char* text = LHTTPGetBody(answer.data());
    if (!text || document.Read(process, text) != kLProcessCompleted) {
      process.SetErrorF("The answer of %s to the upload could not be read.", service.name);
      result = kLProcessFailed;
      break;
    }
    offset += length;
    if (first) {
      char id[kLJSONStringSize];
      if (!document.GetString("session_id", id)) {
        process.SetErrorF("%s gave no upload session.", service.name);
        result = kLProcessFailed;
        break;
      }
      session = id;
    }
    if (last) break;
  }
  LUploadWipe(bearer);
  return result;
}
