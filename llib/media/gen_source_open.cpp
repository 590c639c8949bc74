#include "llib/media/gen_source_open.h"

#include <unistd.h>

#include <cctype>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "llib/gen/string_long.h"
#include "llib/gen/string_short.h"
#include "llib/media/aif_file.h"
#include "llib/media/au_file.h"
#include "llib/media/command_line_decode.h"
#include "llib/media/decoder_program_jobs.h"
#include "llib/media/ffmpeg_source_manager.h"
#include "llib/media/gen_source_error.h"
#include "llib/media/midi_file_source.h"
#include "llib/media/qt_decode_sound_source.h"
#include "llib/media/raw_file.h"
#include "llib/media/rca_voc_decode.h"
#include "llib/media/sound_file_openers.h"
#include "llib/media/sound_temp_file.h"
#include "llib/media/source_to_sink_streaming.h"
#include "llib/media/wave_file.h"
#include "llib/sys/components.h"

namespace {

constexpr int kOpenThreadPriority = 20;
constexpr unsigned kOpenPollMs = 100;
// How long a stop or an ending opening is waited for before the thread is left to finish.
constexpr unsigned kOpenEndMs = 2000;
// Stage results beside the process results: the next stage is to try.
constexpr LProcessResult kGoOn = -1;

std::string LowerExtension(const char* path) {
  LFilePathBuffer extension;
  LFile::_GetFileExtensionFromPath(extension, path);
  std::string lower(extension);
  for (char& c : lower) c = char(tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsOneOf(const std::string& extension, std::initializer_list<std::string_view> list) {
  for (std::string_view e : list)
    if (extension == e) return true;
  return false;
}

LProcessResult Opened(LSoundSource& source, const LSoundSource& made) {
  source = made;
  return made.Error() ? kGoOn : kLProcessCompleted;
}

// A failed deleting source lets its file go at once, so a later stage may write the name
// afresh; only its error code stays.
LProcessResult OpenedDeleting(LSoundSource& source, const char* path) {
  LSoundSource made = LWaveFile::OpenSourceDeletingFileWhenClosed(path);
  if (!made.Error()) {
    source = made;
    return kLProcessCompleted;
  }
  source = LSoundSource(made.GetErrorCode());
  return kGoOn;
}

LProcessResult FromRegistered(LSoundSource& source, const std::string& extension, const char* path,
                              const char* tempPath, LProcessInterface& progress) {
  LSoundFileOpener opener = LSoundFileGetOpener(extension.c_str());
  if (!opener) return kGoOn;
  LSoundSource made;
  LProcessResult result = opener(made, path, tempPath, progress);
  source = made;
  if (result == kLProcessFailed) return kGoOn;
  return result;
}

LProcessResult FromRaw(LSoundSource& source, const char* path, LGenSourceOpenInterfaceProcess& progress,
                       const char* section, int rate, int channels, int codec) {
  LRawSettings settings(section, rate, channels, codec);
  if (progress.AreDialogsAllowed() && !settings.OpenSettingsDialog(progress.GetWindow(), section))
    return kLProcessStopped;
  return Opened(source, LRawFile::OpenSource(path, settings));
}

LProcessResult DirectReaders(LSoundSource& source, const std::string& extension, const char* path,
                             LGenSourceOpenInterfaceProcess& progress) {
  if (extension == ".wav") {
    if (Opened(source, LWaveFile::OpenSource(path)) == kLProcessCompleted) return kLProcessCompleted;
    if (source.GetErrorCode() == kLSoundErrorNeedsDecoder) return kGoOn;
    LSoundSource wave = source;
    LProcessResult mp3 = FromRegistered(source, ".mp3", path, "", progress);
    if (mp3 == kGoOn) source = wave;
    return mp3;
  }
  if (IsOneOf(extension, {".mp3", ".gsm", ".voc", ".moh"}))
    return FromRegistered(source, extension, path, "", progress);
  if (IsOneOf(extension, {".aif", ".aiff", ".aifc"})) return Opened(source, LAifFile::OpenSource(path));
  if (extension == ".au") return Opened(source, LAuFile::OpenSource(path));
  if (extension == ".vox") return FromRaw(source, path, progress, kLVoxAudioSection, 8000, 1, 0);
  if (extension == ".raw" || extension == ".snd")
    return FromRaw(source, path, progress, kLRawAudioSection, 44100, 1, 3);
  if (extension == ".qcp") {
    LQCPToWaveData job{path};
    LProcessResult result = Process(progress, job);
    if (result == kLProcessStopped) return result;
    return result == kLProcessCompleted ? OpenedDeleting(source, job.outputPath) : kGoOn;
  }
  if (extension == ".mid" || extension == ".smf") return Opened(source, LMIDIFile::OpenSource(path, progress));
  return kGoOn;
}

// Headerless 16-bit mono output of a dictation decoder, read with the raw settings of
// "RawAudio" set for the moment to its format; the user's own come back afterwards.
LProcessResult FromHeaderless(LSoundSource& source, const char* tempPath, int rate) {
  if (LFile::GetFileSizeBytes64(tempPath) == 0) return kGoOn;
  LRawSettings user(kLRawAudioSection, 44100, 1, 3);
  LRawSettings decoded;
  decoded.sampleRate = rate;
  decoded.SaveAsDefaultSettings(kLRawAudioSection);
  LProcessResult result = Opened(source, LRawFile::OpenSource(tempPath, decoded));
  user.SaveAsDefaultSettings(kLRawAudioSection);
  return result;
}

LProcessResult DecoderPrograms(LSoundSource& source, const std::string& extension, const char* path,
                               const char* tempPath, LGenSourceOpenInterfaceProcess& progress) {
  if (IsOneOf(extension, {".dct", ".dart", ".ds2"})) return FromRegistered(source, extension, path, tempPath, progress);
  // A ".voc" that is no Creative voice file of a known coding may be an RCA recording.
  if (extension == ".voc" && source.GetErrorCode() == kLSoundErrorUnsupported) {
    LRCAVOCDecodeData job{path};
    LProcessResult result = Process(progress, job);
    if (result == kLProcessStopped) return result;
    return result == kLProcessCompleted ? OpenedDeleting(source, job.outputPath) : kGoOn;
  }
  if (IsOneOf(extension, {".oga", ".ogg", ".mp4", ".rec", ".rcd", ".mpc", ".sd2", ".spx"})) {
    LProcessResult result = Process(progress, LCmdLineConvertToWav{path, tempPath});
    if (result == kLProcessStopped) return result;
    return result == kLProcessCompleted ? OpenedDeleting(source, tempPath) : kGoOn;
  }
  if (extension == ".amr" && Process(progress, LAMRDecode{path, tempPath}) == kLProcessCompleted)
    return FromHeaderless(source, tempPath, 8000);
  return kGoOn;
}

// Openings that did not end when asked: each is deleted once it has finished, when the next
// is left. One held in a system call (a file on a server that stopped answering) never holds
// the caller, which is the window's thread; what never finishes is never freed.
void LeaveToFinish(std::unique_ptr<LQTDecode::OpenSourceThread> thread) {
  static auto* left = new std::vector<std::unique_ptr<LQTDecode::OpenSourceThread>>();
  std::erase_if(*left, [](const auto& t) { return !t->IsRunning(); });
  left->push_back(std::move(thread));
}

// True when the thread ended within the limit; else it is left to finish on its own.
bool EndsInTime(std::unique_ptr<LQTDecode::OpenSourceThread>& thread) {
  thread->StopThreadSoon();
  if (thread->WaitToStop(kOpenEndMs)) return true;
  LeaveToFinish(std::move(thread));
  return false;
}

LProcessResult OnOpeningThread(LSoundSource& source, const char* path, LProcessInterface& progress) {
  auto thread = std::make_unique<LQTDecode::OpenSourceThread>(path);
  if (!thread->Start(kOpenThreadPriority)) return kGoOn;
  progress.SetStatus("Decoding Audio File", 0);
  progress.SetStatus("Opening source file...", 1);
  progress.SetProgressIndeterminateOn();
  bool finished = false;
  // Waiting on the event, not sleeping, so a quick opening is not held for the whole poll.
  while (!(finished = thread->openedEvent.IsSignaled()) && !progress.IsToStop())
    progress.ProcessWaitSignal(thread->openedEvent, kOpenPollMs);
  progress.SetProgressIndeterminateOff();
  if (!finished) {
    EndsInTime(thread);
    return kLProcessStopped;
  }
  // It set its event as its last step: the source is written.
  LSoundSource opened = thread->source;
  EndsInTime(thread);
  return Opened(source, opened);
}

LProcessResult IntoTempFile(LSoundSource& source, const char* path, const char* tempPath,
                            LGenSourceOpenInterfaceProcess& progress) {
  LFilePathBuffer libraries;
  bool installed = progress.GetWindow() ? LComponentGetPathDownload("avstack19", libraries, progress.GetWindow())
                                        : LComponentGetPathDownload(progress, "avstack19", libraries);
  if (!installed) return kGoOn;
  LFFMPEGManagerHandle handle(new LFFMPEGSourceManager());
  auto* manager = static_cast<LFFMPEGSourceManager*>(handle.Get());
  if (!manager->Open(path)) return kGoOn;
  LStringShortTemplate<char> component;
  if (!manager->GetSoundStreamComponent(-1, component, false)) return kGoOn;
  LFilePathBuffer componentPath;
  if (component.GetString()[0] && !LComponentIsComponentInstalled(component.GetString(), componentPath)) return kGoOn;
  LSoundSource decoded = manager->GetSoundSource(handle, -1, false);
  if (decoded.Error() || !manager->Init()) {
    source = decoded;
    return kGoOn;
  }
  LFilePathBuffer title;
  LFile::_GetFileFromPath(title, path);
  LProcessResult result;
  {
    LPRSourceToSinkStreaming job(title, decoded,
                                 LWaveFile::OpenSinkPCM(tempPath, decoded.GetSampleRate(), decoded.GetChannels(), 16),
                                 LSoundTime(manager->GetSoundDuration(-1)));
    result = Process(progress, job);
  }
  decoded.Close();
  if (result == kLProcessStopped) return result;
  if (result != kLProcessCompleted) return kGoOn;
  return OpenedDeleting(source, tempPath);
}

LProcessResult LibraryDecoders(LSoundSource& source, const std::string& extension, const char* path,
                               const char* tempPath, LGenSourceOpenInterfaceProcess& progress) {
  if (extension != ".avi" && extension != ".dv") {
    LProcessResult result = OnOpeningThread(source, path, progress);
    if (result != kGoOn) return result;
  }
  if (extension == ".mpdp") return kGoOn;
  return IntoTempFile(source, path, tempPath, progress);
}

}  // namespace

LProcessResult ProcessGenSourceOpenSource(LSoundSource& source, const char* path,
                                          LGenSourceOpenInterfaceProcess& progress, bool quiet,
                                          const char* hintPath) {
  source = LSoundSource(kLSoundErrorNoSource);
  // A named pipe or a device would hold a reader, a decoder program or the libraries in
  // open() for as long as nobody writes to it: refused unread.
  if (LFile::TestFileExists(path) && !LFile::IsFile(path)) {
    source = LSoundSource(kLSoundErrorUnreadable);
    if (!quiet) {
      LStringLongTemplate<char> text;
      text.sprintf("Cannot open the file \"%s\" because it is not a regular file (a named pipe, a device or a folder).",
                   path);
      progress.SetError(text.GetString());
    }
    return kLProcessFailed;
  }
  std::string extension = LowerExtension(path);
  LProcessResult result = DirectReaders(source, extension, path, progress);
  if (result != kGoOn) return result;

  LSoundTempFile temp;
  if (temp.Choose(hintPath)) {
    result = DecoderPrograms(source, extension, path, temp.GetPath(), progress);
    if (result == kGoOn) result = LibraryDecoders(source, extension, path, temp.GetPath(), progress);
  } else {
    result = OnOpeningThread(source, path, progress);
  }
  if (result == kLProcessCompleted) return result;
  // Nothing that failed or stopped keeps a temporary file, but the headerless route's
  // file outlives its source until its number is taken again.
  if (temp.GetPath()[0]) unlink(temp.GetPath());
  if (result == kLProcessStopped) return result;
  if (source.Error() && !quiet) ProcessGenSourceGetError(progress, source, path, temp.GetPath());
  return kLProcessFailed;
}

LProcessResult LGenSourceOpenProcess(LProcessInterface& progress, LSoundSource& source, const char* path,
                                     const char* extraPath) {
  LGenSourceOpenInterfaceProcess wrapper(progress);
  return ProcessGenSourceOpenSource(source, path, wrapper, true, extraPath ? extraPath : "");
}
