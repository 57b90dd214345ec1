/*
 * Turns result rows into the contents of two file formats and names the file for the second. Both
 * writers stop at the first row without a place and pass the values they are given through their
 * own escaping helper, so a new field must go through it too. The XML writer returns finished
 * ISO-8859-1 bytes, while the other returns UTF-8 that its caller still has to convert.
 */
#include "results/older_result_writers.h"

#include <QList>
#include <QString>

#include "core/formatting.h"
#include "platform/trim.h"

namespace zv {

namespace {

// A text for a ".lif" field: no comma to split it and no line break to end the line.
std::string Lif_Field(std::string text) {
  // Replacing byte by byte works on UTF-8, since none of these three ASCII bytes occurs inside a
  // multi-byte character. CR LF becomes two blanks.
  for (char& c : text) {
    if (c == ',') c = '.';
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

// An attribute value in ISO-8859-1 bytes, quoted for double quotes. Tab, CR and LF are kept as
// references (a parser would turn them into blanks otherwise).
std::string Attribute_Bytes(const std::string& utf8) {
  std::string out;
  const QString text = QString::fromStdString(utf8);
  // UCS-4 gives a character beyond U+FFFF as one code, so it becomes one reference and not two
  // surrogate halves. Each continue below goes on to the next character, past the range test.
  for (const char32_t code : text.toUcs4()) {
    switch (code) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '\t':
        out += "&#9;";
        continue;
      case '\n':
        out += "&#10;";
        continue;
      case '\r':
        out += "&#13;";
        continue;
      default:
        break;
    }
    if (code < 0x20 || code == 0xFFFE || code == 0xFFFF || (code >= 0xD800 && code < 0xE000)) {
      out += ' ';
    } else if (code < 0x100) {
      // The first 256 code points equal their ISO-8859-1 bytes: U+00E9 is written as byte E9,
      // while U+20AC takes the other branch and becomes &#8364;.
      out += static_cast<char>(code);
    } else {
      out += "&#" + std::to_string(static_cast<uint32_t>(code)) + ";";
    }
  }
  return out;
}

void Attribute(std::string& out, const char* name, const std::string& value) {
  out += ' ';
  out += name;
  out += "=\"" + Attribute_Bytes(value) + "\"";
}

}  // namespace

std::string Heat_Result_Xml_Bytes(const Heat_Result_Facts& facts) {
  std::string out = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";
  out += "<!--XML file containing Zevarine course race results - ";
  out += Zevarine_Web_Address;
  out += "-->\r\n<heat_result";
  Attribute(out, "Event", facts.event_name);
  Attribute(out, "heatID", facts.heat);
  Attribute(out, "CaptureTime", std::to_string(facts.capture_time));
  Attribute(out, "ComputerName", facts.computer_name);
  out += ">\r\n\t";
  for (const Result_Row& row : facts.rows) {
    if (row.place.empty()) break;
    out += "\r\n\t<result";
    Attribute(out, "pos", row.place);
    Attribute(out, "lane", row.lane);
    Attribute(out, "elapsed_time", row.time);
    if (!row.delta.empty()) Attribute(out, "delta_time", row.delta);
    out += "/>";
  }
  out += "\r\n</heat_result>\r\n";
  return out;
}

std::string Result_Lif_Text(const std::string& heat, const std::vector<Result_Row>& rows) {
  std::string text = ",," + Lif_Field(heat) + "\r\n";
  for (const Result_Row& row : rows) {
    if (row.place.empty()) break;
    // Place 1, lane 4, time " 1:02,50" and delta "0.35" give "1,,4,,,,1:02.50,,0.35"; without a
    // delta the line ends at the comma after the time.
    text += Lif_Field(row.place) + ",," + Lif_Field(row.lane) + ",,,," +
            Lif_Field(std::string(LTrim(row.time))) + ",";
    if (!row.delta.empty()) text += "," + Lif_Field(row.delta);
    text += "\r\n";
  }
  return text;
}

std::filesystem::path Lif_Export_Path(const std::string& folder, const std::string& heat,
                                      const std::string& alternative) {
  std::string name = Export_Name_Part(alternative.empty() ? "ZQ_Result_Heat" + heat : alternative);
  name += ".lif";
  Safe_Name_Part(name);
  return Export_File_Path(folder, name);
}

}  // namespace zv
