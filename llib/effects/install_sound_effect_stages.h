// Registers the sound effect stages of the media library with the clip effect chain
// (chorus 1002, compressor 1003, distortion 1004, echo 1005, flanger 1006, high-pass 1007,
// reverb 1008), each with the fixed settings the chain gives it. Called once at start-up, before
// any sound is opened; calling it again changes nothing.
#pragma once

void LInstallSoundEffectStages();
