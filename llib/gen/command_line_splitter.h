// LCommandLineArgumentStringExpander: splits a command-line text into its
// arguments: blanks separate them, a double-quoted part may hold spaces (its
// closing quote ends the argument), and a backslash before a space stands
// for a space.
#pragma once

#include "llib/gen/string_long.h"

class LCommandLineArgumentStringExpander {
public:
  // Reads the first argument. Null reads as "".
  explicit LCommandLineArgumentStringExpander(const char* commandLine);

  // Reads the next argument; true when it is not empty (an empty quoted
  // argument therefore ends the walk, as the end of the text does).
  bool NextArgument();

  const char* GetArgument() const { return argument_.GetString(); }
  const LStringLongTemplate<char>& GetString() const { return argument_; }

private:
  const char* position_;
  LStringLongTemplate<char> argument_;
};
