// Letting go of a media file: the engine's shared opener keeps media files open across
// the clips that show them, and a deleted media clip releases its file through the
// releaser the engine installs. With none installed there is nothing to release.
#pragma once

using QMMediaFileReleaser = void (*)(const char* path);

// Null removes the releaser.
void QMSetMediaFileReleaser(QMMediaFileReleaser releaser);
void QMReleaseMediaFile(const char* path);
