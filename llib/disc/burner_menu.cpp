#include "llib/disc/burner_menu.h"

#include "llib/disc/disk_burn_settings.h"

std::vector<LBurnerMenuEntry> LBurnerMenuEntries(const ProcessFindBurners& list, bool bluray) {
  std::vector<LBurnerMenuEntry> entries;
  for (int i = 0; i < list.GetCount(); ++i) {
    const LBurnerRecord& r = list.GetBurner(i);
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
