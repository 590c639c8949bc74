// LXMLElement: one node of an XML tree. An element proper has a name, attributes
// and children; a text node has only data; a comment, CDATA section or document
// type is named "!--", "![CDATA[" or "!DOCTYPE" and holds its text as one text-node
// child; a processing instruction ("?xml") keeps its pseudo-attributes and has no
// children. The element parses its own content and prints itself with one tab per
// level of nesting.
#pragma once

#include <string>

#include "llib/gen/hash_table.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/string_long.h"

class LXMLLoader;

class LXMLElement : public LListable {
public:
  // No name, no data, keeping white space.
  LXMLElement() = default;
  explicit LXMLElement(const char* name) { SetElementName(name); }
  // The parser's start of an element whose name (and the separator that ended it)
  // was just read: reads its attributes and, unless it is empty or special, its content.
  LXMLElement(const char* name, int separator, LXMLLoader& loader, bool keepWhiteSpace);
  LXMLElement(const LXMLElement&) = delete;
  LXMLElement& operator=(const LXMLElement&) = delete;

  // The first child with exactly that name, or null.
  LXMLElement* GetElement(const char* name);
  const LXMLElement* GetElement(const char* name) const;
  // A new child at the end, keeping white space as this element does.
  LXMLElement* AddElement(const char* name);
  // Adopts the element at the end and gives it this element's white-space flag.
  LXMLElement* AddElement(LXMLElement* element);

  void SetElementName(const char* name);
  // Makes this element a text node: the data copied, the name dropped.
  void SetSimpleData(const char* text);
  // Adds a text-node child.
  void AddSimpleData(const char* text);
  // Replaces every child by one text-node child.
  void SetElementData(const char* text);
  // The element's own data, else its first child's, else "".
  const char* GetElementData() const;

  // Null for a text node.
  const char* GetElementName() const { return name_.IsEmpty() ? nullptr : name_.GetString(); }
  // Null when the element holds no data of its own.
  const char* GetData() const { return data_.GetCapacity() ? data_.GetString() : nullptr; }
  bool HasName() const { return !name_.IsEmpty(); }

  // Name to value, in byte order of the names; "xml:space" is never stored.
  LHashTable& GetAttributes() { return attributes_; }
  const LHashTable& GetAttributes() const { return attributes_; }

  bool GetKeepWhiteSpace() const { return keepWhiteSpace_; }
  void SetKeepWhiteSpace(bool keep) { keepWhiteSpace_ = keep; }

  const LListCached<LXMLElement>& GetChildren() const { return children_; }
  LXMLElement* GetFirstChild() { return children_.GetFirst(); }
  const LXMLElement* GetFirstChild() const { return children_.GetFirst(); }
  void DeleteChildren() { children_.Clear(); }

  // Appends this element's text; true when anything was written. indent: the tabs
  // before the element (-1 writes without formatting).
  bool SaveToBuffer(LStringLongTemplate<char>& string, int indent) const;

  // Drops the children, then parses the content up to this element's end tag (the
  // whole text for an element without a name).
  void LoadData(LXMLLoader& loader);

  // Walks the children of one name.
  template <class Element>
  class NamedIterator {
  public:
    NamedIterator(Element& parent, const char* name) : name_(name ? name : "") {
      Seek(parent.GetFirstChild());
    }
    bool IsValid() const { return current_ != nullptr; }
    Element* Get() const { return current_; }
    Element* operator->() const { return current_; }
    // False once no further child has the name.
    bool Next() {
      if (current_) Seek(static_cast<Element*>(current_->next));
      return current_ != nullptr;
    }

  private:
    void Seek(Element* from) {
      for (current_ = from; current_; current_ = static_cast<Element*>(current_->next)) {
        if (current_->HasName() && current_->name_.CompareTo(name_) == 0) return;
      }
    }
    Element* current_ = nullptr;
    const char* name_;
  };
  using NamedElementIterator = NamedIterator<LXMLElement>;
  using ConstNamedElementIterator = NamedIterator<const LXMLElement>;

private:
  // Whether this element writes anything: a text node only when it holds more than
  // white space.
  bool Writes() const;
  void WriteTo(LStringLongTemplateAppender<char>& writer, int indent) const;
  void WriteAttributes(LStringLongTemplateAppender<char>& writer) const;
  void LoadSpecial(LXMLLoader& loader);
  void AddPendingText(std::string& pending);

  LListCached<LXMLElement> children_;
  LHashTable attributes_;
  LStringLongTemplate<char> name_;
  LStringLongTemplate<char> data_;
  bool keepWhiteSpace_ = true;
};
