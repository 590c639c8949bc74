#include "llib/effects/curves_effect_record.h"

#include <string>
#include <vector>

#include "llib/effects/effect_field_table.h"
#include "llib/effects/effect_text_writer.h"

namespace {

struct NamedCurve {
  const char* name;
  LCurveSettings LEffectCurves::*curve;
};

constexpr NamedCurve kCurves[] = {
  {"rgb", &LEffectCurves::master},
  {"red", &LEffectCurves::red},
  {"green", &LEffectCurves::green},
  {"blue", &LEffectCurves::blue},
};

void WriteCurve(LEffectTextWriter& out, const std::string& name, const LCurveSettings& curve, bool first) {
  out.Field((name + "count").c_str(), first).Int(curve.GetPointCount());
  std::string x = name + "x";
  std::string y = name + "y";
  int i = 0;
  for (const LCurvePoint& point : curve.GetPoints()) {
    out.Field(x.c_str(), i).Int(point.x).Field(y.c_str(), i).Int(point.y);
    ++i;
  }
}

int ReadLevel(LEffectFieldTable& fields, const char* prefix, int index) {
  int value = fields.GetInt(prefix, index, 0);
  if (value < 0 || value > 255) fields.SetDamaged();
  return value;
}

// The curve a new curves effect has, made once.
const LCurveSettings& Straight() {
  static const LCurveSettings straight;
  return straight;
}

void ReadCurve(LEffectFieldTable& fields, const std::string& name, LCurveSettings& curve) {
  curve = Straight();
  int count = fields.GetCount((name + "count").c_str());
  std::string x = name + "x";
  std::string y = name + "y";
  std::vector<LCurvePoint> points;
  points.reserve(size_t(count));
  for (int i = 0; i < count; ++i) points.emplace_back(ReadLevel(fields, x.c_str(), i), ReadLevel(fields, y.c_str(), i));
  if (points.size() >= 2) {
    // The stored points are the curve, end points included: the editor lets
    // the user move or delete the ends, and adding the stored points to the
    // identity's ends would bring back (0, 0) and (255, 255) on every load.
    curve.SetPoints(std::move(points));
  } else {
    for (const LCurvePoint& point : points) {
      bool end = (point.x == 0 && point.y == 0) || (point.x == 255 && point.y == 255);
      if (!end) curve.AddPoint(point.x, point.y);
    }
  }
  // An identity curve already holds the identity table.
  if (!(curve == Straight())) curve.UpdateCurveValues();
}

}  // namespace

void LEffectCurves::SaveToString(LStringLongTemplate<char>& text) const {
  LEffectTextWriter out(text);
  bool first = true;
  for (const NamedCurve& named : kCurves) {
    WriteCurve(out, named.name, this->*named.curve, first);
    first = false;
  }
}

bool LEffectCurves::LoadFromString(const char* text) {
  LEffectFieldTable fields(text);
  for (const NamedCurve& named : kCurves) ReadCurve(fields, named.name, this->*named.curve);
  return !fields.IsDamaged();
}
