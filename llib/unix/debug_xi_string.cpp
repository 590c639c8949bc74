/*
 * Builds the diagnostic code in the caller's buffer by appending its parts in order. The two
 * generators differ in how they fetch the thread's tag and in whether the code is a text or a
 * number; one formatter does the rest. It takes the activity from the shared status text when the
 * calling thread owns that, otherwise from the command globals on the main thread, and adds none
 * on other threads.
 */
#include "llib/unix/debug_xi_string.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "llib/sys/system_version.h"
#include "llib/unix/debug_thread_data.h"

namespace {

std::atomic<int> gdwMainThreadId{0};
char gStatusText[260];
std::atomic<int> gStatusThread{0};

// Text built by hand, without the C library's formatting: the crash handler uses it too.
class Appender {
public:
  // Writes the terminator at once, so size must be at least 1; both generators return early on 0.
  Appender(char* out, size_t size) : out_(out), size_(size) { out_[0] = '\0'; }
  Appender& Text(const char* text) {
    // One byte stays reserved for the terminator; text beyond that is cut, and null adds nothing.
    for (; text != nullptr && *text != '\0' && used_ + 1 < size_; ++text)
      out_[used_++] = *text;
    out_[used_] = '\0';
    return *this;
  }
  Appender& Number(long value, int minimumDigits = 1) {
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    // Negated as unsigned, because the most negative long has no positive counterpart.
    unsigned long rest = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
      // Digits come out lowest first and are reversed below; zeros pad up to minimumDigits, so 4
      // with two digits gives "04".
      digits[n++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0 || n < minimumDigits);
    char text[26];
    int t = 0;
    if (negative)
      text[t++] = '-';
    while (n > 0)
      text[t++] = digits[--n];
    text[t] = '\0';
    return Text(text);
  }
  size_t Length() const { return used_; }

private:
  char* out_;
  size_t size_;
  size_t used_ = 0;
};

bool OnMainThread() {
  // Zero means that no thread was set; the process's first thread then counts, the one whose
  // thread identifier equals the process identifier.
  int main = gdwMainThreadId.load();
  return main == 0 ? getpid() == gettid() : main == int(gettid());
}

size_t FormatXI(char* out, size_t size, const char* code, long numericCode, const char* module, bool haveTag,
                const char* tag) {
  Appender text(out, size < 260 ? size : 260);
  if (code != nullptr)
    text.Text(code);
  else
    text.Number(numericCode);
  text.Text("-MacIntel").Number(kLOSVersionMajor).Number(kLOSVersionMinor, 2).Text("-").Text(module).Text("-");
  // The entries' own texts are always empty in this program.
  if (!haveTag)
    text.Text("Unknown");
  else if (!(tag[0] >= '0' && tag[0] <= '9'))
    text.Text(tag);
  if (gStatusThread.load() == int(gettid())) {
    text.Text(gStatusText);
  } else if (OnMainThread()) {
    switch (gwDebugCurrentCommand) {
      case 0: text.Text("Ukn0(LstCmd").Number(gwDebugLastCommand).Text(")"); break;
      case 1: text.Text("GloIni1"); break;
      case 2: text.Text("GuiIni2"); break;
      case 3: text.Text("GuiDes3"); break;
      case 4: text.Text("GloDes4"); break;
      default: text.Text("(Cmd").Number(gwDebugCurrentCommand).Text(")"); break;
    }
  }
  return text.Length();
}

}  // namespace

void LDebugSetMainThread() { gdwMainThreadId.store(int(gettid())); }

void LDebugGenerateXIString(char* out, size_t size, const char* code, const char* module) {
  if (size == 0)
    return;
  char tag[8] = {};
  bool haveTag = LDebugThreadDataGetTag(tag);
  FormatXI(out, size, code != nullptr ? code : "", 0, module, haveTag, tag);
}

size_t LDebugGenerateXIStringInSignal(char* out, size_t size, int signal, const char* module) {
  if (size == 0)
    return 0;
  int index = -1;
  char tag[8] = {};
  // Looks the tag up without the table's lock, which the interrupted thread might itself be
  // holding.
  bool haveTag = LDebugThreadDataFindOwn(index, tag);
  return FormatXI(out, size, nullptr, signal, module, haveTag, tag);
}

void LDebugThreadStatusSet(const char* text) {
  snprintf(gStatusText, sizeof gStatusText, "%s", text != nullptr ? text : "");
  // Stored after the text is written, so the owner's identifier does not appear before its text.
  gStatusThread.store(int(gettid()));
}

void LDebugThreadStatusClear() {
  int own = int(gettid());
  // Swaps in 0 only while the caller's identifier is still stored, so another thread's status
  // stays.
  gStatusThread.compare_exchange_strong(own, 0);
}
