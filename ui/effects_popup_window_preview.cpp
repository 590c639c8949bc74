// The browser's hover previews: what a transition or a video effect plays over the
// preview pictures, and the keys that make an effect move in its preview.
#include <initializer_list>

#include "engine/checkerboard_source.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_chain.h"
#include "llib/effects/effect_item_composite.h"
#include "llib/effects/effect_video_source.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/effects/video_transition_source.h"
#include "llib/media/convert_video_format.h"
#include "llib/media/image_video_source.h"
#include "ui/effects_popup_window.h"

namespace {

// Key positions are fractions of the effect's length, not milliseconds.
constexpr double kStart = 0, kMiddle = 0.5, kEnd = 1;

// The n-th keyframed number of the effect (1 the first); a one-value effect is its own
// first.
LEffectItemT<double>* Parameter(LEffectItem& effect, int n) {
  // A composite is asked for its n-th number; an effect that is itself a number answers for n = 1
  // alone. Null means there is no such parameter, and the helpers below then skip it.
  if (auto* record = dynamic_cast<LEffectItemComposite*>(&effect))
    return record->GetKeyframedNumber(n);
  return n == 1 ? dynamic_cast<LEffectItemT<double>*>(&effect) : nullptr;
}

// A key already at the position keeps its value. An effect whose sepia value has 7 at 0.5 still
// has 7 there after the minimum and maximum keys are added around it.
void KeyWhereNone(LEffectItemT<double>& parameter, double position, double value) {
  if (parameter.GetKeyAtPosition(position) == nullptr)
    parameter.AddKey(position, value);
}

void MinMax(LEffectItem& effect, std::initializer_list<int> parameters) {
  for (int n : parameters)
    if (LEffectItemT<double>* parameter = Parameter(effect, n))
      QMEffectsPopupWindow::AddEffectItemKeyframesMinMax(*parameter);
}

// Keys at the positions, one value per parameter from the first.
void KeysAt(LEffectItem& effect, double position, std::initializer_list<double> values) {
  // The count advances even when a parameter is missing, because n++ is evaluated in the call
  // itself. The remaining values thus stay with their own parameters.
  int n = 1;
  for (double value : values)
    if (LEffectItemT<double>* parameter = Parameter(effect, n++))
      KeyWhereNone(*parameter, position, value);
}

void Key(LEffectItem& effect, int n, double position, double value) {
  if (LEffectItemT<double>* parameter = Parameter(effect, n))
    KeyWhereNone(*parameter, position, value);
}

// Sets the value without looking for existing keys, unlike KeyWhereNone. The cases below use it
// for parameters that should hold still while others move.
void Constant(LEffectItem& effect, int n, double value) {
  if (LEffectItemT<double>* parameter = Parameter(effect, n))
    parameter->SetConstant(value);
}

// The still picture at the previews' rate: each frame of the preview is a frame of it.
LVideoSource Still(const char* path, int lengthMs) {
  return LVideoSource(new LImageVideoSourceBase(path, QMEffectsPopupWindow::kPreviewFrameRate, lengthMs));
}

}  // namespace

// Rises to the maximum at the middle and returns, so the end matches the start. A range of -255 to
// 255 becomes -255 at 0, 255 at 0.5 and -255 at 1.
void QMEffectsPopupWindow::AddEffectItemKeyframesMinMax(LEffectItemT<double>& parameter) {
  KeyWhereNone(parameter, kStart, parameter.GetMinimum());
  KeyWhereNone(parameter, kMiddle, parameter.GetMaximum());
  KeyWhereNone(parameter, kEnd, parameter.GetMinimum());
}

// Parameter numbers count from 1. A type without a case keeps the values it was created with; 4,
// 5, 10 and 14 are such types that HasEffectPreview still accepts, so their previews play without
// added keys.
void QMEffectsPopupWindow::CreatePreviewAnimationGraph(LEffectItem& effect) {
  switch (effect.GetType()) {
    case 6:
    case 33: MinMax(effect, {1, 2, 3}); break;
    case 15:
    case 16:
    case 24:
    case 25:
    case 26:
    case 28:
    case 43:
    case 49:
    case 50: MinMax(effect, {1}); break;
    case 17:
    case 46:
      // Each row sets parameters 1 to 4 at one position: the first two go 0, 30, 0 and the last
      // two 100, 75, 100. A fifth parameter, if present, is left alone.
      KeysAt(effect, kStart, {0, 0, 100, 100});
      KeysAt(effect, kMiddle, {30, 30, 75, 75});
      KeysAt(effect, kEnd, {0, 0, 100, 100});
      break;
    case 30:
      // There is no middle key, so the four values run one way: the third, for instance, goes from
      // 1 to 0.5.
      KeysAt(effect, kStart, {0, 0, 1, 0});
      KeysAt(effect, kEnd, {30, 50, 0.5, 100});
      break;
    case 32:
      Constant(effect, 1, 40);
      Constant(effect, 2, 100);
      Key(effect, 3, kStart, 150);
      Key(effect, 3, kMiddle, 255);
      Key(effect, 3, kEnd, 150);
      Key(effect, 4, kStart, 30);
      Key(effect, 4, kMiddle, 80);
      Key(effect, 4, kEnd, 30);
      break;
    case 34: MinMax(effect, {1, 2}); break;
    case 35:
      Key(effect, 1, kStart, 0);
      Key(effect, 1, kMiddle, 50);
      Key(effect, 1, kEnd, 10);
      Key(effect, 2, kStart, 0);
      Key(effect, 2, kEnd, 70);
      break;
    case 37:
      for (int n = 1; n <= 3; ++n) Constant(effect, n, 0);
      for (int n = 4; n <= 5; ++n) {
        Key(effect, n, kStart, 255);
        Key(effect, n, kEnd, 0);
      }
      // A single key gives the sixth parameter nothing to move towards, so it stays at 255 while
      // the fourth and fifth fall to 0.
      Key(effect, 6, kStart, 255);
      break;
    case 38:
      // Takes the ends from the parameter's own range but runs one way, which MinMax would not: a
      // range of 0 to 0.2 gives 0 at the start and 0.2 at the end.
      if (LEffectItemT<double>* width = Parameter(effect, 1)) {
        KeyWhereNone(*width, kStart, width->GetMinimum());
        KeyWhereNone(*width, kEnd, width->GetMaximum());
      }
      Constant(effect, 2, 50);
      Constant(effect, 3, 100);
      Constant(effect, 4, 255);
      break;
    case 39:
      Constant(effect, 3, 10);
      Constant(effect, 4, 255);
      Constant(effect, 5, 50);
      MinMax(effect, {1, 2});
      break;
    case 40: MinMax(effect, {1}); break;
    case 47:
      Constant(effect, 2, 0.6);
      MinMax(effect, {1});
      break;
    default: break;
  }
}

// CreateEffectPreviewSource asks here first, so a type with a case in CreatePreviewAnimationGraph
// but missing from this list gets no preview. Change the two together.
bool QMEffectsPopupWindow::HasEffectPreview(int type) {
  for (int previewed : {4, 5, 6, 10, 14, 15, 16, 17, 24, 25, 26, 28, 30, 32, 33, 34, 35, 37, 38, 39, 40, 43, 46, 47,
                        49, 50})
    if (previewed == type)
      return true;
  return false;
}

// Each failure on the way, as well as type 0, returns a default source, whose Error() is true;
// callers test that instead of expecting an exception.
LVideoSource QMEffectsPopupWindow::CreateTransitionPreviewSource(int type) const {
  if (type == 0)
    return LVideoSource();
  // The object is needed for its custom data, and it doubles as a check of the number: a type the
  // catalogue lacks, such as 36, stops here.
  LPtr<QMTransitionBase> transition = QMTransitionCreate(type);
  if (!transition)
    return LVideoSource();
  // Picture 1 leaves and picture 0 arrives. The test's reference blend passes the paths in the
  // same order.
  LVideoSource outgoing = Still(previewPaths_[1], kTransitionPreviewMs);
  LVideoSource incoming = Still(previewPaths_[0], kTransitionPreviewMs);
  if (outgoing.Error() || incoming.Error())
    return LVideoSource();
  // Made at the size the cell shows it: a transition of single pixels (the random
  // "Dissolve") would otherwise be averaged by the cell's scaling into a cross fade.
  const LVideoFormat format(LImageFormat(outgoing.GetFormat().imageFormat.pf, kPictureWidth, kPictureHeight),
                            kPreviewFrameRate);
  // Both stills get one common format, with the pixel format of the outgoing one, so the two
  // pictures agree in size, pixels and rate when the transition combines them.
  outgoing = LConvertVideoFormat(outgoing, format, false);
  incoming = LConvertVideoFormat(incoming, format, false);
  // The transition's two halves make the whole preview, its middle half-way.
  LVideoSource preview(new LVideoTransitionSourceBase(
      outgoing, incoming, type, transition->GetCustomData(), kTransitionPreviewMs / 2, kTransitionPreviewMs / 2,
      kPreviewFrameRate, 0, kTransitionPreviewMs, kTransitionPreviewMs, 0, kTransitionPreviewMs, kTransitionPreviewMs));
  if (preview.Error())
    return LVideoSource();
  return QMCheckerboardSource::OpenSource(preview);
}

LVideoSource QMEffectsPopupWindow::CreateEffectPreviewSource(int type) const {
  if (!HasEffectPreview(type))
    return LVideoSource();
  // Opened at its own size: unlike the transitions, an effect's picture is not converted to the
  // cell's size first.
  LVideoSource still = Still(previewPaths_[2], kEffectPreviewMs);
  LPtr<LEffectItem> effect = LEffectCreate(type);
  if (still.Error() || !effect)
    return LVideoSource();
  // The keys go in before the chain takes the effect, because the pointer is moved from two lines
  // further on.
  CreatePreviewAnimationGraph(*effect);
  LEffectChain chain;
  chain.AddEffectItem(std::move(effect));
  LVideoSource preview(new LEffectVideoSourceBase(still, chain, still.GetFormat(), false));
  if (preview.Error())
    return LVideoSource();
  return QMCheckerboardSource::OpenSource(preview);
}
