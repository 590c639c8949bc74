/*
 * Looks after what happens around closing the main window, and hands share pages to the browser.
 * The close sequence runs once per object: it notes the first close, then counts the close and may
 * ask for a rating. The destroy event runs that sequence if no close did, then saves the usage
 * counts that the constructor loaded. The share commands all build on the encoded product page,
 * which the constructor prepares once.
 */
#include "app/main_window_util_base.h"

#include "llib/gen/string_long.h"
#include "llib/gen/string_short.h"
#include "llib/gui/dialog_menu.h"
#include "llib/sys/cf_url.h"
#include "llib/sys/user_setting_values.h"
#include "llib/sys/web_pages.h"
#include "llib/unix/command_usage_counts.h"
#include "llib/unix/xml_settings_file.h"

namespace {

// Compared with the count stored before the current close is added: the first close reads 0, the
// twelfth reads 11.
constexpr int kRateAfterRuns = 11;

std::string Encoded(const std::string& text) {
  LStringLongTemplate<char> out;
  out.sprintf("%U", text.c_str());
  return out.GetString();
}

bool Open(const std::string& address) { return LCFURL::GotoURL(address.c_str()); }

std::string MakerPage(const char* page) {
  LStringLongTemplate<char> url;
  LGetOrvaneWebPageURL(url, page);
  return url.GetString();
}

}  // namespace

std::string LCustomGetURLWithProtocol() {
  // Unset, the product's page is the README that ships with it.
  LStringLongTemplate<char> readme;
  LHelpGetReadmeURL(readme);
  // The maker's page stands in only when the readme lookup gives an empty string.
  const std::string fallback = readme.GetLength() > 0 ? readme.GetString() : MakerPage(kLDistributorPage);
  LStringShortTemplate<char> value;
  LSharedSettingGetString("Distributor", "URL", fallback.c_str(), value);
  std::string url = value.GetString();
  // A value that already has a scheme comes back as it is, which also keeps the readme fallback
  // unchanged.
  if (url.find("http://") != std::string::npos || url.find("https://") != std::string::npos ||
      url.rfind("file://", 0) == 0)
    return url;
  return "https://" + url;
}

LMainWindowUtilBase::LMainWindowUtilBase() {
  LOptionsCountLoad();
  productPage_ = MakerPage(kLDistributorPage);
  // Encoded after the page is set, because the share commands put it inside a query string, where
  // raw separators would break the address.
  productPageEncoded_ = Encoded(productPage_);
}

void LMainWindowUtilBase::FirstExitAfterInstallCheck() {
  // The first close is noted, and that is all: no page opens unasked, and nothing about the
  // program's use leaves the computer.
  if (!LUserSettingGet<bool>("Settings", "Thanks", false)) LUserSettingSet<bool>("Settings", "Thanks", true);
}

int LMainWindowUtilBase::AskRateIt(WindowRef window) {
  // CheckRateIt tells answers from refusals by these ids: 5000 to 5003 are answers, 5004 is none.
  static const LDialogMenuItem kChoices[] = {
      {5000, "I Love It", "This is a really good program"},
      {5001, "It's OK", "This is an acceptable program"},
      {5002, "It Needs Work", "It is usable but could be improved"},
      {5003, "I Hate It", "If you don't like this program"},
      {5004, "I don't want to tell you", nullptr},
      {},
  };
  LDialogMenu dialog(window, "Qumara Video Editor - Rate This Program",
                     "Please let us know what you think of this program.", "", kChoices, 5000,
                     true);
  return dialog.Run();
}

bool LMainWindowUtilBase::CheckRateIt(WindowRef window) {
  int runs = LUserSettingGet<int>("Settings", "Runs", 0);
  // Stored before the dialog opens, so the close is counted whatever happens to the prompt.
  LUserSettingSet<int>("Settings", "Runs", runs + 1);
  // An exact match, not "at least": without an answer the count moves on to 12 and the prompt does
  // not return.
  if (runs != kRateAfterRuns) return false;
  int choice = AskRateIt(window);
  // An answer restarts the count, so the next prompt comes twelve closes later. With 5004 or -1
  // the stored 12 stays.
  if (choice >= kRateLoveIt && choice < kRateNoAnswer) LUserSettingSet<int>("Settings", "Runs", 0);
  return true;
}

void LMainWindowUtilBase::MainWindowCloseProgramSequence(WindowRef window) {
  // A close that is retried (a modal window was closed first) counts once.
  if (closeSequenceRun_) return;
  // Set before the prompt runs, so a second close arriving while the dialog is open returns at
  // once.
  closeSequenceRun_ = true;
  FirstExitAfterInstallCheck();
  CheckRateIt(window);
}

void LMainWindowUtilBase::EvMainWindowUtilBaseDestroy(WindowRef /*window*/) {
  // Covers a window destroyed without a close. The prompt gets no owner window, since this one is
  // going away.
  if (!closeSequenceRun_) MainWindowCloseProgramSequence(nullptr);
  LOptionsCountSave();
}

bool LMainWindowUtilBase::CmShareFacebook() {
  return Open(std::string(kLShareFacebook) + "sharer/sharer.php?u=" + productPageEncoded_);
}

bool LMainWindowUtilBase::CmShareLinkedIn() {
  return Open(std::string(kLShareLinkedIn) + "shareArticle?url=" + productPageEncoded_ +
              "&title=Orvane+Software&mini=true");
}

bool LMainWindowUtilBase::CmShareStumbleUpon() {
  return Open(std::string(kLShareStumbleUpon) + "submit?url=" + productPageEncoded_ +
              "&title=Orvane+Software");
}

bool LMainWindowUtilBase::CmShareGooglePlus() {
  return Open(std::string(kLShareGooglePlus) + "_/+1/confirm?hl=en&url=" + productPageEncoded_);
}

bool LMainWindowUtilBase::CmShareTwitter() {
  std::string url = std::string(kLShareTwitter) +
                    "?status=" + Encoded("I just downloaded Qumara Video Editor. Try it here: ") +
                    productPageEncoded_;
  // Limits the whole address, status text included, to 2047 characters; a shorter one passes
  // unchanged.
  return Open(url.substr(0, 2047));
}
