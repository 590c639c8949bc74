/*
 * Burns the job's file tree to a disc in a real drive, streaming the image without a temporary
 * file. The drive is opened twice: a shared look decides whether the disc suits the job, then
 * mounts are released and an exclusive open does the erasing, writing, closing and verifying. One
 * image writer produces the stream for both passes, first into a sink that writes and then into
 * one that compares. Each sink keeps the drive's last answer, which is how a drive failure is told
 * from trouble on the writer's side.
 */
#include "llib/disc/drive_burn.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "llib/disc/burn_media_names.h"
#include "llib/disc/burner_drives.h"
#include "llib/disc/burner_list.h"
#include "llib/gui/window.h"
#include "llib/unix/debug_xi_string.h"
#include "platform/disc/mmc_drive.h"
#include "platform/disc/track_writer.h"
#include "platform/main_queue/main_queue.h"

namespace pd = platform::disc;

namespace {

void LogCommand(const char* command) { LDebugThreadStatusSet(command); }

// A write failure's burn error: a disc gone (or changed) or anything else.
int ErrorOfWrite(const pd::ScsiResult& r) {
  if (r.Sense(0x02, 0x3A) || r.Sense(0x06, 0x28) || r.Sense(0x06, 0x3A)) return kLBurnErrorDiscRemoved;
  return kLBurnErrorWriteFailed;
}

class DriveSink : public LDiscSectorSink {
public:
  // The answer starts out good, so if the writer gives up before its first write, the failure is
  // not blamed on the drive.
  explicit DriveSink(pd::MmcDrive& drive) : track(drive) { failure.status = pd::ScsiStatus::kGood; }
  bool WriteSectors(const void* data, size_t count) override {
    failure = track.Write(data, count);
    return failure.Good();
  }
  pd::TrackWriter track;
  pd::ScsiResult failure;
};

class VerifySink : public LDiscSectorSink {
public:
  explicit VerifySink(pd::MmcDrive& drive) : verifier(drive) { failure.status = pd::ScsiStatus::kGood; }
  bool WriteSectors(const void* data, size_t count) override {
    failure = verifier.Compare(data, count, differs);
    // A mismatch also returns false although the drive may have answered well; differs tells the
    // two apart afterwards.
    return failure.Good() && !differs;
  }
  pd::TrackVerifier verifier;
  pd::ScsiResult failure;
  bool differs = false;
};

// The computer stays awake while it lives, through the window's power hold.
class PowerHold {
public:
  // Taken in the constructor and given back in the destructor, so it covers each way out of the
  // burn. Without a window both do nothing.
  explicit PowerHold(platform::ui::Window* window) : window_(window) { Run(true); }
  ~PowerHold() { Run(false); }

private:
  void Run(bool deny) {
    // The job copies the window pointer and the shared flag instead of this, because a posted job
    // can run after the PowerHold is gone.
    if (window_ == nullptr) return;
    // On the main thread, where the window may have gone meanwhile: only a hold taken is given back.
    auto job = [window = window_, deny, held = held_] {
      if (deny) {
        // The pointer is checked when the job runs, not when it is posted, since the window can
        // close in between. The flag remembers whether the hold was really taken.
        LWindow* w = platform::ui::Window::IsValid(window) ? LWindow::GetThisProperty(window) : nullptr;
        if (w != nullptr) w->SetPowerDownDeny();
        *held = w != nullptr;
      } else if (*held) {
        LWindow::SetPowerDownAllow();
        *held = false;
      }
    };
    if (platform::main_queue::IsMainThread()) {
      job();
    } else {
      platform::main_queue::PostToMainThread(nullptr, job);
    }
  }
  platform::ui::Window* window_;
  std::shared_ptr<bool> held_ = std::make_shared<bool>(false);
};

// Sets the code on the job and the text on the process together, with the code's standard message
// when no text is given.
LProcessResult Fail(LProcessInterface& process, LBurnDataDisk& job, int code, const std::string& text = {}) {
  job.SetBurnErrorCode(code);
  process.SetError(text.empty() ? GetBurnErrorMessage(code) : text.c_str());
  return kLProcessFailed;
}

}  // namespace

LProcessResult LBurnImageToDrive(LProcessInterface& process, LBurnDataDisk& job, const LDiscImageOptions& options) {
  LBurnerDrives& drives = LBurnerDrivesCurrent();
  const std::string device = drives.DevicePath(job.GetDrive());
  // A number with no device behind it, such as 255 for the image file, ends here before any drive
  // is touched.
  if (device.empty()) return Fail(process, job, kLBurnErrorNoDrive);
  LDiscImageWriter writer(job.GetTree(), options);

  // A look at the disc through a shared open.
  pd::DriveDescription disc;
  {
    int error = 0;
    LDebugThreadStatusSet(("Opening the disc drive " + device).c_str());
    // Lives only in this block, so the shared open is closed before the exclusive one is tried;
    // the description in disc outlives it.
    std::unique_ptr<pd::ScsiTransport> probe = drives.Open(job.GetDrive(), pd::DriveOpenMode::kProbe, error);
    if (!probe) {
      return Fail(process, job, error == EACCES || error == EPERM ? kLBurnErrorPermissionDenied : kLBurnErrorCannotOpenDrive,
                  LDriveOpenErrorText(device, error));
    }
    pd::MmcDrive drive(*probe, LogCommand);
    if (!drive.Describe(disc)) return Fail(process, job, kLBurnErrorCannotOpenDrive);
  }
  if (disc.media == pd::kMediaNone) return Fail(process, job, kLBurnErrorNoDisc);
  if (!IsMediaMatchProject(disc.media, job.GetProjectType())) {
    char project[kLBurnNameSize], media[kLBurnNameSize];
    GetProjectTypeString(job.GetProjectType(), project);
    GetMediaTypeString(disc.media, media);
    job.SetBurnErrorCode(kLBurnErrorWrongDisc);
    process.SetErrorF("The disc type being burned is a %s and you have loaded a %s. Please insert an appropriate disc.",
                      project, media);
    return kLProcessFailed;
  }
  // A blank disc is written at once. A disc with data needs the job's permission to erase:
  // overwritable media are then written over in place, other erasable media are blanked first, and
  // the rest are refused even with permission.
  bool overwrite = pd::IsOverwritableMedia(disc.media);
  bool blankFirst = false;
  if (!disc.blank) {
    if (!job.GetEraseDisc() || (!overwrite && !disc.erasable)) return Fail(process, job, kLBurnErrorDiscNotBlank);
    blankFirst = !overwrite;
  }
  // Tested before the mount is released and before any erasing, so a disc that is too small keeps
  // its data.
  if (writer.GetTotalSectors() > disc.capacitySectors) return Fail(process, job, kLBurnErrorDoesNotFit);

  // The desktop's mount goes first: a mounted disc cannot be opened exclusively.
  LDebugThreadStatusSet("Releasing the disc");
  if (!pd::ReleaseDriveMounts(device, drives.Releaser(), [&drives] { return drives.MountTable(); }))
    return Fail(process, job, kLBurnErrorDriveBusy, LDriveOpenErrorText(device, EBUSY));
  int error = 0;
  std::unique_ptr<pd::ScsiTransport> transport = drives.Open(job.GetDrive(), pd::DriveOpenMode::kExclusiveWrite, error);
  if (!transport) {
    int code = error == EBUSY                     ? kLBurnErrorDriveBusy
               : error == EACCES || error == EPERM ? kLBurnErrorPermissionDenied
                                                   : kLBurnErrorCannotOpenDrive;
    return Fail(process, job, code, LDriveOpenErrorText(device, error));
  }
  pd::MmcDrive drive(*transport, LogCommand);
  // Declared after the checks and alive until the function returns, so erasing, burning and
  // verifying are all covered.
  PowerHold awake(job.GetPowerWindow());

  if (blankFirst) {
    process.SetStatus("Erasing the disc", 0);
    process.SetProgressIndeterminateOn();
    pd::ScsiResult r = pd::RetryWhileBusy([&] { return drive.Blank(); });
    process.SetProgressIndeterminateOff();
    if (!r.Good()) return Fail(process, job, r.Sense(0x02, 0x3A) ? kLBurnErrorDiscRemoved : kLBurnErrorEraseFailed);
  }

  process.SetStatus("Burning the disc", 0);
  // Only CDs need their write parameters set before the first sector.
  if (disc.media == pd::kMediaCDR || disc.media == pd::kMediaCDRW) {
    pd::ScsiResult r = drive.SetCdTrackAtOnce();
    if (!r.Good()) return Fail(process, job, ErrorOfWrite(r));
  }
  DriveSink sink(drive);
  LProcessResult result = writer.Write(sink, process);
  if (result == kLProcessStopped) {
    job.SetBurnErrorCode(kLBurnErrorStopped);
    return result;
  }
  if (result != kLProcessCompleted) {
    // A bad answer in the sink means the drive refused the data. With a good one the writer failed
    // by itself, which is reported as a file that could not be read, and the writer's own error
    // text stays.
    if (!sink.failure.Good()) return Fail(process, job, ErrorOfWrite(sink.failure));
    job.SetBurnErrorCode(kLBurnErrorCannotReadFile);
    return result;
  }

  process.SetStatus("Closing the disc", 0);
  process.SetProgressIndeterminateOn();
  // Overwritable media have no track to close, so closing is asked for only on the others.
  pd::ScsiResult r = sink.track.Finish(!overwrite);
  process.SetProgressIndeterminateOff();
  if (!r.Good()) return Fail(process, job, ErrorOfWrite(r));

  if (job.GetVerify()) {
    process.SetStatus("Verifying the disc", 0);
    // The same writer again: its layout and times are those it wrote.
    VerifySink check(drive);
    result = writer.Write(check, process);
    if (result == kLProcessStopped) {
      job.SetBurnErrorCode(kLBurnErrorStopped);
      return result;
    }
    // Looked at before the drive's answer and the writer's result, because a mismatch also makes
    // the writer fail and would otherwise pass for an unreadable file.
    if (check.differs) return Fail(process, job, kLBurnErrorVerifyFailed);
    if (!check.failure.Good()) {
      return Fail(process, job,
                  ErrorOfWrite(check.failure) == kLBurnErrorDiscRemoved ? kLBurnErrorDiscRemoved : kLBurnErrorVerifyFailed);
    }
    if (result != kLProcessCompleted) {
      job.SetBurnErrorCode(kLBurnErrorCannotReadFile);
      return result;
    }
  }
  // Reached only after success; a failed or stopped burn has returned earlier and leaves the disc
  // in the drive.
  if (job.GetEject()) drive.Eject();
  return kLProcessCompleted;
}
