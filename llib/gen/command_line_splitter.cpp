/*
 * Splits a command line into arguments, one per NextArgument call; position_ remembers where the
 * next call resumes, and the constructor already loads the first argument.
 */
#include "llib/gen/command_line_splitter.h"

#include "llib/gen/text_writers.h"

LCommandLineArgumentStringExpander::LCommandLineArgumentStringExpander(const char* commandLine)
  : position_(commandLine ? commandLine : "") {
  NextArgument();
}

bool LCommandLineArgumentStringExpander::NextArgument() {
  const char* p = position_;
  while (*p >= 1 && *p <= ' ') ++p;
  LStringLongTemplate<char> argument(260u);
  {
    LStringLongTemplateWriter<char> writer(argument);
    bool quoted = false;
    while (*p) {
      char c = *p;
      if (c == '"') {
        ++p;
        if (quoted) break;  // what follows starts the next argument
        quoted = true;
        continue;
      }
      if (c == ' ' && !quoted) break;
      if (c == '\\' && p[1] == ' ') {
        writer.AddCharacter(' ');
        p += 2;
        continue;
      }
      writer.AddCharacter(c);
      ++p;
    }
    writer.Terminate();
  }
  position_ = p;
  argument_.Assign(argument);
  return !argument_.IsEmpty();
}
