// An output preset record (a ".dat" file of a preset list) on arbitrary text: whatever type
// and fields it names, loading it gives settings that can be checked for export and saved,
// and what was saved once loads and saves again to the same text.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "export/codec_presets.h"
#include "llib/gen/string_long.h"

namespace {

std::string Saved(const LVideoOutputSettings& settings) {
  LCodecPresetRecord record;
  record.SavePreset(settings);
  LStringLongTemplate<char> text;
  record.BuildText(text);
  return text.GetString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Settings the output reads come from a private, empty profile, never the real user's.
  char folder[] = "/tmp/qm-output-preset-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    setenv(name, folder, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  LCodecPresetRecord record;
  record.LoadText(text.c_str());
  LVideoOutputSettings settings;
  record.LoadPreset(settings);
  LStringLongTemplate<char> message;
  settings.Validate(message);
  const std::string once = Saved(settings);
  LCodecPresetRecord again;
  again.LoadText(once.c_str());
  LVideoOutputSettings reloaded;
  again.LoadPreset(reloaded);
  if (Saved(reloaded) != once) abort();
  return 0;
}
