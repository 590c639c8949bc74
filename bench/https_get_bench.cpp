// HTTPS GETs from a loopback fake (Python's http.server with ssl, a test CA made with
// openssl), beside curl --cacert fetching the same addresses in the same run: 1,000 small
// answers (curl gets them all in one process) and one of 50 MB. vs_curl is curl's time over
// ours, so 1.0 is curl's throughput and more is faster.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "llib/net/https_fake.h"
#include "llib/net/https_request.h"
#include "llib/net/loopback_only.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Each iteration times our GETs first, then curl on the same address, so both sides meet about the
// same machine load and the ratio is taken from totals gathered together. Only our seconds go to
// SetIterationTime; curl's time shows up in the counters alone. Both benchmarks share one server
// fixture, built on first use, and must see ok() before they ask it for an address.
constexpr int kSmallGets = 1000;
constexpr size_t kLargeBytes = 50u * 1024 * 1024;

// Each step of the constructor needs the one before it, and an early return leaves fake null,
// which ok() reports. The CA variable and the loopback switch are set before any request is made.
struct Fixture {
  Fixture() {
    std::string pattern = "/tmp/qumara-https-bench-XXXXXX";
    // mkdtemp writes the final name over the X's in place; folder is set only after it succeeds,
    // so the destructor has nothing to remove otherwise.
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
    if (!lnettest::MakeCertificates(folder)) return;
    setenv("SSL_CERT_FILE", (folder + "/ca.pem").c_str(), 1);
    LNetSetLoopbackOnly(true);
    fake = std::make_unique<lnettest::HttpsFake>(folder, "good");
  }
  ~Fixture() {
    // The server goes before the folder it was given. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    fake.reset();
    std::error_code error;
    if (!folder.empty()) std::filesystem::remove_all(folder, error);
  }
  bool ok() const { return fake && fake->port() != 0; }
  std::string folder;
  std::unique_ptr<lnettest::HttpsFake> fake;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns -1 for a failed run, which no steady_clock difference can be. Every address needs its
// own -o, so 1,000 of them make 5 + 3 * 1000 = 3005 arguments.
double Curl(const std::string& ca, const std::vector<std::string>& urls) {
  std::vector<std::string> argv = {"curl", "--cacert", ca, "-s", "-f"};
  for (const std::string& url : urls) {
    argv.push_back("-o");
    argv.push_back("/dev/null");
    argv.push_back(url);
  }
  // Started after the arguments are built, so the time holds curl's process start and transfers
  // but not our string work.
  const auto start = std::chrono::steady_clock::now();
  if (lnettest::Run(argv) != 0) return -1;
  return Seconds(start);
}

void BM_SmallGetsBesideCurl(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok()) return state.SkipWithError("no HTTPS fake (openssl and python3 are needed)");
  const std::string url = f.fake->Url("/hello");
  std::vector<char> buffer(4096);
  double ours = 0, curl = 0;
  for (auto _ : state) {
    LProcessInterfaceVoid process;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSmallGets; ++i)
      if (ProcessHTTPSGet(process, url.c_str(), buffer.data(), buffer.size(), 10000) !=
              kLProcessCompleted ||
          LHTTPGetReturnCode(buffer.data()) != 200)
        return state.SkipWithError("a GET failed");
    // Read before curl runs, which would otherwise be counted as ours.
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    ours += seconds;
    const double theirs = Curl(f.folder + "/ca.pem", std::vector<std::string>(kSmallGets, url));
    if (theirs < 0) return state.SkipWithError("curl failed");
    curl += theirs;
  }
  state.counters["curl_s"] = curl / double(state.iterations());
  // A ratio of sums, not a mean of ratios: 3 s of curl against 2 s of ours gives 1.5.
  state.counters["vs_curl"] = curl / ours;
  state.SetItemsProcessed(int64_t(state.iterations()) * kSmallGets);
}
BENCHMARK(BM_SmallGetsBesideCurl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargeGetBesideCurl(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok()) return state.SkipWithError("no HTTPS fake (openssl and python3 are needed)");
  const std::string url = f.fake->Url("/big?n=" + std::to_string(kLargeBytes));
  // The extra 4096 bytes leave room for more than the 52,428,800 bytes of the body.
  std::vector<char> buffer(kLargeBytes + 4096);
  double ours = 0, curl = 0;
  for (auto _ : state) {
    LProcessInterfaceVoid process;
    const auto start = std::chrono::steady_clock::now();
    if (ProcessHTTPSGet(process, url.c_str(), buffer.data(), buffer.size(), 10000) !=
        kLProcessCompleted)
      return state.SkipWithError("the GET failed");
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    ours += seconds;
    const double theirs = Curl(f.folder + "/ca.pem", {url});
    if (theirs < 0) return state.SkipWithError("curl failed");
    curl += theirs;
  }
  state.counters["curl_s"] = curl / double(state.iterations());
  state.counters["vs_curl"] = curl / ours;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLargeBytes));
}
BENCHMARK(BM_LargeGetBesideCurl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
