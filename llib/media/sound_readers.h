// Registers the readers that live beside the WAVE reader and the opener of sound files
// with them; called once at start-up, before any sound file is opened.
#pragma once

void LInstallSoundReaders();
