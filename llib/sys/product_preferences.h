// The product's global preferences, each read through one accessor so that its default
// is fixed in one place: preview size and frame rate, durations of still images and text
// clips, sound format, preview options, the welcome dialog, the render-cache folder and
// the output folders. All live in the settings section "Settings". They are the product
// layer's, kept in the lowest folder that the library and the project model both reach.
#pragma once

#include <cstdint>

#include "llib/gen/rational.h"
#include "llib/unix/file.h"

inline constexpr const char* kQMSettingsSection = "Settings";

// "PreviewWidth" x "PreviewHeight": by default 1024 x 576 for users given the variant
// "QUMARAHighrespreviewon", else 512 x 288; a stored value below 2 reads as 1.
void QMGetPreviewResolution(int& width, int& height);
void QMSetPreviewResolution(int width, int height);
// "PreviewNum" / "PreviewDen", 1 / 30; a stored term below 1 gives the default time base.
void QMGetPreviewTimebase(LRational& timebase);
// Frames per second of the preview time base.
double QMGetPreviewFPS();

// "StillFrameDuration" (ms, 3000): still images and text clips share it.
int QMGetStillFrameDuration();
int QMGetTextClipDuration();
int QMGetSampleRate();      // "SampleRate", 48000
uint8_t QMGetChannels();    // "Channels", 2 (the low 8 bits)
int QMGetThumbFrameWidth();   // 256
int QMGetThumbFrameHeight();  // 144

// "PreviewShowPrevNext<index>", false.
bool QMShowPrevNext(int index);
void QMShowPrevNext(int index, bool show);
bool QMIsSingleClipPreview();  // "SingleClipPreview", true
void QMSetSingleClipPreview(bool single);
bool QMIsNormalizeAudio();  // "AudioNormalize", false
// "ShowWelcomeDialog", true; on systems before 10.9 always true and never stored.
bool QMShowWelcomeDialog();
void QMShowWelcomeDialog(bool show);

// "QumaraCache" (private, 0700) inside "DefaultCacheFolder", by default the temporary
// folder; when that cannot be written, "QumaraCache" in the temporary folder. Created.
// (The folder lies in the user's caches folder, hidden already; there is no hidden flag
// to set on this system.)
bool QMGetCacheFolder(LFilePathBuffer& out);
// "cache.cmdt" in the program's user data folder.
bool QMGetCacheManagerDataFilePath(LFilePathBuffer& out);
// "Qumara Video Editor Free/" and subFolder inside the user's videos folder, not created.
bool QMGetDefaultOutputFolder(LFilePathBuffer& out, const char* subFolder);
// The folder stored under section/key; when none is stored, or with check when it cannot
// be written (after the warning "Write Access Problem"), the default is stored and
// answered: "Qumara Video Editor Free/" and subFolder inside the user's videos folder,
// not created here.
bool QMGetMacAppStoreOutputFolder(LFilePathBuffer& out, const char* section, const char* key, const char* subFolder,
                                  bool check);
