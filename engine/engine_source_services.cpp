// The groups of operations whose part of the engine is not there yet: each answers a
// source in error (an empty sound source), until its group gets a file of its own.
#include "engine/engine_source_services.h"

#include "llib/graphics/stereo_format.h"

// The shared media opener.
LVideoSource QMEngineSourceServices::OpenImageSource(const QMVideoFileManagerOpenSourceParams&) {
  return LVideoSource();
}
LVideoSource QMEngineSourceServices::OpenVideoSource(const QMVideoFileManagerOpenSourceParams&) {
  return LVideoSource();
}
LVideoSource QMEngineSourceServices::Open3DImageSource(const QMVideoFileManagerOpenSourceParams&) {
  return LVideoSource();
}
LVideoSource QMEngineSourceServices::Open3DVideoSource(const QMVideoFileManagerOpenSourceParams&) {
  return LVideoSource();
}
bool QMEngineSourceServices::IsConvert2DToPseudo3D() { return QMStereoFormat::IsConvert2DToPseudo3D(); }

// Sequences and tracks.
LVideoSource QMEngineSourceServices::OpenSequenceVideoSource(const QMSequence&, const QMProject&,
                                                             const LVideoFormat&,
                                                             const QMSequenceOpenSourceFlags&) {
  return LVideoSource();
}
LSoundSource QMEngineSourceServices::OpenSequenceSoundSource(const QMSequence&, const QMProject&,
                                                             bool) {
  return LSoundSource();
}

// Sound stages.
LSoundSource QMEngineSourceServices::OpenSoundRegion(const LSoundSource&, int, int) {
  return LSoundSource();
}
