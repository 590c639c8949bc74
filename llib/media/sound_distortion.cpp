/*
 * Turns a degree, a threshold and a mix into integer line segments and bends sound samples in
 * place. The settings object keeps the threshold as a linear level and converts to and from whole
 * decibels at its edges. Opening a source gives it copies of the settings, so later changes do not
 * reach a source already open. The source works out slopes and offsets in Rebuild, and Read then
 * passes each sample through Distort, which keeps no state between calls.
 */
#include "llib/media/sound_distortion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "llib/gen/formatter.h"
#include "llib/media/gain_arithmetic.h"

namespace {

constexpr double kZeroDBLevel = 524288.0;
constexpr uint16_t kChunkDegree = 0x2000, kChunkLevel = 0x2001;

struct Preset {
  const char* name;
  double degree;
  int db;
};
// The position here is the preset index. Entries lie at least 6 dB apart, so the 1 dB tolerance in
// GetIndexInPreset cannot match two of them.
constexpr Preset kPresets[4] = {{"Clip", 1.0, -32}, {"Heavy", 0.6, -24}, {"Medium", 0.3, -18}, {"Light", 0.1, -12}};

// Converts to fixed point with 24 fraction bits: 1.0 becomes 16,777,216. NaN fails the
// self-comparison and gives 0; values beyond 32 bits saturate, since casting them would be
// undefined.
int32_t Q24(double v) {
  double q = std::trunc(v * 16777216.0);
  if (!(q == q)) return 0;
  return q >= 2147483647.0 ? INT32_MAX : q <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(q);
}

}  // namespace

int32_t LSPDistortion::DBToLevel(int db) {
  double v = std::trunc(std::pow(10.0, std::clamp(db, -127, 127) / 20.0) * kZeroDBLevel);
  return v >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(v);
}

LdB<signed char> LSPDistortion::LevelToDB(int32_t t) {
  LdB<signed char> db;
  db.SetLinFloat(t / kZeroDBLevel);
  return db;
}

LSPDistortion::LSPDistortion(double x, LdB<signed char> db, int32_t mixPercent)
    : degree(x), level(DBToLevel(db.GetDB())), mix(mixPercent) {}

LSoundSource LSPDistortion::OpenSource(LSoundSource& input) {
  return holder.Hold(new LSRCDistortion(input, degree, level, mix));
}

char* LSPDistortion::GetName(char* buffer) {
  tplsnprintf(buffer, 260, "Distortion");
  return buffer;
}

LPtr<LSoundProcess> LSPDistortion::GetNewCopy() const {
  auto* copy = new LSPDistortion(degree, 0, mix);
  // Assigned directly, because going through the constructor's whole decibels could change the
  // level.
  copy->level = level;
  return LPtr<LSoundProcess>(copy);
}

void LSPDistortion::SetParameterByIndex(int index, const void* value) {
  if (!value) return;
  if (index == 0) {
    double percent;
    std::memcpy(&percent, value, sizeof percent);
    degree = percent / 100;
  } else if (index == 1) {
    signed char db;
    std::memcpy(&db, value, sizeof db);
    level = DBToLevel(db);
  }
}

void LSPDistortion::GetParameterByIndex(int index, LSoundProcessParameter* parameter) {
  if (!parameter) return;
  if (index == 0) {
    parameter->Init<double>(kLSoundParameterDouble, 0.0, 100.0, "Degree", "%");
    parameter->SetValue<double>(degree * 100);
  } else if (index == 1) {
    parameter->Init<LdB<signed char>>(kLSoundParameterDB, LdB<signed char>(-32), LdB<signed char>(0), "Level", "dB");
    parameter->SetValue<LdB<signed char>>(LevelToDB(level));
  }
}

void LSPDistortion::SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const {
  LSoundProcess::SaveToSDF(writer);
  writer.WriteFloat(kChunkDegree, static_cast<float>(degree));
  writer.WriteInt(kChunkLevel, level);
}

void LSPDistortion::LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) {
  float f;
  int32_t v;
  if (chunk.GetID() == kChunkDegree && chunk.ReadFloat(f)) degree = f;
  if (chunk.GetID() == kChunkLevel && chunk.ReadInt(v)) level = v;
}

// Takes the values by position, degree then level, without looking at chunk IDs. An unreadable
// first chunk does not stop the second from being tried.
void LSPDistortion::LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) {
  float f;
  int32_t v;
  if (!it.IsValid()) return;
  if (it.GetChunk().ReadFloat(f)) degree = f;
  it.Next();
  if (it.IsValid() && it.GetChunk().ReadInt(v)) level = v;
}

void LSPDistortion::GetPresetsName(int index, char* buffer) {
  if (index < 0 || index >= 4 || !buffer) return;
  tplsnprintf(buffer, 260, "%s", kPresets[index].name);
}

void LSPDistortion::SetPreset(int index) {
  if (index < 0 || index >= 4) return;
  degree = kPresets[index].degree;
  level = DBToLevel(kPresets[index].db);
}

// Compares with tolerances because the level is a truncated linear value and the degree may have
// been through a float when saved.
int LSPDistortion::GetIndexInPreset() {
  const LdB<signed char> db = LevelToDB(level);
  for (int i = 0; i < 4; ++i) {
    // The difference of two levels is itself a level, clamped to -127..127.
    const int difference = (db - LdB<signed char>(kPresets[i].db)).GetDB();
    if (std::fabs(kPresets[i].degree - degree) <= 0.01 && std::abs(difference) <= 1) return i;
  }
  return -1;
}

LSRCDistortion::LSRCDistortion(const LSoundSource& source, double x, int32_t t, int32_t mixPercent)
    : LSoundProcessBase(source), degree(x), level(t), mix(mixPercent) {
  // Small samples are amplified by up to 1.66.
  SetMaxSample(std::max(GetMaxSample(), kLSoundMaxSampleMix));
  Rebuild();
}

void LSRCDistortion::Rebuild() {
  t1 = level / 4;
  t2 = level;
  s3 = Q24(1 - degree);
  const double u = -0.22 * degree + 1;
  s2 = Q24(u);
  // Chosen so that s1 + 3 * s2 = 4: one quarter at s1 and three at s2 bring the threshold back to
  // itself, apart from rounding. Degree 1 gives slopes 1.66, 0.78 and 0; degree 0 gives 1 for all
  // three.
  s1 = Q24(u * -3 + 4);
  // The offsets make neighbouring lines meet at t1 and t2. o3 builds on o2, so it comes second.
  o2 = lgain::Saturate(int64_t(LQ24Product(t1, s1)) - LQ24Product(t1, s2));
  o3 = lgain::Saturate(int64_t(o2) + LQ24Product(t2, s2) - LQ24Product(t2, s3));
}

int LSRCDistortion::Distort(int c) const {
  // Negative samples are the mirror of positive ones, so that the curve is odd: the Q24
  // product rounds down, which took every negative sample a step further from zero (an
  // offset and even harmonics the curve does not have).
  const int64_t a = std::min<int64_t>(std::llabs(int64_t(c)), INT32_MAX);
  const int m = int(a);
  const int64_t bent = m < t1 ? LQ24Product(m, s1) : m < t2 ? int64_t(LQ24Product(m, s2)) + o2
                                                             : int64_t(LQ24Product(m, s3)) + o3;
  const int64_t y = c < 0 ? -bent : bent;
  // Each share truncates toward zero on its own: at mix 50, a bent 3 and an input 5 give 1 + 2 =
  // 3.
  return lgain::Saturate(y * mix / 100 + int64_t(c) * (100 - mix) / 100);
}

void LSRCDistortion::Read(int* buffer, int frames) {
  input.Read(buffer, frames);
  if (Error() || frames <= 0) return;
  const int64_t count = int64_t(frames) * GetChannels();
  for (int64_t i = 0; i < count; ++i) buffer[i] = Distort(buffer[i]);
}
