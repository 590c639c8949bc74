// The BMP reader on arbitrary bytes, from memory as the registry and the clipboard hand
// them over: damaged headers, tables, masks and run-length data must fail cleanly, never
// read or write past the data or the picture. What loads is written again.
#include <cstdint>

#include "llib/gen/input_stream.h"
#include "llib/gen/output_stream.h"
#include "llib/graphics/bmp_codec.h"
#include "llib/unix/process_interface_void.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LInputStreamBuffer stream(data, size);
  LImageBuffer image;
  LProcessBMPLoad<LInputStreamBuffer> load(stream, image);
  LProcessInterfaceVoid process;
  if (Process(process, load) == kLProcessCompleted && image.IsValid()) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray out(bytes);
    LProcessBMPSave<LOutputStreamByteArray> save(image, LCODEC_BMP_EncodeSettings(), out);
    Process(process, save);
  }
  return 0;
}
