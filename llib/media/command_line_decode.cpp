/*
 * Turns a sound file into a WAVE file by running an external decoder picked by the file's
 * extension. Process asks LGetCommandLineDecoderLine for the argument vector, which takes the
 * extension's row, its component and the installed program of that component and fills the row's
 * slots. Process then runs the program and keeps the output only after a completed run with exit
 * status 0. When no line can be built, the component name that came back, empty or not, decides
 * which error text is set.
 */
#include "llib/media/command_line_decode.h"

#include <unistd.h>

#include <string_view>

#include "llib/gen/string_long.h"
#include "llib/gen/text_functions.h"
#include "llib/gen/utf8_text.h"
#include "llib/sys/components.h"
#include "llib/sys/web_pages.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"

namespace {

// The programs of the ".aac" family and ".wma" are the ffmpeg program.
const std::vector<const char*> kFFmpegToWave = {"%s", "-nostdin", "-v", "error", "-y", "-i", "%s", "-vn", "-f", "wav", "%s"};

constexpr const char* kComponentsPage = "components/linux";

}  // namespace

const std::vector<LCommandLineDecodeRow>& LCommandLineDecodeList() {
  static const std::vector<LCommandLineDecodeRow> rows = {
      // Quiet: their progress reports would fill the program's standard error.
      {".oga", {"%s", "-Q", "-o", "%s", "%s"}, false},
      {".ogg", {"%s", "-Q", "-o", "%s", "%s"}, false},
      {".flac", {"%s", "-s", "-d", "-o", "%s", "-F", "%s"}, false},
      {".aac", kFFmpegToWave, true},
      {".m4a", kFFmpegToWave, true},
      {".m4r", kFFmpegToWave, true},
      {".mp4", kFFmpegToWave, true},
      {".caf", {"%s", "%s", "%s"}, true},
      {".sd2", {"%s", "%s", "%s"}, true},
      {".spx", {"%s", "%s", "%s"}, true},
      {".wma", kFFmpegToWave, true},
      {".mpc", {"%s", "%s", "%s"}, true},
  };
  return rows;
}

void LGenSourceGetComponentName(LStringShortTemplate<char>& name, const char* extension) {
  struct Entry {
    const char* extension;
    const char* component;
  };
  // This table and the decoder rows cover different extensions: .mp3 and .mkv have a component but
  // no row, .caf and .sd2 a row but no component.
  static constexpr Entry kComponents[] = {
      {".mp3", "lamebridge_dylib"}, {".oga", "oggread2"}, {".ogg", "oggread2"},  {".flac", "flacpack"},
      {".aac", "aacread2"},         {".m4a", "aacread2"}, {".m4r", "aacread2"},  {".mp4", "aacread2"},
      {".amr", "amrread2"},         {".spx", "spxread"},  {".wma", "wmaread"},   {".mpc", "mpcread"},
      {".3gp", "avstack19"},        {".flv", "avstack19"}, {".mkv", "avstack19"}, {".mod", "avstack19"},
      {".mov", "avstack19"},
  };
  // Cleared first, so that an extension without an entry leaves the name empty.
  name.sprintf("");
  for (const Entry& e : kComponents)
    if (tstricmp(extension, e.extension) == 0) name.sprintf("%s", e.component);
}

bool LGetCommandLineDecoderLine(LProcessInterface&, std::vector<std::string>& argv, const char* input,
                                const char* output, LStringShortTemplate<char>& component) {
  argv.clear();
  component.sprintf("");
  LFilePathBuffer extension;
  LFile::_GetFileExtensionFromPath(extension, input);
  const LCommandLineDecodeRow* row = nullptr;
  for (const LCommandLineDecodeRow& r : LCommandLineDecodeList())
    if (tstricmp(r.extension, extension) == 0) {
      row = &r;
      break;
    }
  if (row == nullptr) return false;
  LGenSourceGetComponentName(component, extension);
  LFilePathBuffer program;
  if (!LComponentIsComponentInstalled(component.GetString(), program)) return false;
  // A file whose name begins with '-' would be read as an option by the program.
  const std::string in = LCommandLinePathArgument(input), out = LCommandLinePathArgument(output);
  // The paths are put in the order the row asks for. The .flac row has inputFirst false, so its
  // output fills the slot after -o and its input the one after -F.
  const char* slots[3] = {program, row->inputFirst ? in.c_str() : out.c_str(), row->inputFirst ? out.c_str() : in.c_str()};
  int slot = 0;
  // Only a row argument that is exactly "%s" is a slot. Filled text is not scanned again, so a
  // path that contains "%s" stays as it is.
  for (const char* argument : row->arguments)
    argv.emplace_back(std::string_view(argument) == "%s" && slot < 3 ? slots[slot++] : argument);
  return true;
}

LProcessResult Process(LProcessInterface& progress, const LCmdLineConvertToWav& job) {
  LFilePathBuffer extension;
  LFile::_GetFileExtensionFromPath(extension, job.inputPath);
  progress.SetStatusF(0, "Decoding %s file", extension);
  std::vector<std::string> argv;
  LStringShortTemplate<char> component;
  if (!LGetCommandLineDecoderLine(progress, argv, job.inputPath, job.outputPath, component)) {
    LStringLongTemplate<char> page, text;
    LGetOrvaneWebPageURL(page, kComponentsPage);
    if (component.GetString()[0])
      text.sprintf("Qumara Video Editor could not locate a plugin for the file with extension \"%s\".\r\n\r\n"
                   "You will need to download and install the plugin yourself from here: %s.",
                   extension, page.GetString());
    else
      text.sprintf("Qumara Video Editor could not locate a plugin for the file with extension \"%s\". No plugin "
                   "appears to be available, therefore this format may be unsupported. Visit %s to check if "
                   "there is a plugin for this format.",
                   extension, page.GetString());
    // Room for 259 bytes of text and the terminator.
    char cut[260];
    LUTF8CopyCut(cut, text.GetString(), 259);
    progress.SetError(cut);
    return kLProcessFailed;
  }
  // These pointers refer to the strings in argv, so argv must stay unchanged until the run is
  // over. The null at the end closes the vector.
  std::vector<const char*> pointers;
  for (const std::string& a : argv) pointers.push_back(a.c_str());
  pointers.push_back(nullptr);
  progress.SetProgressIndeterminateOn();
  // Starts non-zero, so a run that stored no status could not pass for a success.
  int exitCode = -1;
  LProcessResult result = ProcessRunCommandLineProcessWithExitCode(progress, pointers.data(), kLWaitForever, exitCode);
  progress.SetProgressIndeterminateOff();
  // The status counts only for a completed run, so a stopped one is still reported as stopped.
  if (result == kLProcessCompleted && exitCode != 0) result = kLProcessFailed;
  // Partial output goes after a stop as well as after a failure. If the program never created the
  // file, unlink fails and nothing depends on its result.
  if (result != kLProcessCompleted) unlink(job.outputPath);
  return result;
}
