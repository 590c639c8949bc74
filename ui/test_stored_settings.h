// For tests only: settings as Python reads them from the settings file, so that what a
// dialog stored is checked apart from the store's own reader.
#pragma once

#include <string>
#include <vector>

#include "llib/sys/settings_store.h"
#include "testsupport/test_support.h"

namespace qmtest {

// One line per "Section/Key", "missing" where the file has no such key.
inline std::vector<std::string> StoredSettings(const std::vector<std::string>& keys) {
  std::string input = std::string(LSettingsGetStoreFilePath()) + "\n";
  for (const std::string& key : keys)
    input += key + "\n";
  return PythonLines(R"(
import os, sys
lines = sys.stdin.read().split('\n')
path, keys = lines[0], [k for k in lines[1:] if k]
values = {}
if os.path.exists(path):
    for line in open(path, encoding='utf-8').read().split('\n')[1:]:
        if '\t' in line:
            key, value = line.split('\t', 1)
            values[key] = value
for key in keys:
    print(values.get(key, 'missing'))
)",
                     input);
}

// The whole settings file's text ("" when there is none).
inline std::string SettingsFileText() {
  std::vector<std::string> lines = PythonLines(R"(
import os, sys
path = sys.stdin.readline().strip()
print(repr(open(path, encoding='utf-8').read()) if os.path.exists(path) else '')
)",
                                               std::string(LSettingsGetStoreFilePath()) + "\n");
  return lines.empty() ? "" : lines.front();
}

}  // namespace qmtest
