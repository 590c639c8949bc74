// The still-image readers of our own (PNM, TGA, Sun raster, PCX, WBMP, PSD) on arbitrary
// bytes, from memory as the registry hands them over: damaged headers, colour maps, palettes
// and run-length data must fail cleanly, never read or write past the data or the picture,
// nor take memory the data cannot fill. What loads is written again where there is a writer.
#include <cstdint>
#include <cstring>

#include "llib/gen/input_stream.h"
#include "llib/gen/output_stream.h"
#include "llib/graphics/pcx_codec.h"
#include "llib/graphics/pnm_codec.h"
#include "llib/graphics/psd_codec.h"
#include "llib/graphics/ras_codec.h"
#include "llib/graphics/tga_codec.h"
#include "llib/graphics/wbmp_codec.h"
#include "llib/unix/process_interface_void.h"

namespace {

template <template <class> class Load, class Save>
void LoadAndSave(const uint8_t* data, size_t size, Save&& save) {
  LInputStreamBuffer stream(data, size);
  LImageBuffer image;
  Load<LInputStreamBuffer> load(stream, image);
  LProcessInterfaceVoid process;
  if (Process(process, load) == kLProcessCompleted && image.IsValid()) save(image, process);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadAndSave<LProcessPNMLoad>(data, size, [](const LImageBuffer& image, LProcessInterface& process) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray out(bytes);
    LProcessPNMSave<LOutputStreamByteArray> save(image, LCODEC_PNM_EncodeSettings(), out);
    Process(process, save);
  });
  LoadAndSave<LProcessTGALoad>(data, size, [](const LImageBuffer& image, LProcessInterface& process) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray out(bytes);
    LProcessTGASave<LOutputStreamByteArray> save(image, out);
    Process(process, save);
  });
  LoadAndSave<LProcessRASLoad>(data, size, [](const LImageBuffer& image, LProcessInterface& process) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray out(bytes);
    LProcessRASSave<LOutputStreamByteArray> save(image, out);
    Process(process, save);
  });
  LoadAndSave<LProcessPCXLoad>(data, size, [](const LImageBuffer& image, LProcessInterface& process) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray out(bytes);
    LProcessPCXSave<LOutputStreamByteArray> save(image, out);
    Process(process, save);
  });
  LoadAndSave<LProcessWBMPLoad>(data, size, [](const LImageBuffer& image, LProcessInterface& process) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray out(bytes);
    LProcessWBMPSave<LOutputStreamByteArray> save(image, out);
    Process(process, save);
  });
  // Our PSD reads back as the picture it was written from.
  LoadAndSave<LProcessPSDLoad>(data, size, [](const LImageBuffer& image, LProcessInterface& process) {
    LSizedArray<unsigned char> bytes;
    LOutputStreamByteArray out(bytes);
    LProcessPSDSave<LOutputStreamByteArray> save(image, out);
    if (Process(process, save) != kLProcessCompleted) __builtin_trap();
    LInputStreamBuffer in(bytes.GetData(), bytes.GetSize());
    LImageBuffer back;
    LProcessPSDLoad<LInputStreamBuffer> load(in, back);
    if (Process(process, load) != kLProcessCompleted || back.GetFormat().pf != image.GetFormat().pf) __builtin_trap();
    const size_t row = size_t(image.GetWidth()) * (image.GetFormat().pf == LPF_B8G8R8 ? 3 : 4);
    for (int32_t y = 0; y < image.GetHeight(); ++y)
      if (memcmp(back.GetPictureRow(y), image.GetPictureRow(y), row) != 0) __builtin_trap();
  });
  return 0;
}
