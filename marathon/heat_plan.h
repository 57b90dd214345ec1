#pragma once
// The marathon heat plan: the document of marathon.xml, 60 heats with their heat ID, name,
// highest competitor number and start time, and the name of the race. The heat registration
// window keeps one for its life and binds heats 1 to 30 to its grid.
//
// A plan is read in the encoding its declaration names (UTF-8 when it names none; Latin-1,
// Windows-1252 and UTF-16 too); a declaration not written "<?xml", in lower case, makes the bytes
// no plan, for the reader and the front-office check alike. A plan is always written back as
// ISO-8859-1 under a declaration that says so. A character outside Latin-1 in a text or an
// attribute value is written as a character reference, so nothing the operator types is ever
// turned into "?". A reference cannot stand in a name, a comment or a processing instruction: a
// plan holding such a character there cannot be written back without loss and is refused before
// anything is written. The file is replaced whole through a temporary file in its folder, so a
// crash leaves the old plan or the new one.

#include <cstdint>
#include <memory>
#include <optional>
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
  // What bytes offered as a plan are: a plan, no plan (they do not load, or lack `event_name` or
  // `heat`), or a plan that cannot be written back without loss.
  enum class Check_Result { Plan, Not_A_Plan, Not_Writable };
  // Save's answers for a plan that cannot be written back without loss, and for a document
  // without nodes (one never made or loaded, or whose file did not load).
  static constexpr int Not_Writable = -1;
  static constexpr int Not_Loaded = -2;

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
  // document empty; so does an encoding the declaration names that is not one of the above,
  // or bytes that are not what it names.
  Load_Result Load(const std::string& path);
  // The same for the bytes of a file.
  Load_Result Load_Bytes(const std::string& bytes);
  // The document as the bytes of the file (ISO-8859-1, declared so); empty for a document
  // without nodes. Nothing when it cannot be written back without loss: the bytes are checked
  // to read back as the same document before they are given.
  std::optional<std::string> File_Bytes() const;
  // Writes the file (temporary file, flush, rename): 0, Not_Loaded or Not_Writable (nothing is
  // written), or the errno of the failing step.
  int Save(const std::string& path) const;
  bool Empty() const;
  bool Writable() const { return File_Bytes().has_value(); }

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

  // What the bytes are, read as Load reads a file.
  static Check_Result Check(const std::string& bytes);

 private:
  std::unique_ptr<pugi::xml_document> doc_;
};

// Compares two competitor numbers: negative, 0 or positive as a stands below, with or above b.
// Two whole numbers (digits only, blanks around them ignored) compare by value, anything else by
// character codes.
int Compare_Competitors(const std::string& a, const std::string& b);

}  // namespace zv
