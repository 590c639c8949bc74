// LVOBFileSeries: the numbered VOB files that one DVD title's packs go into, each at
// most a fixed size (1,073,739,776 bytes, 524,287 packs, on a disc). File names come
// from a mask: with menus the mask formatted with the title-set number alone; else,
// when it holds a conversion, with the title-set number and a part counter that starts
// at 1 ("VTS_%02d_%d.VOB"); else the mask itself. Every part is written beside its
// final name and put in place only by Commit, so a failed title leaves no part behind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/unix/atomic_file_writer.h"

class LVOBFileSeries {
public:
  static constexpr int64_t kFileBytes = 1073739776;

  // fileBytes other than kFileBytes is for tests.
  LVOBFileSeries(const char* folder, const char* mask, int titleSet, bool menu,
                 int64_t fileBytes = kFileBytes);
  LVOBFileSeries(const LVOBFileSeries&) = delete;
  LVOBFileSeries& operator=(const LVOBFileSeries&) = delete;
  ~LVOBFileSeries() { Abandon(); }

  // Appends, opening the next part when the current one is full. False, and every later
  // call too, when a part cannot be named, opened or written: a mask that is no plain
  // file name or has conversions other than integers, a name that a part of this series
  // already has (it would replace that part), a full disk.
  bool Write(const uint8_t* data, size_t n);
  // Every part into its place; false when a write had failed or a part could not be put
  // in place (the parts not yet in place are dropped).
  bool Commit();
  void Abandon();
  bool HasFailed() const { return failed_; }
  // Why the first write that came up short did (an errno value), 0 while none did.
  int GetWriteError() const { return writeError_; }

  // The part number and the offset in its file of the byte at position from the start
  // of the title; the part number is 0 when the names carry no counter.
  void Locate(int64_t position, int& part, int64_t& offset) const;
  // The file name of part (1 for the first) as the mask gives it; false when the mask
  // cannot give one.
  bool GetPartName(int part, std::string& name) const;
  // The paths of the parts begun so far.
  const std::vector<std::string>& GetPaths() const { return paths_; }

private:
  bool OpenNext();

  std::string folder_;
  std::string mask_;
  int titleSet_;
  bool menu_;
  bool counted_;
  int64_t fileBytes_;
  int64_t inFile_ = 0;
  std::vector<std::unique_ptr<LAtomicFileWriter>> parts_;
  std::vector<std::string> paths_;
  bool failed_ = false;
  int writeError_ = 0;
};
