// A small project for the selection and menu rules' tests: a video clip with its linked
// sound, a still image, a nested sequence and an empty one, and the current sequence with
// the video and its sound placed as a linked pair. The menu target records every state.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/menu_state.h"
#include "llib/effects/transition_catalogue.h"
#include "project/clip_image.h"
#include "project/clip_sound.h"
#include "project/clip_video.h"
#include "project/project.h"
#include "project/sequence.h"

namespace qmtest {

struct SelectionTestProject {
  SelectionTestProject() {
    sequence = project.InitFirstData();
    for (QMClip* clip : {static_cast<QMClip*>(video), static_cast<QMClip*>(sound), static_cast<QMClip*>(image),
                         static_cast<QMClip*>(nested), static_cast<QMClip*>(empty)})
      project.AddClip(clip);
    for (QMClip* clip : {static_cast<QMClip*>(video), static_cast<QMClip*>(sound), static_cast<QMClip*>(image)}) {
      clip->SetSourceDuration(10000);
      clip->SetSourceOut(10000);
    }
    video->LinkClip(sound);
    videoTrack = sequence->GetTrackAtIndex(0, kQMTrackVideo, false);
    audioTrack = sequence->GetTrackAtIndex(0, kQMTrackAudio, false);
    onVideo = sequence->GetTrackClip(sequence->AddClipToTrack(*video, videoTrack, 0));
    onAudio = sequence->GetTrackClip(sequence->AddClipToTrack(*sound, audioTrack, 0));
    onVideo->LinkClip(onAudio);
    onAudio->LinkClip(onVideo);
    nestedTrack = nested->GetTrackAtIndex(0, kQMTrackVideo, false);
    nested->AddClipToTrack(*image, nestedTrack, 0);
    nested->UpdateDuration(false);
    sequence->UpdateDuration(false);
  }
  // A cross fade after the clip (on its own track).
  void AddTransition(QMSequence& on, QMTrackClip& clip, int type) {
    LPtr<QMTransitionBase> transition = QMTransitionCreate(type);
    on.GetTrack(on.GetTrackForClip(clip.handle))->SetTransition(clip.handle, transition);
  }

  QMProject project;
  QMSequence* sequence = nullptr;
  QMClipVideo* video = new QMClipVideo;
  QMClipSound* sound = new QMClipSound;
  QMClipImage* image = new QMClipImage;
  QMSequence* nested = new QMSequence;
  QMSequence* empty = new QMSequence;
  uint32_t videoTrack = 0, audioTrack = 0, nestedTrack = 0;
  QMTrackClip* onVideo = nullptr;
  QMTrackClip* onAudio = nullptr;
};

// The last state of every item, as the menu bar and toolbar would hold it.
class RecordingMenuTarget : public QMMenuStateTarget {
public:
  void EnableMenuItem(int id, bool enable) override { menuEnabled[id] = enable; }
  void CheckMenuItem(int id, bool check) override { menuChecked[id] = check; }
  void SetMenuItemText(int id, const char* text) override { texts[id] = text; }
  void RemoveMenuItem(int id) override {
    edits.push_back("remove " + std::to_string(id));
    texts.erase(id);
  }
  void InsertMenuItem(int afterId, int id, const char* text) override {
    edits.push_back("insert " + std::to_string(id) + " after " + std::to_string(afterId));
    texts[id] = text;
  }
  void EnableToolBarItem(int id, bool enable) override { toolEnabled[id] = enable; }
  void SetToolBarItemCheck(int id, bool check) override { toolChecked[id] = check; }

  // -1 for an item never set.
  int Enabled(int id) const { return Get(menuEnabled, id); }
  int Checked(int id) const { return Get(menuChecked, id); }
  int ToolEnabled(int id) const { return Get(toolEnabled, id); }
  int ToolChecked(int id) const { return Get(toolChecked, id); }
  bool Empty() const {
    return menuEnabled.empty() && menuChecked.empty() && texts.empty() && edits.empty() && toolEnabled.empty() &&
           toolChecked.empty();
  }

  std::map<int, bool> menuEnabled, menuChecked, toolEnabled, toolChecked;
  std::map<int, std::string> texts;
  std::vector<std::string> edits;

private:
  static int Get(const std::map<int, bool>& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? -1 : int(it->second);
  }
};

}  // namespace qmtest
