/*
 * Asks the user about a previous run that failed and, on a yes, opens a bug-report address. Two
 * paths lead there: a stored crash record, offered directly, and the hang detector, which is
 * handed the questions as a callback. Both build the address with LBugReportAddress and reach the
 * user only through LCrashReportQuestions, so alerts and browser can be replaced. The crash offer
 * runs first, because its result tells the hang path whether to stay silent.
 */
#include "llib/gui/crash_report_offer.h"

#include <unistd.h>

#include "llib/gen/formatter.h"
#include "llib/gui/alert.h"
#include "llib/sys/cf_url.h"
#include "llib/sys/system_version.h"
#include "llib/sys/web_pages.h"
#include "llib/unix/crash_signals.h"
#include "llib/unix/hang_detector.h"

LCrashReportQuestions LCrashReportDefaultQuestions() {
  LCrashReportQuestions questions;
  // The alert takes the message before the headline, the reverse of ask's order.
  questions.ask = [](const char* headline, const char* message, const char* yes, const char* no) {
    return LAlertWithButtonText::DisplayYesNo(nullptr, message, headline, yes, no);
  };
  questions.open = [](const char* address) { LCFURL::GotoURL(address); };
  return questions;
}

std::string LBugReportAddress(const char* version, const char* xi) {
  LStringLongTemplate<char> address;
  sprintf(address, "%s/software/bug.html?software=Qumara&version=%U&xi=%U", kLMakerSite, version, xi);
  return address.GetString();
}

bool LOfferCrashReportFromLastRun(const LCrashReportQuestions& questions, const char* version) {
  LCrashRecord record;
  // Taking the record also uses it up, so a second call finds none and returns false.
  if (!LDebugTakeCrashRecord(record))
    return false;
  char message[1024];
  char code[32];
  snprintf(code, sizeof code, "SIGNAL%d", record.signal);
  snprintf(message, sizeof message,
           "Qumara Video Editor has crashed with an abnormal exception.\r\n\r\nWould you be willing to complete a "
           "Orvane Software Bug Report so our programmers can try to fix this? If so, please click Report and then "
           "enter the field to tell us exactly what you were doing and that you received a \"%s\" exception code.",
           code);
  if (questions.ask && questions.ask("Abnormal Signal Crash", message, "Report", "Don't Report") && questions.open)
    questions.open(LBugReportAddress(version, ("GUI-" + record.xi).c_str()).c_str());
  // True even when the user declined or ask is unset: the result reports the record, not the
  // answer.
  return true;
}

void LStartHangDetector(const LCrashReportQuestions& questions, const char* version, bool crashOffered) {
  if (crashOffered) {
    LDebugHangDetectorInit(nullptr);
    return;
  }
  // questions is held by reference and version as a bare pointer, so both must outlive the last
  // call of this callback.
  LDebugHangDetectorInit([&questions, version] {
    if (!questions.ask)
      return;
    if (!questions.ask("Abnormal Termination Detected",
                       "Did Qumara Video Editor hang or crash when last run?\r\n\r\nClick 'It Crashed' if the program "
                       "failed. Click 'Something Else' if it was because of something else (a hard logoff for example) "
                       "or if you did not notice anything wrong or don't remember.",
                       "It Crashed", "Something Else"))
      return;
    if (questions.pauseMs > 0)
      usleep(static_cast<useconds_t>(questions.pauseMs) * 1000);
    if (questions.ask("Abnormal Termination Detected",
                      "Would you be willing to complete an Orvane Software Bug Report so our programmers can try to "
                      "fix this? Please click 'Report Bug' and then enter the field to tell us exactly what you did so "
                      "we can attempt to repeat it and fix it.",
                      "Report Bug", "No") &&
        questions.open) {
      char xi[64];
      // The minor version is padded to two digits: 10 and 14 give Mac1014, 10 and 9 give Mac1009.
      snprintf(xi, sizeof xi, "AbTermOrHang-Mac%d%02d", kLOSVersionMajor, kLOSVersionMinor);
      questions.open(LBugReportAddress(version, xi).c_str());
    }
  });
}
