// For tests only: the faces text tests measure with, pinned by their files: DejaVu Sans
// (fonts-dejavu-core) as the desktop's general font, and Liberation Sans
// (fonts-liberation2), the desktop's stand-in for "Arial" and "Helvetica".
#pragma once

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>

#include <unistd.h>

#include <string>

#include "platform/ui/test_gui_application.h"

namespace fonttest {

inline constexpr const char* kDejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kLiberationSansFile =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// The application object with DejaVu Sans at 9 points (12 pixels) as its font; false, with
// the test failed naming the Debian package, when a pinned face is not installed.
inline bool PinFonts() {
  platform::ui::test::EnsureGuiApplication();
  struct Face {
    const char* file;
    const char* package;
  };
  bool ok = true;
  for (Face face : {Face{kDejaVuSansFile, "fonts-dejavu-core"},
                    Face{kLiberationSansFile, "fonts-liberation2"}}) {
    if (access(face.file, R_OK) != 0) {
      ADD_FAILURE() << "the test needs " << face.file << ": install the Debian package '"
                    << face.package
                    << "' (tools/install-deps installs every package the tests use)";
      ok = false;
    }
  }
  QGuiApplication::setFont(QFont("DejaVu Sans", 9));
  return ok;
}

}  // namespace fonttest
