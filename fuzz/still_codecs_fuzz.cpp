// The still-image readers of our own on arbitrary bytes, from memory as the registry hands
// them over: the first byte picks the reader, the rest is the file. Damaged headers, runs
// and palettes must fail cleanly, never read or write past the data or the picture, and a
// small file must not claim a huge picture. What loads is written again.
#include <cstdint>

#include "llib/gen/input_stream.h"
#include "llib/gen/output_stream.h"
#include "llib/graphics/pcx_codec.h"
#include "llib/graphics/psd_codec.h"
#include "llib/graphics/wbmp_codec.h"
#include "llib/unix/process_interface_void.h"

namespace {

template <template <class> class Load, template <class> class Save>
void LoadAndSave(const uint8_t* data, size_t size) {
  LInputStreamBuffer stream(data, size);
  LImageBuffer image;
  Load<LInputStreamBuffer> load(stream, image);
  LProcessInterfaceVoid process;
  if (Process(process, load) == kLProcessCompleted && image.IsValid()) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray out(bytes);
    Save<LOutputStreamByteArray> save(image, out);
    Process(process, save);
  }
}

template <template <class> class Load>
void LoadOnly(const uint8_t* data, size_t size) {
  LInputStreamBuffer stream(data, size);
  LImageBuffer image;
  Load<LInputStreamBuffer> load(stream, image);
  LProcessInterfaceVoid process;
  Process(process, load);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: LoadAndSave<LProcessPCXLoad, LProcessPCXSave>(data + 1, size - 1); break;
    case 1: LoadAndSave<LProcessWBMPLoad, LProcessWBMPSave>(data + 1, size - 1); break;
    case 2: LoadOnly<LProcessPSDLoad>(data + 1, size - 1); break;
  }
  return 0;
}
