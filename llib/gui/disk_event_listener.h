// LDiskEventListener: tells a window that removable media has appeared or gone by running a
// command of the window's choice. One listener per window, made on demand by HandleDiskLoad
// or HandleDiskEject and kept as a window property until the window's common destruction.
// Disks already mounted when it is made are remembered, so that taking them out is
// reported, but their arrival is not. Main thread only: the events come from its loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "llib/gui/window_codes.h"

class LWindow;

// One disk as the system describes it; missing entries stay empty, false or 0.
struct LDiskDescription {
  std::string bsdName;     // the device's name, "sdb1"
  std::string volumePath;  // where its volume is mounted
  bool ejectable = false;
  bool optical = false;
  // Seconds on the clock of LDiskEventListenerNow; 0 when unknown.
  double appearanceTime = 0;
};

// Where a listener's events come from; the desktop's source watches the mount table.
class LDiskEventSource {
public:
  virtual ~LDiskEventSource() = default;
  // The source calls back on the main thread until it is destroyed; disks already there
  // may be announced at once, with an appearance time before now.
  virtual void Start(std::function<void(const LDiskDescription&)> appeared,
                     std::function<void(const LDiskDescription&)> disappeared) = 0;
};

// Seconds since the epoch, the listener's and the sources' clock.
double LDiskEventListenerNow();

class LDiskEventListener {
public:
  static constexpr uint32_t kPropertyTag = platform::ui::FourCharCode("slKd");
  using SourceFactory = std::function<std::unique_ptr<LDiskEventSource>()>;

  // While false every event is dropped (a drive scan clears it while it lists the drives).
  static bool bDiskEventEnabled;

  LDiskEventListener(LWindow& window, bool opticalOnly);
  // Over the given source instead of the desktop's.
  LDiskEventListener(LWindow& window, bool opticalOnly, std::unique_ptr<LDiskEventSource> source);
  ~LDiskEventListener();
  LDiskEventListener(const LDiskEventListener&) = delete;
  LDiskEventListener& operator=(const LDiskEventListener&) = delete;

  void SetInsertCommand(int command) { insertCommand_ = command; }
  void SetEjectCommand(int command) { ejectCommand_ = command; }
  const std::string& GetLastVolumePath() const { return lastVolumePath_; }
  // The disks known to be in, newest first.
  std::vector<std::string> GetKnownDisks() const;
  bool HasSource() const { return source_ != nullptr; }

  void DiskNotificationInsertedImpl(const LDiskDescription& disk);
  void DiskNotificationEjectedImpl(const LDiskDescription& disk);

  // ---- The window's listener ----
  // Make the window's listener when missing (with opticalOnly) and set its command; false
  // for a window that is not open.
  static bool HandleDiskLoad(LWindow& window, int command, bool opticalOnly);
  static bool HandleDiskEject(LWindow& window, int command, bool opticalOnly);
  // The volume of the last reported insertion; empty without a listener.
  static std::string HandleDiskGetLastVolumePath(LWindow& window);
  static LDiskEventListener* GetForWindow(LWindow& window);
  // Part of the window's common destruction.
  static void DeleteForWindow(LWindow& window);
  // Where listeners made from now on take their events; null restores the desktop's.
  static void SetSourceFactory(SourceFactory factory);

private:
  struct KnownDisk {
    std::string bsdName;
    std::string volumePath;
  };
  static LDiskEventListener* MakeForWindow(LWindow& window, bool opticalOnly);
  void RunGuarded(int command);

  LWindow& window_;
  int insertCommand_ = 0;
  int ejectCommand_ = 0;
  bool opticalOnly_ = false;
  std::unique_ptr<LDiskEventSource> source_;
  std::vector<KnownDisk> known_;  // newest first
  std::string lastVolumePath_;
  double creationTime_ = 0;
  bool busy_ = false;
  // Cleared when the listener goes, for a command that destroys it while it runs.
  std::shared_ptr<bool> alive_;
};
