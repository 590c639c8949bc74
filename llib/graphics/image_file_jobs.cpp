/*
 * Loads and saves still images in two layers. The file jobs work out the codec from the path, ask
 * the vetoer, open a stream and then run a stream job on it; the stream jobs check their input and
 * switch on the codec id to run that codec's own job. Errors are set on the process interface on
 * the way, while a stop by the user comes back as its own result with no error added. A save goes
 * to an atomic stream that must be committed at the end or abandoned.
 */
#include "llib/graphics/image_file_jobs.h"

#include <unistd.h>

#include "llib/gen/output_stream.h"
#include "llib/gen/process_interface_nested.h"
#include "llib/graphics/bmp_codec.h"
#include "llib/graphics/gif_encoder.h"
#include "llib/graphics/pcx_codec.h"
#include "llib/graphics/platform_image_codec.h"
#include "llib/graphics/pnm_codec.h"
#include "llib/graphics/psd_codec.h"
#include "llib/graphics/ras_codec.h"
#include "llib/graphics/tga_codec.h"
#include "llib/graphics/wbmp_codec.h"
#include "llib/graphics/webp_codec.h"
#include "llib/unix/file_stream.h"

namespace {

// A memory buffer must also hold at least one byte, so an empty one is refused before a codec sees
// it. The overload for input files and the template for the other streams ask only that the stream
// is open.
bool IsUsable(const LInputStreamBuffer& stream) { return stream.IsOpen() && stream.GetSize64() > 0; }
bool IsUsable(const LInputStreamFile& stream) { return stream.IsOpen(); }
template <class S>
bool IsUsable(const S& stream) {
  return stream.IsOpen();
}

// Relies on the ids from kLImageCodecRAW to kLImageCodecRawSony being consecutive with nothing but
// camera formats between them. DNG is tested by itself, so it need not lie in that range.
bool IsCameraRaw(int32_t codec) { return codec == kLImageCodecDNG || (codec >= kLImageCodecRAW && codec <= kLImageCodecRawSony); }

// Job&& lets callers pass a temporary; inside, codecJob is a named lvalue, so it can bind to the
// reference that Process takes. The depth is read after the run and whatever the result, since the
// job object is gone once the caller's statement ends.
template <class Job>
LProcessResult RunLoad(LProcessInterface& process, Job&& codecJob, int32_t& bitsPerPixel) {
  LProcessResult result = Process(process, codecJob);
  bitsPerPixel = codecJob.bitsPerPixel;
  return result;
}

template <class S>
LProcessResult RunCodecLoad(LProcessInterface& process, LProcessImageLoad<S>& job, int32_t& bitsPerPixel) {
  S& s = job.stream;
  LImageBuffer& image = job.image;
  switch (job.codec) {
    case kLImageCodecBMP: return RunLoad(process, LProcessBMPLoad<S>(s, image), bitsPerPixel);
    case kLImageCodecGIF: return RunLoad(process, LProcessGIFLoad<S>(s, image), bitsPerPixel);
    case kLImageCodecJPEG: return RunLoad(process, LProcessJPEGLoad<S>(s, image), bitsPerPixel);
    case kLImageCodecJPEG2000: return RunLoad(process, LProcessJPEG2000Load<S>(s, image), bitsPerPixel);
    case kLImageCodecPNG: return RunLoad(process, LProcessPNGLoad<S>(s, image), bitsPerPixel);
    case kLImageCodecPNM: return RunLoad(process, LProcessPNMLoad<S>(s, image), bitsPerPixel);
    case kLImageCodecRAS: return RunLoad(process, LProcessRASLoad<S>(s, image), bitsPerPixel);
    case kLImageCodecTGA: return RunLoad(process, LProcessTGALoad<S>(s, image), bitsPerPixel);
    case kLImageCodecTIFF: return RunLoad(process, LProcessTIFFLoad<S>(s, image), bitsPerPixel);
    case kLImageCodecWEBP: return RunLoad(process, LProcessWEBPLoad<S>(s, image), bitsPerPixel);
    case kLImageCodecPCX: return RunLoad(process, LProcessPCXLoad<S>(s, image), bitsPerPixel);
    case kLImageCodecWBMP: return RunLoad(process, LProcessWBMPLoad<S>(s, image), bitsPerPixel);
    case kLImageCodecPSD: return RunLoad(process, LProcessPSDLoad<S>(s, image), bitsPerPixel);
    default:
      // Camera formats share one job, which is also told the codec id. For an id that matches
      // nothing, bitsPerPixel keeps the value the caller gave it.
      if (IsCameraRaw(job.codec)) return RunLoad(process, LProcessCamRAWLoad<S>(s, image, job.codec), bitsPerPixel);
      return kLProcessFailed;
  }
}

// Each case builds a job for its codec as a named local, because Process takes it by reference,
// and the braces keep those locals apart. Adding a format to save needs a case here as well as
// LImageCodec::IsImplemented agreeing, which Process checks first.
template <class S>
LProcessResult RunCodecSave(LProcessInterface& process, LProcessImageSave<S>& job) {
  S& s = job.stream;
  const LImageBuffer& image = job.image;
  const LImageEncodeSettings& settings = job.settings;
  switch (job.codec) {
    case kLImageCodecBMP: {
      LProcessBMPSave<S> codecJob(image, settings.bmp, s);
      return Process(process, codecJob);
    }
    case kLImageCodecJPEG: {
      LProcessJPEGSave<S> codecJob(image, settings.jpeg.GetQuality(), s);
      return Process(process, codecJob);
    }
    case kLImageCodecJPEG2000: {
      LProcessJPEG2000Save<S> codecJob(image, settings.jpeg2000, s);
      return Process(process, codecJob);
    }
    case kLImageCodecPNG: {
      LProcessPNGSave<S> codecJob(image, s);
      return Process(process, codecJob);
    }
    case kLImageCodecPNM: {
      LProcessPNMSave<S> codecJob(image, settings.pnm, s);
      return Process(process, codecJob);
    }
    case kLImageCodecRAS: {
      LProcessRASSave<S> codecJob(image, s);
      return Process(process, codecJob);
    }
    case kLImageCodecTGA: {
      LProcessTGASave<S> codecJob(image, s);
      return Process(process, codecJob);
    }
    case kLImageCodecTIFF: {
      LProcessTIFFSave<S> codecJob(image, s);
      return Process(process, codecJob);
    }
    case kLImageCodecWEBP: {
      LProcessWEBPSave<S> codecJob(image, settings.webp, s);
      return Process(process, codecJob);
    }
    case kLImageCodecGIF: {
      // GIF goes through the encoder directly, as a single frame at offset 0, 0 with up to 256
      // colours.
      LGIFEncoder<S> encoder(s, uint16_t(image.GetWidth()), uint16_t(image.GetHeight()), -1);
      LProcessResult result = encoder.AddFrame(process, image, 0, 0, 100, false, 256);
      // The file is finalised only after a completed frame; a failed finalise turns the completed
      // result into a failure, while a stopped or failed frame keeps its own result.
      if (result == kLProcessCompleted && !encoder.Finalise()) result = kLProcessFailed;
      return result;
    }
    case kLImageCodecPCX: {
      LProcessPCXSave<S> codecJob(image, s);
      return Process(process, codecJob);
    }
    case kLImageCodecWBMP: {
      LProcessWBMPSave<S> codecJob(image, s);
      return Process(process, codecJob);
    }
    case kLImageCodecPSD: {
      LProcessPSDSave<S> codecJob(image, s);
      return Process(process, codecJob);
    }
    default:
      return kLProcessFailed;
  }
}

// Returns text held in the caller's buffer, so that buffer must outlive the use of the pointer. A
// path that yields no file name gives an empty string.
const char* FileName(LFilePathBuffer& out, const char* path) {
  if (!LFile::_GetFileFromPath(out, path)) out[0] = 0;
  return out;
}

}  // namespace

LProcessImageLoadFile::LProcessImageLoadFile(const char* filePath, unsigned waitMs, const LImageCodecVetoer* codecVetoer,
                                             LImageBuffer& target)
    : fileOpenWaitMs(waitMs), vetoer(codecVetoer), image(target) {
  // A constructor has no result to return, so a null or unusable path is stored as an empty
  // string, which Process tests before it touches the disk.
  if (!filePath || !LFile::_MakeFilePath(path, "", filePath)) path[0] = 0;
}

LProcessImageSaveFile::LProcessImageSaveFile(const LImageBuffer& source, const char* filePath,
                                             const LImageEncodeSettings& encodeSettings, unsigned waitMs,
                                             const LImageCodecVetoer* codecVetoer)
    : image(source), settings(encodeSettings), fileOpenWaitMs(waitMs), vetoer(codecVetoer) {
  if (!filePath || !LFile::_MakeFilePath(path, "", filePath)) path[0] = 0;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessImageLoad<S>& job) {
  // The codec id must lie from 0 to kLImageCodecCount - 1. A refusal here leaves job.result as it
  // was and sets no error.
  if (!IsUsable(job.stream) || job.codec < 0 || job.codec >= kLImageCodecCount) return kLProcessFailed;
  job.result = 0;
  int32_t bitsPerPixel = 0;
  LProcessResult result = RunCodecLoad(process, job, bitsPerPixel);
  // Stored before the result is examined, so a stopped or failed load also reports the depth its
  // codec job held.
  job.result = bitsPerPixel;
  if (result == kLProcessStopped) return result;
  // A codec that reports completion but leaves an invalid image counts as a failure too, so
  // callers may rely on a valid image after kLProcessCompleted.
  if (result != kLProcessCompleted || !job.image.IsValid()) {
    process.SetError(kLImageErrorNotLoaded);
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}

template <class S>
LProcessResult Process(LProcessInterface& process, LProcessImageSave<S>& job) {
  if (!job.image.IsValid() || !IsUsable(job.stream)) return kLProcessFailed;
  if (!LImageCodec(job.codec).IsImplemented(kLImageIOSave)) return kLProcessFailed;
  LProcessResult result = RunCodecSave(process, job);
  // Only a failure sets the error; a stopped save passes through without one.
  if (result == kLProcessFailed) process.SetError(kLImageErrorNotSaved);
  return result;
}

LProcessResult Process(LProcessInterface& process, LProcessImageLoadFile& job) {
  LFilePathBuffer name;
  process.SetStatusF(0, "Loading %s", FileName(name, job.path));
  // The checks run from cheapest to most specific, each with its own error: the path exists, its
  // codec is recognised, the vetoer allows it, and the file opens. The empty path is tested first
  // so that it is never looked up.
  if (!job.path[0] || !LFile::TestFileExists(job.path)) {
    process.SetError(kLImageErrorNotFound);
    return kLProcessFailed;
  }
  LImageCodec codec;
  if (!codec.InitFromFilePath(job.path)) {
    process.SetError(kLImageErrorNotRecognized);
    return kLProcessFailed;
  }
  // Without a vetoer every recognised codec is allowed.
  if (job.vetoer && !job.vetoer->IsEnabled(codec, kLImageIOLoad)) {
    process.SetError(kLImageErrorNotSupported);
    return kLProcessFailed;
  }
  // Only a plain file: a named pipe would hold the open until someone wrote to it.
  LInputStreamFile stream;
  if (!LFile::IsFile(job.path) || !stream.Open(job.path, job.fileOpenWaitMs)) {
    process.SetError(kLImageErrorNotOpened);
    return kLProcessFailed;
  }
  LProcessInterfaceSubProcess sub(process, 0, 1);
  LProcessImageLoad<LInputStreamFile> load(stream, codec.GetId(), job.image);
  LProcessResult result = Process(sub, load);
  // Copied up even when the load failed or was stopped; the earlier returns leave job.result
  // untouched.
  job.result = load.result;
  return result;
}

// The temporary file lies in the destination's folder and is renamed over it only after
// every write succeeded: a copy across volumes could fail halfway through the old file.
LProcessResult Process(LProcessInterface& process, LProcessImageSaveFile& job) {
  LFilePathBuffer name;
  process.SetStatusF(0, "Saving %s", FileName(name, job.path));
  LImageCodec codec;
  // Unlike a load, a missing file is no error here, as the save may create it; the path only has
  // to name a known format.
  if (!job.path[0] || !codec.InitFromFilePath(job.path)) {
    process.SetError(kLImageErrorNotRecognized);
    return kLProcessFailed;
  }
  if (job.vetoer && !job.vetoer->IsEnabled(codec, kLImageIOSave)) {
    process.SetError(kLImageErrorNotSupported);
    return kLProcessFailed;
  }
  // A file its owner made read-only stays as it is, though the folder would let a new
  // file take its place.
  LOutputStreamAtomicFile stream;
  // W_OK also fails for a file that does not exist, so F_OK is asked first. An existing file
  // without write permission gives true and is refused; a new name gives false and goes on to
  // Open.
  if ((access(job.path, F_OK) == 0 && access(job.path, W_OK) != 0) ||
      !stream.Open(job.path, LAtomicFileWriter::kModeDocument, job.fileOpenWaitMs)) {
    process.SetError(kLImageErrorNotOpened);
    return kLProcessFailed;
  }
  LProcessInterfaceSubProcess sub(process, 0, 1);
  LProcessImageSave<LOutputStreamAtomicFile> save(job.image, codec.GetId(), job.settings, stream);
  LProcessResult result = Process(sub, save);
  // Covers a stop as well as a failure: the temporary file is given up, Commit is not reached and
  // the destination keeps its old content.
  if (result != kLProcessCompleted) {
    stream.Abandon();
    return result;
  }
  // Success is reported only once the commit has gone through, since until then the new picture is
  // not under the destination's name.
  if (!stream.Commit()) {
    process.SetError(kLImageErrorNotWritten);
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}

// The templates' bodies are in this source file, so other sources can link only against the stream
// types instantiated here. A new stream type needs its own line.
template LProcessResult Process(LProcessInterface&, LProcessImageLoad<LInputStreamBuffer>&);
template LProcessResult Process(LProcessInterface&, LProcessImageLoad<LInputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessImageSave<LOutputStreamFile>&);
template LProcessResult Process(LProcessInterface&, LProcessImageSave<LOutputStreamAtomicFile>&);
template LProcessResult Process(LProcessInterface&, LProcessImageSave<LOutputStreamByteArray>&);
