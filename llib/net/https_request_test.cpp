/*
 * Checks the HTTPS exchange against fake servers on this computer, using certificates made for the
 * run. The fixture sets the loopback switch, makes the certificates and starts one server that its
 * tests share; the test of refused peers starts servers of its own with other certificates. A
 * Recorder goes into each exchange, and through it a test reads the error text or asks for a stop.
 * Results are compared as plain numbers: 0 completed, 1 stopped, 2 failed. The parsing of status
 * lines and addresses is checked without any server.
 */
#include "llib/net/https_request.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "llib/net/https_fake.h"
#include "llib/net/loopback_only.h"
#include "testsupport/test_support.h"

namespace {

// Records what the exchange tells; stops when asked to from another thread.
class Recorder : public LProcessInterface {
public:
  bool IsToStop() override { return stop.load(); }
  // Returns at once, with 1 when a stop was asked for and 0 otherwise, so a wait through this
  // object never sleeps.
  int ProcessWait(unsigned) override { return stop.load() ? 1 : 0; }
  int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return 2; }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return 2; }
  // Keeps the last text only: a test that makes several exchanges with one Recorder reads the
  // latest error.
  void SetError(const char* text) override { error = text; }
  // Atomic because one test sets it from a second thread while an exchange is running.
  std::atomic<bool> stop{false};
  std::string error;
};

class HTTPSGet : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // The switch comes first, before any server or request exists. A failed ASSERT below leaves
    // the function, so no server is started without its certificates.
    LNetSetLoopbackOnly(true);
    folder_ = new qmtest::TempDir;
    ASSERT_TRUE(qmtest::RequireTool("openssl"));
    ASSERT_TRUE(lnettest::MakeCertificates(folder_->path()));
    good_ = new lnettest::HttpsFake(folder_->path(), "good");
    ASSERT_NE(good_->port(), 0u);
  }
  static void TearDownTestSuite() {
    delete good_;
    delete folder_;
    good_ = nullptr;
    folder_ = nullptr;
    unsetenv("SSL_CERT_FILE");
  }
  // OpenSSL takes its default trusted certificates from the file that SSL_CERT_FILE names. Without
  // it the issuer of the fake's certificate would be unknown and the handshake refused.
  void SetUp() override { setenv("SSL_CERT_FILE", (folder_->path() + "/ca.pem").c_str(), 1); }

  static qmtest::TempDir* folder_;
  static lnettest::HttpsFake* good_;
};
qmtest::TempDir* HTTPSGet::folder_ = nullptr;
lnettest::HttpsFake* HTTPSGet::good_ = nullptr;

// The fake server's Date header, which changes with the second (always of the same length).
std::string WithoutDate(std::string answer) {
  const size_t at = answer.find("\r\nDate: ");
  if (at == std::string::npos) return answer;
  // The search starts at + 2 to step over the line break in front of the name. A date that is cut
  // before its own line break is blanked to the end of the text.
  const size_t end = answer.find("\r\n", at + 2);
  // The value begins at + 8, behind the line break (2) and "Date: " (6). It is overwritten with as
  // many dashes and not removed, so the length of the answer stays comparable.
  answer.replace(at + 8, (end == std::string::npos ? answer.size() : end) - (at + 8),
                 (end == std::string::npos ? answer.size() : end) - (at + 8), '-');
  return answer;
}

TEST_F(HTTPSGet, AnswerComesWithItsHeadersTerminatedAndCutAtSizeMinusOne) {
  Recorder process;
  std::vector<char> buffer(4096, 'z');
  ASSERT_EQ(
      ProcessHTTPSGet(process, good_->Url("/hello").c_str(), buffer.data(), buffer.size(), 5000), 0)
      << process.error;
  const std::string answer = buffer.data();
  EXPECT_EQ(LHTTPGetReturnCode(buffer.data()), 200);
  EXPECT_NE(answer.find("\r\nX-Fake: yes\r\n"), std::string::npos) << answer;
  EXPECT_STREQ(LHTTPGetBody(buffer.data()), "hello world");
  char value[16];
  EXPECT_TRUE(LHTTPGetHeader(buffer.data(), "x-fake", value, sizeof(value)));
  EXPECT_STREQ(value, "yes");

  // The same answer into a buffer one byte short of it: cut, terminated, and a failure.
  std::vector<char> small(answer.size(), 'z');
  // For an answer of 150 bytes the buffer takes 149 of them and the terminator. The two requests
  // may fall into different seconds, so both texts go through WithoutDate before they are
  // compared.
  EXPECT_EQ(
      ProcessHTTPSGet(process, good_->Url("/hello").c_str(), small.data(), small.size(), 5000), 2);
  EXPECT_EQ(WithoutDate(small.data()), WithoutDate(answer.substr(0, answer.size() - 1)));
  EXPECT_NE(process.error.find("larger"), std::string::npos) << process.error;

  // A 404 is still a completed exchange: the result speaks of the transfer, and the status code
  // has to be asked for separately.
  EXPECT_EQ(
      ProcessHTTPSGet(process, good_->Url("/missing").c_str(), buffer.data(), buffer.size(), 5000),
      0);
  EXPECT_EQ(LHTTPGetReturnCode(buffer.data()), 404);
}

TEST(HTTPAnswer, StatusLinesAndAddresses) {
  // The line end may be missing, as in "HTTP/1.1 204", but the version must be HTTP/1.x and the
  // code must have three digits; otherwise the code is 0.
  struct {
    const char* answer;
    int code;
  } lines[] = {{"HTTP/1.0 200 OK\r\n\r\n", 200},
               {"HTTP/1.1 404 Not Found\r\n", 404},
               {"HTTP/1.1 204", 204},
               {"HTTP/2 200 OK\r\n", 0},
               {"HTTP/1.0 20 OK\r\n", 0},
               {"garbage", 0},
               {"", 0}};
  for (const auto& line : lines)
    EXPECT_EQ(LHTTPGetReturnCode(line.answer), line.code) << line.answer;

  // In the rows with ok false the last three columns are fillers: the loop goes on before
  // comparing them, as a refused address promises nothing about the fields.
  struct {
    const char* url;
    bool ok;
    const char* host;
    unsigned port;
    const char* path;
  } addresses[] = {{"https://example.com", true, "example.com", 443, "/"},
                   {"https://example.com:8443/a/b?c=d", true, "example.com", 8443, "/a/b?c=d"},
                   {"https://[::1]:99/x", true, "::1", 99, "/x"},
                   {"http://example.com/", false, "", 443, "/"},
                   {"https://user@example.com/", false, "", 443, "/"},
                   {"https://example.com:0/", false, "", 443, "/"},
                   {"https://example.com:70000/", false, "", 443, "/"},
                   {"https:///x", false, "", 443, "/"}};
  for (const auto& a : addresses) {
    LHTTPSAddress address;
    EXPECT_EQ(LHTTPSParseAddress(a.url, address), a.ok) << a.url;
    if (!a.ok) continue;
    EXPECT_STREQ(address.host, a.host) << a.url;
    EXPECT_EQ(address.port, a.port) << a.url;
    EXPECT_STREQ(address.path, a.path) << a.url;
  }
}

// Each refused peer fails before any byte of an answer is stored.
TEST_F(HTTPSGet, UntrustedExpiredAndMisnamedPeersAreRefused) {
  // The reasons are the texts of OpenSSL's certificate verification, so each case must fail for
  // its own cause and not just fail.
  struct {
    const char* pair;
    const char* reason;
  } cases[] = {{"stranger", "unable to get local issuer certificate"},
               {"expired", "certificate has expired"},
               {"otherhost", "hostname mismatch"}};
  for (const auto& c : cases) {
    lnettest::HttpsFake fake(folder_->path(), c.pair);
    ASSERT_NE(fake.port(), 0u);
    Recorder process;
    std::vector<char> buffer(1024, 'z');
    EXPECT_EQ(
        ProcessHTTPSGet(process, fake.Url("/hello").c_str(), buffer.data(), buffer.size(), 5000), 2)
        << c.pair;
    // The buffer was ended as an empty text and nothing was written behind that, which the
    // untouched 'z' shows.
    EXPECT_EQ(buffer[0], 0) << c.pair;
    EXPECT_EQ(buffer[1], 'z') << c.pair;
    EXPECT_NE(process.error.find(c.reason), std::string::npos) << c.pair << ": " << process.error;
  }
}

TEST_F(HTTPSGet, BadAnswersFailWithAMessage) {
  struct {
    const char* path;
    const char* reason;
  } cases[] = {{"/nostatus", "no status line"},
               {"/redirect", "another host"},
               {"/redirect-relative", "another host"},
               {"/short", "cut off"}};
  for (const auto& c : cases) {
    // A new Recorder for each case, so that a message left by the case before cannot satisfy the
    // search.
    Recorder process;
    std::vector<char> buffer(4096);
    EXPECT_EQ(
        ProcessHTTPSGet(process, good_->Url(c.path).c_str(), buffer.data(), buffer.size(), 5000), 2)
        << c.path;
    EXPECT_NE(process.error.find(c.reason), std::string::npos) << c.path << ": " << process.error;
  }
}

// A peer gone while the request is still going out: a failure with its reason, no hang.
TEST_F(HTTPSGet, APeerThatHangsUpWhileTheBodyGoesOutIsAFailure) {
  Recorder process;
  char buffer[256];
  // 8 << 20 is 8388608 bytes, more than socket buffers usually take at once, so sending is still
  // under way when the peer goes.
  const std::string body(8 << 20, 'b');
  EXPECT_EQ(ProcessHTTPSPost(process, good_->Url("/slam").c_str(), "text/plain", body.c_str(),
                             buffer, sizeof(buffer), 5000),
            2);
  // Only the presence of a reason is checked, since its wording can depend on the moment at which
  // the connection breaks.
  EXPECT_FALSE(process.error.empty());
}

TEST_F(HTTPSGet, OnlyLoopbackAddressesAreReachedUnderTheSwitch) {
  Recorder process;
  char buffer[256];
  // A documentation address (RFC 5737) that must never be tried.
  EXPECT_EQ(ProcessHTTPSGet(process, "https://192.0.2.1/", buffer, sizeof(buffer), 1000), 2);
  EXPECT_NE(process.error.find("not on this computer"), std::string::npos) << process.error;
  EXPECT_EQ(ProcessHTTPSGet(process, good_->Url("/hello", "127.0.0.1").c_str(), buffer,
                            sizeof(buffer), 5000),
            0)
      << process.error;
}

TEST_F(HTTPSGet, AStallingServerFailsWithinTheReceiveTimeOut) {
  Recorder process;
  char buffer[256];
  auto since = [](std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  };
  // A whole quick exchange: what the connection itself takes, apart from the waiting.
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(ProcessHTTPSGet(process, good_->Url("/hello").c_str(), buffer, sizeof(buffer), 1000),
            0);
  const auto connecting = since(start);
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(ProcessHTTPSGet(process, good_->Url("/stall").c_str(), buffer, sizeof(buffer), 1000),
            2);
  const auto ms = since(start);
  EXPECT_GE(ms, 1000);
  // If the quick exchange took 30 ms, the stalled one must end between 1000 and 1130 ms: not
  // before the time-out, and at most 100 ms late.
  EXPECT_LE(ms, 1100 + connecting);
  EXPECT_NE(process.error.find("too long"), std::string::npos) << process.error;
}

TEST_F(HTTPSGet, AStopEndsAWaitingRequestAtOnce) {
  Recorder process;
  char buffer[256];
  std::atomic<long long> stoppedAt{0};
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The time is noted before the flag is set, so the measured span covers all of the reaction to
    // the stop.
    stoppedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
    process.stop = true;
  });
  // EXPECT and not ASSERT: an early return would destroy a thread that is not joined, which ends
  // the whole program. The time-out of 60000 ms is far off, so only the stop can end the request
  // this soon.
  EXPECT_EQ(ProcessHTTPSGet(process, good_->Url("/stall").c_str(), buffer, sizeof(buffer), 60000),
            1);
  const long long endedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
  stopper.join();
  EXPECT_LT(endedAt - stoppedAt.load(), 100);
}

}  // namespace
