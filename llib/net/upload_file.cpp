/*
 * Holds the steps that uploads share: opening the file, judging the answer's status, building the
 * token header and quoting JSON. Failures are told to the process interface, and a separate flag
 * marks those that concern the account's authorisation.
 */
#include "llib/net/upload_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "llib/gen/string_long.h"
#include "llib/gen/text_encoders.h"
#include "llib/gen/text_writers.h"
#include "llib/net/account_tokens.h"
#include "llib/net/https_request.h"

LUploadFile::~LUploadFile() {
  if (fd_ >= 0) close(fd_);
}

LProcessResult LUploadFile::Open(LProcessInterface& process, const char* path) {
  // An object can be opened again; the earlier file is closed first.
  if (fd_ >= 0) close(fd_);
  fd_ = path && path[0] ? open(path, O_RDONLY | O_CLOEXEC) : -1;
  struct stat info;
  // The checks use the open descriptor, not the path, so they hold for the very file that will be
  // read. Directories and devices are refused as well.
  if (fd_ < 0 || fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
    process.SetErrorF("The file to upload is missing or empty: %s", path ? path : "");
    return kLProcessFailed;
  }
  size_ = (unsigned long long)info.st_size;
  return kLProcessCompleted;
}

LProcessResult LUploadCheckStatus(LProcessInterface& process, const LWebService& service,
                                  const char* answer, bool allow308, bool* authorisationFailed) {
  const int code = LHTTPGetReturnCode(answer);
  if ((code >= 200 && code < 300) || (allow308 && code == 308)) return kLProcessCompleted;
  // Only 401 sets the flag, and no path here clears it, so the caller must start it as false.
  if (code == 401) {
    *authorisationFailed = true;
    process.SetErrorF("%s refused the account's authorisation.", service.name);
  } else if (code >= 500) {
    process.SetErrorF("The server of %s failed (%d). Please try again later.", service.name, code);
  } else {
    process.SetErrorF("%s refused the upload (%d).", service.name, code);
  }
  return kLProcessFailed;
}

LProcessResult LUploadBearerHeader(LProcessInterface& process, const char* cacheSection,
                                   std::string& header, bool* authorisationFailed) {
  LStringLongTemplate<char> token;
  if (!LNetTokenGet(cacheSection, kLTokenAccessKey, token)) {
    *authorisationFailed = true;
    process.SetError("The account is not signed in.");
    return kLProcessFailed;
  }
  // The header now holds a copy of the token, which is left to the caller to wipe.
  header = std::string("Authorization: Bearer ") + token.GetString() + "\r\n";
  memset(token.GetBuffer(), 0, token.GetLength());
  return kLProcessCompleted;
}

std::string LUploadJSONString(const std::string& text) {
  LStringLongTemplate<char> out(260u);
  {
    LStringLongTemplateWriter<char> writer(out);
    LJSONEscapeStringToWriter(writer, text.c_str());
    writer.Terminate();
  }
  return "\"" + std::string(out.GetString()) + "\"";
}

void LUploadWipe(std::string& text) {
  for (char& c : text) c = 0;
  text.clear();
}
