/*
 * Builds the session-opening URL and a one-field JSON body for a Drive upload, then hands the
 * whole transfer to LGoogleResumableUpload.
 */
#include "llib/net/google_drive_upload.h"

#include <string>

#include "llib/net/cloud.h"
#include "llib/net/oauth1_signature.h"

LProcessResult LGoogleDriveUpload(LProcessInterface& process, const char* path,
                                  const LUploadMetadata& metadata, bool* authorisationFailed,
                                  unsigned long long chunk) {
  const LCloud cloud(LWebServiceKind::kGoogleDrive);
  const LWebService& service = cloud.GetService();
  std::string url = std::string(service.uploadURL) + "/upload/drive/v3/files?uploadType=resumable";
  // An empty apiKey adds no parameter; otherwise the key is escaped, as it joins the query that
  // uploadType=resumable already began.
  if (service.apiKey[0]) url += "&key=" + LOAuthEncode(service.apiKey);
  const std::string body = "{\"name\":" + LUploadJSONString(metadata.fileName) + "}";
  std::string answer;
  return LGoogleResumableUpload(process, service, url, cloud.GetCacheSection(), body, path, chunk,
                                authorisationFailed, answer);
}
