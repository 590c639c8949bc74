/*
 * Turns disk arrivals and removals into window commands. A source, by default one over the mount
 * table, hands each event as an LDiskDescription to the inserted or ejected method, which filters
 * it, updates the list of known disks and then runs the window's command through RunGuarded. A
 * window's listener hangs on its root control as a raw pointer property, so DeleteForWindow has to
 * run while that control is still valid. The alive_ token lets the source's callbacks and
 * RunGuarded notice that the listener was destroyed beneath them.
 */
#include "llib/gui/disk_event_listener.h"

#include <strings.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cctype>

#include "llib/gui/window.h"
#include "platform/ui/mount_watch.h"

bool LDiskEventListener::bDiskEventEnabled = true;

namespace {

// Disks that were there before the watch began; earlier than any listener.
constexpr double kBeforeWatching = 1.0;

// Built at first use, so setting a factory does not depend on the order of static initialisation.
LDiskEventListener::SourceFactory& Factory() {
  static LDiskEventListener::SourceFactory factory;
  return factory;
}

// stat follows symbolic links, so a link to a folder counts; an empty path or a failing stat gives
// false.
bool IsFolder(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The volume kinds of discs: "cd9660" and "udf" elsewhere, "iso9660" here.
bool IsDiscVolumeKind(std::string kind) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // above 127 would give as plain char.
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
  return kind.find("cd") != std::string::npos || kind.find("udf") != std::string::npos || kind == "iso9660";
}

class MountTableSource : public LDiskEventSource {
public:
  void Start(std::function<void(const LDiskDescription&)> appeared,
             std::function<void(const LDiskDescription&)> disappeared) override {
    watch_ = std::make_unique<platform::ui::MountWatch>(
        [appeared, disappeared](const platform::ui::MountEntry& entry, bool in, bool preexisting) {
          // For a removal, ejectable and optical stay false and the device is not described; the
          // ejected method looks at the name alone.
          LDiskDescription disk;
          disk.bsdName = platform::ui::BlockDeviceName(entry.device);
          disk.volumePath = entry.mountPoint;
          if (in && !disk.bsdName.empty()) {
            const platform::ui::BlockDeviceInfo info = platform::ui::DescribeBlockDevice(disk.bsdName);
            disk.ejectable = info.ejectable;
            disk.optical = info.optical || IsDiscVolumeKind(entry.fileSystem);
          }
          // The value for earlier disks must not be 0, since 0 means unknown and would be reported
          // as a new arrival.
          disk.appearanceTime = preexisting ? kBeforeWatching : LDiskEventListenerNow();
          (in ? appeared : disappeared)(disk);
        });
  }

private:
  std::unique_ptr<platform::ui::MountWatch> watch_;
};

}  // namespace

double LDiskEventListenerNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // 5 seconds and 250000000 nanoseconds give 5.25.
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// The factory is asked once per listener, so changing it later leaves existing listeners with the
// source they have.
LDiskEventListener::LDiskEventListener(LWindow& window, bool opticalOnly)
    : LDiskEventListener(window, opticalOnly,
                         Factory() ? Factory()() : std::unique_ptr<LDiskEventSource>(new MountTableSource)) {}

LDiskEventListener::LDiskEventListener(LWindow& window, bool opticalOnly, std::unique_ptr<LDiskEventSource> source)
    : window_(window),
      opticalOnly_(opticalOnly),
      source_(std::move(source)),
      creationTime_(LDiskEventListenerNow()),
      alive_(std::make_shared<bool>(true)) {
  // A factory may give no source; the listener then exists and keeps its commands but hears
  // nothing from a source.
  if (source_ == nullptr)
    return;
  // The source may announce disks at once, and may outlive this object inside a call.
  std::weak_ptr<bool> alive = alive_;
  // Started in the body, when every member is set, because events can arrive inside this call.
  // Both commands are still 0 then, so disks announced here are listed but run nothing.
  source_->Start(
      [this, alive](const LDiskDescription& disk) {
        if (!alive.expired())
          DiskNotificationInsertedImpl(disk);
      },
      [this, alive](const LDiskDescription& disk) {
        if (!alive.expired())
          DiskNotificationEjectedImpl(disk);
      });
}

LDiskEventListener::~LDiskEventListener() {
  // The token goes first, so an event sent while the source is being destroyed finds it expired
  // and is dropped.
  alive_.reset();
  source_.reset();
}

std::vector<std::string> LDiskEventListener::GetKnownDisks() const {
  std::vector<std::string> names;
  for (const KnownDisk& disk : known_) names.push_back(disk.bsdName);
  return names;
}

// Runs a command with busy_ set, so events that arrive during it change the list but start no
// second command. The weak pointer is a local because the command may delete this object, after
// which no member may be touched.
void LDiskEventListener::RunGuarded(int command) {
  std::weak_ptr<bool> alive = alive_;
  busy_ = true;
  window_.RunCommand(command);
  if (!alive.expired())
    busy_ = false;
}

void LDiskEventListener::DiskNotificationInsertedImpl(const LDiskDescription& disk) {
  if (!bDiskEventEnabled)
    return;
  // The folder test comes last because it asks the file system; the others only read the
  // description.
  if (disk.bsdName.empty() || !disk.ejectable || (opticalOnly_ && !disk.optical) || !IsFolder(disk.volumePath))
    return;
  const bool listed = std::any_of(known_.begin(), known_.end(),
                                  [&](const KnownDisk& known) { return SameName(known.bsdName, disk.bsdName); });
  // A disk already listed keeps its place, so an arrival repeated under the same name adds no
  // second entry.
  if (!listed)
    known_.insert(known_.begin(), KnownDisk{disk.bsdName, disk.volumePath});
  // Disks announced as the watch began were there before this listener.
  if ((disk.appearanceTime != 0 && disk.appearanceTime < creationTime_) || busy_)
    return;
  // Stored before the command runs, so the command can ask for it. An appearance time of 0 gets
  // this far like a fresh one, while 1.0 was stopped above.
  lastVolumePath_ = disk.volumePath;
  if (insertCommand_ != 0)
    RunGuarded(insertCommand_);
}

void LDiskEventListener::DiskNotificationEjectedImpl(const LDiskDescription& disk) {
  if (!bDiskEventEnabled)
    return;
  // Being listed is the only filter for removals: a disk that failed the checks on arrival was
  // never listed, so its removal is ignored too.
  auto it = std::find_if(known_.begin(), known_.end(),
                         [&](const KnownDisk& known) { return SameName(known.bsdName, disk.bsdName); });
  if (disk.bsdName.empty() || it == known_.end())
    return;
  // Erased before the command and even while busy, so the list is right for the command and after
  // it.
  known_.erase(it);
  if (ejectCommand_ != 0 && !busy_)
    RunGuarded(ejectCommand_);
}

// ---- The window's listener ----

LDiskEventListener* LDiskEventListener::GetForWindow(LWindow& window) {
  ControlRef root = window.GetRootControl();
  if (!platform::ui::View::IsValid(root))
    return nullptr;
  // A missing property reads as 0 and so becomes a null pointer.
  return reinterpret_cast<LDiskEventListener*>(root->GetPropertyOr(kLPropertyCreator, kPropertyTag, 0));
}

LDiskEventListener* LDiskEventListener::MakeForWindow(LWindow& window, bool opticalOnly) {
  ControlRef root = window.GetRootControl();
  if (!platform::ui::View::IsValid(root))
    return nullptr;
  // An existing listener wins, and opticalOnly is then ignored.
  if (LDiskEventListener* listener = GetForWindow(window))
    return listener;
  auto* listener = new LDiskEventListener(window, opticalOnly);
  root->SetProperty(kLPropertyCreator, kPropertyTag, reinterpret_cast<intptr_t>(listener));
  return listener;
}

// A command of 0 stops the reports of arrivals, while the listener goes on keeping its list.
bool LDiskEventListener::HandleDiskLoad(LWindow& window, int command, bool opticalOnly) {
  LDiskEventListener* listener = MakeForWindow(window, opticalOnly);
  if (listener != nullptr)
    listener->SetInsertCommand(command);
  return listener != nullptr;
}

bool LDiskEventListener::HandleDiskEject(LWindow& window, int command, bool opticalOnly) {
  LDiskEventListener* listener = MakeForWindow(window, opticalOnly);
  if (listener != nullptr)
    listener->SetEjectCommand(command);
  return listener != nullptr;
}

std::string LDiskEventListener::HandleDiskGetLastVolumePath(LWindow& window) {
  LDiskEventListener* listener = GetForWindow(window);
  return listener != nullptr ? listener->GetLastVolumePath() : std::string();
}

void LDiskEventListener::DeleteForWindow(LWindow& window) {
  LDiskEventListener* listener = GetForWindow(window);
  if (listener == nullptr)
    return;
  // Taken off before the delete, so GetForWindow cannot return a listener that is being destroyed.
  window.GetRootControl()->RemoveProperty(kLPropertyCreator, kPropertyTag);
  delete listener;
}

void LDiskEventListener::SetSourceFactory(SourceFactory factory) { Factory() = std::move(factory); }
