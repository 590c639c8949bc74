/*
 * Uploads a video in three phases against one address: start announces the file size, transfer
 * sends ranges of the file, finish adds the title and description. The session ID from the first
 * answer ties the later requests together, and the offsets in the answers steer the loop until
 * start and end meet. Check judges the answers, and a failure kept in result skips the remaining
 * phases while control still runs down to the wipe of the token.
 */
#include "llib/net/facebook_upload.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "llib/gen/string_long.h"
#include "llib/net/account_tokens.h"
#include "llib/net/facebook_auth.h"
#include "llib/net/https_request.h"
#include "llib/net/json_value.h"
#include "llib/net/oauth1_signature.h"

namespace {

constexpr unsigned kTimeoutMs = 60000;
// Separates the parts of the form: the content type announces it, each part opens with two hyphens
// and this text, and two more hyphens after it close the form.
constexpr const char* kBoundary = "QumaraUploadBoundary7MA4YWxkTrZu0gW";

// Builds one text part. The empty line ends the part's headers, and the last line break belongs to
// the separator that follows, not to the value.
std::string Part(const char* name, const std::string& value) {
  return std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name +
         "\"\r\n\r\n" + value + "\r\n";
}

// A refused token comes back as an OAuthException (code 190) whatever the status.
LProcessResult Check(LProcessInterface& process, const LWebService& service, const char* answer,
                     LJSONDocument& document, bool* authorisationFailed) {
  const char* body = LHTTPGetBody(answer);
  // The body is parsed before the status is judged, because the error object tells a refused token
  // apart from other failures.
  const bool read = body && document.Read(process, body) == kLProcessCompleted;
  const LJSONValue* error = read ? document.GetChild("error") : nullptr;
  if (error) {
    char type[kLJSONStringSize], code[kLJSONStringSize];
    error->GetString("type", type);
    error->GetString("code", code);
    if (strcmp(type, "OAuthException") == 0 || strcmp(code, "190") == 0 || LHTTPGetReturnCode(answer) == 401) {
      *authorisationFailed = true;
      process.SetErrorF("%s refused the account's authorisation.", service.name);
      return kLProcessFailed;
    }
  }
  // Answers without such an error are left to the common status check; only when that passes does
  // an unreadable body become the reported failure.
  LProcessResult result = LUploadCheckStatus(process, service, answer, false, authorisationFailed);
  if (result == kLProcessCompleted && !read) {
    process.SetErrorF("The answer of %s to the upload could not be read.", service.name);
    result = kLProcessFailed;
  }
  return result;
}

}  // namespace

LProcessResult LFacebookUpload(LProcessInterface& process, const char* path,
                               const LUploadMetadata& metadata, bool* authorisationFailed,
                               unsigned long long chunk) {
  *authorisationFailed = false;
  LWebService service;
  LWebServiceGet(LWebServiceKind::kFacebook, service);
  LUploadFile file;
  LProcessResult result = file.Open(process, path);
  if (result != kLProcessCompleted) return result;
  LStringLongTemplate<char> stored;
  if (!LNetTokenGet(kLFacebookAuthCache, kLTokenAccessKey, stored)) {
    *authorisationFailed = true;
    process.SetError("The account is not signed in.");
    return kLProcessFailed;
  }
  std::string token = stored.GetString();
  // Cleared only after token has taken the text; the forms below are built from token.
  memset(stored.GetBuffer(), 0, stored.GetLength());
  const std::string url = std::string(service.uploadURL) + "/me/videos";
  const std::string contentType = std::string("multipart/form-data; boundary=") + kBoundary;
  const std::string end = std::string("--") + kBoundary + "--\r\n";
  std::vector<char> answer(65536);
  char size[32];
  snprintf(size, sizeof size, "%llu", file.size());

  std::string form = Part("access_token", token) + Part("upload_phase", "start") + Part("file_size", size) + end;
  result = ProcessHTTPSRequest(process, "POST", url.c_str(), nullptr, contentType.c_str(), form.c_str(),
                               answer.data(), answer.size(), kTimeoutMs);
  // The form contains the token, so it is wiped as soon as the request is over, whether it worked
  // or not.
  LUploadWipe(form);
  LJSONDocument document;
  if (result == kLProcessCompleted) result = Check(process, service, answer.data(), document, authorisationFailed);
  char session[kLJSONStringSize] = {};
  char start[kLJSONStringSize] = {}, stop[kLJSONStringSize] = {};
  if (result == kLProcessCompleted &&
      (!document.GetString("upload_session_id", session) || !document.GetString("start_offset", start) ||
       !document.GetString("end_offset", stop))) {
    process.SetErrorF("%s gave no upload session.", service.name);
    result = kLProcessFailed;
  }
  // The service names each next range; a chunk limit of the caller's only narrows it.
  while (result == kLProcessCompleted) {
    const unsigned long long from = strtoull(start, nullptr, 10);
    unsigned long long to = strtoull(stop, nullptr, 10);
    if (from == to) break;
    // With a chunk of 1000 and an offered range of 0 to 5000, to becomes 1000; the check below
    // then compares this narrowed end with the file's size.
    if (chunk > 0 && to - from > chunk) to = from + chunk;
    if (from > to || to > file.size()) {
      process.SetErrorF("%s asked for a part beyond the file.", service.name);
      result = kLProcessFailed;
      break;
    }
    snprintf(size, sizeof size, "%llu", from);
    std::string before = Part("access_token", token) + Part("upload_phase", "transfer") +
                         Part("upload_session_id", session) + Part("start_offset", size) + "--" + kBoundary +
                         "\r\nContent-Disposition: form-data; name=\"video_file_chunk\"; filename=\"chunk\"\r\n"
                         "Content-Type: application/octet-stream\r\n\r\n";
    const std::string after = "\r\n" + end;
    LHTTPSFileBody body = {file.fd(), from, to - from, from, file.size()};
    // These pointers are valid only while before and after stay unchanged, so the wipe of before
    // must follow the send.
    body.before = before.c_str();
    body.after = after.c_str();
    result = ProcessHTTPSSendFile(process, "POST", url.c_str(), nullptr, contentType.c_str(), body, answer.data(),
                                  answer.size(), kTimeoutMs);
    LUploadWipe(before);
    if (result == kLProcessCompleted) result = Check(process, service, answer.data(), document, authorisationFailed);
    // The next range must begin exactly where this part ended: after sending 0 to 1000, a
    // start_offset of 1000 is accepted, 0 or 2000 is not.
    if (result == kLProcessCompleted &&
        (!document.GetString("start_offset", start) || !document.GetString("end_offset", stop) ||
         strtoull(start, nullptr, 10) != to)) {
      process.SetErrorF("%s did not keep the uploaded part.", service.name);
      result = kLProcessFailed;
    }
  }
  if (result == kLProcessCompleted) {
    form = Part("access_token", token) + Part("upload_phase", "finish") + Part("upload_session_id", session) +
           Part("title", metadata.title) + Part("description", metadata.description) + end;
    result = ProcessHTTPSRequest(process, "POST", url.c_str(), nullptr, contentType.c_str(), form.c_str(),
                                 answer.data(), answer.size(), kTimeoutMs);
    LUploadWipe(form);
    if (result == kLProcessCompleted) result = Check(process, service, answer.data(), document, authorisationFailed);
    // A missing success counts as false, so an accepted status alone does not pass for a published
    // video.
    if (result == kLProcessCompleted && !document.GetBool("success", false)) {
      process.SetErrorF("%s did not publish the video.", service.name);
      result = kLProcessFailed;
    }
  }
  LUploadWipe(token);
  return result;
}
