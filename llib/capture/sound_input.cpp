#include "llib/capture/sound_input.h"

namespace {

class LNoSoundInputs : public LSoundInputs {
public:
  std::vector<LSoundInputDevice> List() override { return {}; }
  std::unique_ptr<LSoundInputStream> Open(const std::string&, const LSoundInputFormat&) override { return nullptr; }
};

LSoundInputs* gInstalled = nullptr;

}  // namespace

LSoundInputs& LGetSoundInputs() {
  static LNoSoundInputs none;
  return gInstalled != nullptr ? *gInstalled : none;
}

void LSetSoundInputs(LSoundInputs* inputs) { gInstalled = inputs; }
