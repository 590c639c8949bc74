#include "llib/gui/address_not_opened_alert.h"

#include <string>

#include "llib/gui/alert.h"
#include "llib/gui/clipboard.h"
#include "llib/sys/cf_url.h"

namespace {

// A zero-width space after each '&' lets the text break between a query's fields; the
// address copied stays as it is.
std::string Breakable(const char* address) {
  std::string text;
  for (const char* p = address; *p != 0; ++p) {
    text += *p;
    if (*p == '&') text += "\u200B";
  }
  return text;
}

}  // namespace

void LInstallAddressNotOpenedAlert() { LCFURL::SetNotOpenedHandler(LShowAddressNotOpenedAlert); }

void LShowAddressNotOpenedAlert(const char* address) {
  const std::string message =
      "No web browser or other program on this computer opens this address:\n\n" + Breakable(address);
  LAlert alert(nullptr, message.c_str(), "The address could not be opened.");
  alert.SetIcon(LAlert::kIconNote);
  alert.SetDefaultText("OK");
  alert.SetOtherText("Copy Address");
  if (alert._Run() == LAlert::kResultOther) LClipboardCopyText(address);
}
