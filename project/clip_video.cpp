/*
 * Writes and reads a video clip's record and opens its picture and sound. Marshal and Unmarshal
 * take the shared field groups in the same order through paired helpers. The picture comes from
 * one of three openers, tried in the order stereo, cache, file, while the sound is asked of the
 * linked clip.
 */
#include "project/clip_video.h"

#include "llib/gen/formatter.h"
#include "llib/gen/hash_table.h"
#include "project/clip_open_source_flags.h"
#include "project/clip_source_services.h"
#include "project/project.h"
#include "project/video_file_open_params.h"

void QMClipVideo::Marshal(LStringLongTemplate<char>& record) const {
  MarshalFileHead(record);
  MarshalPictureFields(record);
  MarshalFolderLinkAndRegion(record);
  // The one thumb position is written under two names, thumb and thumbpos.
  tsprintfappend(record, "&thumb=%i&hadlinkedaudio=%i&thumbpos=%i\n", GetThumbPosition(), int(GetHadLinkedAudio()),
                 GetThumbPosition());
}

int QMClipVideo::Unmarshal(const char* record) {
  LHashTable fields;
  fields.LoadHTTPString(record);
  UnmarshalFileHead(fields);
  UnmarshalPictureFields(fields);
  UnmarshalFolderLinkAndRegion(fields);
  ReadThumbPosition(fields);
  return 0;
}

LVideoSource QMClipVideo::OpenSource(const QMProject& project, const LVideoFormat& format,
                                     QMClipSourceServices& engine, const QMClipOpenSourceFlags* flags) const {
  QMVideoFileManagerOpenSourceParams params;
  // Stereo is decided first and returns, so a 3D clip does not reach the cache even when the flags
  // ask for it.
  if (IsStereoscopic(engine)) {
    FillStereoParams(params, format, flags);
    return engine.Open3DVideoSource(params);
  }
  if (flags && flags->useCache) {
    // The cache renders the whole file without effects; fades, speed and volumes stay.
    LPtr<QMClip> whole(Clone());
    whole->SetIn(0);
    whole->SetOut(GetMaxDuration(false));
    whole->SetChanged(true);
    whole->GetEffectChain().effects.Clear();
    LVideoSource cached = engine.OpenFullyCachedVideo(*whole, project);
    // A cached source in error does not fail the call: control falls through to the plain file
    // below.
    if (!cached.Error()) return cached;
  }
  FillPictureParams(params, format);
  return engine.OpenVideoSource(params);
}

LSoundSource QMClipVideo::OpenSoundSource(const QMProject& project, QMClipSourceServices& engine) const {
  if (GetLinkedClip() == 0) return LSoundSource();
  const QMClip* sound = project.GetProjectClip(GetLinkedClip());
  // A video's partner is its sound clip; a link to a video clip (a damaged record) could
  // lead back here without end.
  if (!sound || sound->GetType() == kQMClipVideo) return LSoundSource();
  return sound->OpenSoundSource(project, engine);
}
