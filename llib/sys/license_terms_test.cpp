/*
 * Registers five pairs with empty and null texts among them and checks the two joined results.
 */
#include "llib/sys/license_terms.h"

#include <gtest/gtest.h>

namespace {

TEST(LicenseTerms, NonEmptyTextsAreJoinedByTheSeparatorInTheOrderRegistered) {
  // The list is shared by the whole process, so it is emptied before and after to keep other
  // registrations out.
  LRemoveLicenseTermsAndCredits();
  std::string terms, credits;
  LGetLicenseTermsAndCredits(terms, credits);
  EXPECT_EQ(terms, "");
  EXPECT_EQ(credits, "");

  LInstallLicenseTermsAndCredits("A", "");
  LInstallLicenseTermsAndCredits(nullptr, "Thanks to B");
  LInstallLicenseTermsAndCredits("C", "Thanks to C");
  LInstallLicenseTermsAndCredits("D", nullptr);
  LInstallLicenseTermsAndCredits("E", "");
  LGetLicenseTermsAndCredits(terms, credits);
  const std::string s = kLLicenseTermsSeparator;
  EXPECT_EQ(terms, "A" + s + "C" + s + "D" + s + "E");
  EXPECT_EQ(credits, "Thanks to B" + s + "Thanks to C");
  LRemoveLicenseTermsAndCredits();
}

}  // namespace
