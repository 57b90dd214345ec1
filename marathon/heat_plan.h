#pragma once
// The marathon heat plan: the document of marathon.xml, 60 heats with their heat ID, name,
// highest competitor number and start time, and the name of the race. The heat registration
// window keeps one for its life and binds heats 1 to 30 to its grid.
//
// The file is Latin-1, as its declaration says. A character outside Latin-1 is written as a
// character reference, so nothing the operator types is ever turned into "?". The file is
// replaced whole through a temporary file in its folder, so a crash leaves the old plan or the
// new one.

#include <cstdint>
#include <memory>
#include <string>

namespace pugi {
class xml_document;
}

namespace zv {

inline constexpr int16_t Plan_Heats = 60;

// UTF-8 to Latin-1; a code point above 255 becomes a character reference. For a document whose
// markup is ASCII, so that every such character stands in a text or an attribute value, where a
// reference means the character itself.
std::string To_Latin1_With_References(const std::string& utf8);

class Heat_Plan {
 public:
  enum class Load_Result { Loaded, Missing, Damaged };

  Heat_Plan();
  ~Heat_Plan();
  Heat_Plan(const Heat_Plan&) = delete;
  Heat_Plan& operator=(const Heat_Plan&) = delete;

  // A document without nodes.
  void Clear();
  // The declaration, the root `Zevarine_marathon_file` with the creation comment, the three
  // event elements and heats 1 to 60, each element empty, CR LF text nodes between them.
  void Create_Zevarine_Marathon_File(const std::string& created_at);
  // Replaces the document with the file's. A plan lacking some of heats 1 to 60 or some of their
  // four children is completed with empty elements. Missing and damaged files leave the
  // document empty.
  Load_Result Load(const std::string& path);
  // The document as the bytes of the file; empty for a document without nodes.
  std::string File_Bytes() const;
  // Writes the file (temporary file, flush, rename): 0, or the errno of the failing step.
  int Save(const std::string& path) const;
  bool Empty() const;

  // The text of "//event_name" and of "//heat[@id='n']/element"; empty when there is none.
  std::string Event_name() const;
  void Event_name(const std::string& text);
  std::string Value(int heat, const char* element) const;
  // False when the plan has no such element.
  bool Set_Value(int heat, const char* element, const std::string& text);

  // The heat whose competitor range holds the competitor: the first of heats 1 to 60 whose
  // highest competitor is not below it. Whole numbers compare as numbers (so "99" stands below
  // "150"), other texts as texts. 0 when an empty highest competitor comes first, 61 when no
  // heat holds it.
  int16_t Find_Heat_from_Competitor(const std::string& competitor) const;

  // The bytes are a heat plan: they parse and hold `event_name` and `heat` elements.
  static bool Is_Plan(const std::string& bytes);

 private:
  std::unique_ptr<pugi::xml_document> doc_;
};

// Compares two competitor numbers: negative, 0 or positive as a stands below, with or above b.
// Two whole numbers (digits only, blanks around them ignored) compare by value, anything else by
// character codes.
int Compare_Competitors(const std::string& a, const std::string& b);

}  // namespace zv
