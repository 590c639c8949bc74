/*
 * Moves pixels between image buffers and the drawing layer's pictures in both directions, and
 * loads picture files by extension. A layout lookup decides whether a buffer can become a picture.
 * A bitmap file is decoded into a temporary buffer that then takes the same buffer-to-picture
 * path, while other accepted files go to the platform loader. Failure shows as a null picture or a
 * result code.
 */
#include "llib/graphics/picture_conversion.h"

#include "llib/gen/text_functions.h"
#include "llib/graphics/bmp_codec.h"
#include "llib/unix/file.h"
#include "llib/unix/file_stream.h"
#include "llib/unix/process_interface_void.h"

using platform::paint::Picture;
using platform::paint::PixelLayout;

bool LCGImagePixelLayout(int32_t pixelFormat, bool opaque, PixelLayout& layout) {
  switch (pixelFormat) {
    case LPF_B8G8R8A8: layout = opaque ? PixelLayout::kBGRAOpaque : PixelLayout::kBGRA; return true;
    case LPF_B8G8R8: layout = PixelLayout::kBGR; return true;
    case LPF_B5G5R5X1: layout = PixelLayout::kB5G5R5X1; return true;
    default: return false;
  }
}

Picture LCGImageRefReader::CreateImageRefFromImageBuffer(const LImageBuffer& buffer, bool opaque) {
  PixelLayout layout;
  // layout has no value until the lookup succeeds, so its result must stay part of this test,
  // ahead of the use in FromPixels.
  if (!buffer.IsValid() || buffer.GetWidth() < 1 || buffer.GetHeight() < 1 ||
      !LCGImagePixelLayout(buffer.GetPixelFormat(), opaque, layout))
    return Picture();
  return Picture::FromPixels(buffer.GetData(), buffer.GetWidth(), buffer.GetHeight(), int(buffer.GetRowStride()),
                             layout, buffer.IsBottomUp());
}

LProcessResult LCGImageRefReader::GetImageBufferFromImageRef(LProcessInterface& process, LImageBuffer& buffer,
                                                             const Picture& picture) {
  if (picture.IsNull()) return kLProcessFailed;
  LImageFormat format(LPF_B8G8R8A8, picture.GetWidth(), picture.GetHeight());
  if (!(buffer.IsValid() && buffer.GetFormat() == format)) buffer.AllocateNewBuffer(format);
  if (!buffer.IsValid()) return kLProcessFailed;
  // The only stop check, made after the reallocation: a stopped call can leave a new buffer
  // without the picture's pixels, and a copy once begun is not interrupted.
  if (process.IsToStop()) return kLProcessStopped;
  return picture.CopyToBGRA(buffer.GetData(), int(buffer.GetRowStride())) ? kLProcessCompleted : kLProcessFailed;
}

bool LCGImageRefReader::GetImageBufferFromImageRef(LImageBuffer& buffer, const Picture& picture) {
  LProcessInterfaceVoid process;
  return GetImageBufferFromImageRef(process, buffer, picture) == kLProcessCompleted;
}

Picture LCGImageRefReader::LoadImageRefFromFile(const char* path) {
  LFilePathBuffer extension;
  if (!path || !LFile::_GetFileExtensionFromPath(extension, path)) return Picture();
  if (tstricmp(extension, ".tga") == 0) return Picture();
  if (tstricmp(extension, ".bmp") == 0) {
    uint64_t size = LFile::GetFileSizeBytes64(path);
    // The limit itself passes: 8388608 bytes go on to the reader, 8388609 give a null picture.
    if (size < 1 || size > kMaxBMPFileBytes) return Picture();
    LInputStreamFile stream(path, 3000);
    if (!stream.IsOpen()) return Picture();
    LImageBuffer buffer;
    LProcessBMPLoad<LInputStreamFile> job(stream, buffer);
    LProcessInterfaceVoid process;
    if (Process(process, job) != kLProcessCompleted) return Picture();
    // Passing false keeps the alpha channel when the bitmap was decoded to B8G8R8A8.
    return CreateImageRefFromImageBuffer(buffer, false);
  }
  return Picture::FromFile(path);
}
