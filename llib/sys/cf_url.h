// LCFURL: an owned URL, a file URL made from a path or a web address, or no
// URL at all. GotoURL opens a web address with the user's default
// application, started with an argument vector, never through a shell.
#pragma once

#include <cstddef>
#include <functional>

#include "llib/gen/string_long.h"

class LCFURL {
public:
  LCFURL() = default;
  LCFURL(const LCFURL&) = delete;
  LCFURL& operator=(const LCFURL&) = delete;

  // A "file://" URL naming the path (relative paths are taken from the
  // current folder), with a closing '/' when it names an existing folder.
  bool CreateFromFullPath(const char* path);
  // An absolute address: a scheme (a letter, then letters, digits, '+', '-'
  // or '.'), a ':', and no control character or space. Otherwise no URL.
  bool CreateFromWebURL(const char* address);
  void Release();
  bool IsValid() const { return valid_; }

  // The URL's file-system path (percent escapes decoded, no closing '/'),
  // cut at whole characters to size - 1 bytes; "" without URL.
  void GetString(char* buffer, size_t size) const;
  // The URL itself, "" without URL.
  const char* GetURLString() const { return url_.GetString(); }

  // Starts "xdg-open" (the first in an absolute folder of PATH) with the
  // address as its one argument and does not wait for it. Only http, https
  // and mailto addresses are handed over, and file addresses of pages inside
  // the program's help folder; false for any other, for what is no valid URL,
  // or when there is no opener to start.
  static bool GotoURL(const char* address, bool tellWhenNotOpened = true);
  // As GotoURL, telling no handler: notOpened runs instead, on a thread of its own, when
  // the opener ends saying that nothing could open the address.
  static bool GotoURL(const char* address, std::function<void()> notOpened);
  // Runs on the main thread, after GotoURL has returned, with an address that it handed
  // over when there was no opener or the opener said that nothing could open it; not for
  // the pages that nobody asked for (tellWhenNotOpened false).
  using NotOpenedHandler = void (*)(const char* address);
  static void SetNotOpenedHandler(NotOpenedHandler handler);

private:
  LStringLongTemplate<char> url_;
  bool valid_ = false;
};
