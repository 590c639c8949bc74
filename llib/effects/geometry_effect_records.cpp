/*
 * Names the parameters of each geometry effect to a visitor, together with the operations each one
 * takes part in. The names are the keys of the saved text and the order of the calls is the order
 * in that text, so changing a name stops stored chains from loading that value.
 */
#include "llib/effects/geometry_effect_records.h"

namespace {

// Leaving out the key role makes DeleteAnimationKey and MoveAnimationKey on the record return
// false.
constexpr uint32_t kGeometryRoles = kEffectParameterAllButKeys;

// Taking the base class lets crop and zoom share these five fields.
void VisitRectangle(LEffectParameterVisitor& visitor, LEffectCrop& crop) {
  visitor.Keyframed("x1", kGeometryRoles, crop.x1);
  visitor.Keyframed("y1", kGeometryRoles, crop.y1);
  visitor.Keyframed("x2", kGeometryRoles, crop.x2);
  visitor.Keyframed("y2", kGeometryRoles, crop.y2);
  // A choice among three ratios: it neither enables the crop nor moves with
  // the clip, and is only cleared with the rest.
  visitor.Keyframed("restraint", kEffectParameterClear, crop.restraint);
}

// Scale and position: a horizontal and a vertical value.
void VisitPair(LEffectParameterVisitor& visitor, LEffectItemT<double>& x, LEffectItemT<double>& y) {
  visitor.Keyframed("x", kGeometryRoles, x);
  visitor.Keyframed("y", kGeometryRoles, y);
}

}  // namespace

void LEffectCrop::VisitParameters(LEffectParameterVisitor& visitor) { VisitRectangle(visitor, *this); }

void LEffectZoom::VisitParameters(LEffectParameterVisitor& visitor) {
  VisitRectangle(visitor, *this);
  visitor.Flag("maintainaspect", maintainAspect);
}

void LEffectMotion::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("positionx", kGeometryRoles, positionX);
  visitor.Keyframed("positiony", kGeometryRoles, positionY);
  visitor.Keyframed("scale", kGeometryRoles, scale);
  visitor.Keyframed("rotation", kGeometryRoles, rotation);
}

void LEffectRotate::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("x", kGeometryRoles, x);
  visitor.Keyframed("y", kGeometryRoles, y);
  visitor.Keyframed("z", kGeometryRoles, z);
}

// Scale and position write the same names, so the item type, not the text, tells them apart.
void LEffectScale::VisitParameters(LEffectParameterVisitor& visitor) { VisitPair(visitor, x, y); }

void LEffectPosition::VisitParameters(LEffectParameterVisitor& visitor) { VisitPair(visitor, x, y); }

void LEffectMirror::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("enabled", kGeometryRoles, enabled);
  // The last argument is the value taken when the text has no direction, replacing what the item
  // held before.
  visitor.Integer("mirrordirection", direction, kLeftToRight);
}

void LEffectFisheye::VisitParameters(LEffectParameterVisitor& visitor) {
  visitor.Keyframed("strength", kGeometryRoles, strength);
  visitor.Keyframed("scale", kGeometryRoles, scale);
}
