/*
 * Keeps a race result as one pugixml tree in memory and writes it out as a whole UTF-8 text. The
 * tree comes from Initialize_DOM or Load_Existing_XML; the other methods then find their place by
 * element name and by the id or nbr attribute. Most edits touch memory alone and reach the disk at
 * the next Serialize, while overriding and deleting an entry save by themselves. A heat's result
 * element must exist before entries are added to it, and a file name must be set before a save.
 */
#include "results/class_zevarine_result_xml.h"

#include <cerrno>
#include <cstring>
#include <pugixml.hpp>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/native_path.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"

namespace zv {

namespace {

constexpr const char* Crlf = "\r\n";
constexpr const char* Serialize_Place = "Serialize of Class Module Class_Zevarine_result_XML";

// The current date and time as the four time facts carry it, taken anew for each.
std::string Now_Text() { return Format_Date_Time(Now_Local(), "yyyy-mm-dd hh:nn:ss"); }

// The line break is a text node of the tree, so it is saved with the document, and searches by
// element name pass over it.
void Append_Crlf(pugi::xml_node parent) { parent.append_child(pugi::node_pcdata).set_value(Crlf); }

// Replaces all content of the element with one text node holding the value.
void Set_Text(pugi::xml_node element, const std::string& value) {
  while (element.first_child()) element.remove_child(element.first_child());
  element.append_child(pugi::node_pcdata).set_value(value.c_str());
}

// The text node is added even for an empty text, so the element is written as <x></x> and not as
// <x/>.
pugi::xml_node Append_Element(pugi::xml_node parent, const char* name, const std::string& text) {
  pugi::xml_node element = parent.append_child(name);
  element.append_child(pugi::node_pcdata).set_value(text.c_str());
  return element;
}

// The type test comes first because declarations and processing instructions carry names too. The
// name is compared with case.
bool Is_Element(const pugi::xml_node& node, const char* name) {
  return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// The first element of that name anywhere in the document, in document order.
pugi::xml_node First_Element(const pugi::xml_document& doc, const char* name) {
  return doc.find_node([name](const pugi::xml_node& node) { return Is_Element(node, name); });
}

// The same, or run-time error 91 when the document has none.
pugi::xml_node Required_Element(const pugi::xml_document& doc, const char* name) {
  pugi::xml_node element = First_Element(doc, name);
  if (!element) {
    Raise(vberr::Object_Variable_Not_Set,
          std::string("Object variable or With block variable not set: ") + name);
  }
  return element;
}

// The first element of that name whose attribute equals the value, compared exactly.
pugi::xml_node Element_With(const pugi::xml_document& doc, const char* name, const char* attribute,
                            const std::string& value) {
  // The attribute must exist before its value is compared: pugixml gives an empty string for a
  // missing one, which would otherwise match an empty value.
  return doc.find_node([&](const pugi::xml_node& node) {
    return Is_Element(node, name) && node.attribute(attribute) &&
           value == node.attribute(attribute).value();
  });
}

// Looks at direct children only and gives a null node when none matches; with duplicates the first
// one wins.
pugi::xml_node Child_With(const pugi::xml_node& parent, const char* name, const char* attribute,
                          const std::string& value) {
  for (pugi::xml_node child : parent.children()) {
    if (Is_Element(child, name) && child.attribute(attribute) &&
        value == child.attribute(attribute).value()) {
      return child;
    }
  }
  return {};
}

// The entry of the competitor in the heat: the competitor child with that nbr of the result
// with that id.
pugi::xml_node Competitor_Entry(const pugi::xml_document& doc, const std::string& heat_id,
                                const std::string& competitor) {
  // Only the first result with this id is searched, so an entry under a second result of the same
  // id is not found.
  const pugi::xml_node result = Element_With(doc, "result", "id", heat_id);
  if (!result) return {};
  return Child_With(result, "competitor", "nbr", competitor);
}

// Raises error 91 like Required_Element, but searches only the direct children of the parent, so a
// part of another entry cannot be taken by mistake.
pugi::xml_node Required_Child(const pugi::xml_node& parent, const char* name) {
  pugi::xml_node child = parent.child(name);
  if (!child) {
    Raise(vberr::Object_Variable_Not_Set,
          std::string("Object variable or With block variable not set: ") + name);
  }
  return child;
}

// Written straight into the text: a marathon file of thousands of entries is saved at every
// time taken, and a string stream in between adds a copy of its own.
class Text_Writer final : public pugi::xml_writer {
 public:
  explicit Text_Writer(std::string& text) : text_(text) {}
  void write(const void* data, size_t size) override {
    text_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& text_;
};

// The raw format adds no indentation or line breaks, so the layout is just the text nodes in the
// tree. The no-declaration flag only stops pugixml from adding a default declaration; one held as
// a node is still written.
std::string Document_Text(const pugi::xml_document& doc) {
  std::string text;
  Text_Writer writer(text);
  doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return text;
}

// The elements that hold other elements, or only attributes; every other element holds a text.
bool Is_Container(const pugi::xml_node& element) {
  // An element that may stand empty without a text must be listed here, or Give_Empty_Texts_Back
  // changes its written form from <x/> to <x></x> after a reload.
  static constexpr const char* Containers[] = {"race",    "raceinfo", "heats",      "heat",
                                               "results", "result",   "competitor", "item"};
  for (const char* name : Containers) {
    if (std::strcmp(element.name(), name) == 0) return true;
  }
  return false;
}

// A text element is written with its start and end tags even when its text is empty; reading
// drops an empty text, which would write the element in its short form (<x/>). Each such
// element gets its empty text back, so a file continued after a restart keeps its form. The
// walk keeps its place in the tree, not on the stack: a file of any depth is walked.
void Give_Empty_Texts_Back(pugi::xml_document& doc) {
  pugi::xml_node node = doc.first_child();
  while (node) {
    if (node.type() == pugi::node_element) {
      // Goes down first. In <race><event/></race> the walk steps from race to event, gives event
      // its empty text, then climbs through race to the document node, whose parent is null, and
      // ends.
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      if (!Is_Container(node)) node.append_child(pugi::node_pcdata);
    }
    while (node && !node.next_sibling()) node = node.parent();
    // The climb stopped at a node with a next sibling or ran out of parents. The text just
    // appended is a child of the node, so it is not visited.
    if (node) node = node.next_sibling();
  }
}

}  // namespace

Class_Zevarine_result_XML::Class_Zevarine_result_XML()
    : doc_(std::make_unique<pugi::xml_document>()) {}

Class_Zevarine_result_XML::~Class_Zevarine_result_XML() = default;

// The new tree is built apart and replaces the old one in the last step, so an exception on the
// way leaves the earlier document in place.
void Class_Zevarine_result_XML::Initialize_DOM() {
  auto doc = std::make_unique<pugi::xml_document>();
  pugi::xml_node declaration = doc->append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  // Top-level nodes stand on lines of their own; inside the root only the layout's CR LFs.
  Append_Crlf(*doc);
  pugi::xml_node race = doc->append_child("race");
  pugi::xml_node raceinfo = race.append_child("raceinfo");
  Append_Crlf(raceinfo);
  Append_Element(raceinfo, "initiated_at", Now_Text());
  Append_Crlf(raceinfo);
  Append_Element(raceinfo, "videofile_initiated_at", Now_Text());
  Append_Crlf(raceinfo);
  Append_Element(raceinfo, "heat_started_at", Now_Text());
  Append_Crlf(raceinfo);
  Append_Element(raceinfo, "last_capture_at", Now_Text());
  Append_Crlf(raceinfo);
  Append_Crlf(raceinfo);
  Append_Element(raceinfo, "lastfile", "false");
  // The single space holds the place of a value not yet known. Loading keeps it because
  // whitespace-only text is parsed too.
  Append_Element(raceinfo, "event", " ");
  Append_Crlf(raceinfo);
  Append_Element(raceinfo, "racetype", " ");
  Append_Element(raceinfo, "capturehost", " ");
  Append_Element(raceinfo, "backofficehost", " ");
  Append_Crlf(raceinfo);
  race.append_child("heats");
  Append_Crlf(race);
  race.append_child("results");
  doc_ = std::move(doc);
}

bool Class_Zevarine_result_XML::Load_Existing_XML(const std::string& Filename) {
  // A document read back is written back in the form it was read: its declaration, comment and
  // line breaks, top-level ones too, stay, so a file continued after a restart keeps the form of
  // a new one.
  constexpr unsigned Keep_Form =
      (pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
       pugi::parse_ws_pcdata | pugi::parse_fragment) &
      ~pugi::parse_eol;
  // The earlier document is given up before the file is read. After a failed load the object holds
  // an empty document, and the setters raise error 91 until a document is made or loaded.
  doc_ = std::make_unique<pugi::xml_document>();
  // Fragment parsing also accepts a file with no root element, such as an empty one, so the root
  // is asked for separately.
  if (doc_->load_file(Native_Path(Filename).c_str(), Keep_Form) && doc_->document_element()) {
    Give_Empty_Texts_Back(*doc_);
    return true;
  }
  doc_->reset();
  return false;
}

// Only stores the name for later saves. Load_Existing_XML does not set it, so a caller that
// continues a loaded file must give the name as well.
void Class_Zevarine_result_XML::XML_Filename(const std::string& name) { file_name_ = name; }

bool Class_Zevarine_result_XML::Serialize() {
  return Trapped(Serialize_Place, [&]() -> bool {
    // Save_File would answer ENOENT for a missing name; here it is raised as a run-time error
    // instead of being shown as a write failure.
    if (file_name_.empty()) Raise(vberr::Path_File_Access_Error);
    // A folder that cannot be written into is the operator's to mend, said in words.
    if (const int err = Save_File()) {
      MsgBox(Write_Failure_Text(file_name_, err));
      return false;
    }
    return true;
  });
}

// Gives 0 on success and otherwise an error number for Write_Failure_Text. It shows no message, so
// each caller words its own.
int Class_Zevarine_result_XML::Save_File() const {
  if (file_name_.empty()) return ENOENT;
  std::string text = Document_Text(*doc_);
  // Ends the file with a line break without piling them up: a text ending in </race> gains CR LF,
  // a reload keeps that as a top-level text node, and the next save finds the line feed already
  // there.
  if (!text.empty() && text.back() != '\n') text += Crlf;
  // A write-protected file is refused, not renamed over.
  return Replace_Folder_Entry(Native_Path(file_name_).string(), text);
}

// Runs the change and saves, or puts the document back as it was. Restoring rebuilds the tree, so
// node handles taken before the call must not be used after a failure.
int Class_Zevarine_result_XML::Change_And_Save(const std::function<void()>& change) {
  pugi::xml_document before;
  before.reset(*doc_);
  int err = 0;
  try {
    change();
    err = Save_File();
  } catch (...) {
    // An exception from the change or from the save also restores the copy before it goes on to
    // the caller.
    doc_->reset(before);
    throw;
  }
  if (err != 0) doc_->reset(before);
  return err;
}

// The root must be race itself, while the three other elements may stand anywhere. Elements such
// as racetype or event are not checked, so their setters can still raise error 91 on an accepted
// file.
bool Class_Zevarine_result_XML::Is_Race_Result() const {
  const pugi::xml_node root = doc_->document_element();
  return root && std::strcmp(root.name(), "race") == 0 && First_Element(*doc_, "heats") &&
         First_Element(*doc_, "results") && First_Element(*doc_, "lastfile");
}

// Gives the tree as it stands in memory, saved or not, and without the closing line break that
// Save_File may add.
std::string Class_Zevarine_result_XML::XML() const { return Document_Text(*doc_); }

// This setter and the seven after it replace the whole text of the first element of that name and
// raise error 91 when there is none. They do not save.
void Class_Zevarine_result_XML::Capture_Host(const std::string& text) {
  Set_Text(Required_Element(*doc_, "capturehost"), text);
}
void Class_Zevarine_result_XML::Video_Initiated(const std::string& text) {
  Set_Text(Required_Element(*doc_, "videofile_initiated_at"), text);
}
void Class_Zevarine_result_XML::Heat_Started(const std::string& text) {
  Set_Text(Required_Element(*doc_, "heat_started_at"), text);
}
void Class_Zevarine_result_XML::Last_Capture(const std::string& text) {
  Set_Text(Required_Element(*doc_, "last_capture_at"), text);
}
void Class_Zevarine_result_XML::Backoffice_Host(const std::string& text) {
  Set_Text(Required_Element(*doc_, "backofficehost"), text);
}
void Class_Zevarine_result_XML::RaceType(const std::string& text) {
  Set_Text(Required_Element(*doc_, "racetype"), text);
}
void Class_Zevarine_result_XML::lastFile(const std::string& text) {
  Set_Text(Required_Element(*doc_, "lastfile"), text);
}
void Class_Zevarine_result_XML::EventName(const std::string& text) {
  Set_Text(Required_Element(*doc_, "event"), text);
}

void Class_Zevarine_result_XML::Create_Heat_node(const std::string& ID, const std::string& Name,
                                                 const std::string& Start_Time) {
  // A heat already present is left as it is: a second call with the same id does not update its
  // name or start time.
  if (Element_With(*doc_, "heat", "id", ID)) return;
  pugi::xml_node heats = Required_Element(*doc_, "heats");
  pugi::xml_node heat = heats.append_child("heat");
  heat.append_attribute("id") = ID.c_str();
  heat.append_attribute("name") = Name.c_str();
  heat.append_attribute("start_time") = Start_Time.c_str();
  Append_Crlf(heats);
}

// Counts the competitor elements of the whole document, over all heats. The item elements made by
// the xCreate methods are not included.
int16_t Class_Zevarine_result_XML::Count_Competitor_Nodes() const {
  int32_t count = 0;
  for (const pugi::xpath_node& node : doc_->select_nodes("//competitor")) {
    (void)node;
    ++count;
  }
  // Counting in 32 bits lets the limit be tested before narrowing: 32767 entries are returned,
  // 32768 raise Overflow instead of turning negative.
  if (count > INT16_MAX) Raise(vberr::Overflow);
  return static_cast<int16_t>(count);
}

// Must run before entries are added for this id, since those methods raise error 91 without the
// result element. Repeating it is harmless: an existing result keeps its entries.
void Class_Zevarine_result_XML::Create_Result_Node(const std::string& ID) {
  if (Element_With(*doc_, "result", "id", ID)) return;
  pugi::xml_node results = Required_Element(*doc_, "results");
  results.append_child("result").append_attribute("id") = ID.c_str();
}

// Adds an item, not a competitor, so the competitor lookups in this class do not find it.
void Class_Zevarine_result_XML::xCreate_lane_Node(const std::string& ID, int16_t Lane,
                                                  int16_t Place, const std::string& Elapsed_Time,
                                                  const std::string& Delta_Time) {
  pugi::xml_node result = Element_With(*doc_, "result", "id", ID);
  if (!result) Raise(vberr::Object_Variable_Not_Set);
  // One item per number and heat: a second one is refused with a message, and the document stays
  // unchanged.
  if (Child_With(result, "item", "nbr", std::to_string(Lane))) {
    MsgBox("Heat/competitor already assigned!");
    return;
  }
  Append_Crlf(result);
  pugi::xml_node item = result.append_child("item");
  item.append_attribute("nbr") = std::to_string(Lane).c_str();
  Append_Element(item, "elapsed_time", Elapsed_Time);
  Append_Element(item, "delta_time", Delta_Time);
  Append_Element(item, "place", std::to_string(Place));
  Append_Element(item, "video_file", " ");
  Append_Element(item, "video_frame", " ");
}

// Unlike xCreate_lane_Node this makes no check for an existing number, so a repeated call adds a
// second item. The delta time is accepted but not stored.
void Class_Zevarine_result_XML::xCreate_Participant_Node(const std::string& ID, int16_t participant,
                                                         const std::string& Elapsed_Time,
                                                         const std::string& /*Delta_Time*/,
                                                         const std::string& VideoFile,
                                                         int16_t VideoFrame) {
  pugi::xml_node result = Element_With(*doc_, "result", "id", ID);
  if (!result) Raise(vberr::Object_Variable_Not_Set);
  Append_Crlf(result);
  pugi::xml_node item = result.append_child("item");
  item.append_attribute("nbr") = std::to_string(participant).c_str();
  Append_Element(item, "elapsed_time", Elapsed_Time);
  Append_Element(item, "video_file", VideoFile);
  Append_Element(item, "video_frame", std::to_string(VideoFrame));
}

void Class_Zevarine_result_XML::Read_Competitor_node(const std::string& HeatID,
                                                     const std::string& competitor,
                                                     std::string& Video_file,
                                                     int16_t& Video_frame) const {
  const pugi::xml_node entry = Competitor_Entry(*doc_, HeatID, competitor);
  // An unknown competitor is no error here: the caller gets an empty file name and frame 0. An
  // entry that exists but lacks one of the two parts raises error 91.
  if (!entry) {
    Video_file.clear();
    Video_frame = 0;
    return;
  }
  Video_file = Required_Child(entry, "video_file").text().get();
  Video_frame = CInt(std::string_view(Required_Child(entry, "video_frame").text().get()));
}

bool Class_Zevarine_result_XML::Find_Competitor_node(const std::string& HeatID,
                                                     const std::string& competitor,
                                                     std::string& Video_file,
                                                     std::string& Video_frame) const {
  const pugi::xml_node entry = Competitor_Entry(*doc_, HeatID, competitor);
  // No test for a missing entry is needed: in pugixml a child of a null node is null and its text
  // is empty. A true answer therefore promises the entry, not that its file or frame is filled.
  Video_file = entry.child("video_file").text().get();
  Video_frame = entry.child("video_frame").text().get();
  return static_cast<bool>(entry);
}

// Fills in an entry that was created without some of its parts. The delta time and place are left
// alone, and nothing is saved here.
void Class_Zevarine_result_XML::Complete_Competitor_Node(const std::string& HeatID,
                                                         const std::string& competitor,
                                                         const std::string& Elapsed_Time,
                                                         const std::string& VideoFile,
                                                         const std::string& VideoFrame) {
  pugi::xml_node entry = Competitor_Entry(*doc_, HeatID, competitor);
  if (!entry) Raise(vberr::Object_Variable_Not_Set);
  // Each part goes after the parts that stand before it in an entry, as a new entry has them.
  static constexpr const char* Order[] = {"elapsed_time", "delta_time", "place", "video_file",
                                          "video_frame"};
  // Gives the part at this index of Order, inserting it when absent. For an entry with only
  // elapsed_time and place, part(3) steps back to place and puts video_file after it; part(4) then
  // finds that video_file and puts video_frame after it.
  auto part = [&](size_t index) {
    pugi::xml_node child = entry.child(Order[index]);
    if (child) return child;
    for (size_t before = index; before-- > 0;) {
      if (const pugi::xml_node previous = entry.child(Order[before])) {
        return entry.insert_child_after(Order[index], previous);
      }
    }
    // None of the earlier parts exists, so the new one goes to the front, ahead of any later parts
    // already there.
    return entry.prepend_child(Order[index]);
  };
  Set_Text(part(0), Elapsed_Time);
  Set_Text(part(3), VideoFile);
  Set_Text(part(4), VideoFrame);
}

bool Class_Zevarine_result_XML::Override_Competitor_Node(
    const std::string& HeatID, const std::string& competitor, const std::string& Elapsed_Time,
    const std::string& /*Delta_Time*/, const std::string& /*Place*/, const std::string& VideoFile,
    const std::string& VideoFrame) {
  pugi::xml_node elapsed;
  pugi::xml_node file;
  pugi::xml_node frame;
  // A missing entry or part raises inside the call and leaves found false, so the user gets a
  // message and the document has not been touched.
  const bool found = Caught([&] {
    const pugi::xml_node entry = Competitor_Entry(*doc_, HeatID, competitor);
    if (!entry) Raise(vberr::Object_Variable_Not_Set);
    // All three parts are found before any changes: an entry is overridden whole or not at all.
    elapsed = Required_Child(entry, "elapsed_time");
    file = Required_Child(entry, "video_file");
    frame = Required_Child(entry, "video_frame");
  });
  if (!found) {
    MsgBox("Override failed!");
    return false;
  }
  // The handles found above stay valid for the change, because Change_And_Save copies the tree for
  // its backup and leaves the original in place until a restore.
  const int err = Change_And_Save([&] {
    Set_Text(elapsed, Elapsed_Time);
    Set_Text(file, VideoFile);
    Set_Text(frame, VideoFrame);
  });
  if (err != 0) {
    MsgBox("Override failed! The result file keeps the earlier entry.\r\n" +
           Write_Failure_Text(file_name_, err));
    return false;
  }
  return true;
}

void Class_Zevarine_result_XML::Delete_Competitor_Node(const std::string& HeatID,
                                                       const std::string& competitor) {
  const bool done = Caught([&] {
    pugi::xml_node entry = Competitor_Entry(*doc_, HeatID, competitor);
    if (!entry) Raise(vberr::Object_Variable_Not_Set);
    // Removes the entry with all its parts. The CR LF written before it is a separate text node of
    // the result and stays.
    entry.parent().remove_child(entry);
    Serialize();
  });
  if (!done) MsgBox("Delete failed!");
}

// Appends without looking for an existing entry of the same number. The lookups take the first
// match, so a caller that wants one entry per competitor must check with Find_Competitor_node
// beforehand.
void Class_Zevarine_result_XML::Create_Competitor_Node(
    const std::string& HeatID, const std::string& competitor, const std::string& Elapsed_Time,
    const std::string& Delta_Time, const std::string& Place, const std::string& VideoFile,
    const std::string& VideoFrame) {
  pugi::xml_node result = Element_With(*doc_, "result", "id", HeatID);
  if (!result) {
    Raise(vberr::Object_Variable_Not_Set, "Object variable or With block variable not set: result");
  }
  Append_Crlf(result);
  pugi::xml_node entry = result.append_child("competitor");
  entry.append_attribute("nbr") = competitor.c_str();
  Append_Element(entry, "elapsed_time", Elapsed_Time);
  // An empty optional value leaves its element out altogether, while elapsed_time is always
  // written. Complete_Competitor_Node can add the video parts later in their proper place.
  if (!Delta_Time.empty()) Append_Element(entry, "delta_time", Delta_Time);
  if (!Place.empty()) Append_Element(entry, "place", Place);
  if (!VideoFile.empty()) Append_Element(entry, "video_file", VideoFile);
  if (!VideoFrame.empty()) Append_Element(entry, "video_frame", VideoFrame);
}

// Adds a comment after whatever stands last at the top level, on a line of its own. Each call adds
// another one; earlier comments are not replaced.
void Class_Zevarine_result_XML::Set_Comment(const std::string& text) {
  Append_Crlf(*doc_);
  doc_->append_child(pugi::node_comment).set_value(text.c_str());
}

}  // namespace zv
