/*
 * Hands each warning to the installed presenter, or to standard error without one; the pointer is
 * atomic, so it can be exchanged while other threads show warnings.
 */
#include "llib/sys/user_warning.h"

#include <atomic>
#include <cstdio>

namespace {

void WriteToStandardError(const char* title, const char* text, const char*) {
  fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
}

std::atomic<LUserWarningPresenter> gPresenter{nullptr};

}  // namespace

void LUserWarningSetPresenter(LUserWarningPresenter presenter) { gPresenter.store(presenter); }

void LUserWarningShow(const char* title, const char* text, const char* button) {
  // Loaded once, so that the pointer tested is the pointer called.
  LUserWarningPresenter presenter = gPresenter.load();
  (presenter ? presenter : WriteToStandardError)(title, text, button);
}
