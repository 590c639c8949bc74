/*
 * Turns the reusable part of a batch into one query-string line and back. SaveToFile writes what
 * FormatBatchText composes through an atomic writer. LoadFromFile reads the whole file into
 * memory, splits it into a table of names and values, and assigns the members only once nothing
 * can be refused any more. A new stored field therefore needs a pair in FormatBatchText and a
 * matching read, with a default, in LoadFromFile.
 */
#include "export/batch_wizard_data.h"

#include <cstring>
#include <string>

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "llib/unix/atomic_file_writer.h"

namespace {

constexpr uint64_t kMaxBatchFileBytes = uint64_t(1) << 32;

// A value that does not fit its field is refused: a cut folder would name another one.
bool CopyWhole(char* out, size_t size, const char* value) {
  // The terminator needs a byte too, so a 260-byte field takes at most 259 characters.
  const size_t n = std::strlen(value);
  if (n >= size) return false;
  std::memcpy(out, value, n + 1);
  return true;
}

}  // namespace

void QMBatchWizardData::FormatBatchText(LStringLongTemplate<char>& text) const {
  LStringLongTemplate<char> chain;
  effects.SaveToString(chain, false, true);
  sprintf(text, "bFlipHorz=%d&bFlipVert=%d&iRotateAngle=%d", flipHorizontal ? 1 : 0, flipVertical ? 1 : 0,
          static_cast<int>(rotation));
  tsprintfappend(text, "&arCropNum=%d&arCropDen=%d&arStretchNum=%d&arStretchDen=%d", static_cast<int>(crop.num),
                 static_cast<int>(crop.den), static_cast<int>(stretch.num), static_cast<int>(stretch.den));
  // The chain is a query string itself, so %U escapes it as a whole: "size=0&fadepoints=0" is
  // stored as "size%3D0%26fadepoints%3D0". Unescaped, its own & and = would split into pairs of
  // the outer line.
  tsprintfappend(text, "&EffectChain=%U", chain.GetString());
  tsprintfappend(text, "&szOutputExt=%U&szOutputFolder=%U", outputExtension, outputFolder);
}

bool QMBatchWizardData::SaveToFile(const char* path) const {
  LStringLongTemplate<char> text;
  FormatBatchText(text);
  LAtomicFileWriter file;
  if (path == nullptr || !file.Open(path)) return false;
  // A short write returns before Commit, the step that puts the new file in place.
  if (file.Write(text.GetString(), text.GetLength()) != text.GetLength()) return false;
  return file.Commit();
}

bool QMBatchWizardData::LoadFromFile(const char* path) {
  if (path == nullptr || !LFile::IsFile(path)) return false;
  const uint64_t size = LFile::GetFileSizeBytes64(path);
  if (size == 0 || size >= kMaxBatchFileBytes) return false;
  std::string bytes(size, '\0');
  if (!LFile::LoadFile(path, bytes.data(), bytes.size())) return false;

  LHashTable table;
  table.LoadHTTPStringUTF8(bytes.c_str());
  if (table.IsEmpty()) return false;

  // The two values that can be refused are copied into locals first, so a failure here leaves
  // every member as it was.
  char extension[sizeof outputExtension];
  LFilePathBuffer folder;
  if (!CopyWhole(extension, sizeof extension, table.GetParm("szOutputExt", "")) ||
      !CopyWhole(folder, sizeof folder, table.GetParm("szOutputFolder", "")))
    return false;

  flipHorizontal = table.GetBool("bFlipHorz", false);
  flipVertical = table.GetBool("bFlipVert", false);
  rotation = table.GetInt("iRotateAngle", 0);
  crop = LAspectRatio(table.GetInt("arCropNum", 0), table.GetInt("arCropDen", 0));
  stretch = LAspectRatio(table.GetInt("arStretchNum", 0), table.GetInt("arStretchDen", 0));
  effects.LoadFromString(table.GetParm("EffectChain", ""));
  std::memcpy(outputExtension, extension, sizeof extension);
  std::memcpy(outputFolder, folder, sizeof folder);
  return true;
}
