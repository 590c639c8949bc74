// Decoding a sound file into a WAVE file with a decoder program chosen by the file's
// extension. The programs stand for components (components.h) and start from an
// argument vector, each path one argument, never through a shell. A decoder that exits
// with a non-zero status or a signal has failed, and what it wrote goes.
#pragma once

#include <string>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/gen/string_short.h"

// A row of the decoder table: where the program and the two paths go among the fixed
// arguments. "%s" marks a slot: the program, then the first path, then the second.
struct LCommandLineDecodeRow {
  const char* extension;
  std::vector<const char*> arguments;
  bool inputFirst;
};
const std::vector<LCommandLineDecodeRow>& LCommandLineDecodeList();

// The component that decodes files of the extension (dot included, any case); empty
// when none does.
void LGenSourceGetComponentName(LStringShortTemplate<char>& name, const char* extension);

// The decoder's argument vector for the input; false when the extension has no row or
// its component is not installed (component then names it when there is one).
bool LGetCommandLineDecoderLine(LProcessInterface& progress, std::vector<std::string>& argv, const char* input,
                                const char* output, LStringShortTemplate<char>& component);

struct LCmdLineConvertToWav {
  const char* inputPath;
  const char* outputPath;
};

// 0 decoded, 1 stopped, 2 failed (the error text set when there is no decoder). The
// output is deleted unless the decoder succeeded.
LProcessResult Process(LProcessInterface& progress, const LCmdLineConvertToWav& job);
