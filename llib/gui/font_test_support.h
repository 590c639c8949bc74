// For tests only: the faces text tests measure with, pinned by their files: DejaVu Sans
// (fonts-dejavu-core) as the desktop's general font, and the Liberation faces
// (fonts-liberation2); what fontconfig draws an alias in ("Arial", "Helvetica") is asked of
// fontconfig, and a family of two foundries is made for the process.
#pragma once

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paint/font_faces.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace fonttest {

inline constexpr const char* kDejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kLiberationSansFile =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline constexpr const char* kLiberationMonoFile =
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";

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

// The family that fontconfig draws a name in, as the desktop's other programs see it ("" when
// fc-match fails): "Arial" is Liberation Sans on most machines, "Helvetica" Nimbus Sans where
// Ghostscript's fonts are installed.
inline std::string FontconfigFamily(const std::string& name) {
  if (!qmtest::RequireTool("fc-match")) return "";
  qmtest::ToolResult match = qmtest::RunTool({"fc-match", "-f", "%{family[0]}", name});
  return match.exitCode == 0 ? match.out : "";
}

// Adds to the process, once, a copy of Liberation Mono Regular without its name table and with
// a vendor of its own, in a file named "Liberation Mono.ttf": fontconfig names its family after
// the file and its foundry after the vendor, so that Liberation Mono comes from two foundries,
// one face without names, as Ghostscript's Type 1 copies of the URW fonts stand beside their
// OpenType ones (Qt lists "Liberation Mono [QMRA]" and "Liberation Mono [1ASC]"). False when
// the copy could not be made or added.
inline bool AddSecondFoundryOfLiberationMono() {
  static const bool added = [] {
    std::string font = qmtest::ReadFile(kLiberationMonoFile);
    auto be16 = [&](size_t at) { return unsigned(uint8_t(font[at]) << 8 | uint8_t(font[at + 1])); };
    auto be32 = [&](size_t at) { return uint32_t(be16(at)) << 16 | be16(at + 2); };
    auto put32 = [](std::string& to, uint32_t v) {
      for (int shift : {24, 16, 8, 0}) to += char(v >> shift & 0xFF);
    };
    if (font.size() < 12) return false;
    struct Table {
      std::string tag, data;
    };
    std::vector<Table> tables;
    for (unsigned i = 0, n = be16(4); i < n && 28 + 16 * i <= font.size(); ++i) {
      size_t record = 12 + 16 * i;
      std::string tag = font.substr(record, 4);
      uint32_t offset = be32(record + 8), length = be32(record + 12);
      if (tag == "name" || size_t(offset) + length > font.size()) continue;
      std::string data = font.substr(offset, length);
      if (tag == "OS/2" && data.size() >= 62) data.replace(58, 4, "QMRA");  // achVendID
      tables.push_back({tag, data});
    }
    unsigned count = unsigned(tables.size()), power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    std::string out = font.substr(0, 4);
    for (unsigned v : {count, power * 16, log, count * 16 - power * 16})
      out += char(v >> 8 & 0xFF), out += char(v & 0xFF);
    std::string body;
    size_t start = 12 + 16 * tables.size();
    for (const Table& t : tables) {
      out += t.tag;
      put32(out, 0);  // checksums are not checked
      put32(out, uint32_t(start + body.size()));
      put32(out, uint32_t(t.data.size()));
      body += t.data + std::string((4 - t.data.size() % 4) % 4, '\0');
    }
    std::string folder = qmtest::ProcessRoot() + "/second-foundry";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/Liberation Mono.ttf";
    return qmtest::WriteFile(path, out + body) && platform::paint::AddFontFile(path);
  }();
  return added;
}

}  // namespace fonttest
