/*
 * Uploads one file in two stages: a POST of the metadata yields a session address in the Location
 * header, then a loop of PUTs sends the file to that address in chunks. The offset moves on only
 * to what the Range header of a 308 answer confirms; another accepted code ends the loop, and its
 * JSON goes to the caller. One bearer header serves the whole run and is copied into the headers
 * of each request, so both the copies and the bearer itself have to be wiped.
 */
#include "llib/net/google_resumable_upload.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <vector>

#include "llib/net/https_request.h"
#include "llib/net/json_value.h"
#include "llib/net/upload_file.h"

namespace {

constexpr unsigned kTimeoutMs = 60000;

// The session's address must stay with the host that gave it: the token goes along.
bool SameHost(const std::string& a, const char* b) {
  // A relative Location does not parse and so counts as another host. An address without a port
  // equals the same one with :443, since parsing fills in the default.
  LHTTPSAddress first, second;
  return LHTTPSParseAddress(a.c_str(), first) && LHTTPSParseAddress(b, second) &&
         strcasecmp(first.host, second.host) == 0 && first.port == second.port;
}

}  // namespace

LProcessResult LGoogleResumableUpload(LProcessInterface& process, const LWebService& service,
                                      const std::string& startURL, const char* cacheSection,
                                      const std::string& metadata, const char* path,
                                      unsigned long long chunk, bool* authorisationFailed,
                                      std::string& answerBody) {
  *authorisationFailed = false;
  answerBody.clear();
  LUploadFile file;
  LProcessResult result = file.Open(process, path);
  if (result != kLProcessCompleted) return result;
  // Rounds down: 300000 becomes 262144, and 100000 becomes 0, which the next line raises to one
  // unit.
  chunk -= chunk % kLGoogleUploadChunkUnit;
  if (chunk == 0) chunk = kLGoogleUploadChunkUnit;

  std::string bearer;
  result = LUploadBearerHeader(process, cacheSection, bearer, authorisationFailed);
  if (result != kLProcessCompleted) return result;
  std::vector<char> answer(65536);
  char line[128];
  snprintf(line, sizeof line, "X-Upload-Content-Type: video/*\r\nX-Upload-Content-Length: %llu\r\n",
           file.size());
  std::string headers = bearer + line;
  result = ProcessHTTPSRequest(process, "POST", startURL.c_str(), headers.c_str(),
                               "application/json; charset=UTF-8", metadata.c_str(), answer.data(),
                               answer.size(), kTimeoutMs);
  LUploadWipe(headers);
  if (result == kLProcessCompleted)
    result = LUploadCheckStatus(process, service, answer.data(), false, authorisationFailed);
  char location[2048];
  if (result == kLProcessCompleted &&
      !LHTTPGetHeader(answer.data(), "Location", location, sizeof location)) {
    process.SetErrorF("%s gave no address to upload to.", service.name);
    result = kLProcessFailed;
  }
  if (result == kLProcessCompleted && !SameHost(startURL, location)) {
    process.SetErrorF("%s sent the upload on to another host.", service.name);
    result = kLProcessFailed;
  }
  if (result != kLProcessCompleted) {
    LUploadWipe(bearer);
    return result;
  }

  unsigned long long offset = 0;
  for (;;) {
    // The last chunk is what remains: of 655377 bytes in units of 262144, the third chunk starts
    // at 524288 and has 131089 bytes.
    const unsigned long long length = file.size() - offset < chunk ? file.size() - offset : chunk;
    snprintf(line, sizeof line, "Content-Range: bytes %llu-%llu/%llu\r\n", offset,
             offset + length - 1, file.size());
    headers = bearer + line;
    const LHTTPSFileBody body = {file.fd(), offset, length, offset, file.size()};
    result = ProcessHTTPSSendFile(process, "PUT", location, headers.c_str(), "video/*", body,
                                  answer.data(), answer.size(), kTimeoutMs);
    LUploadWipe(headers);
    if (result == kLProcessCompleted)
      result = LUploadCheckStatus(process, service, answer.data(), true, authorisationFailed);
    if (result != kLProcessCompleted) break;
    if (LHTTPGetReturnCode(answer.data()) != 308) {
      // Parsed just to prove that it is a JSON object; the caller gets the raw text.
      const char* text = LHTTPGetBody(answer.data());
      LJSONDocument document;
      if (!text || document.Read(process, text) != kLProcessCompleted ||
          document.GetType() != LJSONValue::kObject) {
        process.SetErrorF("The answer of %s to the upload could not be read.", service.name);
        result = kLProcessFailed;
        break;
      }
      answerBody = text;
      break;
    }
    // The range the service kept says where the next chunk starts.
    char range[128];
    unsigned long long kept = 0;
    if (LHTTPGetHeader(answer.data(), "Range", range, sizeof range)) {
      const char* dash = strchr(range, '-');
      // Range names the last byte kept, so bytes=0-262143 gives 262144 as the next offset. Without
      // the header or a dash, kept is 0 and the check below ends the upload.
      kept = dash ? strtoull(dash + 1, nullptr, 10) + 1 : 0;
    }
    // Demanding progress each time keeps the loop from sending the same chunk forever. A chunk
    // kept in part is accepted, and the next one starts where it ended.
    if (kept <= offset || kept > file.size()) {
      process.SetErrorF("%s did not keep the uploaded part.", service.name);
      result = kLProcessFailed;
      break;
    }
    offset = kept;
  }
  LUploadWipe(bearer);
  return result;
}
