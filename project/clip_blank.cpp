/*
 * Stores, reads and renders a generated clip of one colour or a gradient. Marshal and Unmarshal
 * carry it through a text record in which stop positions and gradient points are whole hundredths,
 * so 25 reads back as 0.25. OpenSource asks the engine for a gradient when the flag is on and
 * there are stops, and for a plain frame otherwise. The stops belong to the clip and are copied on
 * every transfer, and their list order is the order in which they are written and rendered.
 */
#include "project/clip_blank.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/clip_source_services.h"
#include "project/colour_int.h"
#include "project/record_counts.h"
#include "project/record_hundredths.h"

QMClipBlank::QMClipBlank(const QMClipBlank& other)
    : QMClip(other),
      gradient(other.gradient),
      colour(other.colour),
      gradientFrom(other.gradientFrom),
      gradientTo(other.gradientTo) {
  // The list is still empty here, so appending gives this clip its own stops in the same order.
  LListAppendCopy(stops_, other.stops_);
}

void QMClipBlank::CopyFrom(const QMClip& other) {
  // The kind is checked before the cast and before the base copy, so a clip of another kind
  // changes nothing, not even the name.
  if (&other == this || other.GetType() != kQMClipBlank) return;
  const auto& blank = static_cast<const QMClipBlank&>(other);
  QMClip::CopyFrom(other);
  colour = blank.colour;
  gradient = blank.gradient;
  SetGradientColors(blank.stops_);
  gradientFrom = blank.gradientFrom;
  gradientTo = blank.gradientTo;
  SetChanged(true);
}

void QMClipBlank::SetGradientColors(const LList<QMClipBlankGradientStopColor>& stops) {
  // Passing the clip's own list is allowed; the test keeps it from being copied onto itself.
  if (&stops != &stops_) LListCopy(stops_, stops);
  SetChanged(true);
}

void QMClipBlank::Marshal(LStringLongTemplate<char>& record) const {
  record = "";
  // The thumbnail goes out as the position in effect, not as the stored -1, so an automatic choice
  // becomes a fixed one once the record is read.
  tsprintfappend(record, "h=%i&type=%i&name=%U&color=%i&note=%U&hfolder=%i&duration=%i&thumbpos=%i&gradient=%d",
                 int(handle), GetType(), GetName(), QMColor2Int(colour), GetNote(), int(GetFolder()),
                 GetDuration(false), GetThumbPosition(), int(gradient));
  // An empty list writes no count. It does not come back empty: Unmarshal then puts in two stops
  // of the clip's colour.
  if (!stops_.IsEmpty()) {
    tsprintfappend(record, "&numstops=%d", int(stops_.GetCount()));
    int i = 0;
    for (const QMClipBlankGradientStopColor& stop : stops_) {
      tsprintfappend(record, "&stopcolor%d=%d&stoppos%d=%d", i, QMColor2Int(stop.colour), i,
                     QMToHundredths(stop.position));
      ++i;
    }
  }
  tsprintfappend(record, "&gradientfromx=%d&gradientfromy=%d&gradienttox=%d&gradienttoy=%d\n",
                 QMToHundredths(gradientFrom.x), QMToHundredths(gradientFrom.y), QMToHundredths(gradientTo.x),
                 QMToHundredths(gradientTo.y));
}

int QMClipBlank::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  ReadHandleNameNote(fields);
  // Must come before the stops, since the two default stops below take this colour.
  colour = QMInt2Color(fields.GetInt("color", 0));
  ReadFolder(fields);
  ReadStillDuration(fields);
  ReadThumbPosition(fields);
  gradient = fields.GetInt("gradient", 0) == 1;

  stops_.Clear();
  int count = QMClampRecordCount(fields, fields.GetInt("numstops", 0));
  // Follows the stop added last, so each new one goes behind it and the record's order is kept.
  LListIterator<QMClipBlankGradientStopColor> last;
  auto append = [&](QMClipBlankGradientStopColor* stop) {
    stops_.AddAfter(stop, last);
    last.Set(stop);
  };
  char key[32];
  for (int i = 0; i < count; ++i) {
    tplsnprintf(key, sizeof key, "stopcolor%d", i);
    LGuiColorRef stopColour = QMInt2Color(fields.GetInt(key, 0));
    tplsnprintf(key, sizeof key, "stoppos%d", i);
    append(new QMClipBlankGradientStopColor(stopColour, float(fields.GetInt(key, 0) / 100.0)));
  }
  // Two equal stops at both ends make a gradient that looks like the plain colour.
  if (count == 0) {
    append(new QMClipBlankGradientStopColor(colour, 0.0f));
    append(new QMClipBlankGradientStopColor(colour, 1.0f));
  }
  gradientFrom.x = float(fields.GetInt("gradientfromx", 0) / 100.0);
  gradientFrom.y = float(fields.GetInt("gradientfromy", 0) / 100.0);
  gradientTo.x = float(fields.GetInt("gradienttox", 0) / 100.0);
  // The default of 100 gives 1.0, so a record without these fields runs from (0, 0) to (0, 1),
  // like a new clip.
  gradientTo.y = float(fields.GetInt("gradienttoy", 100) / 100.0);
  SetChanged(true);
  return 0;
}

LVideoSource QMClipBlank::OpenSource(const QMProject&, const LVideoFormat& format, QMClipSourceServices& engine,
                                     const QMClipOpenSourceFlags*) const {
  int length = GetDuration(false);
  if (gradient && !stops_.IsEmpty()) {
    // Positions are floats, so the ends are matched within FLT_EPSILON instead of exactly.
    auto atStart = [](float p) { return std::fabs(p - 0.0f) <= FLT_EPSILON; };
    auto atEnd = [](float p) { return std::fabs(p - 1.0f) <= FLT_EPSILON; };
    bool hasStart = false;
    bool hasEnd = false;
    for (const QMClipBlankGradientStopColor& stop : stops_) {
      hasStart = hasStart || atStart(stop.position);
      hasEnd = hasEnd || atEnd(stop.position);
    }
    std::vector<LGuiColorRef> colours;
    std::vector<float> positions;
    const QMClipBlankGradientStopColor* lastStop = nullptr;
    // The colours handed over must span 0 to 1, so a missing end repeats the nearest listed stop:
    // red at 0.25 and blue at 0.75 become red 0, red 0.25, blue 0.75, blue 1. First and last mean
    // list order; nothing is sorted here.
    if (!hasStart) {
      colours.push_back(stops_.GetFirst()->colour);
      positions.push_back(0.0f);
    }
    for (const QMClipBlankGradientStopColor& stop : stops_) {
      colours.push_back(stop.colour);
      positions.push_back(stop.position);
      lastStop = &stop;
    }
    if (!hasEnd) {
      // lastStop is set by now, because this branch is entered only with at least one stop.
      colours.push_back(lastStop->colour);
      positions.push_back(1.0f);
    }
    return engine.OpenGradient(format, colours.data(), positions.data(), colours.size(), gradientFrom, gradientTo,
                               length, true);
  }
  // With the gradient flag on, this is reached only when there are no stops, and the frame then
  // takes a default LGuiColorRef instead of the clip's colour.
  return LOpenBlankFrameSource(engine, format, gradient ? LGuiColorRef() : colour, length, 0, true);
}

// There is no sound to open, so a default source is returned without asking the engine.
LSoundSource QMClipBlank::OpenSoundSource(const QMProject&, QMClipSourceServices&) const { return LSoundSource(); }

LVideoSource LOpenBlankFrameSource(QMClipSourceServices& engine, const LVideoFormat& format, const LGuiColorRef& colour,
                                   int length, int, bool still) {
  return engine.OpenBlankFrameAlpha(format, LGuiColorAlpha(colour, 255), length, still);
}
