/*
 * Checks the matching rules, the display names and the burn error texts against literal
 * expectations. The cases use plain media and project numbers, so renumbering the constants makes
 * them fail even if the code stays consistent with itself. Each test stands alone and needs no
 * drive.
 */
#include "llib/disc/burn_media_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "llib/disc/burn_data_disk.h"

namespace {

// Each row is a picture of one project's answers, its digits grouped by media family. In the
// kLBurnProjectDataCD row, "011" means that media 0 is refused while 1 and 2 match. Project 99
// stands for a number that no case handles.
TEST(BurnMediaNames, WritableDiscsMatchTheProjectsOfTheirFamily) {
  // project, then for media 0..19 whether it matches
  const std::pair<int, const char*> table[] = {
      //                             CD  DVD        HD  BD      none
      {kLBurnProjectDataCD,         "011 000000000 000 000 00"},
      {kLBurnProjectDVDVideo,       "000 011111111 000 000 00"},
      {kLBurnProjectDataDVD,        "000 011111111 000 000 00"},
      {kLBurnProjectDataHDDVD,      "000 000000000 011 000 00"},
      {kLBurnProjectBluray,         "000 000000000 000 011 00"},
      {kLBurnProjectDataBluray,     "000 000000000 000 011 00"},
      {kLBurnProjectData,           "011 011111111 011 011 00"},
      {99,                          "000 000000000 000 000 00"},
  };
  for (auto [project, row] : table) {
    // Drops the spaces that only group the digits, so that a digit's index equals its media
    // number.
    std::string bits;
    for (const char* c = row; *c; ++c)
      if (*c != ' ') bits += *c;
    // Must be an ASSERT: it ends the test on a row of the wrong length before bits[media] could
    // read past the end.
    ASSERT_EQ(bits.size(), 20u);
    for (int media = 0; media < 20; ++media)
      EXPECT_EQ(IsMediaMatchProject(media, project), bits[media] == '1') << "project " << project << " media " << media;
  }
  // A negative number has no column in the table, so it is tried apart, with the project that
  // accepts the most media.
  EXPECT_FALSE(IsMediaMatchProject(-1, kLBurnProjectData));
}

// Media 18 and 19 both lie past the last named type, yet only 19 reads "No Disc"; 18 and -4 take
// the unknown text.
TEST(BurnMediaNames, MediaAndProjectsHaveTheirNames) {
  const std::pair<int, const char*> media[] = {{0, "CD-ROM"},  {1, "CD-R"},     {2, "CD-RW"},   {4, "DVD-R"},
                                               {5, "DVD-RAM"}, {9, "DVD+RW"},   {10, "DVD+R"},  {11, "DVD+R DL"},
                                               {13, "HD DVD-R"}, {16, "BD-R"},  {17, "BD-RE"},  {19, "No Disc"},
                                               {18, "Unknown Disc"}, {-4, "Unknown Disc"}};
  for (auto [type, name] : media) {
    char out[kLBurnNameSize];
    GetMediaTypeString(type, out);
    EXPECT_STREQ(out, name) << type;
  }
  const std::pair<int, const char*> projects[] = {{1, "Video DVD"},       {2, "Video Blu-ray"}, {3, "ISO+Joliet CD"},
                                                  {7, "ISO+Joliet DVD"},  {12, "ISO HD DVD"},   {16, "ISO Blu-ray"},
                                                  {40, "Unknown Project"}};
  for (auto [type, name] : projects) {
    char out[kLBurnNameSize];
    GetProjectTypeString(type, out);
    EXPECT_STREQ(out, name) << type;
  }
}

TEST(BurnMediaNames, EveryBurnErrorHasItsOwnText) {
  std::set<std::string> seen;
  // Walks the codes as one unbroken range, so a code added between the two ends needs a text of
  // its own.
  for (int code = kLBurnErrorDoesNotFit; code <= kLBurnErrorLast; ++code) {
    std::string text = GetBurnErrorMessage(code);
    EXPECT_FALSE(text.empty()) << code;
    // insert reports false in second when the text is already in the set, which exposes two codes
    // sharing a message.
    EXPECT_TRUE(seen.insert(text).second) << code << ": " << text;
  }
  EXPECT_STREQ(GetBurnErrorMessage(kLBurnErrorDiscRemoved), "The disc was taken out of the drive while it was burned.");
}

}  // namespace
