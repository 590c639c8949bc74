/*
 * Plays a source faster by resampling it. The processor holds the factor, which settings reach
 * through parameter index 0 or a stored float; its range is enforced only when a source is opened.
 * The opened source keeps a rate converter and passes reads, seeks, positions and control messages
 * to it, so frame numbers count converted frames.
 */
#include "llib/media/sound_pitch_speed.h"

#include <algorithm>
#include <cmath>

#include "llib/gen/formatter.h"
#include "llib/media/convert_rate.h"

LSoundSource LSPPitchSpeed::OpenSource(LSoundSource& input) {
  // The rate would be infinite, negative or undefined: the resampler is never asked.
  if (!(factor > 0)) return LSoundSource(kLSoundErrorBadFormat);
  return LSoundSource(new LSRCPitchSpeed(input, factor, exact));
}

char* LSPPitchSpeed::GetName(char* buffer) {
  tplsnprintf(buffer, 260, "Pitch Shifter");
  return buffer;
}

LPtr<LSoundProcess> LSPPitchSpeed::GetNewCopy() const {
  return LPtr<LSoundProcess>(new LSPPitchSpeed(factor, exact));
}

void LSPPitchSpeed::SetParameterByIndex(int index, const void* value) {
  if (index == 0 && value) factor = *static_cast<const double*>(value);
}

void LSPPitchSpeed::GetParameterByIndex(int index, LSoundProcessParameter* parameter) {
  if (index != 0 || !parameter) return;
  parameter->Init<double>(kLSoundParameterDouble, double(0.1f), 2.0, "Pitch", "");
  parameter->SetValue<double>(factor);
}

void LSPPitchSpeed::SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const {
  LSoundProcess::SaveToSDF(writer);
  writer.WriteFloat(kLSoundProcessChunkFirstValue, float(factor));
}

void LSPPitchSpeed::LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) {
  float value;
  if (chunk.GetID() == kLSoundProcessChunkFirstValue && chunk.ReadFloat(value)) factor = value;
}

void LSPPitchSpeed::LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) {
  float value;
  if (it.IsValid() && it.GetChunk().ReadFloat(value)) factor = value;
}

LSRCPitchSpeed::LSRCPitchSpeed(const LSoundSource& source, double factor, bool exactRatio)
    : LSoundProcessBase(source) {
  // Positive infinity passes the check in OpenSource and ends here as 1.0, the unchanged speed.
  double f = std::isfinite(factor) ? std::max(0.1, factor) : 1.0;
  LSoundSource in = source;
  // At 44100 Hz and a factor of 1.7 the quotient 25941.18 becomes 25941 Hz. OpenSource takes a
  // non-const reference, hence the copy.
  converter = LSPConvertRate(static_cast<int>(std::trunc(source.GetSampleRate() / f)), !exactRatio).OpenSource(in);
  // Callers see only this source, so the converter's error is copied up unless one is already set.
  if (converter.Error() && !Error()) SetErrorCode(converter.GetErrorCode());
}
