/*
 * Gives a processing stage its neutral defaults, so that a derived stage overrides just what it
 * supports. Saving puts the bypass flag in a container of its own, and loading takes it from there
 * and hands the other outer chunks to the stage's hook. A working source starts with its input's
 * format and takes over a failure the input already has.
 */
#include "llib/media/sound_process.h"

#include "llib/gen/formatter.h"

// With the size at 0 and the flag down, typed reads give T() and writes do nothing; type, name and
// unit keep their old contents.
void LSoundProcessParameter::Cleanup() {
  if (!allocated) return;
  minimum.reset();
  maximum.reset();
  value.reset();
  allocated = false;
  valueSize = 0;
}

// The text goes through "%s", so a percent sign in a name or unit is copied as it stands.
void LSoundProcessParameter::CopyText(char* to, const char* from) { tplsnprintf(to, 260, "%s", from); }

LSoundProcess::~LSoundProcess() = default;

char* LSoundProcess::GetName(char* buffer) {
  tplsnprintf(buffer, 260, "Unnamed Effect");
  return buffer;
}

int LSoundProcess::GetSoundProcessType() const { return 0; }
LPtr<LSoundProcess> LSoundProcess::GetNewCopy() const { return LPtr<LSoundProcess>(); }
bool LSoundProcess::IsValid() const { return true; }
int LSoundProcess::GetNumParameters() { return 0; }
void LSoundProcess::SetParameterByIndex(int, const void*) {}
void LSoundProcess::GetParameterByIndex(int, LSoundProcessParameter*) {}
void LSoundProcess::SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const {
  writer.StartContainer(kLSoundProcessChunkBase);
  writer.WriteBool(kLSoundProcessChunkFirstValue, bypass);
  writer.EndContainer(kLSoundProcessChunkBase);
}

void LSoundProcess::LoadFromSDF(LSDFReader<LInputStreamFile>& reader, LSDFReaderChunkIterator<LInputStreamFile>& it) {
  for (; it.IsValid(); it.Next()) {
    // Both id and type must match: a plain value with id 0x1000 goes to the stage.
    if (it.GetID() != kLSoundProcessChunkBase || it.GetType() != kLSDFContainer) {
      LoadValueChunk(it.GetChunk());
      continue;
    }
    LSDFReaderChunkIterator<LInputStreamFile> inner(reader, it.GetChunk());
    for (; inner.IsValid(); inner.Next()) {
      // If the flag occurs twice, the last readable one wins.
      bool value;
      // A short or long body leaves the flag as it was.
      if (inner.GetID() == kLSoundProcessChunkFirstValue && inner.GetChunk().ReadBool(value)) bypass = value;
    }
  }
}

void LSoundProcess::LoadValueChunk(LSDFReaderChunk<LInputStreamFile>&) {}

void LSoundProcess::LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>&) {}

int LSoundProcess::GetEditorType() { return 1; }
bool LSoundProcess::IsExternalGUI() { return false; }
void LSoundProcess::OpenEditor(LWindow*) {}
void LSoundProcess::CloseEditor() {}
void LSoundProcess::GetEditorSize(int&, int&) {}
int LSoundProcess::GetNumPresets() { return 0; }
void LSoundProcess::GetPresetsName(int, char*) {}
void LSoundProcess::SetPreset(int) {}
int LSoundProcess::GetIndexInPreset() { return -1; }

LSoundProcessBase::LSoundProcessBase(const LSoundSource& source)
    : LSoundSourceBase(source.GetSampleRate(), source.GetChannels(), source.GetMaxSample()), input(source) {
  // Checked once, at construction.
  if (source.GetErrorCode() != kLSoundErrorNone) SetErrorCode(kLSoundErrorInputFailed);
}

LSoundProcessBase::~LSoundProcessBase() = default;
