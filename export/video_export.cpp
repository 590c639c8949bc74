#include "export/video_export.h"

#include <cstdio>

#include "export/video_export_disc_movie.h"
#include "llib/gui/alert.h"
#include "llib/gui/progress_dialog_with_eta.h"
#include "llib/unix/process_thread.h"

namespace {

constexpr const char* kCancelQuestion = "Are you sure you want to cancel the operation?";

bool IsDataDisc(int type) { return type == kLExportDVDDataDisc || type == kLExportBlurayDataDisc; }

}  // namespace

LProcessResult LVideoExport(LVideoExportProcessData& data, platform::ui::Window* parent) {
  const int type = data.exportSettings->Type;
  if (type == kLExportDVDMovieDisc || type == kLExportBlurayMovieDisc) return LVideoExportDiscMovie(data, parent);
  if (IsDataDisc(type)) {
    snprintf(data.errorText, sizeof data.errorText, "%s", "Disc exports are not available in this build.");
    return kLProcessFailed;
  }
  LProcessThreadData<LVideoExportProcessData> render(data);
  const LProcessResult rendered = ProcessRunAsDialogWithETA(parent, "Creating your movie...", kCancelQuestion, render);
  if (rendered != kLProcessCompleted || !LVideoExportIsUpload(type)) return rendered;

  LVideoExportProcessUploadData upload;
  LVideoExportSetUpUpload(*data.exportSettings, upload);
  LProcessThreadData<LVideoExportProcessUploadData> uploading(upload);
  const LProcessResult result = ProcessRunAsDialogWithETA(parent, "Uploading...", kCancelQuestion, uploading);
  if (result == kLProcessCompleted) return result;
  data.keepFile = true;
  char message[260 + kLFilePathSize];
  if (result == kLProcessStopped) {
    snprintf(message, sizeof message, "Uploading canceled. A copy of your movie was saved here: \n%s",
             data.outputPath);
    LAlert::DisplayOkInfo(parent, message, "Upload Canceled");
  } else {
    snprintf(data.errorText, sizeof data.errorText, "%s", upload.errorText);
    snprintf(message, sizeof message, "Failed to upload your video file. A copy of your movie was saved here: \n%s",
             data.exportSettings->Upload.FilePath);
    LAlert::DisplayOkError(parent, message, "Error");
  }
  return result;
}
