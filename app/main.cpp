// Program entry of the editor.
#include <cstdio>
#include <cstring>

#include "app/installer.h"
#include "app/main_window.h"
#include "app/version.h"
#include "llib/gui/raw_settings_dialog.h"
#include "llib/gui/window_settings_store_user.h"
#include "llib/sys/app_start_up.h"
#include "llib/sys/components.h"
#include "platform/ui/gui_application.h"
#include "platform/ui/termination_signals.h"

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
  if (gargc > 1 && strcmp(gargv[1], "-installer") == 0)
    return LInstallerMain(gargc, gargv) ? 0 : 1;
  LComponentInstallBundledComponentsFromResourcesFolder();
  LComponentSetPermissionsForAllComponents();
  LInstallerInstallIfRequired(gargc, gargv);
  LWindowSettingsStoreUser::Install();
  LRawSettingsDialog::Install();

  platform::ui::GuiApplication application(argc, argv);
  LMainWindow window;
  // The desktop's quit request: refused while a modal window is in front.
  platform::ui::TerminationSignals termination([&window](int) { window.QuitApplicationRequest(); });
  std::vector<std::string> documents;
  for (int i = 1; i < gargc; ++i)
    documents.emplace_back(gargv[i]);
  if (!documents.empty())
    window.EvOpenDocuments(documents);
  return window.Run();
}
