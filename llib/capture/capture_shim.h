// LCaptureShim: the capture component "qtcapshim6" loaded into the program: its cameras and
// sound inputs with their formats, and streams read from them. Load and the destructor (the
// library's open and close) belong to the main thread; listing and streams run on workers.
#pragma once

#include <string>
#include <vector>

#include "llib/capture/capshim/capture_shim_api.h"
#include "llib/gen/process_interface.h"

inline constexpr const char* kLCaptureShimNotLoadedText = "The capture component could not be loaded.";
inline constexpr const char* kLCaptureNoDeviceText = "No video capture device was found.";

struct LCaptureDevice {
  QTCSDevice device{};
  std::vector<QTCSFormat> formats;  // the device's preferred first
  const char* GetName() const { return device.name; }
};

class LCaptureShim {
public:
  LCaptureShim() = default;
  LCaptureShim(const LCaptureShim&) = delete;
  LCaptureShim& operator=(const LCaptureShim&) = delete;
  ~LCaptureShim();

  // Finds the installed component and binds its interface; false when it is missing, not
  // safe to load (LComponentIsSafeToLoad) or not of this interface. Harmless twice.
  bool Load();
  bool IsLoaded() const { return library_ != nullptr; }

#define QM_CAPTURE_SHIM_MEMBER(result, name, arguments) result(*name) arguments = nullptr;
  QTCS_FUNCTIONS(QM_CAPTURE_SHIM_MEMBER)
#undef QM_CAPTURE_SHIM_MEMBER

private:
  void* library_ = nullptr;
};

// The devices of both kinds, found by the loaded component on a worker thread.
struct LCaptureDeviceList {
  std::vector<LCaptureDevice> video;
  std::vector<LCaptureDevice> sound;
};

// A stored device name, else the first device (a name from another machine); -1 when the
// list is empty.
int LCaptureFindDevice(const std::vector<LCaptureDevice>& devices, const std::string& name);
// The format of the list nearest the wanted one, else the first; -1 when the list is empty.
int LCaptureFindFormat(const std::vector<QTCSFormat>& formats, const QTCSFormat& wanted);

// "Initializing capture devices...": loads the component and lists its devices (the test
// devices too when "Capture"/"TestDevices" is on) while the progress window stays live.
struct QTCSLoadLibraryFormatsProcessTag {
  LCaptureShim& shim;
  LCaptureDeviceList devices;
};

// kLProcessFailed with kLCaptureShimNotLoadedText as the error when the component cannot be
// loaded; stopped when the progress asked.
LProcessResult Process(LProcessInterface& process, QTCSLoadLibraryFormatsProcessTag& tag);
