/*
 * Counts command uses in one growing table, turns a random used pair into query text, and moves
 * the table to and from a file in the temporary folder. Used pairs stay packed at the front, so
 * counting and sampling both stop at the first pair whose command is 0. Saving, loading and
 * removing build the same path, and no function here locks the table.
 */
#include "llib/unix/command_usage_counts.h"

#include <algorithm>
#include <vector>

#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/open_file.h"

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
    // With used pairs packed, reaching a free one means the command has no pair yet; its count is
    // 0, so the increment makes it 1.
    if (pair.commandId == commandId || pair.commandId == 0) {
      pair.commandId = commandId;
      ++pair.count;
      return;
    }
  }
  // Here the table is full of other commands. With 64 pairs it grows to 128, and the new command
  // takes index 64.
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
  // The cast makes a negative draw unsigned before the modulo, so the index stays below used.
  const LOptionsCountPair& pair = CmdCounts[size_t(LRandomNumber()) % used];
  tplsnprintf(buffer, 260, "&usage=%04X%02X", pair.commandId, pair.count > 255 ? 255u : pair.count);
}

namespace {

constexpr uint32_t kMaxLoadedPairs = 256;
constexpr unsigned kLoadLockWaitMs = 1000;

void PutLE(std::vector<unsigned char>& out, uint32_t value) {
  // Lowest byte first on any host: 0x0123 goes out as 23 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

uint32_t GetLE(const unsigned char* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

bool LOptionsCountSave() {
  LFilePathBuffer path;
  if (!LOptionsBuildFilePath(path)) return false;
  std::vector<unsigned char> data;
  // Free pairs are counted too: a table of 64 saves as 4 + 64 * 8 = 516 bytes.
  PutLE(data, static_cast<uint32_t>(CmdCounts.GetSize()));
  for (const auto& pair : CmdCounts) {
    PutLE(data, pair.commandId);
    PutLE(data, pair.count);
  }
  return LSaveFileAtomically(path, data.data(), data.size(), LAtomicFileWriter::kModePrivate);
}

bool LOptionsCountLoad() {
  LFilePathBuffer path;
  if (!LOptionsBuildFilePath(path)) return false;
  LReadFile file(path, kLoadLockWaitMs);
  if (!file.IsOpen()) return false;
  unsigned char head[4];
  if (file.Read(head, 4) != 4) return false;
  // Whatever the file claims, the buffer below stays within 256 * 8 = 2048 bytes.
  uint32_t n = std::min(GetLE(head), kMaxLoadedPairs);
  if (n == 0) return false;
  // Read whole before the table changes: a short file loads nothing.
  std::vector<unsigned char> pairs(size_t(n) * 8);
  if (file.Read(pairs.data(), pairs.size()) != pairs.size()) return false;
  if (CmdCounts.GetSize() < n) {
    CmdCounts.SetSize(n);
    for (auto& pair : CmdCounts) pair = {0, 0};
  }
  for (uint32_t i = 0; i < n; ++i) CmdCounts[i] = {GetLE(&pairs[i * 8]), GetLE(&pairs[i * 8 + 4])};
  return true;
}

void LOptionsCountRemove() {
  LFilePathBuffer path;
  if (LOptionsBuildFilePath(path)) unlink(path);
}
