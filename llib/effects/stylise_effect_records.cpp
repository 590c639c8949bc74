/*
 * Lists the parameters of each stylise effect for a visitor, which receives a short text name, a
 * mask of allowed operations and the member itself. Loading and saving work through the same list,
 * so a name or mask changed here changes the stored text or the permitted edits. The calls run in
 * the order in which the fields are written, as in c, p, s for tiles.
 */
#include "llib/effects/stylise_effect_records.h"

namespace {

// Cartoon and shadow take no key edits through the record.
constexpr uint32_t kNoKeyEdits = kEffectParameterAllButKeys;

}  // namespace

void LEffectVignette::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("w", kEffectParameterAll, width);
  visitor.Keyframed("s", kEffectParameterAll, strength);
  visitor.Keyframed("r", kEffectParameterAll, red);
  visitor.Keyframed("g", kEffectParameterAll, green);
  visitor.Keyframed("b", kEffectParameterAll, blue);
}

void LEffectBorder::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("w", kEffectParameterAll, width);
  visitor.Keyframed("r", kEffectParameterAll, red);
  visitor.Keyframed("g", kEffectParameterAll, green);
  visitor.Keyframed("b", kEffectParameterAll, blue);
}

void LEffectTiles::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("c", kEffectParameterAll, count);
  visitor.Keyframed("p", kEffectParameterAll, padding);
  // A plain integer without keys; the last argument is the value that a load without an "s" field
  // restores.
  visitor.Integer("s", shape, kRectangle);
}

void LEffectCartoon::VisitParameters(LEffectParameterVisitor& visitor) {
  // The mask makes key moves and deletes on these parameters return false, even for a key the
  // parameter owns.
  visitor.Keyframed("cc", kNoKeyEdits, colours);
  visitor.Keyframed("et", kNoKeyEdits, edges);
  visitor.Keyframed("br", kNoKeyEdits, detail);
}

void LEffectShadow::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("angle", kNoKeyEdits, angle);
  visitor.Keyframed("r", kNoKeyEdits, red);
  visitor.Keyframed("g", kNoKeyEdits, green);
  visitor.Keyframed("b", kNoKeyEdits, blue);
  visitor.Keyframed("opacity", kNoKeyEdits, opacity);
  visitor.Keyframed("distance", kNoKeyEdits, distance);
  visitor.Keyframed("blurriness", kNoKeyEdits, blurriness);
}
