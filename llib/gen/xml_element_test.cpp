/*
 * Checks the XML tree from outside: a text is parsed into a nameless root, then the tree is
 * inspected or written back and compared with exact strings. Parse ties a short-lived loader to
 * the error buffer in Parsed, and Write prints the root's children, since the root stands for the
 * document as a whole. Expected errors carry line and column, so these tests also pin how many
 * characters the parser has taken when it reports. The last test hands the written text to outside
 * tools.
 */
#include "llib/gen/xml_element.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gen/xml_loader.h"
#include "testsupport/test_support.h"

namespace {

// The root has no name, so LoadData reads to the end of the text and not to an end tag. The buffer
// has the 260 bytes the loader expects and must start empty, because an error is recorded only
// while its first byte is zero.
struct Parsed {
  LXMLElement root;
  char error[260] = "";
};

// Can be called again on the same Parsed: LoadData drops the old children first. The error buffer
// is not cleared, so a message from an earlier parse would stay and hide a later one.
void Parse(Parsed& parsed, const char* text) {
  LXMLLoader loader(text, parsed.error);
  parsed.root.LoadData(loader);
}

std::string Write(const LXMLElement& root, int indent = 0) {
  LStringLongTemplate<char> s;
  for (const LXMLElement& child : root.GetChildren()) child.SaveToBuffer(s, indent);
  return s.GetString();
}

std::string RoundTrip(const char* text) {
  Parsed parsed;
  Parse(parsed, text);
  EXPECT_STREQ(parsed.error, "") << text;
  return Write(parsed.root);
}

// The default "<missing>" tells an absent attribute from one with an empty value, such as b in "<a
// b>".
std::string Attribute(const LXMLElement* element, const char* name) {
  LStringLongTemplate<char> value;
  element->GetAttributes().GetString(name, "<missing>", value);
  return value.GetString();
}

TEST(XMLElement, AttributesQuotesAndText) {
  Parsed parsed;
  Parse(parsed, "<a x='1' y=\"2\">t</a>");
  EXPECT_STREQ(parsed.error, "");
  const LXMLElement* a = parsed.root.GetElement("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Attribute(a, "x"), "1");
  EXPECT_EQ(Attribute(a, "y"), "2");
  EXPECT_STREQ(a->GetElementData(), "t");
  EXPECT_EQ(Write(parsed.root), "<a x=\"1\" y=\"2\">t</a>\n");

  // Covers an attribute without a value, spaces around '=', and a repeated attribute, where the
  // later value 'again' replaces 'spaced'. The apostrophe inside the double quotes is data.
  Parse(parsed, "<a b><br/><c d = 'spaced'   e=\"q&quot;&amp;'\" d='again'/></a>");
  EXPECT_STREQ(parsed.error, "");
  a = parsed.root.GetElement("a");
  EXPECT_EQ(Attribute(a, "b"), "");
  const LXMLElement* br = a->GetElement("br");
  ASSERT_NE(br, nullptr);
  EXPECT_EQ(br->GetFirstChild(), nullptr);
  const LXMLElement* c = a->GetElement("c");
  EXPECT_EQ(Attribute(c, "d"), "again");
  EXPECT_EQ(Attribute(c, "e"), "q\"&'");
  EXPECT_EQ(Write(parsed.root), "<a b=\"\">\n\t<br/>\n\t<c d=\"again\" e=\"q&quot;&amp;'\"/>\n</a>\n");
}

TEST(XMLElement, EntitiesAndCharacterReferences) {
  const struct {
    const char* xml;
    const char* text;
  } cases[] = {
      {"<a>&lt;&#65;&#x42;&nbsp;</a>", "<AB&"},
      {"<a>&gt;&quot;&apos;&amp;</a>", ">\"'&"},
      // References give the code point in UTF-8.
      {"<a>&#233;&#x4E2D;&#x1F600;</a>", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"<a>&#x10FFFF;</a>", "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    Parsed parsed;
    Parse(parsed, c.xml);
    EXPECT_STREQ(parsed.error, "") << c.xml;
    EXPECT_STREQ(parsed.root.GetElement("a")->GetElementData(), c.text) << c.xml;
  }
}

// The column is that of the next unread character. In "<a>b & c</a>" six characters up to '&' are
// taken and the space is only peeked at, which gives column 7; in "&#xD800;" the semicolon is
// taken before the value is rejected. The failed entity gives a zero byte, which ends the C string
// compared here, so the text after it does not show.
TEST(XMLElement, BadEntitiesRecordTheAmpersandErrorWithItsPlace) {
  const std::string message =
      "Strings starting with an ampersand (&) must end with a semicolon (;). Either replace the '&' with "
      "'&amp;' or add a ';' at the end of the control string.";
  const struct {
    const char* xml;
    const char* where;
    const char* text;
  } cases[] = {
      {"<a>b & c</a>", "Ln 1, Col 7: ", "b "},
      {"<a>x&#xD800;y</a>", "Ln 1, Col 13: ", "x"},
      {"<a>\nx&#x110000;y</a>", "Ln 2, Col 12: ", "\nx"},
      {"<a>x&#99999999999;y</a>", "Ln 1, Col 19: ", "x"},
      {"<a>x&abcdefghijklmnopqrstuvwxyz;</a>", "Ln 1, Col 29: ", "x"},
  };
  for (const auto& c : cases) {
    Parsed parsed;
    Parse(parsed, c.xml);
    EXPECT_EQ(parsed.error, c.where + message) << c.xml;
    EXPECT_STREQ(parsed.root.GetElement("a")->GetElementData(), c.text) << c.xml;
  }
}

TEST(XMLElement, StructureErrorsKeepTheFirstAndParseOn) {
  const struct {
    const char* xml;
    const char* error;
  } cases[] = {
      {"<a><b></a>",
       "Ln 1, Col 11: Element <b> should be terminated with </b>, was with a. Check you have terminated your "
       "element properly."},
      {"<a>", "Ln 1, Col 4: (EOF) Element <a> should be terminated with </a>. Check you have terminated your element "
              "properly."},
      {"<a x='1'", "Ln 1, Col 9: Tag <a> does not have a closing '>'"},
      {"</a>", "Ln 1, Col 5: Misplaced </a> which does not match a <a>."},
      {"<a>1 < 2</a>", "Ln 1, Col 8: Misplaced < without name. Use &lt; instead of < if appropriate."},
      {"<r>\r\n\r\n  <!-- open", "Ln 3, Col 12: (EOF) Element <!--> should be terminated with </!-->. Check you have "
                                 "terminated your element properly."},
      {"<!ELEMENT x ANY>", "Ln 1, Col 17: (EOF) Element <!ELEMENT> should be terminated with </!ELEMENT>. Check you "
                           "have terminated your element properly."},
  };
  for (const auto& c : cases) {
    Parsed parsed;
    Parse(parsed, c.xml);
    EXPECT_STREQ(parsed.error, c.error) << c.xml;
  }
  // The tree keeps what was read.
  Parsed parsed;
  Parse(parsed, "<a><b></a><c/>");
  EXPECT_NE(parsed.root.GetElement("a")->GetElement("b"), nullptr);
}

TEST(XMLElement, SpecialElementsSurviveALoadAndSave) {
  EXPECT_EQ(RoundTrip("<!-- note -->"), "<!-- note -->\n");
  EXPECT_EQ(RoundTrip("<r><![CDATA[x < y & z]]></r>"), "<r>\n\t<![CDATA[x < y & z]]>\n</r>\n");
  // The '>' that closes the ENTITY inside the brackets must not end the DOCTYPE.
  EXPECT_EQ(RoundTrip("<!DOCTYPE r [<!ENTITY e \"v\">]><r/>"), "<!DOCTYPE r [<!ENTITY e \"v\">]>\n<r/>\n");
  // The declaration's version comes first; a quoted value right before '?>' loses no '?'.
  EXPECT_EQ(RoundTrip("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n");
  // Attributes are held in byte order, which would put encoding ahead of version; the expected
  // text shows the declaration written the other way round.
  EXPECT_EQ(RoundTrip("<?xml encoding='UTF-8' version='1.0' ?><r/>"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n");
  Parsed parsed;
  Parse(parsed, "<!--a--><r>t</r>");
  const LXMLElement* comment = parsed.root.GetFirstChild();
  EXPECT_STREQ(comment->GetElementName(), "!--");
  EXPECT_STREQ(comment->GetElementData(), "a");
}

TEST(XMLElement, WhiteSpaceIsKeptUnlessTheFlagIsClear) {
  // The white space between the tags is kept as text nodes, but a text node of white space alone
  // writes nothing. Otherwise the formatter's own line breaks and tabs would be doubled by a load
  // and save.
  EXPECT_EQ(RoundTrip("<r>\n\t<i/>\n</r>"), "<r>\n\t<i/>\n</r>\n");
  Parsed parsed;
  Parse(parsed, "<r>\r\n\t<i>\n x \n</i>\r\n</r>");
  const LXMLElement* r = parsed.root.GetElement("r");
  EXPECT_STREQ(r->GetFirstChild()->GetData(), "\n\t");
  EXPECT_STREQ(r->GetElement("i")->GetElementData(), "\n x \n");
  // The attribute is no field; it sets the flag whatever its value.
  Parsed unkept;
  // Set before parsing, since the elements take the flag as they are read. With it clear, the
  // white space between tags leaves no node, and "\n x \n" loses its line breaks but keeps the
  // spaces around x.
  unkept.root.SetKeepWhiteSpace(false);
  Parse(unkept, "<r>\n\t<i>\n x \n</i><j XML:SPACE='default'>\n y \n</j>\n</r>");
  r = unkept.root.GetElement("r");
  EXPECT_STREQ(r->GetFirstChild()->GetElementName(), "i");
  EXPECT_STREQ(r->GetElement("i")->GetElementData(), " x ");
  EXPECT_STREQ(r->GetElement("j")->GetElementData(), "\n y \n");
  EXPECT_FALSE(r->GetElement("j")->GetAttributes().TestExists("XML:SPACE"));
}

TEST(XMLElement, TreeEditingAndUnformattedWriting) {
  LXMLElement root;
  LXMLElement* settings = root.AddElement("Settings");
  settings->AddElement("Key")->GetAttributes().SetString("value", "a<b>&\"c'\"");
  // CR LF and LF CR are both expected to come out as a single LF.
  settings->AddElement("Key")->SetElementData("line 1\r\nline 2\n\rline 3");
  // White space alone makes the element print as "<Empty/>", though the data itself stays in the
  // tree, as the check further down shows.
  settings->AddElement("Empty")->AddSimpleData("  \n ");
  EXPECT_EQ(Write(root),
            "<Settings>\n\t<Key value=\"a&lt;b&gt;&amp;&quot;c'&quot;\"/>\n\t<Key>line 1\nline 2\nline 3</Key>\n"
            "\t<Empty/>\n</Settings>\n");
  // Even at -1 the expected text has a line break after an end tag; the self-closed elements have
  // none.
  EXPECT_EQ(Write(root, -1),
            "<Settings><Key value=\"a&lt;b&gt;&amp;&quot;c'&quot;\"/><Key>line 1\nline 2\nline 3</Key>\n<Empty/>"
            "</Settings>\n");

  int keys = 0;
  for (LXMLElement::NamedElementIterator it(*settings, "Key"); it.IsValid(); it.Next()) ++keys;
  EXPECT_EQ(keys, 2);
  LXMLElement::ConstNamedElementIterator none(static_cast<const LXMLElement&>(*settings), "Nothing");
  EXPECT_FALSE(none.IsValid());

  LXMLElement* key = settings->GetElement("Key");
  // Turns the first Key into a text node, so a search by name no longer finds this element.
  key->SetSimpleData("now text");
  EXPECT_EQ(key->GetElementName(), nullptr);
  EXPECT_STREQ(key->GetElementData(), "now text");
  EXPECT_STREQ(settings->GetElement("Empty")->GetElementData(), "  \n ");
  LXMLElement nothing;
  EXPECT_STREQ(nothing.GetElementData(), "");
  LStringLongTemplate<char> s;
  EXPECT_FALSE(nothing.SaveToBuffer(s, 0));
}

TEST(XMLElement, DeepNestingEndsWithAnErrorInsteadOfExhaustingTheStack) {
  std::string deep;
  // The tags are left open, so each one nests a level deeper, far past the limit of 512. The
  // nesting message must be the first error recorded, as later ones cannot replace it.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  Parsed parsed;
  Parse(parsed, deep.c_str());
  EXPECT_NE(std::string(parsed.error).find("nested more than 512 levels"), std::string::npos) << parsed.error;
}

TEST(XMLElement, WrittenDocumentsPassXmllint) {
  ASSERT_TRUE(qmtest::RequireTool("xmllint"));
  Parsed parsed;
  Parse(parsed,
        "<?xml version='1.0' encoding='UTF-8'?>\n<!-- settings -->\n<Root a='&lt;&amp;&gt;' b=\"it's\">"
        "<Item n='&#233;'>x &amp; y &lt; z</Item><![CDATA[<raw>]]><Empty/>\n</Root>");
  EXPECT_STREQ(parsed.error, "");
  qmtest::TempDir dir;
  std::string path = dir.file("out.xml");
  ASSERT_TRUE(qmtest::WriteFile(path, Write(parsed.root)));
  // xmllint gives a non-zero exit code when the file is not well formed; --noout keeps it from
  // printing the document.
  auto lint = qmtest::RunTool({"xmllint", "--noout", path});
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
  // A second, independent parser reads the values back, so escaping that is well formed but
  // changes a value is caught too.
  auto python = qmtest::RunTool({"python3", "-c",
                                 "import sys,xml.etree.ElementTree as E;r=E.parse(sys.argv[1]).getroot();"
                                 "print(r.get('a'),r.get('b'),r.find('Item').get('n'),r.find('Item').text)",
                                 path});
  EXPECT_EQ(python.out, "<&> it's \xC3\xA9 x & y < z\n") << python.err;
}

}  // namespace
