#include "ui/project_window_thumb_inputs.h"

#include <cstring>

#include "llib/effects/clip_state.h"
#include "project/clip.h"
#include "project/clip_file.h"
#include "project/clip_image.h"
#include "project/sequence.h"

namespace {

// FNV-1a: a clip's few fields, no need for anything stronger.
class Hash {
public:
  void Bytes(const void* data, size_t size) {
    const auto* at = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ at[i]) * 0x100000001b3ull;
  }
  template <class T> void Add(T field) { Bytes(&field, sizeof field); }
  // With its length, so that two texts cannot run into each other.
  void Text(const char* text) {
    const size_t size = text != nullptr ? strlen(text) : 0;
    Add(size);
    Bytes(text, size);
  }
  uint64_t Value() const { return value_; }

private:
  uint64_t value_ = 0xcbf29ce484222325ull;
};

void AddChain(Hash& hash, const LEffectChain& chain) {
  // Most clips of a large project carry no effects: their chain is a few numbers, not a text.
  if (chain.effects.IsEmpty() && chain.fadePoints.IsEmpty()) {
    hash.Add(chain.speed);
    hash.Add(chain.audioPitchChange);
    hash.Add(chain.IsMute());
    return;
  }
  LStringLongTemplate<char> text;
  chain.SaveToString(text, false, true);
  hash.Text(text.GetString());
}

}  // namespace

uint64_t QMBinThumbInputs(const QMClip& clip, const QMProject& project) {
  Hash hash;
  const int type = clip.GetType();
  hash.Add(type);
  hash.Add(clip.GetIn(false));
  hash.Add(clip.GetOut(false));
  hash.Add(clip.GetMaxDuration(false));
  hash.Add(clip.GetThumbPosition());
  hash.Add(clip.GetLinkedClip() != 0);
  hash.Add(clip.GetProcessingState());
  AddChain(hash, clip.GetEffectChain());
  if (clip.IsClipFile()) {
    // The times as the clip last read them: a file replaced under the same name changes them.
    const auto& file = static_cast<const QMClipFile&>(clip);
    hash.Text(file.GetFilePath());
    hash.Add(file.GetModifiedTimeT());
  }
  if (type == kQMClipImage || type == kQMClipVideo) {
    const auto& picture = static_cast<const QMClipImage&>(clip);
    hash.Add(picture.stereoFormat);
    hash.Add(picture.stereoStretch);
    hash.Add(picture.frameWidth);
    hash.Add(picture.frameHeight);
    hash.Add(picture.flippedVertically);
    hash.Add(picture.flippedHorizontally);
    hash.Add(picture.rotation);
    hash.Add(picture.GetStretchAspectRatio().num);
    hash.Add(picture.GetStretchAspectRatio().den);
    hash.Add(picture.GetCropAspectRatio().num);
    hash.Add(picture.GetCropAspectRatio().den);
  } else if (type == kQMClipBlank || type == kQMClipText || type == kQMClipSequence) {
    // Few of a project's clips: their whole render state, a sequence's at its thumbnail only.
    QMClipState state;
    if (type != kQMClipSequence) {
      clip.GetState(state, project, -1, -1, false, nullptr);
    } else if (!static_cast<const QMSequence&>(clip).IsEmpty()) {
      const int at = clip.GetThumbPosition();
      clip.GetState(state, project, at, at + 1, false, nullptr);
    }
    hash.Text(state.text.GetString());
  }
  return hash.Value();
}
