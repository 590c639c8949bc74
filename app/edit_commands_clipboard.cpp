// Cut, copy and paste through the program's own clipboard: timeline clips on one side,
// bin items on the other, a marker on the system clipboard saying which is current.
#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "llib/gui/clipboard.h"
#include "llib/media/save_snapshot.h"
#include "llib/unix/process_interface_void.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "project/clip_duplicate.h"
#include "project/folder.h"
#include "project/unique_file_name.h"

namespace {

// A clip fits a bin of any kind, of its own kind, or an image bin when it is a still.
bool Fits(const QMProject& project, const QMClip& clip, uint32_t bin) {
  // A bin type of 0 takes every kind.
  const int type = project.GetClipTypeForBin(bin);
  if (type == 0 || type == clip.GetType()) return true;
  // This works one way: a still of another type goes into an image bin, but an image clip does not
  // go into a bin of another type.
  return type == kQMClipImage && clip.IsClipStill();
}

}  // namespace

// Runs on the caller's thread and shows no progress. The result is passed on whole, since the
// paste command treats a failure differently from any other ending.
LProcessResult QMEditCommandsHost::RunPasteAudio(const char* path) {
  LProcessInterfaceVoid process;
  return LClipboard::PasteAudioWave(process, path);
}

void QMEditCommands::CmCutCopy(bool cut) {
  if (host_.IsBinsFocused()) {
    CmCutCopyInProject(cut);
  } else {
    CmCutCopyInSequence(cut);
  }
}

void QMEditCommands::CmCutCopyInSequence(bool cut) {
  // This comes before Clear, so a cut or copy with nothing selected leaves the clipboard as it
  // was.
  if (Sequence().selection.IsEmpty()) return;
  clipboard_.Clear();
  clipboard_.fromSequence = true;
  QMHandleList items;
  LListAppendCopy<QMHandle>(items, Sequence().selection);
  ClipboardCutCopyList(cut, items);
  clipboard_.MarkSystemClipboard();
  if (cut) {
    // The selection named clips that have just left the sequence.
    Sequence().selection.Clear();
    host_.UpdateGUI();
  }
  host_.UpdateToolbarAndMenu();
}

void QMEditCommands::CmCutCopyInProject(bool cut) {
  QMHandleList items;
  host_.GetBinsSelection(items);
  if (items.IsEmpty()) return;
  clipboard_.Clear();
  clipboard_.fromSequence = false;
  ClipboardCutCopyList(cut, items);
  clipboard_.MarkSystemClipboard();
  if (cut) host_.BinsChangeApply();
}

// Callers clear the clipboard and set fromSequence first, as it decides which half runs. The
// timeline half makes one undo step for the whole cut; in the bins half each clip that is cut
// makes its own.
void QMEditCommands::ClipboardCutCopyList(bool cut, QMHandleList& items) {
  if (clipboard_.fromSequence) {
    if (cut) PrepareUndo("Cut");
    QMSequence& sequence = Sequence();
    // A single locked track keeps all gaps open.
    const bool closeGaps = cut && !sequence.IsAnyTrackLocked();
    LList<QMSequenceGapDescriptor> before, after, fresh;
    // Gaps are listed before and after the cut so that those it opened can be told from those
    // already there, which stay.
    if (closeGaps) sequence.GetGaps(before);
    CopyClipsFromSequence(clipboard_.timeline, cut);
    if (closeGaps) {
      sequence.GetGaps(after);
      GetNewGaps(before, after, fresh);
      CloseGaps(fresh);
    }
    if (cut) {
      Project().UpdateSequenceDuration(sequence.handle);
      host_.UpdateTimeline();
    }
    host_.AutoSave();
    return;
  }
  QMProject& project = Project();
  // Plain handles are looked up one at a time because a cut can remove a later entry. With a video
  // and its linked sound both selected, cutting the video deletes the sound, whose handle is then
  // found neither as a clip nor as a bin and is passed over.
  std::vector<uint32_t> list;
  for (const QMHandle& item : items) list.push_back(item.handle);
  for (uint32_t handle : list) {
    if (QMClip* clip = project.GetProjectClip(handle)) {
      CutCopyClip(clip, clipboard_.bins, cut);
      continue;
    }
    const QMFolder* bin = project.GetFolder(handle);
    if (!bin) continue;
    auto* entry = new QMProjectClipboardItem;
    // The bin is cloned and its parent noted before any clip is cut: the first cut makes an undo
    // step, after which this pointer is not to be relied on.
    entry->bin = bin->Clone();
    const uint32_t parent = bin->parent;
    QMHandleList clips;
    project.GetFolderClips(handle, clips);
    std::vector<uint32_t> members;
    for (const QMHandle& each : clips) members.push_back(each.handle);
    // Cutting a clip makes a step and moves this index. If it stands still after the loop, the bin
    // was empty or its clips made no step, and deleting the bin needs one of its own.
    const uint32_t stepsBefore = Project().GetCurrentIndex();
    for (uint32_t member : members) {
      QMClip* clip = Project().GetProjectClip(member);
      // A linked sound is passed over because its video brings it along; a sound without a link is
      // taken by itself.
      if (!clip || (clip->GetType() == kQMClipSound && clip->GetLinkedClip() != 0)) continue;
      // A cut takes the bin's clips with it: left behind they would name a bin that is gone.
      CutCopyClip(clip, entry->children, cut);
    }
    clipboard_.bins.AddTop(entry);
    if (cut) {
      // A bin that took no clip's step with it still goes as a step of its own.
      if (Project().GetCurrentIndex() == stepsBefore) PrepareUndo("Cut");
      if (Project().GetFolder(handle) == nullptr) continue;
      // Sub-bins move up to the cut bin's parent.
      for (QMFolder& other : Project().GetCurrentData()->bins) {
        if (other.parent == handle) other.parent = parent;
      }
      Project().DeleteFolder(handle);
    }
  }
}

// The leading colons are needed: inside the class the plain name finds this method, which takes
// other arguments.
void QMEditCommands::CopyClipsFromSequence(QMSequenceCopyInsertObject& set, bool cut) {
  ::CopyClipsFromSequence(Project(), Sequence(), set, cut);
}

void QMEditCommands::CutCopyClip(QMClip* clip, LList<QMProjectClipboardItem>& list, bool cut) {
  if (!clip) return;
  // Both halves of a linked pair go into one entry, which takes them over through Detach; without
  // that the LPtr would delete them on return. If no copy was made, no entry is added.
  auto copies = [&](QMClip& source) {
    LPtr<QMClip> copy, linked;
    SaveClipAsNewClip(Project(), &source, copy, linked, source.GetIn(true), source.GetOut(true), source.GetFolder(),
                      nullptr, nullptr);
    if (!copy) return;
    auto* item = new QMProjectClipboardItem;
    item->clip = copy.Detach();
    item->linkedClip = linked.Detach();
    list.AddTop(item);
  };
  if (!cut) {
    copies(*clip);
    return;
  }
  QMProject& project = Project();
  // Checked ahead of PrepareUndo, so a refused cut leaves no step.
  if (clip->GetType() == kQMClipSequence && project.GetSequenceCount() <= 1) {
    host_.ShowWarning(
        "You can't cut the only sequence in the project because you must always have at least one sequence.",
        "Can't Cut Last Sequence");
    return;
  }
  const uint32_t handle = clip->handle;
  PrepareUndo("Cut");
  // Looked up again: the clip named before the step belongs to the undo state.
  QMClip* current = Project().GetProjectClip(handle);
  if (!current) return;
  // A video takes its linked sound with it, so the track clips of both are gathered before asking.
  const uint32_t linked = current->GetType() == kQMClipVideo ? current->GetLinkedClip() : 0;
  QMHandleList derived;
  Project().GetDerivedClips(handle, derived);
  if (linked) Project().GetDerivedClips(linked, derived);
  if (!derived.IsEmpty()) {
    std::string message = std::string("The clip:\n") + current->GetName() +
                          "\nis currently being used by one or more clips on your sequence, which must be deleted "
                          "to proceed with this Cut operation. Would you like to do this now?";
    if (!host_.AskYesNo(message.c_str(), "Cut Clips", "Delete Track Clip(s)", "Don't Delete")) return;
  }
  host_.CloseClipPreview();
  QMHandleList sequences;
  Project().GetSequenceHandles(sequences);
  // The list does not say which sequence holds a track clip, so each sequence is tried. The hook
  // runs first, while the clip is still there; transitions and the duration are put right after
  // its removal.
  for (const QMHandle& placed : derived) {
    CallTrackClipDeleteHook(placed.handle);
    for (const QMHandle& each : sequences) {
      QMSequence* sequence = Project().GetSequence(each.handle);
      if (!sequence || !sequence->GetTrackClip(placed.handle)) continue;
      sequence->RemoveTrackClip(placed.handle);
      ForgetDeletedTrackClips(*sequence);
      sequence->FixBrokenTransitions(nullptr);
      Project().UpdateSequenceDuration(sequence->handle);
    }
  }
  // The copy has to be made before the deletions, which end the clip that current points at.
  copies(*current);
  Project().DeleteProjectClip(handle);
  if (linked) Project().DeleteProjectClip(linked);
  host_.AutoSave();
}

// Returns the new clip's handle, or 0 if nothing was pasted. A clip that names a partner is
// refused without one, as its link would point at a clip outside the pair.
uint32_t QMEditCommands::PasteClip(QMClip* clip, QMClip* linked, unsigned int bin) {
  if (!clip) return 0;
  if (clip->GetLinkedClip() != 0 && !linked) return 0;
  QMProject& project = Project();
  char name[260];
  if (project.GetUniqueClipName(clip->GetName(), name, bin)) {
    // A pasted copy counts from 2: the clip it copies is the first.
    const std::string original = clip->GetName();
    const size_t dot = original.rfind('.');
    // The number goes before the last dot: if "Walk.mov" is taken, the names tried are "Walk
    // (2).mov", then "Walk (3).mov". A name without a dot gets it at the end.
    const std::string stem = dot == std::string::npos ? original : original.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : original.substr(dot);
    for (int n = 2; n < 100000; ++n) {
      std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
      if (candidate.size() > 259 || project.GetClipWithName(candidate.c_str(), bin) == 0) {
        snprintf(name, sizeof name, "%s", candidate.c_str());
        break;
      }
    }
  }
  // The clipboard keeps its own clips and hands out clones, so the same content can be pasted
  // again, each time under new handles.
  QMClip* copy = clip->Clone();
  copy->handle = QMHandle::New();
  copy->SetName(name);
  copy->SetFolder(bin);
  QMClip* partner = nullptr;
  if (linked) {
    partner = linked->Clone();
    partner->handle = QMHandle::New();
    partner->SetName(name);
    partner->SetFolder(bin);
    // Linked after both have their new handles; the clones came with the links of the clips they
    // were made from.
    copy->LinkClip(partner);
    partner->LinkClip(copy);
  }
  // A cloned sequence still carries the handles of the tracks and clips inside it, which must not
  // appear twice in the project.
  if (copy->GetType() == kQMClipSequence) MakeSequenceIndependent(*static_cast<QMSequence*>(copy));
  const uint32_t handle = copy->handle;
  project.AddClip(copy);
  if (partner) project.AddClip(partner);
  return handle;
}

void QMEditCommands::CmPasteInProject() {
  if (clipboard_.HoldsOwnContent()) {
    CmPasteInProjectCustomFormat();
  } else {
    CmPasteInProjectOtherFormats();
  }
}

void QMEditCommands::CmPasteInProjectCustomFormat() {
  if (clipboard_.bins.IsEmpty() || clipboard_.fromSequence) return;
  QMProject& project = Project();
  const uint32_t target = host_.GetCurrentBin();
  if (!project.GetFolder(target)) return;
  // The first pass changes nothing. It finds out whether anything can be pasted, so that a paste
  // without effect ends in a warning and not in an empty undo step.
  bool misfit = false, clash = false, any = false;
  // Letter case is ignored, so "Shots" and "shots" clash.
  auto hasSubBin = [&](const char* name) {
    for (const QMFolder& bin : project.GetCurrentData()->bins) {
      if (bin.parent == target && strcasecmp(bin.GetName(), name) == 0) return true;
    }
    return false;
  };
  for (const QMProjectClipboardItem& item : clipboard_.bins) {
    if (item.clip) {
      (Fits(project, *item.clip, target) ? any : misfit) = true;
    } else if (item.bin) {
      // A bin pasted into itself is no clash: its clips are pasted straight into it as copies.
      if (item.bin->handle != target && hasSubBin(item.bin->GetName())) {
        clash = true;
        continue;
      }
      for (const QMProjectClipboardItem& child : item.children) {
        if (child.clip) (Fits(project, *child.clip, target) ? any : misfit) = true;
      }
      // An empty bin still counts as something to paste, unless it is the target itself, where
      // there would be nothing to add.
      if (item.children.IsEmpty() && item.bin->handle != target) any = true;
    }
  }
  const char* misfitText =
      "One or more of the clips that you tried to move couldn't be pasted because the destination bin is not of "
      "the right type to hold this clip.";
  const char* clashText =
      "One or more of the folders that you tried to paste couldn't be pasted because there is a folder with the "
      "same name in the destination bin.";
  if (!any) {
    if (misfit) host_.ShowWarning(misfitText, "Couldn't Paste Items");
    else if (clash) host_.ShowWarning(clashText, "Couldn't Paste Folder");
    return;
  }
  PrepareUndo("Paste");
  uint32_t last = 0;
  // Fits is asked again for every clip, because the first pass only established that at least one
  // item can go in.
  auto pasteInto = [&](const QMProjectClipboardItem& item, uint32_t bin) {
    if (!item.clip || !Fits(Project(), *item.clip, bin)) return;
    if (uint32_t pasted = PasteClip(item.clip.Get(), item.linkedClip.Get(), bin)) last = pasted;
  };
  // Looked up after PrepareUndo, like everything else used from here on.
  const QMFolder* targetBin = Project().GetFolder(target);
  const bool topLevel = targetBin && targetBin->parent == 0;
  for (const QMProjectClipboardItem& item : clipboard_.bins) {
    if (item.clip) {
      pasteInto(item, target);
      continue;
    }
    if (!item.bin) continue;
    if (item.bin->handle == target) {
      for (const QMProjectClipboardItem& child : item.children) pasteInto(child, target);
      continue;
    }
    // The name is tested again at this point, so of two copied bins with the same name the second
    // is skipped once the first is made. New bins are made directly below a top-level bin and no
    // deeper.
    if (hasSubBin(item.bin->GetName()) || !topLevel) continue;
    uint32_t made = Project().AddFolder(item.bin->GetName(), target);
    // The new bin takes the target's type, not that of the bin copied, so its clips are judged by
    // the same type as in the first pass.
    if (QMFolder* bin = Project().GetFolder(made)) bin->type = targetBin->type;
    for (const QMProjectClipboardItem& child : item.children) pasteInto(child, made);
  }
  host_.AutoSave();
  host_.BinsChangeApply();
  if (misfit) host_.ShowWarning(misfitText, "Couldn't Paste Items");
  else if (clash) host_.ShowWarning(clashText, "Couldn't Paste Folder");
  if (last) host_.SelectInBins(last);
}

// Other programs' content, the first kind found: files, a picture, sound, text.
void QMEditCommands::CmPasteInProjectOtherFormats() {
  if (LClipboard::HasFilePaths()) {
    LStringListTemplate<char> list;
    LClipboard::PasteFilePaths(list);
    std::vector<std::string> paths;
    for (size_t i = 0; i < list.GetCount(); ++i) paths.emplace_back(list[i]);
    // An empty list leaves no undo step.
    if (paths.empty()) return;
    PrepareUndo("Paste Files");
    host_.AddFiles(paths);
    return;
  }
  if (LClipboard::HasImage()) {
    LImageBuffer image;
    LFilePathBuffer folder, path;
    bool saved = false;
    if (LClipboard::PasteImage(image) && image.IsValid()) {
      LFilePathBuffer pictures;
      // The pictures folder is the default for the user's setting and is left empty if the system
      // names none.
      if (!LFile::GetUserPicturesFolder(pictures)) pictures[0] = 0;
      LUserSettingGetText("Settings", "SnapshotsFolder", pictures, folder, sizeof folder);
      saved = QMGetUniqueFileName(folder, "Pasted Image - %i.png", path) && LSaveSnapshotAsPNG(path, image);
    }
    if (!saved) {
      host_.ShowWarning("Failed to paste the image to Qumara.", "Paste Failed");
      return;
    }
    // The step is made once the picture is on disk, so a failed save leaves none.
    PrepareUndo("Paste Image");
    host_.AddFile(path);
    return;
  }
  if (LClipboard::HasAudioWave()) {
    LFilePathBuffer music, folder, path;
    if (!LFile::GetUserMusicFolder(music)) music[0] = 0;
    LUserSettingGetText("RecordAudioDialog", "SaveToFolder", music, folder, sizeof folder);
    if (!QMGetUniqueFileName(folder, "Pasted Audio - %i.wav", path)) {
      host_.ShowWarning("Failed to paste the audio to Qumara.", "Paste Failed");
      return;
    }
    // Any result besides completed and failed, such as a cancel, ends without a message.
    LProcessResult result = host_.RunPasteAudio(path);
    if (result == kLProcessCompleted) {
      host_.AddFile(path);
    } else if (result == kLProcessFailed) {
      host_.ShowWarning("Failed to paste the audio to Qumara.", "Paste Failed");
    }
    return;
  }
  if (LClipboard::HasText()) {
    LStringLongTemplate<char> text;
    LClipboard::PasteText(text);
    if (*text.GetString() == 0) return;
    PrepareUndo("Paste Text");
    host_.AddTextClip(text.GetString());
  }
}

// Stricter than the paste itself: one clip that does not fit is enough for a no, where the paste
// takes those that do. Bin 0 stands for the current bin. Clashing bin names are not looked at
// here.
bool QMEditCommands::CanPasteInFolder(unsigned int bin) {
  QMProject& project = Project();
  const uint32_t target = bin != 0 ? bin : project.GetCurrentData()->currentBin;
  if (!project.GetFolder(target)) return false;
  if (!clipboard_.HoldsOwnContent() || clipboard_.bins.IsEmpty()) return false;
  for (const QMProjectClipboardItem& item : clipboard_.bins) {
    if (item.clip && !Fits(project, *item.clip, target)) return false;
    for (const QMProjectClipboardItem& child : item.children) {
      if (child.clip && !Fits(project, *child.clip, target)) return false;
    }
  }
  return true;
}
