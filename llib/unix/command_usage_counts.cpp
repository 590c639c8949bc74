#include "llib/unix/command_usage_counts.h"

#include <unistd.h>

#include "llib/gen/formatter.h"
#include "llib/gen/random_number.h"

LVector<LOptionsCountPair> CmdCounts;

void LOptionsCount(unsigned short commandId) {
  if (commandId == 0) return;
  if (CmdCounts.GetSize() == 0) {
    CmdCounts.SetSize(64);
    for (auto& pair : CmdCounts) pair = {0, 0};
  }
  for (auto& pair : CmdCounts) {
    if (pair.commandId == commandId || pair.commandId == 0) {
      pair.commandId = commandId;
      ++pair.count;
      return;
    }
  }
  const size_t old = CmdCounts.GetSize();
  CmdCounts.SetSize(old * 2);
  for (size_t i = old; i < CmdCounts.GetSize(); ++i) CmdCounts[i] = {0, 0};
  CmdCounts[old] = {commandId, 1};
}

bool LOptionsBuildFilePath(LFilePathBuffer& path) {
  LFilePathBuffer folder;
  if (!LFile::GetTempFolder(folder) || !LFile::MakeFilePath(path, folder, "QumaraCounts", ".txt")) {
    path[0] = 0;
    return false;
  }
  return true;
}

void LOptionsCountBuildString(char* buffer) {
  buffer[0] = 0;
  size_t used = 0;
  while (used < CmdCounts.GetSize() && used < 256 && CmdCounts[used].commandId != 0) ++used;
  if (used == 0) return;
  const LOptionsCountPair& pair = CmdCounts[size_t(LRandomNumber()) % used];
  tplsnprintf(buffer, 260, "&usage=%04X%02X", pair.commandId, pair.count > 255 ? 255u : pair.count);
}

void LOptionsCountRemove() {
  LFilePathBuffer path;
  if (LOptionsBuildFilePath(path)) unlink(path);
}
