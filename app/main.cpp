// Program entry of the editor.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/editor_start.h"
#include "app/installer.h"
#include "app/main_dialog.h"
#include "app/open_documents_block.h"
#include "engine/freed_memory.h"
#include "llib/gui/crash_report_offer.h"
#include "llib/media/audio_cut_tank.h"
#include "llib/media/sound_readers.h"
#include "llib/unix/resources_folder.h"
#include "llib/sys/app_start_up.h"
#include "llib/sys/product_version.h"
#include "llib/unix/crash_signals.h"
#include "platform/ui/gui_application.h"
#include "platform/ui/session_end.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/termination_signals.h"
#include "ui/transition_properties_dialogs_windows.h"

namespace {

// The running editor may work in another folder: files go to it as absolute paths.
std::vector<std::string> AbsolutePaths(int count, char** arguments) {
  std::vector<std::string> paths;
  char folder[4096];
  bool haveFolder = getcwd(folder, sizeof folder) != nullptr;
  for (int i = 1; i < count; ++i) {
    std::string path = arguments[i];
    if (path.empty())
      continue;
    // Options such as "-add" stay as they are.
    if (path[0] != '/' && path[0] != '-' && haveFolder)
      path = std::string(folder) + "/" + path;
    paths.push_back(path);
  }
  return paths;
}

}  // namespace

int main(int argc, char** argv) {
  QMFreedMemory::LimitArenas();
  LDebugInstallCrashHandlers();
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
  LInstallSoundReaders();
  QMPrepareEditorStart(gargc, gargv);
  QMTransitionPropertiesDialogsWindows transitionDialogs;

  std::vector<std::string> documents = AbsolutePaths(gargc, gargv);
  const std::string socketPath = platform::ui::SingleInstanceSocketPath("qumara");
  // A running editor takes this start's files; this one has nothing more to do.
  if (!documents.empty() && platform::ui::SendToRunningInstance(socketPath, LMakeOpenDocumentsBlock(documents)))
    return 0;

  platform::ui::GuiApplication application(argc, argv);
  // Made only here, after the hand-over: a start that gave its files away makes none. It
  // outlives the window and whatever cut lists the window still holds.
  LAudioCutTank cutTank;
  QMCheckEditorComponents();
  LVideoTransitionSetPropertiesDialogs(&transitionDialogs);
  LFilePathBuffer icon;
  if (LGuiFindResourceFile(icon, "png", "321", "png"))
    platform::ui::GuiApplication::SetIcon(icon);
  MainDialog window;
  window.SetCrashOffered(LOfferCrashReportFromLastRun(LCrashReportDefaultQuestions(), QMProductVersionNumber()));
  // The desktop's quit request: unsaved work goes to the autosave and the editor ends.
  platform::ui::TerminationSignals termination([&window](int) { window.EvTerminationSignal(); });
  // A log-out: the session manager's save keeps the work in the autosave while the editor
  // runs on; its quit at the end closes in order, as SIGTERM does.
  platform::ui::SessionEnd session([&window] { window.EvSessionSaveRequest(); },
                                   [&window] { window.EvTerminationSignal(); });
  platform::ui::SingleInstanceListener listener(
      socketPath, sizeof(uint32_t) + kLOpenDocumentsMaxPaths * kLOpenDocumentsPathBytes,
      [&window](const std::vector<uint8_t>& block) { window.EvOpenDocumentsBlock(block.data(), block.size()); });
  // The working files left at exit are cleaned up by the editor that holds the socket.
  cutTank.SetPrimaryInstance(listener.IsListening());
  if (!documents.empty())
    window.EvOpenDocuments(documents);
  int result = window.Run();
  // The dialogs go before the application object.
  LVideoTransitionSetPropertiesDialogs(nullptr);
  return result;
}
