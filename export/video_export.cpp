/*
 * Sends disc types to their own jobs, renders the others under a progress dialog, and uploads the
 * result when the type asks for it. LVideoExport fills one upload record from the settings after
 * the render and reuses it for every attempt; the record's authorisationFailed flag chooses, for
 * Facebook, between signing in again and a plain retry. Once an upload has ended without success,
 * keepFile is set in the caller's data.
 */
#include "export/video_export.h"

#include <cstdio>

#include "export/video_export_disc_data.h"
#include "export/video_export_disc_movie.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/gen/string_long.h"
#include "llib/gui/alert.h"
#include "llib/gui/progress_dialog.h"
#include "llib/gui/progress_dialog_with_eta.h"
#include "llib/net/account_tokens.h"
#include "llib/net/facebook_auth.h"
#include "llib/unix/process_thread.h"

namespace {

constexpr const char* kCancelQuestion = "Are you sure you want to cancel the operation?";

constexpr const char* kReauthorizeQuestion =
    "Uploading to Facebook failed. Please try reauthorizing this application to access your Facebook account.";

LProcessResult RunUpload(platform::ui::Window* parent, LVideoExportProcessUploadData& upload) {
  LProcessThreadData<LVideoExportProcessUploadData> uploading(upload);
  return ProcessRunAsDialogWithETA(parent, "Uploading...", kCancelQuestion, uploading);
}

// The stored sign-in is dropped and the user signs in again until a token comes or the
// user gives up (false). The new token is kept by the sign-in in its token cache.
bool Reauthorize(platform::ui::Window* parent) {
  // Cleared before the first attempt, so the old token stays gone even when the user gives up.
  LNetTokenSet(kLFacebookAuthCache, kLTokenAccessKey, "");
  for (;;) {
    // New on each pass, so an empty token means that this attempt brought none.
    LStringLongTemplate<char> token;
    {
      // Why the sign-in failed is not asked: the question that follows says what it means.
      LProcessDialogRunInterface dialog("Authorizing Facebook", parent);
      // Wraps the dialog, so it is declared after it; the inner braces end both before the
      // question below appears.
      LProcessInterfaceQuiet quiet(dialog);
      LFacebookOpenAuthorizeDialog(quiet, token);
    }
    if (!token.IsEmpty()) return true;
    // Yes is "Try authorizing again" and goes round the loop.
    if (!LAlertWithButtonText::DisplayYesNo(
            parent,
            "Are you sure you don't want to authorize video uploading? If you don't authorize it, the uploading "
            "process will be stopped.",
            "Uploading", "Try authorizing again", "Do not authorize"))
      return false;
  }
}

}  // namespace

LProcessResult LVideoExport(LVideoExportProcessData& data, platform::ui::Window* parent) {
  const int type = data.exportSettings->Type;
  if (type == kLExportDVDMovieDisc || type == kLExportBlurayMovieDisc) return LVideoExportDiscMovie(data, parent);
  if (type == kLExportDVDDataDisc || type == kLExportBlurayDataDisc) return LVideoExportDiscData(data, parent);
  LProcessThreadData<LVideoExportProcessData> render(data);
  const LProcessResult rendered = ProcessRunAsDialogWithETA(parent, "Creating your movie...", kCancelQuestion, render);
  // A render that failed or was cancelled ends here with keepFile untouched.
  if (rendered != kLProcessCompleted || !LVideoExportIsUpload(type)) return rendered;

  LVideoExportProcessUploadData upload;
  LVideoExportSetUpUpload(*data.exportSettings, upload);
  LProcessResult result = RunUpload(parent, upload);
  // Only a failure asks again: cancelling a retried upload leaves the loop as stopped.
  while (result == kLProcessFailed) {
    if (type == kLExportFacebook && upload.authorisationFailed) {
      if (!LAlertWithButtonText::DisplayYesNo(parent, kReauthorizeQuestion, "Error", "Reauthorize", "Cancel")) {
        // Ends at once, but the rendered file is still the user's only copy.
        data.keepFile = true;
        return kLProcessStopped;
      }
      if (!Reauthorize(parent)) {
        // Turns the failure into a stop, so the message below speaks of a cancelled upload.
        result = kLProcessStopped;
        break;
      }
      LAlert::DisplayOkInfo(parent, "Reauthorized successfully.", "Success");
      // Runs once after the new sign-in; another failure goes straight to the final error.
      result = RunUpload(parent, upload);
      break;
    }
    // Cancel leaves the result as failed, which selects the error message below.
    if (!LAlertWithButtonText::DisplayYesNo(parent, "Failed to upload.", "Error", "Retry", "Cancel")) break;
    result = RunUpload(parent, upload);
  }
  if (result == kLProcessCompleted) return result;
  data.keepFile = true;
  char message[260 + kLFilePathSize];
  if (result == kLProcessStopped) {
    snprintf(message, sizeof message, "Uploading canceled. A copy of your movie was saved here: \n%s",
             data.outputPath);
    LAlert::DisplayOkInfo(parent, message, "Upload Canceled");
  } else {
    // The upload keeps its reason in its own record, while the caller reads this one.
    snprintf(data.errorText, sizeof data.errorText, "%s", upload.errorText);
    snprintf(message, sizeof message, "Failed to upload your video file. A copy of your movie was saved here: \n%s",
             data.exportSettings->Upload.FilePath);
    LAlert::DisplayOkError(parent, message, "Error");
  }
  return result;
}
