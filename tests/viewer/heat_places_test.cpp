// Ranking a heat: real times first (negative ones before every positive one), equal times by the
// earlier click, then disqualified, did not start, did not finish, then lanes without a time;
// places, finish fields, and the two small texts of the results.
#include "viewer/heat_places.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zv {
namespace {

struct Lane_Entry {
  int16_t lane;
  int32_t time;  // as stored: 0 is no time
  int32_t click;
};

struct Rank_Case {
  const char* what;
  std::vector<Lane_Entry> lanes;  // lanes not listed: stored 0, click 0
  std::vector<int16_t> order;     // lanes in place order, from place 1
};

Place_Array Ranked(const std::vector<Lane_Entry>& lanes) {
  Place_Array places{};
  for (int16_t n = 0; n <= 15; ++n) places[static_cast<size_t>(n) + 1] = {n, Time_None, 0, 0};
  for (const Lane_Entry& e : lanes) {
    places[static_cast<size_t>(e.lane) + 1] = {e.lane, Stored_Time(e.time), e.click,
                                               static_cast<int16_t>(100 + e.lane)};
  }
  Rank_Places(places);
  return places;
}

void PrintTo(const Rank_Case& c, std::ostream* os) { *os << c.what; }

class Rank_Table : public ::testing::TestWithParam<Rank_Case> {};

TEST_P(Rank_Table, PlacesTheLanes) {
  const Rank_Case& c = GetParam();
  const Place_Array places = Ranked(c.lanes);
  for (size_t p = 0; p < c.order.size(); ++p) {
    EXPECT_EQ(places[p + 1].Lane, c.order[p]) << "place " << p + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rank_Table,
    ::testing::Values(
        Rank_Case{"EqualTimesByEarlierClick",
                  {{3, 61440, 5000}, {5, 61440, 4000}},
                  {5, 3, 0, 1, 2, 4, 6}},
        Rank_Case{"CodesAfterTimesInOrder",
                  {{2, 60000, 10}, {4, Time_DNF, 10}, {6, Time_DSQ, 10}, {9, Time_DNS, 10}},
                  {2, 6, 9, 4, 0, 1, 3, 5, 7}},
        Rank_Case{"NegativeTimeFirst", {{1, 60000, 1}, {7, -560, 2}, {8, 59000, 3}}, {7, 8, 1}},
        Rank_Case{"StoredZeroIsNoTime", {{0, 0, 0}, {12, 70000, 9}}, {12, 0, 1, 2}},
        Rank_Case{"NoTimeByClickThenLane",
                  {{3, 0, 50}, {4, 0, 20}},
                  {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 4, 3}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Heat_Places, PlaceOfLaneAndIndexOfLane) {
  const Place_Array places = Ranked({{2, 60000, 1}, {4, Time_DNS, 1}, {6, 61000, 1}});
  EXPECT_EQ(Place_Of_Lane(places, 2), 1);
  EXPECT_EQ(Place_Of_Lane(places, 6), 2);
  EXPECT_EQ(Place_Of_Lane(places, 4), 0);  // a code has no place
  EXPECT_EQ(Index_Of_Lane(places, 4, 8), 3);
  EXPECT_EQ(Index_Of_Lane(places, 4, 2), 0);  // only the first `marks` places are looked at
  EXPECT_EQ(Place_Of_Lane(places, 16), 0);
  EXPECT_EQ(Index_Of_Lane(places, 16, 16), 0);
}

TEST(Heat_Places, GoalFieldOfPlace) {
  const Place_Array places = Ranked({{2, 60000, 1}, {6, 61000, 1}});
  EXPECT_EQ(Goal_Field_Of_Place(places, 1), 102);
  EXPECT_EQ(Goal_Field_Of_Place(places, 2), 106);
  EXPECT_EQ(Goal_Field_Of_Place(places, 0), 0);
  EXPECT_EQ(Goal_Field_Of_Place(places, 17), 0);
  EXPECT_EQ(Goal_Field_Of_Place(places, -1), 0);
}

TEST(Heat_Places, HeatNumberOfName) {
  const std::pair<const char*, const char*> cases[] = {
      {"D:\\Heats\\Heat12_1030.qv3", "12"},
      {"D:\\x\\heat7_a.qv3", "7"},
      {"D:\\x\\Heat7.qv3", ""},
      {"D:\\x\\Heat_7.qv3", ""},
      {"/srv/Heat9_b/race.qv3", ""},  // the folders are not looked at
      {"/srv/x/Heat3_Heat4_1.qv3", "4"},
      {"/srv/x/Heat.._1.qv3", ""},  // would step out of the export folder
      {"/srv/x/regatta.qv3", ""},
      {"", ""},
  };
  for (const auto& [path, number] : cases) EXPECT_EQ(Heat_Number_Of_Name(path), number) << path;
}

TEST(Heat_Places, MillHmsParts) {
  EXPECT_EQ(Mill_Hms_Part("h", 3723456), 1);
  EXPECT_EQ(Mill_Hms_Part("m", 3723456), 2);
  EXPECT_EQ(Mill_Hms_Part("s", 3723456), 3);
  EXPECT_EQ(Mill_Hms_Part("t", 3723456), 45);
  EXPECT_EQ(Mill_Hms_Part("H", 3723456), 0);
  EXPECT_EQ(Mill_Hms_Part("x", 3723456), 0);
  EXPECT_EQ(Mill_Hms_Part("h", 86400000 + 7200000), 2);
  EXPECT_EQ(Mill_Hms_Part("s", -3723456), -3);
}

TEST(Heat_Places, TimeCodeTexts) {
  EXPECT_EQ(Time_Code_Short_Text(Time_DSQ), "DSQ");
  EXPECT_EQ(Time_Code_Short_Text(Time_DNS), "DNS");
  EXPECT_EQ(Time_Code_Short_Text(Time_DNF), "DNF");
  EXPECT_EQ(Time_Code_Short_Text(Time_None), "");
  EXPECT_EQ(Time_Code_Long_Text(Time_DNF), "Did not finish");
}

}  // namespace
}  // namespace zv
