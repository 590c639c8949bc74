// Replacing the media file behind a clip, the clip properties dialog, and new project
// clips made from a clip or a sequence over a region.
#include <climits>
#include <cstring>
#include <string>

#include "app/edit_commands.h"
#include "engine/engine.h"
#include "engine/engine_queue.h"
#include "engine/sound_queue.h"
#include "llib/graphics/image.h"
#include "llib/sys/settings_store.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_duplicate.h"
#include "project/clip_file.h"
#include "project/clip_file_change.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/loadable_files.h"
#include "project/media_import.h"
#include "project/project_data.h"
#include "project/track_clip.h"

namespace {

// Shown while the picker loop in EvClipChangeFile is still running, before an undo step exists;
// the picker then opens again.
constexpr char kWrongKindText[] =
    "The file that you've selected does not match the file type for this clip. Please choose another one.";
// This text and the next come after the probe import, when ChangeClipFile returns false with the
// clip's own path, name and length still as they were.
constexpr char kNoVideoText[] =
    "The new file has no valid video stream, but the old one did. Your change has been undone.";
constexpr char kNoAudioText[] =
    "The new file has no valid audio stream, but the old one did. Your change has been undone.";

// What a media clip carries, itself or through its partner.
struct Streams {
  bool audio = false, video = false;
};

// Looks at the clip and its linked partner together, so a video clip linked to a sound clip gives
// audio and video both true, whichever of the two is passed in. An image clip with no partner
// gives both false, which lets it pass the stream checks in ChangeClipFile.
Streams StreamsOf(const QMProject& project, const QMClip& clip) {
  const QMClip* linked = project.GetProjectClip(clip.GetLinkedClip());
  auto is = [&](int type) { return clip.GetType() == type || (linked && linked->GetType() == type); };
  return {is(kQMClipSound), is(kQMClipVideo)};
}

// The picture size and sound format the probe read of the new file.
struct MediaFormat {
  int width = 0, height = 0, sampleRate = 0, channels = 0;
  // Called once for the probe's main clip and once for its partner. A null clip fails both casts
  // and changes nothing, so a missing partner needs no check.
  void Read(const QMClip* clip) {
    if (auto* image = dynamic_cast<const QMClipImage*>(clip)) width = image->frameWidth, height = image->frameHeight;
    if (auto* sound = dynamic_cast<const QMClipSound*>(clip)) sampleRate = sound->sampleRate, channels = sound->channels;
  }
  void Give(QMClip* clip) const {
    if (auto* image = dynamic_cast<QMClipImage*>(clip); image && width > 0)
      image->frameWidth = width, image->frameHeight = height;
    if (auto* sound = dynamic_cast<QMClipSound*>(clip); sound && sampleRate > 0)
      sound->sampleRate = sampleRate, sound->channels = channels;
  }
};

// The probe's clips leave the list without releasing their file: the changed clip reads it.
void RemoveProbeClip(QMProject& project, uint32_t handle) {
  QMProjectClipList& clips = project.GetCurrentData()->clips;
  for (auto at = clips.begin(); at.IsValid(); at.Next()) {
    if (at->handle == handle) {
      clips.Delete(at);
      return;
    }
  }
}

class AlertingVideoFiles : public QMLoadableVideoServices {
public:
  explicit AlertingVideoFiles(QMEditCommandsHost& host) : host_(host) {}
  void DisplayOkError(const char* text, const char* title, const char*) override { host_.ShowWarning(text, title); }

private:
  QMEditCommandsHost& host_;
};

}  // namespace

// Runs the job to its end before returning. ChangeClipFile depends on that: its job captures
// locals by reference, and the probe's results are read straight afterwards.
LProcessResult QMEditCommandsHost::RunJob(const char*, const std::function<LProcessResult(LProcessInterface&)>& job) {
  LProcessInterfaceVoid process;
  return job(process);
}

// The first matching test decides, in the order image, video, sound. A result of 0 means that none
// of them accepted the file.
int QMEditCommands::MediaFileKind(const char* path) {
  AlertingVideoFiles files(host_);
  if (LImage::IsLoadableImageName(path)) return kQMClipImage;
  if (QMIsLoadableVideoFile(path, files)) return kQMClipVideo;
  if (QMIsLoadableSoundFile(path)) return kQMClipSound;
  return 0;
}

void QMEditCommands::EvClipChangeFile(uint32_t handle) {
  const QMClip* chosen = Project().GetClip(handle);
  // A track clip has no file to change here, so the work moves to the project clip it shows.
  if (chosen && chosen->GetType() == kQMClipTrackClip) chosen = Project().GetProjectClip(static_cast<const QMTrackClip*>(chosen)->shownClip);
  if (!chosen || !chosen->IsClipFile()) return;
  // Handle and type are copied out now, so nothing after the file dialog has to go through the
  // pointer.
  const uint32_t clip = chosen->handle;
  const int type = chosen->GetType();
  LFilePathBuffer folder, path;
  if (!LUserSettingGetString("Settings", "AddMediaFilesDefaultFolder", "", folder) || folder[0] == '\0')
    LFile::GetUserVideoFolder(folder);
  for (;;) {
    path[0] = '\0';
    if (!host_.ChooseMediaFile("Choose a New File", path, folder)) return;
    // The folder is remembered even if the file is then refused, so the next round of the loop
    // starts from it.
    LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", folder);
    const int kind = MediaFileKind(path);
    // A sound clip also accepts a video file, whose audio stream is checked later by
    // ChangeClipFile. The reverse is refused: a sound file chosen for a video clip shows the
    // warning and asks again.
    if (kind == type || (kind == kQMClipVideo && type == kQMClipSound)) break;
    host_.ShowWarning(kWrongKindText, "Failed");
  }
  // The step is opened after a file has been accepted, so cancelling the picker leaves the undo
  // list alone. A false result takes the step back.
  PrepareUndo("Change Clip File");
  if (!ChangeClipFile(clip, path)) Project().TakeBackUndoStep();
}

// Imports the new file as temporary clips, copies what they reveal, removes them, and then alters
// the real clip. Returns false before altering that clip if the import does not complete or a
// needed stream is missing. Opening an undo step is left to the caller.
bool QMEditCommands::ChangeClipFile(uint32_t handle, const char* path) {
  QMProject& project = Project();
  const QMClip* found = project.GetProjectClip(handle);
  if (!found || !found->IsClipFile() || !path || path[0] == '\0') return false;
  if (strlen(path) >= PATH_MAX) {
    host_.ShowWarning("The path of the new file is too long.", "Error");
    return false;
  }
  QMEngine* engine = host_.GetEngine();
  if (!engine) return false;
  host_.CloseClipPreviewsAndWait();
  // Path, length and streams are saved first, since the later steps compare them with the new
  // file's values.
  const std::string oldPath = static_cast<const QMClipFile*>(found)->GetFilePath();
  const int oldLength = found->GetMaxDuration(false);
  const Streams had = StreamsOf(project, *found);

  QMProcessAddMediaFile probe(project, *engine, path, 0, 0, 0);
  const LProcessResult result = host_.RunJob("Import Files", [&](LProcessInterface& process) {
    project.SetLoading(true);
    const LProcessResult done = Process(process, probe);
    project.SetLoading(false);
    return done;
  });
  std::string newPath = path;
  int newLength = 0;
  Streams has;
  MediaFormat format;
  // This block runs before the result is tested, so that clips added by an import that did not
  // complete are removed too.
  if (const QMClip* made = project.GetProjectClip(probe.lastAdded)) {
    newPath = probe.path.GetString();
    newLength = made->GetMaxDuration(false);
    has = StreamsOf(project, *made);
    // The partner's handle must be read before its owner is removed from the list.
    const uint32_t partner = made->GetLinkedClip();
    format.Read(made);
    format.Read(project.GetProjectClip(partner));
    RemoveProbeClip(project, made->handle);
    // Keeps the clip being changed in the project if the probe's clip turns out to be linked to
    // it.
    if (partner != handle) RemoveProbeClip(project, partner);
  }
  if (result != kLProcessCompleted) return false;
  // Losing a stream is refused, gaining one is not. With audio and video before and audio alone
  // now, this returns false; with audio before and both now, the change goes on.
  if (had.video && !has.video) {
    host_.ShowWarning(kNoVideoText, "Error");
    return false;
  }
  if (had.audio && !has.audio) {
    host_.ShowWarning(kNoAudioText, "Error");
    return false;
  }

  // Looked up again because the import and the removals have changed the clip list since the first
  // lookup.
  auto* clip = static_cast<QMClipFile*>(project.GetProjectClip(handle));
  QMClip* linked = project.GetProjectClip(clip->GetLinkedClip());
  const std::string name = QMClipNameAfterFileChange(clip->GetName(), oldPath.c_str(), newPath.c_str());
  // The linked partner takes the same path, name and format, so the pair stays on one file. The
  // braces may hold a null partner, which the loop skips.
  for (QMClip* each : {static_cast<QMClip*>(clip), linked}) {
    if (!each) continue;
    if (each->IsClipFile()) static_cast<QMClipFile*>(each)->SetFilePath(newPath.c_str());
    each->SetName(name.c_str());
    format.Give(each);
  }
  // Runs after the new path is set, and is passed both lengths and both paths. Images are left
  // out, as are files of equal length.
  if (newLength != oldLength && clip->GetType() != kQMClipImage)
    QMApplyClipFileLength(project, *clip, oldLength, newLength, oldPath.c_str(), newPath.c_str());

  // The sound may be the changed clip itself or its partner; an image or a silent video queues
  // nothing.
  const QMClip* sound = clip->GetType() == kQMClipSound ? clip : linked;
  if (sound && sound->GetType() == kQMClipSound) {
    auto* queue = dynamic_cast<QMEngineQueueOf<QMSoundQueue>*>(engine->queues.sound.get());
    if (queue) {
      project.SetClipsState(newPath.c_str(), 1);
      queue->queue.AddItem(
          new QMQueueItemSound(engine, newPath.c_str(), &engine->GetCacheManager(), sound->GetMaxDuration(false)),
          true);
    }
  }
  // The timeline's pictures of its track clips come from the new file.
  host_.ReloadThumbsForClip(handle);
  host_.SyncLockFiles();
  host_.UpdateGUI();
  host_.AutoSave();
  host_.SetDirty(true);
  host_.BinsChangeApply();
  return true;
}

void QMEditCommands::EvClipProperties(uint32_t handle) {
  const QMClip* clip = Project().GetClip(handle);
  if (!clip) return;
  const bool file = clip->IsClipFile();
  // A copy, because the dialog may write a new path into the clip.
  const std::string before = file ? static_cast<const QMClipFile*>(clip)->GetFilePath() : "";
  if (!host_.OpenClipProperties(handle)) return;
  if (file) {
    auto* changed = dynamic_cast<QMClipFile*>(Project().GetClip(handle));
    if (changed && before != changed->GetFilePath()) {
      const std::string after = changed->GetFilePath();
      // Puts the old path back first, so that ChangeClipFile sees the old file as the current one
      // and can compare the two. If it refuses the new file, the clip is left on the old path.
      changed->SetFilePath(before.c_str());
      ChangeClipFile(handle, after.c_str());
    }
  }
  host_.SelectInBins(handle);
  host_.UpdateGUI();
  host_.AutoSave();
  host_.SetDirty(true);
  host_.BinsChangeApply();
  host_.RebuildSequenceTabs();
}

void QMEditCommands::CmClipProperties() {
  QMHandleList items;
  host_.GetBinsSelection(items);
  // A single item selected in the bins wins. With none, or with two or more, the sequence's main
  // selection is used, and 0 there means nothing to open.
  const uint32_t clip = items.GetCount() == 1 ? items.begin()->handle : Sequence().GetMainSelection();
  if (clip != 0) EvClipProperties(clip);
}

void QMEditCommands::EvClipPreviewSaveNewClip(uint32_t handle, int in, int out) {
  if (handle == 0) return;
  QMProject& project = Project();
  const QMClip* source = project.GetClip(handle);
  if (!source) return;
  // These own the new clips until Detach hands them to the project, so an early return releases
  // them.
  LPtr<QMClip> clip, linked;
  SaveClipAsNewClip(project, source, clip, linked, in, out, host_.GetBinsCurrentFolder(), project.GetSequence(),
                    &clipboard_.timeline);
  if (!clip) return;
  const QMClip* shown =
      source->GetType() == kQMClipTrackClip ? project.GetProjectClip(static_cast<const QMTrackClip*>(source)->shownClip)
                                            : source;
  // The new clip goes in the folder of the project clip that was shown, and the unique name is
  // sought for that same folder.
  const uint32_t bin = shown ? shown->GetFolder() : clip->GetFolder();
  char name[260];
  project.GetUniqueClipName(clip->GetName(), name, bin);
  clip->SetName(name);
  clip->SetFolder(bin);
  if (linked) linked->SetName(name);
  // Comes after the new clip is known to exist and before the project's list changes, so a failed
  // save leaves no undo step.
  PrepareUndo("Duplicate Clip");
  // Read before Detach, which leaves the pointer empty.
  const uint32_t made = clip->handle;
  project.AddClip(clip.Detach());
  if (linked) project.AddClip(linked.Detach());
  host_.SelectInBins(made);
  host_.OpenInClipPreview(made, false);
  host_.AutoSave();
  host_.RebuildSequenceTabs();
  host_.UpdateGUI();
}
