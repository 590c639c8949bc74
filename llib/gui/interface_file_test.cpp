/*
 * Checks that a well-formed window is read with its whole control tree, that wrong descriptions
 * are refused with a reason, and that files are found only by plain names. The first two tests
 * build their XML with Wrap and WithControl and give it to LParseInterfaceWindow; the last two go
 * through LReadInterfaceWindow. The last one also has Python read the shipped example and compares
 * both listings line by line, so it needs Python and the resources folder.
 */
#include "llib/gui/interface_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "llib/unix/resources_folder.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/view.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;

std::string Wrap(const std::string& window) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface>\n" + window + "\n</interface>\n";
}

// The window around the control is valid and has the name the tests ask for, so a refusal comes
// from the control.
std::string WithControl(const std::string& control) {
  return Wrap("<window name=\"W\" width=\"300\" height=\"200\">" + control + "</window>");
}

TEST(InterfaceFile, AWindowAndItsControlsAreReadWithTheirAttributes) {
  // "Other" stands first so that the lookup has to pass a window. The unknown attribute and the
  // decoration element must be ignored, not refused.
  std::string text = Wrap(R"(
    <window name="Other" width="10" height="10"/>
    <window name="W" class="document" x="-20" y="30" width="300" height="200" title="Caf&#233;"
            closebox="1" resizable="1" unknown="passed over">
      <control kind="tabs" id="80" x="14" y="14" width="272" height="150">
        <tab title="General"/><tab title="Sound"/>
        <control kind="upan" id="81" x="0" y="30" width="272" height="120">
          <control kind="sldr" id="1234" command="Volu" x="8" y="8" width="200" height="20"
                   minimum="-5" maximum="5" value="2" enabled="0"/>
        </control>
      </control>
      <control kind="push" id="ok  " x="180" y="170" width="100" height="20" title="OK" default="1"/>
      <control kind="push" x="10" y="170" width="60" height="20" visible="0"/>
      <decoration/>
    </window>)");
  LInterfaceWindow window;
  std::string error;
  ASSERT_TRUE(LParseInterfaceWindow(text.c_str(), "W", window, error)) << error;
  EXPECT_EQ(window.name, "W");
  EXPECT_EQ(window.windowClass, ui::kDocumentWindowClass);
  EXPECT_EQ(window.attributes, ui::kWindowCloseBoxAttribute | ui::kWindowResizableAttribute);
  EXPECT_EQ(window.x, -20);
  EXPECT_EQ(window.y, 30);
  EXPECT_EQ(window.width, 300);
  EXPECT_EQ(window.height, 200);
  // The reference &#233; is U+00E9, which takes the two bytes C3 A9 in UTF-8.
  EXPECT_EQ(window.title, "Caf\xc3\xa9");
  // Only the direct controls count: the nested panel and slider belong to the tabs, and the
  // decoration is no control.
  ASSERT_EQ(window.controls.size(), 3u);

  const LInterfaceControl& tabs = window.controls[0];
  EXPECT_EQ(tabs.kind, ui::kViewKindTabs);
  EXPECT_EQ(tabs.id, 80);
  // The two tab elements become items, while the panel beside them becomes a child.
  ASSERT_EQ(tabs.items.size(), 2u);
  EXPECT_EQ(tabs.items[1].title, "Sound");
  ASSERT_EQ(tabs.children.size(), 1u);
  ASSERT_EQ(tabs.children[0].children.size(), 1u);
  const LInterfaceControl& slider = tabs.children[0].children[0];
  EXPECT_EQ(slider.kind, ui::kViewKindSlider);
  EXPECT_EQ(slider.id, 1234);  // a decimal number, not four characters
  EXPECT_EQ(slider.command, FourCharCode("Volu"));
  EXPECT_EQ(slider.minimum, -5);
  EXPECT_EQ(slider.maximum, 5);
  // hasValue is needed because a value of 0 could be given or merely the default.
  EXPECT_TRUE(slider.hasValue);
  EXPECT_EQ(slider.value, 2);
  EXPECT_FALSE(slider.enabled);

  const LInterfaceControl& ok = window.controls[1];
  // The two blanks in "ok  " make four characters, so the id is read as a code.
  EXPECT_EQ(ok.id, kLCommandOk);
  EXPECT_EQ(ok.command, static_cast<uint32_t>(kLCommandOk));  // the id's when not given
  EXPECT_TRUE(ok.isDefault);
  EXPECT_FALSE(ok.isCancel);
  const LInterfaceControl& anonymous = window.controls[2];
  // -1 stands for no id and must not turn into a command.
  EXPECT_EQ(anonymous.id, -1);
  EXPECT_EQ(anonymous.command, 0u);
  EXPECT_FALSE(anonymous.visible);
}

TEST(InterfaceFile, DamagedOrWrongDescriptionsAreRefusedWithAReason) {
  std::string deep = "<control kind=\"upan\">";
  std::string close = "</control>";
  std::string nested;
  // Wraps the text in one more control each time; 40 levels are beyond the 32 the reader accepts.
  for (int i = 0; i < 40; ++i)
    nested = deep + nested + close;
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text breaks one rule, and the name says which. 100001 is one past the coordinate limit,
  // and C3 28 is a lead byte without its continuation byte.
  const Case cases[] = {
      {"not well-formed", Wrap("<window name=\"W\"><control kind=\"push\"></window>")},
      {"no interface element", "<?xml version=\"1.0\"?><windows><window name=\"W\"/></windows>"},
      {"no such window", Wrap("<window name=\"V\"/>")},
      {"unknown class", Wrap("<window name=\"W\" class=\"sheet\"/>")},
      {"unknown kind", WithControl("<control kind=\"wxyz\"/>")},
      {"no kind", WithControl("<control id=\"1\"/>")},
      {"number with letters", WithControl("<control kind=\"push\" x=\"12px\"/>")},
      {"empty number", WithControl("<control kind=\"push\" y=\"\"/>")},
      {"far off the screen", WithControl("<control kind=\"push\" x=\"100001\"/>")},
      {"negative size", WithControl("<control kind=\"push\" width=\"-1\"/>")},
      {"window size overflow", Wrap("<window name=\"W\" width=\"99999999999999999999\"/>")},
      {"id neither number nor four characters", WithControl("<control kind=\"push\" id=\"ok\"/>")},
      {"flag other than 0 or 1", WithControl("<control kind=\"push\" enabled=\"yes\"/>")},
      {"title not UTF-8", WithControl("<control kind=\"push\" title=\"\xc3\x28\"/>")},
      {"nested too deep", WithControl(nested)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LInterfaceWindow window;
    std::string error;
    EXPECT_FALSE(LParseInterfaceWindow(c.text.c_str(), "W", window, error));
    // A refusal without a reason would leave the caller nothing to report.
    EXPECT_FALSE(error.empty());
  }
  // Four characters that happen to be digits are the number they spell.
  LInterfaceWindow window;
  std::string error;
  // Read in base ten, so the leading zeros do not make it octal.
  ASSERT_TRUE(LParseInterfaceWindow(WithControl("<control kind=\"push\" id=\"0042\"/>").c_str(), "W", window, error));
  EXPECT_EQ(window.controls[0].id, 42);
}

TEST(InterfaceFile, NamesOfFilesStayInTheInterfaceFolder) {
  // The first name leads back to the shipped example, so its failure shows that the name is
  // refused and not that a file is absent. The others are an absolute path, the parent folder and
  // an empty name.
  for (const char* name : {"../ui/format_example", "/etc/passwd", "..", ""}) {
    SCOPED_TRACE(name);
    LInterfaceWindow window;
    std::string error;
    EXPECT_FALSE(LReadInterfaceWindow(name, "LFormatExample", window, error));
  }
}

// python's own XML reader and ours see the same controls in the shipped example.
TEST(InterfaceFile, TheShippedExampleReadsAsPythonReadsIt) {
  LFilePathBuffer path;
  // The path is looked up separately because the Python script has to open the same file.
  ASSERT_TRUE(LGuiFindResourceFile(path, "ui", "format_example", "xml"));
  LInterfaceWindow window;
  std::string error;
  ASSERT_TRUE(LReadInterfaceWindow("format_example", "LFormatExample", window, error)) << error;

  std::vector<std::string> ours;
  // A std::function, because the lambda calls itself by name for the children.
  std::function<void(const std::vector<LInterfaceControl>&, int)> walk = [&](const auto& controls, int depth) {
    for (const LInterfaceControl& c : controls) {
      // Undoes the packing of the kind, top byte first; the fifth place ends the string.
      char kind[5] = {char(c.kind >> 24), char(c.kind >> 16), char(c.kind >> 8), char(c.kind), 0};
      // Must match the script's print to the blank: depth, kind, id, frame, number of items, then
      // the title in brackets.
      ours.push_back(std::to_string(depth) + " " + kind + " " + std::to_string(c.id) + " " + std::to_string(c.x) +
                     " " + std::to_string(c.y) + " " + std::to_string(c.width) + " " + std::to_string(c.height) + " " +
                     std::to_string(c.items.size()) + " [" + c.title + "]");
      walk(c.children, depth + 1);
    }
  };
  walk(window.controls, 0);

  // The script repeats the reader's rules for ids: none is -1, and four characters that are no
  // number are packed with the first on top. From 128 up in the first character it subtracts 2^32,
  // since the reader keeps ids in a signed int. Coordinates are printed as the file writes them,
  // so the example has to use the plain form, 8 and not 08.
  std::vector<std::string> python = qmtest::PythonLines(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.stdin.readline().strip()).getroot()
win = [w for w in root.findall('window') if w.get('name') == 'LFormatExample'][0]
def ident(t):
    if t is None: return -1
    if len(t) == 4 and not t.lstrip('-').isdigit():
        return int.from_bytes(t.encode('latin-1'), 'big') - (1 << 32 if ord(t[0]) >= 128 else 0)
    return int(t)
def walk(e, depth):
    for c in e.findall('control'):
        items = [i for i in c if i.tag in ('item', 'separator', 'tab')]
        print(depth, c.get('kind'), ident(c.get('id')), c.get('x', '0'), c.get('y', '0'),
              c.get('width', '0'), c.get('height', '0'), len(items), '[' + c.get('title', '') + ']')
        walk(c, depth + 1)
walk(win, 0)
)",
                                                         std::string(path) + "\n");
  EXPECT_EQ(ours, python);
  EXPECT_EQ(window.title, "Export Settings");
  // Two empty listings would be equal as well, so this makes sure that something was compared.
  EXPECT_FALSE(ours.empty());
}

}  // namespace
