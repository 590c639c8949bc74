// A 200 MB upload to the loopback HTTPS fake, streamed from the file as the upload clients
// send it, beside curl --cacert ca.pem -T sending the same file to the same address in the
// same run; vs_curl is curl's time over ours (1.0 is curl's throughput, the goal is 0.8 or
// more). The stop benchmark times how long a stop in the middle of a 100 MB upload takes to
// end it (the goal: within 200 ms).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "llib/net/https_fake.h"
#include "llib/net/https_request.h"
#include "llib/net/loopback_only.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr size_t kUploadBytes = 200u * 1024 * 1024;
constexpr size_t kStopBytes = 100u * 1024 * 1024;

struct Fixture {
  Fixture() {
    std::string pattern = "/tmp/qumara-upload-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    folder = pattern;
    if (!lnettest::MakeCertificates(folder)) return;
    setenv("SSL_CERT_FILE", (folder + "/ca.pem").c_str(), 1);
    LNetSetLoopbackOnly(true);
    fake = std::make_unique<lnettest::HttpsFake>(folder, "good");
    file = folder + "/upload.bin";
    std::ofstream out(file, std::ios::binary);
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 7919 >> 3);
    for (size_t done = 0; done < kUploadBytes; done += block.size()) {
      block[0] = char(done >> 20);
      out.write(block.data(), std::streamsize(block.size()));
    }
  }
  ~Fixture() {
    fake.reset();
    std::error_code error;
    if (!folder.empty()) std::filesystem::remove_all(folder, error);
  }
  bool ok() const { return fake && fake->port() != 0; }
  std::string folder;
  std::string file;
  std::unique_ptr<lnettest::HttpsFake> fake;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

LProcessResult Send(LProcessInterface& process, const Fixture& f, size_t bytes, std::vector<char>& answer) {
  const int fd = open(f.file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kLProcessFailed;
  const LHTTPSFileBody body = {fd, 0, bytes, 0, bytes};
  const LProcessResult result = ProcessHTTPSSendFile(process, "PUT", f.fake->Url("/sink").c_str(), nullptr,
                                                     "application/octet-stream", body, answer.data(),
                                                     answer.size(), 60000);
  close(fd);
  return result;
}

void BM_UploadBesideCurl(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok()) return state.SkipWithError("no HTTPS fake (openssl and python3 are needed)");
  std::vector<char> answer(4096);
  double ours = 0, curl = 0;
  for (auto _ : state) {
    LProcessInterfaceVoid process;
    const auto start = std::chrono::steady_clock::now();
    if (Send(process, f, kUploadBytes, answer) != kLProcessCompleted || LHTTPGetReturnCode(answer.data()) != 200)
      return state.SkipWithError("the upload failed");
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    ours += seconds;
    const auto curlStart = std::chrono::steady_clock::now();
    if (lnettest::Run({"curl", "--cacert", f.folder + "/ca.pem", "-s", "-f", "-o", "/dev/null", "-T", f.file,
                       f.fake->Url("/sink")}) != 0)
      return state.SkipWithError("curl failed");
    curl += Seconds(curlStart);
  }
  state.counters["curl_s"] = curl / double(state.iterations());
  state.counters["vs_curl"] = curl / ours;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUploadBytes));
}
BENCHMARK(BM_UploadBesideCurl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Stops once a fifth is sent; the time is from the stop to the end of the call.
class StopAtFifth : public LProcessInterfaceVoid {
public:
  bool IsToStop() override { return stop; }
  void SetProgress(double fraction) override {
    if (fraction >= 0.2 && !stop) {
      stop = true;
      at = std::chrono::steady_clock::now();
    }
  }
  bool stop = false;
  std::chrono::steady_clock::time_point at;
};

void BM_StopInTheMiddle(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok()) return state.SkipWithError("no HTTPS fake (openssl and python3 are needed)");
  std::vector<char> answer(4096);
  double worst = 0;
  for (auto _ : state) {
    StopAtFifth process;
    if (Send(process, f, kStopBytes, answer) != kLProcessStopped) return state.SkipWithError("no stop");
    const double seconds = Seconds(process.at);
    state.SetIterationTime(seconds);
    if (seconds > worst) worst = seconds;
  }
  state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_StopInTheMiddle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
