#include "app/main_dialog_engine_over.h"

#include "engine/media_import.h"
#include "engine/video_file_manager.h"
#include "llib/gen/string_listable.h"
#include "llib/unix/process_interface_void.h"

bool QMMainDialogEngineOver::LoadCacheIndex() {
  LProcessInterfaceVoid quiet;
  return engine_.GetCacheManager().LoadFromFile(quiet);
}

void QMMainDialogEngineOver::ClearSoundCaches() {
  // The sound data and the sound peaks.
  engine_.GetCacheManager().ClearCache(4);
  engine_.GetCacheManager().ClearCache(5);
}

void QMMainDialogEngineOver::ReleaseAllSources() { QMVideoFileManager::ReleaseAllSources(); }

LProcessResult QMMainDialogEngineOver::ImportFiles(LProcessInterface& process, QMProject& project,
                                                   const std::vector<std::string>& paths, uint32_t bin,
                                                   uint32_t& last) {
  LList<LStringListable> list;
  for (const std::string& path : paths)
    list.AddBottom(new LStringListable(path.c_str()));
  QMProcessAddMediaFiles add(project, engine_, list, bin);
  const LProcessResult result = Process(process, add);
  last = add.lastAdded;
  return result;
}
