/*
 * Each store takes a frame reference of its own in the constructor and gives it up in the
 * destructor; data is set only once that reference has succeeded, so the other methods test it
 * first.
 */
#include "llib/media/ffmpeg_image_store.h"

#include "llib/media/ffmpeg_shims.h"

LImageBufferStoreFFMPEG::LImageBufferStoreFFMPEG(const AVFrame* picture, bool planesByReference, unsigned char* key) {
  picture_ = lff::avcodec_alloc_frame();
  if (!picture_ || !picture || lff::av_frame_ref(picture_, picture) < 0) return;
  key_ = key;
  planesByReference_ = planesByReference;
  data = planesByReference ? reinterpret_cast<unsigned char*>(picture_->data) : key;
}

LImageBufferStoreFFMPEG::~LImageBufferStoreFFMPEG() {
  // After an early return in the constructor this may be an allocated frame that refers to
  // nothing.
  if (picture_) lff::avcodec_free_frame(&picture_);
}

bool LImageBufferStoreFFMPEG::IsCompatibleStore(int kind, long key) const {
  return kind == kLImageStoreLibraryFrame && data && KeyOf(key_) == key;
}

LImageBufferStore* LImageBufferStoreFFMPEG::NewHolder() const {
  if (!data) return nullptr;
  return new LImageBufferStoreFFMPEG(picture_, planesByReference_, key_);
}
