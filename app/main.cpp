// Program entry of the editor.
#include <cstdio>
#include <cstring>

#include "llib/sys/product_version.h"
#include "llib/gui/raw_settings_dialog.h"
#include "llib/gui/window_settings_store_user.h"
#include "llib/sys/app_start_up.h"
#include "llib/sys/components.h"

int main(int argc, char** argv) {
  LUnixAppInitCommon(argc, argv);
  for (int i = 1; i < gargc; ++i) {
    if (strcmp(gargv[i], "--version") == 0) {
      printf("%s\n", QMProductVersionText());
      return 0;
    }
    if (strcmp(gargv[i], "--help") == 0 || strcmp(gargv[i], "-h") == 0) {
      printf("usage: qumara [--version] [files...]\n");
      return 0;
    }
  }
  LComponentInstallBundledComponentsFromResourcesFolder();
  LComponentSetPermissionsForAllComponents();
  LWindowSettingsStoreUser::Install();
  LRawSettingsDialog::Install();
  fprintf(stderr,
          "%s: the editor's windows are not built yet; this version answers only "
          "--version and --help.\n",
          QMProductVersionText());
  return 1;
}
