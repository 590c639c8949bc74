/*
 * Turns the metadata into a JSON body and a session address, then leaves the transfer and its
 * result to LGoogleResumableUpload.
 */
#include "llib/net/youtube_upload.h"

#include <string>

#include "llib/net/account_tokens.h"
#include "llib/net/oauth1_signature.h"

LProcessResult LYouTubeUpload(LProcessInterface& process, const char* path,
                              const LUploadMetadata& metadata, bool* authorisationFailed,
                              unsigned long long chunk) {
  LWebService service;
  LWebServiceGet(LWebServiceKind::kYouTube, service);
  std::string tags;
  size_t start = 0;
  // The "<=" allows a last pass at the very end of the text, where nothing is added. "a, b c ,"
  // gives "a" and "b c": spaces around a tag go, those inside stay, and empty pieces are dropped.
  while (start <= metadata.tags.size()) {
    size_t end = metadata.tags.find(',', start);
    if (end == std::string::npos) end = metadata.tags.size();
    // For a blank piece this search runs past the comma into the next tag, which is why a must lie
    // before end.
    size_t a = metadata.tags.find_first_not_of(' ', start);
    size_t b = metadata.tags.find_last_not_of(' ', end == 0 ? 0 : end - 1);
    if (a != std::string::npos && a < end && b != std::string::npos && b >= a)
      tags += (tags.empty() ? "" : ",") + LUploadJSONString(metadata.tags.substr(a, b - a + 1));
    start = end + 1;
  }
  const std::string body =
      "{\"snippet\":{\"title\":" + LUploadJSONString(metadata.title) +
      ",\"description\":" + LUploadJSONString(metadata.description) + ",\"tags\":[" + tags +
      "],\"categoryId\":" + LUploadJSONString(metadata.categoryId.empty() ? "22" : metadata.categoryId) +
      "},\"status\":{\"privacyStatus\":\"" + (metadata.isPrivate ? "private" : "public") + "\"}}";
  std::string url = std::string(service.uploadURL) +
                    "/upload/youtube/v3/videos?uploadType=resumable&part=snippet,status";
  // The key is optional; it is encoded because it becomes part of the query.
  if (service.apiKey[0]) url += "&key=" + LOAuthEncode(service.apiKey);
  std::string answer;
  return LGoogleResumableUpload(process, service, url, kLYouTubeAuthCache, body, path, chunk,
                                authorisationFailed, answer);
}
