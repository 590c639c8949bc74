// QMMainDialogServices: what the main window's end asks of the engine, its caches and the
// project's autosave, in the order DestroyDialog calls them. The window's own serve its
// engine; this base does nothing, for a window without one.
#pragma once

class QMMainDialogServices {
public:
  virtual ~QMMainDialogServices() = default;
  virtual void DeletePreviousAutosave() {}
  // Stops every queued thread and cancels every queue item.
  virtual void StopEngineQueues() {}
  virtual void SaveCacheIndex() {}
  // Every media source, file lock and locker.
  virtual void ReleaseMediaAndLocks() {}
  virtual void ClearCache() {}
};
