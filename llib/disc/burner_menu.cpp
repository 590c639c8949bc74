/*
 * Turns a finished search into the menu's entries, the index to select and a note for a menu
 * without burners. The image file entry is added last in every case, so the entries are never
 * empty and index 0 can always be selected.
 */
#include "llib/disc/burner_menu.h"

#include "llib/disc/disk_burn_settings.h"

std::vector<LBurnerMenuEntry> LBurnerMenuEntries(const ProcessFindBurners& list, bool bluray) {
  std::vector<LBurnerMenuEntry> entries;
  for (int i = 0; i < list.GetCount(); ++i) {
    const LBurnerRecord& r = list.GetBurner(i);
    // A drive that writes only CDs does not count as usable.
    bool usable = r.canWriteDVD || r.canWriteDVDPlusR || r.canWriteDVDRAM || r.canWriteBD || r.canWriteHDDVD;
    if (!usable || (bluray && !r.canWriteBD)) continue;
    char name[260];
    LMapDriveNumberToString(r.driveNumber, name);
    entries.push_back({std::string(name) + " " + r.vendorName + " " + r.productName, r.driveNumber});
  }
  entries.push_back({"Image File", kLBurnDriveImageFile});
  return entries;
}

int LBurnerMenuSelection(const std::vector<LBurnerMenuEntry>& entries, int drive) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].drive == drive) return static_cast<int>(i);
  return 0;
}

std::string LBurnerMenuNote(const ProcessFindBurners& list, bool bluray) {
  // More than one entry means that a burner stands beside the image file.
  if (LBurnerMenuEntries(list, bluray).size() > 1) return "";
  const char* const imageFile = ": the disc is written as an image file.";
  // Drives that were found explain more than a denied one, so they are tested first.
  if (list.GetCount() > 0)
    return std::string("None of the drives found writes ") + (bluray ? "Blu-ray discs" : "DVDs") +
           imageFile;
  if (!list.GetDeniedDevice().empty())
    return "The disc drive " + list.GetDeniedDevice() + " may not be opened" + imageFile;
  return std::string("No disc burner was found") + imageFile;
}
