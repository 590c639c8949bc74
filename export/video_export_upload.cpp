// The upload stage: the rendered file goes to the service of its export type; it is
// deleted only after a complete upload that asked for it.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "export/video_export_process_data.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/net/dropbox_upload.h"
#include "llib/net/facebook_upload.h"
#include "llib/net/flickr_client.h"
#include "llib/net/google_drive_upload.h"
#include "llib/net/youtube_upload.h"

// Carries out the upload stage: it maps an export type to its web service, copies that type's
// settings into the upload data, and then runs the upload from that data. LVideoExportSetUpUpload
// has to fill the data before Process reads the path, service and metadata from it. Process writes
// its outcome back into the same data, as the authorisation flag and the error text. The mapping
// answers false and leaves kind untouched for a type without a service, so the answer must be
// checked before kind is used.
bool LVideoExportGetUploadService(int exportType, LWebServiceKind& kind) {
  switch (exportType) {
    case kLExportYouTube: kind = LWebServiceKind::kYouTube; return true;
    case kLExportFacebook: kind = LWebServiceKind::kFacebook; return true;
    case kLExportFlickr: kind = LWebServiceKind::kFlickr; return true;
    case kLExportDropbox: kind = LWebServiceKind::kDropbox; return true;
    case kLExportGoogleDrive: kind = LWebServiceKind::kGoogleDrive; return true;
    default: return false;
  }
}

// A type without a service returns before kind is read, as kind has no value then.
bool LVideoExportIsUploadSetUp(int exportType) {
  LWebServiceKind kind;
  if (!LVideoExportGetUploadService(exportType, kind)) return false;
  LWebService service;
  LWebServiceGet(kind, service);
  return LWebServiceIsSetUp(service);
}

// Only the metadata fields named in the type's case are assigned; the others keep what data held
// on entry. The same goes for data.service when the type has no service, which is why Process
// checks exportType before it reads service.
void LVideoExportSetUpUpload(const LVideoExportSettings& settings, LVideoExportProcessUploadData& data) {
  const LVideoExportSettings::tagUpload& u = settings.Upload;
  data.exportType = settings.Type;
  snprintf(data.filePath, sizeof data.filePath, "%s", u.FilePath);
  data.deleteFile = u.DeleteFile;
  LVideoExportGetUploadService(settings.Type, data.service);
  LUploadMetadata& m = data.metadata;
  switch (settings.Type) {
    case kLExportYouTube:
      m.title = u.Youtube.Title;
      m.description = u.Youtube.Description;
      m.tags = u.Youtube.Keywords;
      m.categoryId = u.Youtube.CategoryID;
      m.isPrivate = u.Youtube.Private;
      break;
    case kLExportFacebook:
      m.title = u.Facebook.Title;
      m.description = u.Facebook.Description;
      break;
    case kLExportFlickr:
      m.title = u.Flickr.Title;
      m.description = u.Flickr.Description;
      m.tags = u.Flickr.Tags;
      // The setting has the opposite sense to the metadata: Public true must give isPrivate false.
      m.isPrivate = !u.Flickr.Public;
      break;
    case kLExportDropbox:
      m.fileName = u.Dropbox.FileName;
      break;
    case kLExportGoogleDrive:
      m.fileName = u.GoogleDrive.FileName;
      break;
    default: break;
  }
  // With no name set, the last part of the path is used: /tmp/out/film.mp4 gives film.mp4, and a
  // path without a slash is taken whole.
  if (m.fileName.empty()) {
    const char* slash = strrchr(u.FilePath, '/');
    m.fileName = slash ? slash + 1 : u.FilePath;
  }
}

namespace {

// Keeps the clients' error for the record, and only there: the export names it in its own
// message, so the progress window must not show it again.
class ErrorKeeper : public LProcessInterfaceNested {
public:
  ErrorKeeper(LProcessInterface& inner, char* text, size_t size)
      : LProcessInterfaceNested(inner), text_(text), size_(size) {}
  // Each call overwrites the one before, so the last error reported is the one kept. A null text
  // empties it.
  void SetError(const char* text) override {
    snprintf(text_, size_, "%s", text ? text : "");
  }

private:
  // Not owned. Process passes data.errorText, so the text is still there after the keeper is gone.
  char* text_;
  size_t size_;
};

}  // namespace

LProcessResult Process(LProcessInterface& process, LVideoExportProcessUploadData& data) {
  // Cleared first, so that a second run with the same data does not show the outcome of the first.
  data.authorisationFailed = false;
  data.errorText[0] = 0;
  // An export without an upload counts as completed. Returning here also skips the deletion at the
  // end, so its file stays even if deleteFile is set.
  if (!LVideoExportIsUpload(data.exportType)) return kLProcessCompleted;
  ErrorKeeper keeper(process, data.errorText, sizeof data.errorText);
  LWebService service;
  LWebServiceGet(data.service, service);
  // Stands if the service matches no case of the switch, so that such a run ends as a failure.
  LProcessResult result = kLProcessFailed;
  if (!LWebServiceIsSetUp(service)) {
    char message[128];
    LWebServiceNotSetUpMessage(service, message, sizeof message);
    // Goes through the keeper, so this message lands in errorText just as a client's own error
    // does.
    keeper.SetError(message);
    return kLProcessFailed;
  }
  switch (data.service) {
    case LWebServiceKind::kYouTube:
      result = LYouTubeUpload(keeper, data.filePath, data.metadata, &data.authorisationFailed);
      break;
    case LWebServiceKind::kGoogleDrive:
      result = LGoogleDriveUpload(keeper, data.filePath, data.metadata, &data.authorisationFailed);
      break;
    case LWebServiceKind::kDropbox:
      result = LDropboxUpload(keeper, data.filePath, data.metadata, &data.authorisationFailed);
      break;
    case LWebServiceKind::kFacebook:
      result = LFacebookUpload(keeper, data.filePath, data.metadata, &data.authorisationFailed);
      break;
    case LWebServiceKind::kFlickr: {
      LFlickrClient client(service.apiKey, service.clientSecret);
      result = client.Upload(keeper, data.filePath, data.metadata, &data.authorisationFailed);
      break;
    }
  }
  // A client can fail without reporting an error; a general text then makes sure that a failure
  // has one. Results other than a failure get no text here.
  if (result == kLProcessFailed && data.errorText[0] == 0)
    snprintf(data.errorText, sizeof data.errorText, "%s", "The upload failed.");
  // The outcome of unlink is not looked at: an upload whose file cannot be removed still counts as
  // completed.
  if (result == kLProcessCompleted && data.deleteFile) unlink(data.filePath);
  return result;
}
