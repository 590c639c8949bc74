/*
 * Prepares the process at its start: LUnixAppInitCommon calls the other functions here in turn,
 * and the kept arguments stay in gargv and gargc. A step that the system refuses is passed over,
 * and start-up goes on.
 */
#include "llib/sys/app_start_up.h"

#include <locale.h>
#include <sys/resource.h>

#include <cstring>
#include <mutex>
#include <string>

#include "llib/gen/random_seed.h"
#include "llib/sys/settings_domain.h"
#include "llib/unix/debug_thread_data.h"

char** gargv = nullptr;
int gargc = 0;

bool LUnixAppInitCommon(int argc, char** argv) {
  LDebugThreadDataStartThread("MAIN");
  LUnixAppCopyCommandLineArguments(argc, argv);
  LGetLocale(LC_ALL);
  LSetMaximumNumberOfOpenFiles();
  // Once for the run: seeding again before each draw would repeat a draw within the
  // same millisecond.
  randomize();
  return true;
}

void LUnixAppCopyCommandLineArguments(int argc, char** argv) {
  if (argc < 0 || argv == nullptr) argc = 0;
  // One entry more than argc leaves room for the closing null even when nothing is skipped.
  char** kept = new char*[size_t(argc) + 1];
  int n = 0;
  for (int i = 0; i < argc; ++i) {
    if (i == 1 && argv[i] && strncmp(argv[i], "-psn", 4) == 0) continue;
    kept[n++] = argv[i];
  }
  kept[n] = nullptr;
  // The old array goes after the copying, so argv may be gargv itself.
  delete[] gargv;
  gargv = kept;
  gargc = n;
}

void LSetMaximumNumberOfOpenFiles() {
  constexpr rlim_t kWanted = 4096;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  // A hard limit of 1024 gives 1024; an unlimited one, or one of 8192, gives 4096.
  rlim_t wanted = limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kWanted ? limit.rlim_max : kWanted;
  if (limit.rlim_cur >= wanted) return;
  limit.rlim_cur = wanted;
  setrlimit(RLIMIT_NOFILE, &limit);
}

namespace {

bool IsPlainLocale(const char* name) {
  return name == nullptr || strcmp(name, "C") == 0 || strcmp(name, "POSIX") == 0;
}

}  // namespace

const char* LGetLocale(int category) {
  static std::once_flag once;
  static std::string kept;
  // Later calls ignore their category, and kept no longer changes, so the returned pointer stays
  // valid.
  std::call_once(once, [category] {
    const char* set = setlocale(LC_ALL, "");
    if (IsPlainLocale(set)) {
      // The environment names no locale of its own: the preference may.
      std::string name;
      // "de_DE" is tried as "de_DE.UTF-8" first, then as it stands; a failed setlocale changes
      // nothing.
      if (LSettingsGetDomain(kLSettingsCurrentUser).Get("AppleLocale", &name) && !name.empty() &&
          !setlocale(LC_ALL, (name + ".UTF-8").c_str()))
        setlocale(LC_ALL, name.c_str());
    }
    const char* name = setlocale(category, nullptr);
    kept = name ? name : "";
  });
  return kept.c_str();
}
