#pragma once
// Class_Zevarine_result_XML: one race result document. The root `race` holds the race facts
// (`raceinfo`), the heats (`heats`) and per heat its competitors (`results`). The result export
// fills one for a sprint heat and saves it once; the marathon set-time window keeps one for its
// life, adding, reading back and overriding competitor entries.
//
// The document's whitespace is part of its layout: CR LF text nodes stand exactly where the
// readers of these files expect them, and no other whitespace is written inside the root.
// Entries are found by comparing attribute values, never by building a query text out of a heat
// id or a competitor number, so any character in them is just a character.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pugi {
class xml_document;
}

namespace zv {

class Class_Zevarine_result_XML {
 public:
  // Class_Initialize: an empty document.
  Class_Zevarine_result_XML();
  ~Class_Zevarine_result_XML();
  Class_Zevarine_result_XML(const Class_Zevarine_result_XML&) = delete;
  Class_Zevarine_result_XML& operator=(const Class_Zevarine_result_XML&) = delete;

  // A new document: the declaration, `race` with a filled `raceinfo`, empty `heats`, a CR LF and
  // empty `results`.
  void Initialize_DOM();
  // Loads the file, replacing the document. A missing or malformed file, or one without an
  // element, leaves it empty and gives false. The declaration, comments and whitespace between
  // elements are kept as read, so a save writes the file back in its own form.
  bool Load_Existing_XML(const std::string& Filename);
  // The file Serialize writes.
  void XML_Filename(const std::string& name);
  // Saves the document to the file name (temporary file, flush, rename): true when it is saved.
  // A file or folder that cannot be written (no folder, a write-protected file, a read-only or
  // full disk) is told to the operator in a message box; a document never given a file name is
  // reported through QVK_Error_Handler while error trapping is on, and raised otherwise. The old
  // file stays whole.
  bool Serialize();
  // The same save for a caller that tells the operator itself: 0, or the errno of the failing
  // step (ENOENT without a file name).
  int Save_File() const;
  // Makes the change and saves. When the save fails, or the change raises an error, the document
  // is put back as it was before the change, so it never holds what its file does not: 0, or
  // the errno of the failed save.
  int Change_And_Save(const std::function<void()>& change);
  // The document is a race result this program can go on with: its root is `race` and it has the
  // `heats`, `results` and `lastfile` that adding an entry and closing the race write into.
  bool Is_Race_Result() const;
  // The file name Serialize writes.
  const std::string& File_Name() const { return file_name_; }
  // The whole document as XML text.
  std::string XML() const;

  // Set the text of the first element of that name; error 91 when there is none.
  void Capture_Host(const std::string& text);
  void Video_Initiated(const std::string& text);
  void Heat_Started(const std::string& text);
  void Last_Capture(const std::string& text);
  void Backoffice_Host(const std::string& text);
  void RaceType(const std::string& text);
  void lastFile(const std::string& text);
  void EventName(const std::string& text);

  // Adds `heat` (id, name, start_time) and a CR LF to `heats`, unless a heat of that id exists.
  void Create_Heat_node(const std::string& ID, const std::string& Name,
                        const std::string& Start_Time);
  // Number of `competitor` elements over all heats; error 6 beyond 32767.
  int16_t Count_Competitor_Nodes() const;
  // Adds `result` with that id to `results`, unless one exists.
  void Create_Result_Node(const std::string& ID);
  // Older item writers that nothing calls.
  void xCreate_lane_Node(const std::string& ID, int16_t Lane, int16_t Place,
                         const std::string& Elapsed_Time, const std::string& Delta_Time);
  void xCreate_Participant_Node(const std::string& ID, int16_t participant,
                                const std::string& Elapsed_Time, const std::string& Delta_Time,
                                const std::string& VideoFile, int16_t VideoFrame);
  // The entry's video file and frame; "" and 0 when the heat has no such competitor.
  void Read_Competitor_node(const std::string& HeatID, const std::string& competitor,
                            std::string& Video_file, int16_t& Video_frame) const;
  // Whether the heat has an entry of the competitor, and its video file and frame texts, each
  // empty when the entry lacks it.
  bool Find_Competitor_node(const std::string& HeatID, const std::string& competitor,
                            std::string& Video_file, std::string& Video_frame) const;
  // Writes the entry's elapsed time, video file and video frame, adding any of the three that it
  // lacks in the entry's order; error 91 when there is no such entry. Does not save.
  void Complete_Competitor_Node(const std::string& HeatID, const std::string& competitor,
                                const std::string& Elapsed_Time, const std::string& VideoFile,
                                const std::string& VideoFrame);
  // Replaces the entry's elapsed time, video file and video frame, then saves: true when saved.
  // Changes nothing and shows "Override failed!" when there is no such entry or it lacks one of
  // the three, and when the save fails (then with the file and the reason; the document keeps
  // the earlier entry, as its file does).
  bool Override_Competitor_Node(const std::string& HeatID, const std::string& competitor,
                                const std::string& Elapsed_Time, const std::string& Delta_Time,
                                const std::string& Place, const std::string& VideoFile,
                                const std::string& VideoFrame);
  // Removes the entry and saves; "Delete failed!" when there is none.
  void Delete_Competitor_Node(const std::string& HeatID, const std::string& competitor);
  // Appends a CR LF and a new entry to the heat's `result` (error 91 when it has none). Empty
  // delta, place, video file and frame are left out.
  void Create_Competitor_Node(const std::string& HeatID, const std::string& competitor,
                              const std::string& Elapsed_Time, const std::string& Delta_Time,
                              const std::string& Place, const std::string& VideoFile,
                              const std::string& VideoFrame);
  // A comment after the root element.
  void Set_Comment(const std::string& text);

 private:
  std::unique_ptr<pugi::xml_document> doc_;
  std::string file_name_;
};

}  // namespace zv
