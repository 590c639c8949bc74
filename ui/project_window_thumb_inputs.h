// What a bins thumbnail is made of, as one number: a clip whose number is the one its
// thumbnail was asked with still shows right, whatever object now holds it. An undo brings
// back other objects for every clip; only those that differ need a new picture.
#pragma once

#include <cstdint>
#include <unordered_map>

class QMClip;
class QMProject;

// The clip's kind, region, thumbnail position, effects, file (path and modification time),
// picture settings, partner (the badge) and processing state; a generated clip's or a
// sequence's render state at the thumbnail. Not its name, note or bin: those are the
// caption's and are read at each fill.
uint64_t QMBinThumbInputs(const QMClip& clip, const QMProject& project);

// Per clip handle, the inputs its thumbnail was last asked with. A clip it does not know
// was never asked for and differs.
class QMBinThumbRecord {
public:
  void Remember(uint32_t clip, uint64_t inputs) { inputs_[clip] = inputs; }
  bool Differs(uint32_t clip, uint64_t inputs) const {
    const auto found = inputs_.find(clip);
    return found == inputs_.end() || found->second != inputs;
  }

private:
  std::unordered_map<uint32_t, uint64_t> inputs_;
};
