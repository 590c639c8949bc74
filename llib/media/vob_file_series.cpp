#include "llib/media/vob_file_series.h"

#include <algorithm>
#include <cstring>

#include "llib/unix/file.h"

namespace {

// The mask with its integer conversions (%d, %i, %u with an optional 0 flag and width)
// taking the values in order, %% a percent sign. False for any other conversion, for
// more conversions than values and for a result that is no plain file name, so that a
// stored mask can neither read what is not there nor reach outside the folder.
bool FormatMask(const std::string& mask, const int* values, int count, std::string& out) {
  out.clear();
  int used = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (++i < mask.size() && mask[i] == '%') {
      out += '%';
      continue;
    }
    bool zeros = i < mask.size() && mask[i] == '0';
    if (zeros) ++i;
    int width = 0;
    for (int digits = 0; i < mask.size() && mask[i] >= '0' && mask[i] <= '9'; ++i, ++digits) {
      if (digits == 2) return false;
      width = width * 10 + (mask[i] - '0');
    }
    if (i >= mask.size() || std::strchr("diu", mask[i]) == nullptr || used == count) return false;
    std::string digits = std::to_string(values[used++]);
    if (int(digits.size()) < width)
      digits.insert(0, size_t(width) - digits.size(), zeros ? '0' : ' ');
    out += digits;
  }
  return !out.empty() && out != "." && out != ".." && out.find('/') == std::string::npos &&
         out.find('\0') == std::string::npos;
}

}  // namespace

LVOBFileSeries::LVOBFileSeries(const char* folder, const char* mask, int titleSet, bool menu,
                               int64_t fileBytes)
    : folder_(folder ? folder : ""),
      mask_(mask ? mask : ""),
      titleSet_(titleSet),
      menu_(menu),
      counted_(!menu && mask_.find('%') != std::string::npos),
      fileBytes_(fileBytes > 0 ? fileBytes : kFileBytes) {}

bool LVOBFileSeries::GetPartName(int part, std::string& name) const {
  const int values[2] = {titleSet_, part};
  if (menu_) return FormatMask(mask_, values, 1, name);
  if (counted_) return FormatMask(mask_, values, 2, name);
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
    if ((parts_.empty() || inFile_ >= fileBytes_) && !OpenNext()) {
      failed_ = true;
      break;
    }
    size_t chunk = size_t(std::min<int64_t>(int64_t(n), fileBytes_ - inFile_));
    if (parts_.back()->_Write(data, chunk) != chunk) failed_ = true;
    inFile_ += int64_t(chunk);
    data += chunk;
    n -= chunk;
  }
  return !failed_;
}

bool LVOBFileSeries::Commit() {
  bool ok = !failed_;
  for (auto& part : parts_) ok = ok && part->Commit();
  Abandon();
  return ok;
}

void LVOBFileSeries::Abandon() {
  for (auto& part : parts_) part->Abandon();
  parts_.clear();
}
