/*
 * Loads the capture component at run time and fills in its function pointers, then uses them to
 * collect devices and formats. Load must succeed before a pointer is called; Process sees to that,
 * then hands the shim to a ListThread and waits for it in short steps so that a stop request is
 * noticed. The worker fills its own lists, and they are moved to the tag after it has ended. The
 * two find functions turn a stored choice into an index in such a list.
 */
#include "llib/capture/capture_shim.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "llib/sys/components.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/thread.h"

// With RTLD_NODELETE in Load, this dlclose gives back the handle but leaves the library's code
// mapped.
LCaptureShim::~LCaptureShim() {
  if (library_ != nullptr) dlclose(library_);
}

bool LCaptureShim::Load() {
  if (library_ != nullptr) return true;
  LFilePathBuffer path;
  if (!LComponentGetPath("qtcapshim6", path) || !LFile::IsFile(path) || !LComponentIsSafeToLoad(path)) return false;
  // The device layers below it (ALSA, PulseAudio) keep process-wide state and threads of
  // their own: the library is never unmapped once loaded.
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) return false;
  bool complete = true;
// Member and symbol name both come from QTCS_FUNCTIONS, so a function added there is bound,
// checked and cleared with the rest. One missing symbol makes complete false, and the test below
// then skips the call through qtcs_version, which may be null.
#define QM_CAPTURE_SHIM_BIND(result, name, arguments)                 \
  *reinterpret_cast<void**>(&name) = dlsym(library, #name);          \
  complete = complete && name != nullptr;
  QTCS_FUNCTIONS(QM_CAPTURE_SHIM_BIND)
#undef QM_CAPTURE_SHIM_BIND
  if (!complete || qtcs_version() != QTCS_INTERFACE_VERSION) {
// Some pointers may be bound by now; clearing them puts the object back in its unloaded state, and
// Load can be tried again.
#define QM_CAPTURE_SHIM_CLEAR(result, name, arguments) name = nullptr;
    QTCS_FUNCTIONS(QM_CAPTURE_SHIM_CLEAR)
#undef QM_CAPTURE_SHIM_CLEAR
    dlclose(library);
    return false;
  }
  // Set last, so IsLoaded reports true only when the whole interface is bound and its version
  // matches.
  library_ = library;
  return true;
}

int LCaptureFindDevice(const std::vector<LCaptureDevice>& devices, const std::string& name) {
  for (size_t i = 0; i < devices.size(); ++i)
    if (name == devices[i].device.name) return int(i);
  return devices.empty() ? -1 : 0;
}

int LCaptureFindFormat(const std::vector<QTCSFormat>& formats, const QTCSFormat& wanted) {
  for (size_t i = 0; i < formats.size(); ++i) {
    const QTCSFormat& f = formats[i];
    // Frame rates are compared by cross multiplication, so equal fractions match in different
    // terms: 30/1 and 60/2 give 30 * 2 == 60 * 1. For sound formats the picture fields are
    // expected to agree as well.
    if (f.width == wanted.width && f.height == wanted.height && f.rateNum * wanted.rateDen == wanted.rateNum * f.rateDen &&
        f.rate == wanted.rate && f.channels == wanted.channels)
      return int(i);
  }
  return formats.empty() ? -1 : 0;
}

namespace {

// Asks the component on a thread of its own: a device layer may take its time to answer.
class ListThread : public LThread {
public:
  ListThread(LCaptureShim& shim, bool testDevices) : shim_(shim), testDevices_(testDevices) {}
  // The stop belongs in this destructor: the thread runs this class's ThreadFunction and writes to
  // devices, which are gone by the time the base destructor runs.
  ~ListThread() override { StopThreadNow(); }
  LCaptureDeviceList devices;

protected:
  void ThreadFunction() override {
    List(QTCS_VIDEO, devices.video);
    List(QTCS_SOUND, devices.sound);
  }

private:
  void List(int kind, std::vector<LCaptureDevice>& out) {
    constexpr int kMost = 32;
    QTCSDevice found[kMost];
    const int count = shim_.qtcs_list_devices(kind, testDevices_ ? 1 : 0, found, kMost);
    for (int i = 0; i < count && i < kMost; ++i) {
      LCaptureDevice d;
      d.device = found[i];
      QTCSFormat formats[64];
      const int n = shim_.qtcs_list_formats(&found[i], formats, 64);
      // The count is held to 0..64, the size of the array, before it becomes a pointer range; a
      // negative one gives a device with no formats.
      d.formats.assign(formats, formats + (n < 0 ? 0 : n > 64 ? 64 : n));
      out.push_back(d);
    }
  }

  LCaptureShim& shim_;
  bool testDevices_;
};

}  // namespace

LProcessResult Process(LProcessInterface& process, QTCSLoadLibraryFormatsProcessTag& tag) {
  process.SetProgressIndeterminateOn();
  process.SetStatus("Initializing capture devices...", 0);
  if (!tag.shim.Load()) {
    process.SetError(kLCaptureShimNotLoadedText);
    return kLProcessFailed;
  }
  ListThread lister(tag.shim, LUserSettingGet<bool>("Capture", "TestDevices", false));
  if (!lister.Start(LThread::kPriorityNormal)) return kLProcessFailed;
  while (lister.IsRunning()) {
    // A stop request is noticed within about 50 ms, but the return still waits for the listing to
    // finish, as the worker uses the shim and the lister on this stack.
    if (process.ProcessWaitSignal(lister.GetFinishedEvent(), 50) == 1) {
      // The lister cannot be cut short; its answer is dropped.
      lister.WaitToStop();
      return kLProcessStopped;
    }
  }
  // The worker must have ended before its lists are moved, since it appends to them without a
  // lock.
  lister.WaitToStop();
  tag.devices = std::move(lister.devices);
  return kLProcessCompleted;
}
