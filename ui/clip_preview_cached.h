// The concrete preview panes: QMClipPreviewCached plays any clip of the project (from the
// preview cache where it is rendered), QMClipPreviewSequenceCached only sequences, and
// QMClipPreviewCloseScope empties a pane while a modal window is open and fills it again.
#pragma once

#include <string>

#include "ui/clip_preview.h"

struct QMPlaybackSourceClipFlags;

class QMClipPreviewCached : public QMClipPreview {
public:
  using QMClipPreview::QMClipPreview;
  using QMClipPreview::OpenClip;
  void OpenClip(uint32_t handle, bool force) override;
  void ReloadSource(bool keepFlags) override;

private:
  QMPlaybackSourceClipFlags Flags(const QMClip& shown) const;
};

class QMClipPreviewSequenceCached : public QMClipPreview {
public:
  using QMClipPreview::QMClipPreview;
  using QMClipPreview::OpenClip;
  void OpenClip(uint32_t handle, bool force) override;
  void ReloadSource(bool keepFlags) override;
};

class QMClipPreviewCloseScope {
public:
  QMClipPreviewCloseScope(QMClipPreview& pane, const char* message);
  ~QMClipPreviewCloseScope();
  QMClipPreviewCloseScope(const QMClipPreviewCloseScope&) = delete;
  QMClipPreviewCloseScope& operator=(const QMClipPreviewCloseScope&) = delete;

private:
  QMClipPreview& pane_;
  uint32_t clip_;
  std::string status_;
};
