#pragma once
// What the header tests share: a fixture that keeps the program-wide switches as the program's
// start-up sets them and puts them back afterwards, the error number a call raised, and a
// canonical form of a header text for comparing two serializations.

#include <gtest/gtest.h>

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/vb_error.h"
#include "tests/support/run_time_error.h"

namespace zv {

class Header_Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  bool compiled_ = false, race_ = false, golf_ = false, dog_ = false, marathon_ = false;
  std::string app_data_;
};

using test::Error_Of;

// Elements, attributes and texts of a header text, one line per node, whitespace-only text left
// out: two texts with the same canonical form hold the same header.
std::string Canonical(const std::string& xml);

// A header text with every element the queries select removed.
std::string Without(const std::string& xml, const std::vector<std::string>& queries);
// A header text with the text of every element the query selects replaced.
std::string With_Text(const std::string& xml, const std::string& query, const std::string& text);

// How many line breaks ("\r\n") a text node holds when it holds nothing else; 0 otherwise.
// Breaks built as neighbouring text nodes come back from a parse as one text node.
int Line_Breaks_In(pugi::xml_node node);

// The children of an element as a word list: element names, "lb" for each line break of a
// text node made of line breaks only, "text" for any other text.
std::string Child_Sequence(pugi::xml_node element);

}  // namespace zv
