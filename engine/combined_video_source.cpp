/*
 * Lays several video sources over one another and delivers one picture per step of a shared
 * timeline. Each added source is converted to the output format and put over the earlier ones. A
 * holder keeps a layer's current and next frame, so that a read can find the earliest next frame,
 * advance the layers due by then and compose the current pictures. A lone 4:2:0 picture or an
 * opaque top layer can be passed on as it is; otherwise the layers are blended, on two workers
 * when the work is large. A seek empties the holders, and the next read fills them again.
 */
#include "engine/combined_video_source.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "engine/image_constant_alpha.h"
#include "engine/video_file_stages.h"
#include "llib/graphics/blank_image.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/media/convert_video_format.h"

namespace {

// Shared by all combined sources of the process. A positive value overrides the system's processor
// count; zero or less returns to it.
std::atomic<int> configuredProcessors{0};

int ConfiguredProcessors() {
  const int fixed = configuredProcessors.load();
  return fixed > 0 ? fixed : int(sysconf(_SC_NPROCESSORS_CONF));
}

LVideoFormat Bgra(LVideoFormat format) {
  format.imageFormat = LImageFormat(LPF_B8G8R8A8, format.imageFormat.width, format.imageFormat.height);
  return format;
}

// Whole-buffer blending walks both images byte for byte, so their rows must lie alike.
bool SameLayout(const LImageFormat& a, const LImageFormat& b) {
  return a.pf == b.pf && a.width == b.width && a.height == b.height && a.stride == b.stride &&
         a.bottomUp == b.bottomUp;
}

// Stride and row order may differ here, because a picture that passes is shared whole and not
// walked byte by byte.
bool SameSize(const LImageFormat& a, const LImageFormat& b) {
  return a.pf == b.pf && a.width == b.width && a.height == b.height;
}

void ClearTo(LVideoFrame& frame, const LImageFormat& format, unsigned char alpha) {
  frame.SetFrame(format, frame.position);
  if (frame.IsValid()) frame.image.Clear(LPixelColour(0, 0, 0, alpha));
}

}  // namespace

void QMCombinedVideoSourceBase::SetConfiguredProcessors(int count) { configuredProcessors.store(count); }

bool QMCombinedVideoSourceBaseHolder::ReadFrame(LProcessInterface& process, unsigned timeout) {
  if (!ended && !source.IsEnd()) {
    if (currentValid) {
      // The next frame becomes the current one and the read refills the other store; a
      // picture lent by a stage for a moment is copied first, as the stage may reuse it.
      // One that can be held stays as it is: it is only read here.
      currentFrame.Swap(nextFrame);
      if (!currentFrame.image.CanShare()) currentFrame.MakeWritable();
      if (source.ReadFrame(process, nextFrame, timeout)) {
        nextValid = true;
        sourcePosition = source.GetPosition();
      } else {
        // The last picture stays for one more step.
        nextFrame.ShareFrom(currentFrame);
        nextFrame.position = source.GetLength();
        sourcePosition = source.GetLength();
        ended = true;
      }
      ++readCount;
      return true;
    }
    if (!source.ReadFrame(process, currentFrame, timeout)) {
      ended = true;
      return false;
    }
    // The first read puts one picture in both stores, because the combining read advances the
    // layer again before showing it. With frames at 0 and 40, this leaves 0 and 0, and the
    // following read leaves 0 as current and 40 as next.
    currentValid = true;
    nextFrame.ShareFrom(currentFrame);
    nextValid = true;
    sourcePosition = source.GetPosition();
    ++readCount;
    return true;
  }
  const LImageFormat& format = source.GetFormat().imageFormat;
  // A source that never gave a frame shows one opaque black picture at position 0, followed by
  // transparent ones.
  if (!nextValid) {
    nextFrame.position = 0;
    ClearTo(nextFrame, format, 255);
    nextValid = true;
  }
  currentFrame.ShareFrom(nextFrame);
  currentValid = true;
  currentFrame.flags = 0;
  ClearTo(nextFrame, format, 0);
  nextFrame.position = source.GetLength();
  // Takes a layer with at most one successful read off the timeline; the combined read's own test
  // for ended layers covers only those with more than one.
  if (readCount <= 1 && sourcePosition >= source.GetLength()) active = false;
  return false;
}

bool QMCombinedVideoSourceBaseHolder::Seek(int target) {
  readCount = 0;
  nextValid = currentValid = false;
  // The pointer leads into this holder's own frames, whose contents no longer count after a seek.
  composite = nullptr;
  ended = false;
  if (!source.Seek(target)) return false;
  sourcePosition = source.GetPosition();
  return true;
}

QMCombinedVideoSourceBase::QMCombinedVideoSourceBase(const LVideoFormat& output) { format = output; }

void QMCombinedVideoSourceBase::AddSource(const LVideoSource& source) {
  LVideoSource layer = source;
  if (layer.GetFormat().imageFormat.pf != LPF_B8G8R8A8) layer = LConvertVideoFormat(layer, Bgra(layer.GetFormat()), true);
  length = std::max(length, layer.GetLength());
  layer = LConvertVideoFormat(layer, Bgra(format), false);
  // The blend walks whole buffers top row first: a bottom-up layer would be left out.
  if (!layer.Error() && layer.GetFormat().imageFormat.bottomUp) layer = LVideoSource(new QMUnflipSource(layer));
  layers_.AddTop(new QMCombinedVideoSourceBaseHolder(layer));
}

bool QMCombinedVideoSourceBase::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (endOnNextRead_ || position > length) end_ = true;
  if (IsEnd()) return false;
  if (initialReadPending_) {
    // Layers that read ahead on threads of their own all start before the first waits.
    for (QMCombinedVideoSourceBaseHolder& layer : layers_) layer.source.ControlMessage(kLVideoMsgStartReadAhead, nullptr);
    for (QMCombinedVideoSourceBaseHolder& layer : layers_) {
      layer.active = true;
      layer.ReadFrame(process, timeout);
    }
    initialReadPending_ = false;
  }
  // The earliest nextFrame frame of the layers that still drive the timeline.
  const int halfFrame = int(int(1000 / format.frameRate) / 2);
  bool offered = false;
  int earliest = 0;
  for (QMCombinedVideoSourceBaseHolder& layer : layers_) {
    if (!layer.active) continue;
    if ((layer.ended || layer.source.IsEnd()) && layer.readCount > 1 &&
        layer.source.GetLength() - halfFrame <= position) {
      layer.active = false;
      continue;
    }
    // With next frames at 40 and 33 the step goes to 33: only the second layer advances, and the
    // first keeps its current picture.
    if (!offered || layer.nextFrame.position < earliest) earliest = layer.nextFrame.position;
    offered = true;
  }
  if (!offered) {
    end_ = true;
    return false;
  }

  bool allEnded = true;
  uint32_t flags = 0;
  int composed = 0;
  int withContent = 0;
  QMCombinedVideoSourceBaseHolder* top = nullptr;
  for (QMCombinedVideoSourceBaseHolder& layer : layers_) {
    // Layers that no longer drive the timeline are visited too, so their picture can stay visible.
    // The position compared with the length is still that of the previous step.
    if (layer.nextFrame.position <= earliest) layer.ReadFrame(process, timeout);
    layer.composite = position <= layer.source.GetLength() && layer.currentValid ? &layer.currentFrame.image : nullptr;
    if (!layer.ended && !layer.source.IsEnd()) allEnded = false;
    if (!layer.composite) continue;
    flags |= layer.currentFrame.flags;
    composed = std::max(composed, int(layer.currentFrame.position));
    if (!(layer.currentFrame.flags & kLVideoFrameNoContent)) {
      ++withContent;
      if (!top) top = &layer;
    }
  }
  position = composed;
  frame.SetFrame(format.imageFormat, composed);
  frame.flags = flags;

  // A gap between contents gives an opaque black frame and the timeline goes on; it ends here only
  // when all layers have ended.
  if (withContent == 0) {
    if (allEnded) {
      end_ = true;
      position = length;
      return false;
    }
    if (!frame.IsValid()) {
      SetError(2);
      return false;
    }
    LCreateBlankImage(frame.image, LGuiColorAlpha(0, 0, 0, 255));
    return true;
  }
  // Once all layers have ended, the picture of this call is the last and the next call ends. If
  // that happens on the very first delivery, one further picture is still allowed, so the end
  // comes on the third call at the latest.
  if (endInTwoReads_) {
    endInTwoReads_ = false;
    endOnNextRead_ = true;
  }
  if (allEnded) {
    if (deliveredOnce_) endOnNextRead_ = true;
    else endInTwoReads_ = true;
  }
  deliveredOnce_ = true;

  if (!frame.IsValid()) {
    SetError(2);
    return false;
  }
  // One layer's untouched 4:2:0 picture is the picture itself, opaque as any such.
  const LImageFormat& out = format.imageFormat;
  const auto planar = [&out](const LImageBuffer* picture) {
    return picture && picture->GetPixelFormat() == LPF_YUV420P &&
           picture->GetWidth() == out.width && picture->GetHeight() == out.height;
  };
  if (passPlanar_ && withContent == 1 && planar(top->composite)) {
    // The shared frame comes from one layer and may be older than the composed time, so position
    // and flags are set again afterwards.
    const int32_t at = frame.position;
    frame.ShareFrom(top->currentFrame);
    frame.position = at;
    frame.flags = flags & ~kLVideoFrameNoContent;
    return frame.IsValid();
  }
  // Only now are 4:2:0 layers converted, as the shortcut above needs them untouched. One of
  // another size is left out of this picture; the next read sets composite afresh.
  for (QMCombinedVideoSourceBaseHolder& layer : layers_)
    if (layer.composite && layer.composite->GetPixelFormat() == LPF_YUV420P &&
        !ConvertPlanarLayer(layer))
      layer.composite = nullptr;
  // An opaque top layer is the picture, shown without a copy; the blend writes every byte
  // anew otherwise.
  if (withContent <= 2 && top->composite &&
      SameSize(top->composite->GetFormat(), frame.image.GetFormat()) &&
      QMIsImageConstantAlphaValue(*top->composite, 255)) {
    const int32_t at = frame.position;
    frame.ShareFrom(top->composite == &top->converted.image ? top->converted : top->currentFrame);
    frame.position = at;
    frame.flags = flags & ~kLVideoFrameNoContent;
    return frame.IsValid();
  }
  if (!RenderFrames(frame)) LCreateBlankImage(frame.image, LGuiColorAlpha(0, 0, 0, 255));
  frame.flags &= ~kLVideoFrameNoContent;
  return frame.IsValid();
}

bool QMCombinedVideoSourceBase::ConvertPlanarLayer(QMCombinedVideoSourceBaseHolder& layer) {
  const LImageBuffer& picture = *layer.composite;
  if (picture.GetWidth() != format.imageFormat.width ||
      picture.GetHeight() != format.imageFormat.height)
    return false;
  // The conversion the layer's own stage would have made, so that the blend is the same.
  layer.converted.SetFrame(format.imageFormat, layer.currentFrame.position);
  if (!layer.converted.IsValid()) return false;
  LConvertPixelFormat(layer.converted.image, picture);
  layer.converted.flags = layer.currentFrame.flags;
  layer.composite = &layer.converted.image;
  return true;
}

bool QMCombinedVideoSourceBase::RenderFrames(LVideoFrame& frame) {
  LImageBuffer& image = frame.image;
  std::vector<const unsigned char*> collected;
  for (QMCombinedVideoSourceBaseHolder& layer : layers_) {
    const LImageBuffer* picture = layer.composite;
    if (picture && picture->IsValid() && SameLayout(picture->GetFormat(), image.GetFormat()))
      collected.push_back(picture->GetData());
  }
  // The list starts with the layer added last, while the blend takes the bottom one first.
  std::reverse(collected.begin(), collected.end());

  const unsigned long bytes = image.GetFormat().CalculateBufferSize();
  const LImageFormat& out = format.imageFormat;
  // Needs at least three processors, and either 1280 x 720 = 921600 pixels, which just passes, or
  // four layers. An even height lets the buffer be halved between two rows: 720 rows split into
  // 360 and 360.
  blendedOnWorkers_ = ConfiguredProcessors() > 2 && image.GetHeight() % 2 == 0 && !collected.empty() &&
                      (int64_t(out.width) * out.height > 921599 || collected.size() >= 4);
  if (blendedOnWorkers_) {
    const unsigned long half = bytes / 2;
    workers_[0].Blend(image.GetData(), collected, 0, half);
    workers_[1].Blend(image.GetData(), collected, half, bytes - half);
    // Both workers use the frame, the layers' buffers and the local list, so neither may still be
    // running on return.
    workers_[0].WaitForBlend();
    workers_[1].WaitForBlend();
  } else {
    QMAlphaBlendLayersB8G8R8A8(image.GetData(), collected, bytes);
  }
  return true;
}

bool QMCombinedVideoSourceBase::Seek(int target) {
  initialReadPending_ = true;
  endInTwoReads_ = endOnNextRead_ = deliveredOnce_ = end_ = false;
  // The first layer that fails stops the loop: later layers are not moved and position keeps its
  // old value.
  for (QMCombinedVideoSourceBaseHolder& layer : layers_)
    if (!layer.Seek(target)) return false;
  position = target;
  return true;
}

bool QMCombinedVideoSourceBase::ControlMessage(int id, void* data) {
  if (id == kLVideoMsgPassPlanar420 && data) passPlanar_ = *static_cast<bool*>(data);
  bool any = false;
  // The call stands before "|| any" so that each layer gets the message; the other way round, the
  // first layer to accept it would keep it from the rest.
  for (QMCombinedVideoSourceBaseHolder& layer : layers_) any = layer.source.ControlMessage(id, data) || any;
  return any;
}
