/*
 * Checks the menu's entries, the selection and the note, first on the result of a search over
 * simulated drives, then on lists that are empty or filled by hand. Texts joins an entry's text
 * and number into one string, so a single comparison covers both contents and order.
 */
#include "llib/disc/burner_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/disc/burner_test_support.h"
#include "llib/disc/simulated_burner_drives.h"

namespace pd = platform::disc;

namespace {

std::vector<std::string> Texts(const std::vector<LBurnerMenuEntry>& entries) {
  std::vector<std::string> texts;
  for (const LBurnerMenuEntry& e : entries) texts.push_back(e.text + " =" + std::to_string(e.drive));
  return texts;
}

TEST(BurnerMenu, DrivesThatBurnTheDiscTypeComeBeforeImageFile) {
  pd::SimulatedDrive dvd, bd, cd;
  pd::LoadDvdPlusRWriter(dvd);
  pd::LoadBdReWriterWithWrittenDisc(bd);
  pd::LoadCdRomReader(cd);
  LSimulatedBurnerDrives drives;
  // The CD reader has the lowest number and yet must not appear. The other two, 2 and 4, differ
  // from their menu indexes 0 and 1, so a mix-up of number and index would show.
  drives.Add(1, cd);
  drives.Add(2, dvd);
  drives.Add(4, bd);
  LBurnerDrivesOverride use(drives);
  ProcessFindBurners list;
  RecordingProcess process;
  ASSERT_EQ(Process(process, list), kLProcessCompleted);
  auto dvdMenu = LBurnerMenuEntries(list, false);
  EXPECT_EQ(Texts(dvdMenu), (std::vector<std::string>{"/dev/sr2 HL-DT-ST DVDRAM GH24NSD1 =2",
                                                      "/dev/sr4 PIONEER BD-RW   BDR-209D =4", "Image File =255"}));
  auto bdMenu = LBurnerMenuEntries(list, true);
  EXPECT_EQ(Texts(bdMenu), (std::vector<std::string>{"/dev/sr4 PIONEER BD-RW   BDR-209D =4", "Image File =255"}));
  // the stored drive, the image file, or the first entry for a drive that is gone
  EXPECT_EQ(LBurnerMenuSelection(dvdMenu, 4), 1);
  EXPECT_EQ(LBurnerMenuSelection(dvdMenu, 255), 2);
  // Drive 6 was never listed and drive 2 is not in the Blu-ray menu: both fall back to index 0.
  EXPECT_EQ(LBurnerMenuSelection(dvdMenu, 6), 0);
  EXPECT_EQ(LBurnerMenuSelection(bdMenu, 2), 0);
}

TEST(BurnerMenu, WithoutDrivesOnlyImageFile) {
  ProcessFindBurners none;
  EXPECT_EQ(Texts(LBurnerMenuEntries(none, false)), std::vector<std::string>{"Image File =255"});
  // The image file is the single entry, so the unknown drive 3 selects it.
  EXPECT_EQ(LBurnerMenuSelection(LBurnerMenuEntries(none, true), 3), 0);
}

// Why the list holds only "Image File": no drive, one the user may not open, or none that
// writes the disc; nothing to say while a burner is listed.
TEST(BurnerMenu, AListOfOnlyImageFileSaysWhy) {
  // cd keeps the default drive number 0, and dvd gets 1 to differ from it.
  LBurnerRecord cd, dvd;
  cd.canWriteCD = true;
  dvd.driveNumber = 1;
  dvd.canWriteDVD = true;
  struct Case {
    std::vector<LBurnerRecord> drives;
    const char* denied;
    bool bluray;
    std::string note;
  };
  // The last case has a DVD writer and a denied drive together: the usable drive wins and the note
  // stays empty.
  const Case cases[] = {
      {{}, "", false, "No disc burner was found: the disc is written as an image file."},
      {{}, "", true, "No disc burner was found: the disc is written as an image file."},
      {{},
       "/dev/sr0",
       false,
       "The disc drive /dev/sr0 may not be opened: the disc is written as an image file."},
      {{cd},
       "",
       false,
       "None of the drives found writes DVDs: the disc is written as an image file."},
      {{cd, dvd},
       "",
       true,
       "None of the drives found writes Blu-ray discs: the disc is written as an image file."},
      {{cd, dvd}, "", false, ""},
      {{dvd}, "/dev/sr0", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    ProcessFindBurners list;
    // The fields are set directly, so neither a search nor an override is needed.
    list.burners_ = c.drives;
    list.deniedDevice_ = c.denied;
    EXPECT_EQ(LBurnerMenuNote(list, c.bluray), c.note);
  }
}

}  // namespace
