// The shared media opener.
#include "engine/engine_source_services.h"

#include "engine/video_file_manager.h"
#include "llib/graphics/stereo_format.h"
#include "project/media_file_release.h"

// A deleted clip lets go of the decoders the source cache keeps of its file.
QMEngineSourceServices::QMEngineSourceServices() { QMSetMediaFileReleaser(QMVideoFileManager::ReleaseSource); }

// The shared media opener; without a render cache there is no index to open through.
LVideoSource QMEngineSourceServices::OpenImageSource(const QMVideoFileManagerOpenSourceParams& params) {
  return cacheManager_ ? QMVideoFileManager::OpenImageSource(*cacheManager_, params) : LVideoSource();
}
LVideoSource QMEngineSourceServices::OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) {
  return cacheManager_ ? QMVideoFileManager::OpenVideoSource(*cacheManager_, params) : LVideoSource();
}
LVideoSource QMEngineSourceServices::Open3DImageSource(const QMVideoFileManagerOpenSourceParams& params) {
  return cacheManager_ ? QMVideoFileManager::Open3DImageSource(*cacheManager_, params) : LVideoSource();
}
LVideoSource QMEngineSourceServices::Open3DVideoSource(const QMVideoFileManagerOpenSourceParams& params) {
  return cacheManager_ ? QMVideoFileManager::Open3DVideoSource(*cacheManager_, params) : LVideoSource();
}
bool QMEngineSourceServices::IsConvert2DToPseudo3D() { return QMStereoFormat::IsConvert2DToPseudo3D(); }

