/*
 * Builds a tree of elements from markup read through a loader, and writes such a tree back as
 * text. Text sits in nameless children that carry only data, so elements and text keep their order
 * in one child list. The constructor reads a tag's attributes and hands over to LoadData, which
 * constructs children from the tags it meets; parsing thus recurses, with the loader's position
 * and depth shared by all levels. Writing recurses too: SaveToBuffer starts WriteTo, and Writes
 * decides beforehand which nodes are left out.
 */
#include "llib/gen/xml_element.h"

#include <cstring>

#include "llib/gen/text_encoders.h"
#include "llib/gen/text_functions.h"
#include "llib/gen/text_writers.h"
#include "llib/gen/xml_loader.h"

namespace {

constexpr const char* kEndOfTextError =
    "(EOF) Element <%s> should be terminated with </%s>. Check you have terminated your element properly.";

// Empty text passes as well, so a text node without characters is not written.
bool IsWhiteSpaceOnly(const char* text) {
  for (const char* p = text; *p; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
  }
  return true;
}

void AddText(LStringLongTemplateAppender<char>& writer, const char* text) {
  writer.AddCharacters(text, static_cast<uint32_t>(std::strlen(text)));
}

void AddTabs(LStringLongTemplateAppender<char>& writer, int indent) {
  for (int i = 0; i < indent; ++i) writer.AddCharacter('\t');
}

void AddEncoded(LStringLongTemplateAppender<char>& writer, const char* text) {
  LHTMLEncodeToWriterSimple(writer, text);
}

bool EndsWith(const std::string& text, const char* tail) {
  size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

}  // namespace

// The separator is the character that ended the tag's name; the loop goes on from there until '>'
// ends the tag. When the text runs out first, the element keeps the attributes read so far and
// gets no children.
LXMLElement::LXMLElement(const char* name, int separator, LXMLLoader& loader, bool keepWhiteSpace)
  : keepWhiteSpace_(keepWhiteSpace) {
  SetElementName(name);
  if (name[0] == '!') {
    LoadSpecial(loader);
    return;
  }
  bool empty = false;
  std::string attribute, value;
  while (separator != '>') {
    if (separator == LXMLLoader::kEnd) {
      loader.Error("Tag <%s> does not have a closing '>'", name_.GetString());
      return;
    }
    if (separator == '/') empty = true;
    separator = loader.XMLLoadTag(attribute, false);
    // In a = "1" the space ends the name; taking the '=' behind it as the separator keeps the
    // value with its attribute.
    if (separator == ' ' && loader.Peek() == '=') separator = loader.Get();
    value.clear();
    if (separator == '=') {
      separator = loader.XMLLoadAttribute(value);
      // An unquoted last value, as in <?x a=1?>, has taken in the '?' of the end marker.
      if (separator == '>' && !value.empty() && value.back() == '?') value.pop_back();
    }
    if (attribute.empty()) continue;
    if (tstricmp(attribute.c_str(), "xml:space") == 0) {
      keepWhiteSpace_ = true;
    } else if (!(name[0] == '?' && attribute == "?")) {
      // ("?" alone is the end marker of an instruction written as "... ?>", no attribute.)
      attributes_.SetString(attribute.c_str(), value.c_str());
    }
  }
  if (empty || name[0] == '?') return;
  LoadData(loader);
}

// The end marker is looked for only when a '>' arrives: for a comment "a-->" the text is then
// "a--", and dropping two characters leaves "a". Entities are not decoded here, which is why
// WriteTo puts this text back without encoding it.
void LXMLElement::LoadSpecial(LXMLLoader& loader) {
  const char* name = name_.GetString();
  const bool comment = !std::strcmp(name, "!--"), cdata = !std::strcmp(name, "![CDATA["),
             doctype = !std::strcmp(name, "!DOCTYPE");
  std::string text;
  // A '>' inside the [ ] part of a DOCTYPE, as in [<!ELEMENT a ANY>], must not end it, so it
  // counts only at depth 0.
  int brackets = 0;
  bool ended = false;
  for (int c; (c = loader.Get()) != LXMLLoader::kEnd;) {
    if (c == '>') {
      if ((comment && EndsWith(text, "--")) || (cdata && EndsWith(text, "]]"))) {
        text.resize(text.size() - 2);
        ended = true;
        break;
      }
      if (doctype && brackets == 0) {
        ended = true;
        break;
      }
    } else if (doctype && c == '[') {
      ++brackets;
    } else if (doctype && c == ']' && brackets > 0) {
      --brackets;
    }
    text += static_cast<char>(c);
  }
  // Any other declaration has no end marker of its own: it takes the rest of the text.
  if (!ended) loader.Error(kEndOfTextError, name, name);
  AddSimpleData(text.c_str());
}

// Turns the text gathered so far into a child and empties the buffer for the next run. Without
// keepWhiteSpace_, bytes 0x01 to 0x1F are trimmed from both ends but spaces are not: "\n\t a \n"
// becomes " a ". Text trimmed to nothing adds no child.
void LXMLElement::AddPendingText(std::string& pending) {
  if (pending.empty()) return;
  // A failed entity left a zero byte: the text ends there.
  pending.resize(std::strlen(pending.c_str()));
  if (!keepWhiteSpace_) {
    size_t start = 0, end = pending.size();
    while (start < end && pending[start] >= 0x01 && pending[start] <= 0x1F) ++start;
    while (end > start && pending[end - 1] >= 0x01 && pending[end - 1] <= 0x1F) --end;
    pending = pending.substr(start, end - start);
  }
  if (!pending.empty()) AddSimpleData(pending.c_str());
  pending.clear();
}

void LXMLElement::LoadData(LXMLLoader& loader) {
  children_.Clear();
  std::string pending, tag;
  // An element without a name has no end tag to wait for, so reaching the end of the text is no
  // error for it.
  const char* name = HasName() ? name_.GetString() : nullptr;
  for (;;) {
    int c = loader.Get();
    if (c == LXMLLoader::kEnd) {
      if (name) loader.Error(kEndOfTextError, name, name);
      break;
    }
    if (c == '&') {
      loader.XMLAmpChar(pending);
      continue;
    }
    if (c != '<') {
      pending += static_cast<char>(c);
      loader.TakePlainText(pending);
      continue;
    }
    int separator = loader.XMLLoadTag(tag);
    if (!tag.empty()) {
      // The text before the tag has to become a child first, or it would land behind the new
      // element.
      AddPendingText(pending);
      // Each nesting level is a further constructor and LoadData call on the stack, so this limit
      // also bounds the recursion. The count goes back down after each child, so siblings do not
      // add up.
      if (loader.depth >= LXMLLoader::kMaxDepth) {
        loader.Error("Elements are nested more than %d levels deep.", LXMLLoader::kMaxDepth);
        loader.Abandon();
        break;
      }
      ++loader.depth;
      // The constructor reads the child through its own end tag, so the loop continues with what
      // follows it. The child starts with this element's white space setting.
      children_.AddBottom(new LXMLElement(tag.c_str(), separator, loader, keepWhiteSpace_));
      --loader.depth;
      continue;
    }
    if (separator == '/') {
      separator = loader.XMLLoadTag(tag, false);
      // A wrong end tag is reported but still closes this element: in <a><b></a> the </a> ends b,
      // and a goes on looking for its own end.
      if (!name) {
        loader.Error("Misplaced </%s> which does not match a <%s>.", tag.c_str(), tag.c_str());
      } else if (tag != name) {
        loader.Error(
            "Element <%s> should be terminated with </%s>, was with %s. Check you have terminated your element "
            "properly.",
            name, name, tag.c_str());
      }
      while (separator != '>' && separator != LXMLLoader::kEnd) separator = loader.Get();
      break;
    }
    if (separator == LXMLLoader::kEnd) {
      if (name) loader.Error(kEndOfTextError, name, name);
      break;
    }
    loader.Error("Misplaced < without name. Use &lt; instead of < if appropriate.");
    break;
  }
  // Every way out of the loop comes through here, so text before the end tag or before an error is
  // kept.
  AddPendingText(pending);
}

LXMLElement* LXMLElement::GetElement(const char* name) {
  return const_cast<LXMLElement*>(static_cast<const LXMLElement*>(this)->GetElement(name));
}

// Looks at direct children only and returns the first match in document order.
const LXMLElement* LXMLElement::GetElement(const char* name) const {
  for (const LXMLElement& child : children_) {
    if (child.HasName() && child.name_.CompareTo(name ? name : "") == 0) return &child;
  }
  return nullptr;
}

LXMLElement* LXMLElement::AddElement(const char* name) {
  auto* element = new LXMLElement(name);
  return AddElement(element);
}

// The parent's white space setting replaces the element's own, but is not passed on to children it
// already has.
LXMLElement* LXMLElement::AddElement(LXMLElement* element) {
  element->keepWhiteSpace_ = keepWhiteSpace_;
  children_.AddBottom(element);
  return element;
}

void LXMLElement::SetElementName(const char* name) { name_ = name ? name : ""; }

// Clearing the name is what makes this a text node, which WriteTo writes as encoded data without
// tags.
void LXMLElement::SetSimpleData(const char* text) {
  data_ = text ? text : "";
  name_ = LStringLongTemplate<char>();
}

void LXMLElement::AddSimpleData(const char* text) {
  auto* node = new LXMLElement;
  node->SetSimpleData(text);
  AddElement(node);
}

// All children go, elements included, and one text node takes their place.
void LXMLElement::SetElementData(const char* text) {
  children_.Clear();
  AddSimpleData(text);
}

// After its own data only the first child is asked, so text behind another child is not found; the
// result is then "", not null.
const char* LXMLElement::GetElementData() const {
  if (const char* data = GetData()) return data;
  if (const LXMLElement* first = children_.GetFirst()) {
    if (const char* data = first->GetData()) return data;
  }
  return "";
}

bool LXMLElement::Writes() const { return HasName() || !IsWhiteSpaceOnly(data_.GetString()); }

// When nothing is to be written, the string stays untouched and the result is false.
bool LXMLElement::SaveToBuffer(LStringLongTemplate<char>& string, int indent) const {
  if (!Writes()) return false;
  LStringLongTemplateAppender<char> writer(string);
  WriteTo(writer, indent);
  writer.Terminate();
  return true;
}

void LXMLElement::WriteAttributes(LStringLongTemplateAppender<char>& writer) const {
  const bool declaration = tstricmp(name_.GetString(), "?xml") == 0;
  auto add = [&](const char* attribute, const char* value) {
    writer.AddCharacter(' ');
    AddText(writer, attribute);
    AddText(writer, "=\"");
    AddEncoded(writer, value);
    writer.AddCharacter('"');
  };
  // An XML declaration must name its version first, whatever order the table iterates in. The
  // second loop therefore skips it.
  if (declaration) {
    for (LHashTable::ConstIterator at(attributes_); at.IsValid(); at.Next()) {
      if (tstricmp(at.GetParm(), "version") == 0) {
        if (*at.GetData()) add("version", at.GetData());
        break;
      }
    }
  }
  for (LHashTable::ConstIterator at(attributes_); at.IsValid(); at.Next()) {
    if (declaration && tstricmp(at.GetParm(), "version") == 0) continue;
    add(at.GetParm(), at.GetData());
  }
}

// The caller knows that this element writes something.
void LXMLElement::WriteTo(LStringLongTemplateAppender<char>& writer, int indent) const {
  if (!HasName()) {
    // Every line end (CR, LF, CR LF or LF CR) becomes one LF. Parsed text holds no CR.
    const char* text = data_.GetString();
    if (!std::strchr(text, '\r')) {
      AddEncoded(writer, text);
      return;
    }
    std::string lines;
    for (const char* p = text; *p; ++p) {
      if (*p == '\r' || *p == '\n') {
        // Only two different characters make a pair: "\r\n" gives one LF, while "\n\n" stays two.
        // Looking at p[1] is possible at the last character because the terminator follows.
        if ((p[1] == '\r' || p[1] == '\n') && p[1] != p[0]) ++p;
        lines += '\n';
      } else {
        lines += *p;
      }
    }
    AddEncoded(writer, lines.c_str());
    return;
  }
  const char* name = name_.GetString();
  AddTabs(writer, indent);
  writer.AddCharacter('<');
  AddText(writer, name);
  if (name[0] == '!') {
    for (const LXMLElement& child : children_) AddText(writer, child.data_.GetString());
    if (!std::strcmp(name, "!--")) {
      AddText(writer, "-->");
    } else if (tstricmp(name, "![CDATA[") == 0) {
      AddText(writer, "]]>");
    } else {
      writer.AddCharacter('>');
    }
    if (indent >= 0) writer.AddCharacter('\n');
    return;
  }
  WriteAttributes(writer);
  // The first flag chooses the short form without an end tag, the second the layout. Text alone
  // stays on the line of its tags, since added line ends would become part of it; with indent 0,
  // an element a holding an empty b gives "<a>\n\t<b/>\n</a>\n".
  bool anyWrites = false, anyElement = false;
  for (const LXMLElement& child : children_) {
    anyWrites = anyWrites || child.Writes();
    anyElement = anyElement || child.HasName();
  }
  if (!anyWrites) {
    AddText(writer, name[0] == '?' ? "?>" : "/>");
    if (indent >= 0) writer.AddCharacter('\n');
    return;
  }
  writer.AddCharacter('>');
  if (anyElement && indent >= 0) writer.AddCharacter('\n');
  // A negative indent must stay negative: -1 + 1 would be 0 and switch line breaks on for the
  // children.
  const int childIndent = indent < 0 ? -1 : indent + 1;
  for (const LXMLElement& child : children_) {
    // WriteTo relies on this test and does not repeat it.
    if (child.Writes()) child.WriteTo(writer, childIndent);
  }
  if (anyElement) AddTabs(writer, indent);
  AddText(writer, "</");
  AddText(writer, name);
  AddText(writer, ">\n");
}
