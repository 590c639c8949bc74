/*
 * Runs five upload clients against a local HTTPS fake and checks what arrived and how failures are
 * told. The table kServices gives the clients one signature, so that a test can loop over all of
 * them with the same body. Files in data_ are the channel to the fake: an empty file with a
 * certain name switches its behaviour, and the tests read back its notes from uploads and closed.
 * Because these files outlast a single upload, the loops remove them between clients.
 */
#include "llib/net/google_resumable_upload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "llib/net/account_tokens.h"
#include "llib/net/cloud.h"
#include "llib/net/dropbox_upload.h"
#include "llib/net/facebook_auth.h"
#include "llib/net/facebook_upload.h"
#include "llib/net/flickr_client.h"
#include "llib/net/google_drive_upload.h"
#include "llib/net/sign_in_test_fixture.h"
#include "llib/net/youtube_auth.h"
#include "llib/net/youtube_upload.h"
#include "llib/sys/settings_store.h"

namespace {

using signintest::Recorder;

// By the sha256sum program, not by our own code.
std::string Sha256OfFile(const std::string& path) {
  std::FILE* pipe = popen(("sha256sum '" + path + "'").c_str(), "r");
  if (!pipe) return "";
  // sha256sum prints 64 hex digits before the file name, so reading 64 characters leaves just the
  // digest, and the zeroed 65th ends the string. A shorter read, as for a file that is not there,
  // gives an empty result.
  char hex[65] = {};
  const size_t n = std::fread(hex, 1, 64, pipe);
  pclose(pipe);
  return n == 64 ? std::string(hex) : "";
}

// Adapts Flickr's client object to the signature the service table needs. The chunk size is
// dropped, as Upload takes none.
LProcessResult FlickrUpload(LProcessInterface& process, const char* path, const LUploadMetadata& metadata,
                            bool* refused, unsigned long long) {
  LFlickrClient client("flickr-key", "flickr-secret");
  return client.Upload(process, path, metadata, refused);
}

class Uploads : public signintest::SignInTest {
protected:
  void SetUp() override {
    // The base's set-up goes first, since the settings below take their addresses from fake_.
    SignInTest::SetUp();
    for (const char* section :
         {"WebService_YouTube", "WebService_Google Drive", "WebService_Dropbox", "WebService_Facebook"}) {
      LUserSettingSetString(section, "APIURL", fake_->Url("").c_str());
      LUserSettingSetString(section, "UploadURL", fake_->Url("").c_str());
      LUserSettingSetString(section, "ClientID", "test-client");
    }
    // A recognisable key: one test looks for it in the YouTube request, another makes sure that no
    // error message shows it.
    LUserSettingSetString("WebService_YouTube", "APIKey", "secret-api-key");
    LUserSettingSetString("WebService_Flickr", "UploadURL", fake_->Url("/services").c_str());
    // Flickr's requests are signed, so it needs a token and a token secret where the others get a
    // single token.
    ASSERT_TRUE(LNetTokenSet(kLFlickrAuthCache, kLTokenAccessKey, "at-1"));
    ASSERT_TRUE(LNetTokenSet(kLFlickrAuthCache, kLFlickrTokenSecretKey, "ats-1"));
    for (const char* cache : {kLYouTubeAuthCache, "GoogleDriveAuthCache", "DropboxAuthCache", kLFacebookAuthCache})
      ASSERT_TRUE(LNetTokenSet(cache, kLTokenAccessKey, "upload-token"));
  }
  // A file of n bytes that differ from chunk to chunk.
  std::string MakeFile(size_t n) {
    const std::string path = qmtest::TestRoot() + "/movie.mp4";
    std::ofstream out(path, std::ios::binary);
    // i * 131 alone would repeat every 256 bytes. The i / 4096 term makes each byte differ by 64
    // from the one 262144 bytes further on, so a chunk sent twice or from the wrong offset changes
    // the digest.
    for (size_t i = 0; i < n; ++i) out.put(char((i * 131 + i / 4096) & 0xFF));
    return path;
  }
  // The switch stays on until its file is removed.
  void Switch(const char* name) { ASSERT_TRUE(qmtest::WriteFile(data_ + "/" + name, "")); }
  std::string Log() { return qmtest::ReadFile(data_ + "/uploads"); }

  using Client = LProcessResult (*)(LProcessInterface&, const char*, const LUploadMetadata&, bool*,
                                    unsigned long long);
  struct Service {
    const char* name;
    Client upload;
    // 0 stands where the client does not go by this number: Facebook's ranges come from the
    // service, and Flickr's wrapper ignores it.
    unsigned long long chunk;
    const char* startNote;  // what the fake notes of the first request
  };
  static constexpr Service kServices[] = {
      {"YouTube", LYouTubeUpload, kLGoogleUploadChunkUnit, "\"kind\": \"youtube\""},
      {"Google Drive", LGoogleDriveUpload, 2 * kLGoogleUploadChunkUnit, "\"kind\": \"drive\""},
      {"Dropbox", LDropboxUpload, 300000, "\"step\": \"start\""},
      {"Facebook", LFacebookUpload, 0, "\"step\": \"facebook-start\""},
      {"Flickr", FlickrUpload, 0, "\"signed\": true"},
  };
};

TEST_F(Uploads, EachClientSendsTheWholeFileInTheServicesChunks) {
  // Makes 655377 bytes, so that YouTube needs three requests with its chunks of one unit and
  // Google Drive two with its chunks of two units.
  const size_t size = 5 * kLGoogleUploadChunkUnit / 2 + 17;  // chunks and a short tail
  for (const Service& s : kServices) {
    // Drops the previous client's notes, which could otherwise satisfy the checks for this one.
    std::remove((data_ + "/uploads").c_str());
    const std::string path = MakeFile(size);
    LUploadMetadata metadata;
    metadata.title = "Holiday \"2026\" \xC3\xA9t\xC3\xA9";
    metadata.description = "Line one\nline two";
    // The stray spaces and the blank entry must vanish: YouTube gets a list of three tags, Flickr
    // the same three joined by spaces.
    metadata.tags = "sea, sun ,  ,boat";
    metadata.fileName = "Holiday \xC3\xA9t\xC3\xA9.mp4";
    Recorder process;
    // Starts as true, so that the check after the upload proves that the client itself clears it.
    bool refused = true;
    ASSERT_EQ(s.upload(process, path.c_str(), metadata, &refused, s.chunk), 0)
        << s.name << ": " << process.error;
    EXPECT_FALSE(refused);
    const std::string log = Log();
    EXPECT_NE(log.find(s.startNote), std::string::npos) << log;
    EXPECT_NE(log.find("\"sha256\": \"" + Sha256OfFile(path) + "\""), std::string::npos) << s.name << log;
    EXPECT_EQ(log.find("\"ok\": false"), std::string::npos) << log;
    if (std::string(s.name) == "YouTube") {
      EXPECT_NE(log.find("\"title\": \"Holiday \\\"2026\\\" \\u00e9t\\u00e9\""), std::string::npos) << log;
      EXPECT_NE(log.find("\"tags\": [\"sea\", \"sun\", \"boat\"]"), std::string::npos) << log;
      EXPECT_NE(log.find("\"privacyStatus\": \"private\""), std::string::npos) << log;
      EXPECT_NE(log.find("key=secret-api-key"), std::string::npos) << log;
      EXPECT_NE(log.find("\"total\": " + std::to_string(size)), std::string::npos) << log;
      // 256 KiB chunks: two full ones and the tail, each range where the last one ended.
      for (const char* range : {"bytes 0-262143/", "bytes 262144-524287/", "bytes 524288-655376/"})
        EXPECT_NE(log.find(range), std::string::npos) << range << log;
    }
    if (std::string(s.name) == "Dropbox") {
      EXPECT_NE(log.find("\"path\": \"/Holiday \\u00e9t\\u00e9.mp4\""), std::string::npos) << log;
      // Two chunks of 300000 bytes go before it, so the tail starts at 600000.
      EXPECT_NE(log.find("\"offset\": 600000"), std::string::npos) << log;
      EXPECT_NE(log.find("\"step\": \"finish\""), std::string::npos) << log;
    }
    if (std::string(s.name) == "Facebook") {
      // The service's ranges of 300,000 bytes, then the title with the finish.
      EXPECT_NE(log.find("\"start_offset\": \"600000\""), std::string::npos) << log;
      EXPECT_NE(log.find("\"title\": \"Holiday \\\"2026\\\" \\u00e9t\\u00e9\""), std::string::npos) << log;
    }
    if (std::string(s.name) == "Flickr") {
      EXPECT_NE(log.find("\"tags\": \"sea sun boat\""), std::string::npos) << log;
    }
    if (std::string(s.name) == "Google Drive") {
      EXPECT_NE(log.find("\"meta\": {\"name\": \"Holiday \\u00e9t\\u00e9.mp4\"}"), std::string::npos) << log;
    }
  }
}

TEST_F(Uploads, RefusalsAndBrokenAnswersFailWithAMessageThatHidesTheKey) {
  struct Case {
    const char* switchName;
    bool refused;
    const char* message;
  } cases[] = {
      {"fail_401", true, "refused the account's authorisation"},
      {"fail_500", false, "failed (5"},
      {"truncated", false, "could not be read"},
      {"no_location", false, "gave no address"},
      {"elsewhere", false, "another host"},
  };
  const std::string path = MakeFile(300000);
  for (const Case& c : cases) {
    for (const Service& s : kServices) {
      // The cases truncated, no_location and elsewhere are run for the two Google clients alone;
      // the other clients take just the two fail cases.
      const bool google = std::string(s.name) == "YouTube" || std::string(s.name) == "Google Drive";
      if (!google && std::string(c.switchName) != "fail_401" && std::string(c.switchName) != "fail_500") {
        continue;
      }
      Switch(c.switchName);
      Recorder process;
      bool refused = false;
      // The tests compare with plain numbers: 0 is a completed process, 1 a stopped one and 2 a
      // failed one.
      EXPECT_EQ(s.upload(process, path.c_str(), LUploadMetadata(), &refused, s.chunk), 2)
          << s.name << " " << c.switchName;
      EXPECT_EQ(refused, c.refused) << s.name << " " << c.switchName;
      EXPECT_NE(process.error.find(c.message), std::string::npos) << s.name << ": " << process.error;
      EXPECT_EQ(process.error.find("secret-api-key"), std::string::npos) << process.error;
      EXPECT_EQ(process.error.find("upload-token"), std::string::npos) << process.error;
      // Without this the switch would still be on for the next client and the next case.
      std::remove((data_ + "/" + c.switchName).c_str());
    }
  }
  // No token at all is a refused authorisation too; a missing file is named.
  LNetTokenSet(kLYouTubeAuthCache, kLTokenAccessKey, "");
  Recorder process;
  bool refused = false;
  EXPECT_EQ(LYouTubeUpload(process, path.c_str(), LUploadMetadata(), &refused), 2);
  EXPECT_TRUE(refused);
  const std::string gone = qmtest::TestRoot() + "/gone.mp4";
  // YouTube's token is still empty here, so for its error to name the file, the file must be
  // opened before the token is looked up.
  for (const Service& s : kServices) {
    Recorder missing;
    EXPECT_EQ(s.upload(missing, gone.c_str(), LUploadMetadata(), &refused, s.chunk), 2);
    EXPECT_NE(missing.error.find(gone), std::string::npos) << missing.error;
  }
}

TEST_F(Uploads, AStopInTheMiddleEndsSoonAndClosesTheConnection) {
  // 100 MiB, so that a stop at 20 percent still leaves about 80 MiB to send.
  const std::string path = MakeFile(100u << 20);
  Switch("facebook_whole");  // Facebook names its ranges: one for the whole file
  for (const Service& s : kServices) {
    std::remove((data_ + "/closed").c_str());
    // Turns the first progress of 20 percent or more into a stop request and notes the time. Later
    // calls find stop already set and leave the time alone, so the measurement runs from the
    // request to the return of the upload.
    struct Stopper : Recorder {
      void SetProgress(double fraction) override {
        if (fraction >= 0.2 && !stop.load()) {
          stop = true;
          at = std::chrono::steady_clock::now();
        }
      }
      std::chrono::steady_clock::time_point at;
    } process;
    bool refused = false;
    // One request for the whole file, so that the stop falls inside a body.
    EXPECT_EQ(s.upload(process, path.c_str(), LUploadMetadata(), &refused, 200u << 20), 1) << s.name;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - process.at).count();
    RecordProperty(std::string(s.name) + "_stop_ms", int(ms));
    EXPECT_LT(ms, 5000) << s.name;  // a hang guard; the 200 ms goal is the benchmark's
    bool closed = false;
    // Waits up to about 5 seconds, 100 tries of 50 ms, because the fake may note the closed
    // connection only after the client has returned.
    for (int i = 0; i < 100 && !closed; ++i) {
      closed = !qmtest::ReadFile(data_ + "/closed").empty();
      if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(closed) << s.name;
  }
}

TEST_F(Uploads, YouTubeChannelAndCloudFileChecks) {
  Recorder process;
  EXPECT_TRUE(LYouTubeCheckForChannel(process));
  Switch("no_channel");
  EXPECT_FALSE(LYouTubeCheckForChannel(process));

  for (LWebServiceKind kind : {LWebServiceKind::kDropbox, LWebServiceKind::kGoogleDrive}) {
    // The apostrophe tests the quoting of names in the query: the request must still complete and
    // report the file as absent.
    for (const char* name : {"present.mp4", "absent.mp4", "it's.mp4"}) {
      LCloudCheckFileExistsProcessData data;
      data.kind = kind;
      data.fileName = name;
      ASSERT_EQ(Process(process, data), 0) << process.error;
      EXPECT_EQ(data.exists, std::string(name) == "present.mp4") << name;
    }
  }
  // Replaces the token from SetUp by one that is refused, so the process must fail and give the
  // authorisation as the reason.
  LNetTokenSet("DropboxAuthCache", kLTokenAccessKey, "stale");
  LCloudCheckFileExistsProcessData data;
  data.fileName = "present.mp4";
  EXPECT_EQ(Process(process, data), 2);
  EXPECT_TRUE(data.authorisationFailed);
}

}  // namespace
