/*
 * Cuts one stream of bytes into files of at most fileBytes_ each. Write opens a part through
 * OpenNext when bytes arrive and the current one is full, OpenNext takes its name from
 * GetPartName, and all writers stay in parts_ until Commit or Abandon. The first failure sets
 * failed_, which stops later writes and makes Commit return false.
 */
#include "llib/media/vob_file_series.h"

#include <algorithm>
#include <cstring>

#include "llib/media/vob_file_name.h"
#include "llib/unix/file.h"

LVOBFileSeries::LVOBFileSeries(const char* folder, const char* mask, int titleSet, bool menu,
                               int64_t fileBytes)
    : folder_(folder ? folder : ""),
      mask_(mask ? mask : ""),
      titleSet_(titleSet),
      menu_(menu),
      counted_(!menu && mask_.find('%') != std::string::npos),
      fileBytes_(fileBytes > 0 ? fileBytes : kFileBytes) {}

bool LVOBFileSeries::GetPartName(int part, std::string& name) const {
  if (menu_ || counted_) {
    LFilePathBuffer formatted;
    bool made = menu_ ? LFormatVOBFileName(formatted, mask_.c_str(), {titleSet_})
                      : LFormatVOBFileName(formatted, mask_.c_str(), {titleSet_, part});
    name = made ? formatted : "";
    return made;
  }
  name = mask_;
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

void LVOBFileSeries::Locate(int64_t position, int& part, int64_t& offset) const {
  part = counted_ ? int(1 + position / fileBytes_) : 0;
  offset = position % fileBytes_;
}

bool LVOBFileSeries::OpenNext() {
  std::string name;
  LFilePathBuffer path;
  // The parts held so far give the next number. Without a counter the second part gets the first
  // one's path and is refused here.
  if (!GetPartName(int(parts_.size()) + 1, name) ||
      !LFile::_MakeFilePath(path, folder_.c_str(), name.c_str()) ||
      std::find(paths_.begin(), paths_.end(), std::string(path)) != paths_.end())
    return false;
  auto part = std::make_unique<LAtomicFileWriter>();
  if (!part->Open(path)) return false;
  parts_.push_back(std::move(part));
  paths_.push_back(path);
  inFile_ = 0;
  return true;
}

bool LVOBFileSeries::Write(const uint8_t* data, size_t n) {
  while (!failed_ && n > 0) {
    // Checked only while bytes remain, so a title ending exactly on the limit gets no empty last
    // part.
    if ((parts_.empty() || inFile_ >= fileBytes_) && !OpenNext()) {
      failed_ = true;
      break;
    }
    size_t chunk = size_t(std::min<int64_t>(int64_t(n), fileBytes_ - inFile_));
    if (parts_.back()->_Write(data, chunk) != chunk) {
      failed_ = true;
      if (writeError_ == 0) writeError_ = parts_.back()->GetWriteError();
    }
    inFile_ += int64_t(chunk);
    data += chunk;
    n -= chunk;
  }
  return !failed_;
}

bool LVOBFileSeries::Commit() {
  bool ok = !failed_;
  // After the first failure no further part is committed.
  for (auto& part : parts_) ok = ok && part->Commit();
  Abandon();
  return ok;
}

void LVOBFileSeries::Abandon() {
  for (auto& part : parts_) part->Abandon();
  // paths_ is kept, so GetPaths still answers after Commit.
  parts_.clear();
}
