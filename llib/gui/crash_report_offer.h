// At start, what the run before left: after a crash signal the user is offered, once, the
// maker's bug-report page with the crash's XI string; after a run that was killed or hung
// (the hang marker), the user is asked whether it crashed and then offered the page. Both
// questions are alerts; the page opens in the browser, always over https.
#pragma once

#include <functional>
#include <string>

struct LCrashReportQuestions {
  // true for the first button ("Report", "It Crashed", "Report Bug").
  std::function<bool(const char* headline, const char* message, const char* yes, const char* no)> ask;
  std::function<void(const char* address)> open;
  // The wait between the two hang questions.
  int pauseMs = 600;
};

// The alerts and the browser.
LCrashReportQuestions LCrashReportDefaultQuestions();

// "https://www.orvanelabs.com/software/bug.html?software=Qumara&version=<v>&xi=<xi>", xi
// URL-encoded.
std::string LBugReportAddress(const char* version, const char* xi);

// The crash record of the run before, offered once; true when there was one.
bool LOfferCrashReportFromLastRun(const LCrashReportQuestions& questions, const char* version);
// The hang marker test of the main window's start: asks only when the marker says so. After
// a crash that was just offered the marker goes silently.
void LStartHangDetector(const LCrashReportQuestions& questions, const char* version, bool crashOffered);
