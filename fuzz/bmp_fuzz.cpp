// The BMP reader on arbitrary bytes, from memory as the registry and the clipboard hand
// them over: damaged headers, tables, masks and run-length data must fail cleanly, never
// read or write past the data or the picture. What loads is written again, when it is
// small enough that writing it proves something: run-length data may claim a picture of
// hundreds of megabytes in a few bytes, and writing that out only spends the time limit.
#include <cstdint>

#include "llib/gen/input_stream.h"
#include "llib/gen/output_stream.h"
#include "llib/graphics/bmp_codec.h"
#include "llib/unix/process_interface_void.h"

constexpr int64_t kMostPixelsWritten = int64_t(1) << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LInputStreamBuffer stream(data, size);
  LImageBuffer image;
  LProcessBMPLoad<LInputStreamBuffer> load(stream, image);
  LProcessInterfaceVoid process;
  if (Process(process, load) == kLProcessCompleted && image.IsValid() &&
      int64_t(image.GetWidth()) * image.GetHeight() <= kMostPixelsWritten) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray out(bytes);
    LProcessBMPSave<LOutputStreamByteArray> save(image, LCODEC_BMP_EncodeSettings(), out);
    Process(process, save);
  }
  return 0;
}
