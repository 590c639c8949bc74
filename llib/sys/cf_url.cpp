/*
 * Builds file URLs from paths, takes web addresses as they are, turns a URL back into a path and
 * hands permitted addresses to the desktop's opener. An LCFURL is either valid with a complete
 * text or empty, and both creators empty it first, so a failure leaves no old URL behind. GotoURL
 * checks the address's form, then whether it may be opened, and just then looks for the opener.
 * The opener's end is handled later by a closure that owns what it needs.
 */
#include "llib/sys/cf_url.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "llib/gen/text_encoders.h"
#include "llib/gen/text_writers.h"
#include "llib/gen/utf8_text.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"
#include "llib/unix/resources_folder.h"
#include "platform/main_queue/main_queue.h"

namespace {

// The opener fails within this when no program takes the address; a failure after it is a
// browser that it ran ending badly, long after the page was shown.
constexpr auto kOpenerAnswer = std::chrono::seconds(20);

// Atomic because the handler may be set on one thread while an opener's end is handled on another.
std::atomic<LCFURL::NotOpenedHandler> notOpened{nullptr};

void ReportNotOpened(const char* address) {
  // Loaded once, so the handler tested here is the one called later, even if another is set in
  // between.
  LCFURL::NotOpenedHandler handler = notOpened.load();
  if (handler == nullptr) return;
  // The closure keeps its own copy of the address, since the caller's text may be gone when the
  // main thread runs it.
  platform::main_queue::PostToMainThread(&notOpened,
                                         [handler, wanted = std::string(address)] { handler(wanted.c_str()); });
}

bool IsSchemeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

bool IsValidAddress(const char* address) {
  if (!address) return false;
  const char* p = address;
  // An empty text fails here too, as its first character is the closing zero.
  if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) return false;
  while (IsSchemeCharacter(*p)) ++p;
  if (*p != ':') return false;
  for (p = address; *p; ++p) {
    // Unsigned, so that the bytes of UTF-8 characters from 0x80 up are not taken for negative
    // values and refused as control characters.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes of a URL path; '+' stays (it is form encoding's space, not a path's).
void DecodePath(LStringLongTemplate<char>& path, const char* from, const char* end) {
  LStringLongTemplateWriter<char> writer(path);
  for (const char* p = from; p < end; ++p) {
    int high, low;
    // The length test keeps both digits inside the path. An incomplete or malformed escape is
    // copied as it stands: "100%" stays "100%", while "%41" becomes "A".
    if (*p == '%' && end - p >= 3 && (high = HexValue(p[1])) >= 0 && (low = HexValue(p[2])) >= 0) {
      char byte = static_cast<char>(high * 16 + low);
      // "%00" is dropped, as a zero byte would end the path early.
      if (byte) writer.AddCharacter(byte);
      p += 2;
    } else {
      writer.AddCharacter(*p);
    }
  }
  writer.Terminate();
}

bool HasScheme(const char* address, const char* scheme) {
  size_t n = std::strlen(scheme);
  return strncasecmp(address, scheme, n) == 0 && address[n] == ':';
}

// A local file address of a page of the program's own help or of its README, links and
// ".." resolved.
bool IsHelpPageAddress(const char* address) {
  // The third slash means that the address names no host.
  if (strncasecmp(address, "file:///", 8) != 0) return false;
  LCFURL url;
  LFilePathBuffer help, path, readme;
  char realHelp[PATH_MAX], realPath[PATH_MAX];
  if (!url.CreateFromWebURL(address)) return false;
  url.GetString(path, sizeof path);
  // realpath fails for a file that does not exist, so a missing page is refused here.
  if (!realpath(path, realPath)) return false;
  if (LGuiGetReadmeFile(readme) && std::strcmp(realPath, readme) == 0) return true;
  if (!LFile::GetHelpFolder(help) || !realpath(help, realHelp)) return false;
  size_t n = std::strlen(realHelp);
  // The '/' after the prefix matters: with the help in "/opt/help", "/opt/help/a.html" passes but
  // "/opt/help2/a.html" does not.
  return std::strncmp(realPath, realHelp, n) == 0 && realPath[n] == '/';
}

// What the desktop's opener may be handed: web pages and mail, and the help's own pages;
// any other scheme could start whatever program the desktop has registered for it.
bool MayBeOpened(const char* address) {
  return HasScheme(address, "http") || HasScheme(address, "https") ||
         HasScheme(address, "mailto") || IsHelpPageAddress(address);
}

}  // namespace

bool LCFURL::CreateFromFullPath(const char* path) {
  Release();
  if (!path || !*path) return false;
  // Built in a local text and assigned at the end, so a failing getcwd leaves this object without
  // URL.
  LStringLongTemplate<char> url(260u);
  {
    LStringLongTemplateWriter<char> writer(url);
    writer.AddCharacters("file://", 7);
    if (path[0] != '/') {
      char* folder = getcwd(nullptr, 0);
      if (!folder) return false;
      for (const char* p = folder; *p; ++p) {
        if (*p == '/') writer.AddCharacter('/');
        else LURIEncodeToWriterDirect(writer, static_cast<unsigned char>(*p));
      }
      free(folder);
      writer.AddCharacter('/');
    }
    // Each '/' is written as it is, since it separates folders; the other bytes go through the
    // encoder.
    for (const char* p = path; *p; ++p) {
      if (*p == '/') writer.AddCharacter('/');
      else LURIEncodeToWriterDirect(writer, static_cast<unsigned char>(*p));
    }
    struct stat info;
    size_t length = std::strlen(path);
    // The path is not empty here, so it has a last character; one that already ends in '/' gets no
    // second.
    if (path[length - 1] != '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode)) writer.AddCharacter('/');
    writer.Terminate();
  }
  url_.Assign(url);
  valid_ = true;
  return true;
}

bool LCFURL::CreateFromWebURL(const char* address) {
  Release();
  if (!IsValidAddress(address)) return false;
  url_ = address;
  valid_ = true;
  return true;
}

void LCFURL::Release() {
  url_ = LStringLongTemplate<char>();
  valid_ = false;
}

void LCFURL::GetString(char* buffer, size_t size) const {
  if (size == 0) return;
  buffer[0] = 0;
  // Both creators guarantee a ':' in a valid URL, so the search for it below finds one.
  if (!valid_) return;
  // The path runs from the end of "scheme://authority" (or the ':') to '?' or '#'.
  const char* p = std::strchr(url_.GetString(), ':') + 1;
  if (p[0] == '/' && p[1] == '/') {
    p += 2;
    while (*p && *p != '/' && *p != '?' && *p != '#') ++p;
  }
  // Cut before decoding, so that an escaped "%3F" or "%23" stays part of the path as '?' or '#'.
  const char* end = p + std::strcspn(p, "?#");
  LStringLongTemplate<char> path;
  DecodePath(path, p, end);
  size_t length = path.GetLength();
  char* text = path.GetBuffer();
  // "/tmp/" becomes "/tmp", but the root "/" keeps its one slash.
  if (text && length > 1 && text[length - 1] == '/') text[length - 1] = 0;
  utf8strlcpy(buffer, path.GetString(), size);
}

void LCFURL::SetNotOpenedHandler(NotOpenedHandler handler) { notOpened.store(handler); }

// A refused address gives false without telling the handler; a missing opener gives false and is
// also reported. True means just that the opener was started, as its failure shows later.
bool LCFURL::GotoURL(const char* address, bool tellWhenNotOpened) {
  if (!IsValidAddress(address) || !MayBeOpened(address)) return false;
  LStringLongTemplate<char> opener;
  if (!FindProgramOnPath("xdg-open", opener)) {
    if (tellWhenNotOpened) ReportNotOpened(address);
    return false;
  }
  const char* argv[] = {opener.GetString(), address, nullptr};
  // No wait: the opener may run as long as the browser it starts.
  const auto started = std::chrono::steady_clock::now();
  auto ended = [wanted = std::string(address), started, tellWhenNotOpened](LProcessResult result, int status) {
    // A nonzero status after 2 seconds is reported, the same status after 5 minutes is not.
    if (tellWhenNotOpened && (result != kLProcessCompleted || status != 0) &&
        std::chrono::steady_clock::now() - started < kOpenerAnswer)
      ReportNotOpened(wanted.c_str());
  };
  return ProcessStartCommandLineProcess(argv, std::move(ended));
}

// With no opener this returns false and does not call notOpened. There is no time limit here: a
// failure runs notOpened however late it comes.
bool LCFURL::GotoURL(const char* address, std::function<void()> notOpened) {
  if (!IsValidAddress(address) || !MayBeOpened(address)) return false;
  LStringLongTemplate<char> opener;
  if (!FindProgramOnPath("xdg-open", opener)) return false;
  const char* argv[] = {opener.GetString(), address, nullptr};
  auto ended = [notOpened = std::move(notOpened)](LProcessResult result, int status) {
    // An empty function is allowed and tested for, because calling one would throw.
    if ((result != kLProcessCompleted || status != 0) && notOpened) notOpened();
  };
  return ProcessStartCommandLineProcess(argv, std::move(ended));
}
