/*
 * Keeps a process-wide list of text pairs and joins their non-empty parts on request.
 */
#include "llib/sys/license_terms.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>>& Registered() {
  // Never freed, so the list is still usable while other static objects are being destroyed; it is
  // created on first use.
  static auto& list = *new std::vector<std::pair<std::string, std::string>>;
  return list;
}

void Join(std::string& out, const std::string& text) {
  if (text.empty()) return;
  if (!out.empty()) out += kLLicenseTermsSeparator;
  out += text;
}

}  // namespace

void LInstallLicenseTermsAndCredits(const char* terms, const char* credits) {
  Registered().emplace_back(terms != nullptr ? terms : "", credits != nullptr ? credits : "");
}

void LGetLicenseTermsAndCredits(std::string& terms, std::string& credits) {
  for (const auto& [t, c] : Registered()) {
    Join(terms, t);
    Join(credits, c);
  }
}

void LRemoveLicenseTermsAndCredits() { Registered().clear(); }
