// What the movie-disc and data-disc jobs share: the checks before the long work, a stage
// run under "Creating your movie..." whose failure the caller tells once, and the
// questions of a burn.
#pragma once

#include <string>

#include "export/video_export_process_data.h"
#include "llib/disc/burner_list.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/gui/progress_dialog_with_eta.h"
#include "llib/unix/process_thread.h"
#include "platform/ui/window.h"

inline constexpr const char* kLDiscExportCancelQuestion =
    "Are you sure you want to cancel the operation?";

// False, with "The image file cannot be written:" and the path in the record, when the
// image cannot be made where it is to go.
bool LDiscExportCheckImagePath(LVideoExportProcessData& data, const char* path);
// "Could not initialize the disc drive.", with the reason when a drive refused us.
void LDiscExportSetNoDriveError(LVideoExportProcessData& data, const ProcessFindBurners& list);
// The chosen burner, searched for under "Locating Burners" into list; null with the error
// above when it is not found.
const LBurnerRecord* LDiscExportFindBurner(platform::ui::Window* parent,
                                           LVideoExportProcessData& data, ProcessFindBurners& list);
void LDiscExportSetError(LVideoExportProcessData& data, const char* text);
// False, with both type names in the record, when the disc cannot take the project.
bool LDiscExportCheckMediaMatches(LVideoExportProcessData& data, int mediaType, int projectType);
// A question of two buttons: true for the first.
bool LDiscExportAsk(platform::ui::Window* parent, const char* message, const char* title,
                    const char* yes, const char* no);
// True when the user puts in another disc to burn the same again.
bool LDiscExportAskBurnAnother(platform::ui::Window* parent);

// Keeps the error a job reports: the progress window would show it as an alert of its own.
class LDiscExportKeepError : public LProcessInterfaceNested {
public:
  LDiscExportKeepError(LProcessInterface& inner, std::string& error)
      : LProcessInterfaceNested(inner), error_(error) {}
  void SetError(const char* text) override { error_ = text ? text : ""; }

private:
  std::string& error_;
};

template <class Job>
struct LDiscExportStage {
  Job& job;
  std::string error;
};

template <class Job>
LProcessResult Process(LProcessInterface& process, LDiscExportStage<Job>& stage) {
  LDiscExportKeepError keep(process, stage.error);
  return Process(keep, stage.job);
}

// Process(LProcessInterface&, Job&) on a process thread under "Creating your movie..."
// with the cancel question; error receives what the job reported.
template <class Job>
LProcessResult LDiscExportRunStage(platform::ui::Window* parent, Job& job, std::string& error) {
  LDiscExportStage<Job> stage{job, {}};
  LProcessThreadData<LDiscExportStage<Job>> thread(stage);
  const LProcessResult result = ProcessRunAsDialogWithETA(parent, "Creating your movie...",
                                                          kLDiscExportCancelQuestion, thread);
  error = stage.error;
  return result;
}
