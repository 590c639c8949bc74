// LImageBufferStoreFFMPEG: the pixel store (kind 3) of a decoded frame handed over
// without copying. It holds its own reference to the library picture, so the pixels
// stay valid for as long as the image keeps the store, whatever the decoder does
// next. For planar YUV with planes by reference the data address is the picture's
// table of plane addresses; otherwise the first stored row.
#pragma once

#include "llib/graphics/image_buffer_store.h"
#include "llib/media/ffmpeg_types.h"

class LImageBufferStoreFFMPEG : public LImageBufferStore {
public:
  // key: the lowest address of plane 0 (its first stored row). Holds nothing (data
  // address null) when the library cannot reference the picture.
  LImageBufferStoreFFMPEG(const AVFrame* picture, bool planesByReference, unsigned char* key);
  ~LImageBufferStoreFFMPEG() override;

  // Kind 3 over the same plane 0: the same picture, already held.
  bool IsCompatibleStore(int kind, long key) const override;
  int GetStoreID() const override { return kLImageStoreLibraryFrame; }
  // The library counts the references to its picture and never writes to one that has
  // more than its own: another holder is one more reference, not a copy.
  LImageBufferStore* NewHolder() const override;
  bool CanMakeHolder() const override { return data != nullptr; }

  static long KeyOf(const unsigned char* key) { return reinterpret_cast<long>(key); }

private:
  AVFrame* picture_ = nullptr;
  unsigned char* key_ = nullptr;
  bool planesByReference_ = false;
};
