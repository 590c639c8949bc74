// The upload stage until the web services' clients are built: an upload type keeps the
// file it rendered and fails with a message that says why.
#include "export/video_export_process_data.h"

#include <cstdio>

LProcessResult Process(LProcessInterface&, LVideoExportProcessUploadData& data) {
  data.authorisationFailed = false;
  data.errorText[0] = 0;
  if (data.exportSettings == nullptr || !LVideoExportIsUpload(data.exportSettings->Type)) return kLProcessCompleted;
  snprintf(data.errorText, sizeof data.errorText, "%s", "Uploading is not available in this build.");
  return kLProcessFailed;
}
