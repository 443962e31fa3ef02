// The POI check: its input rules, the passes' groups, and the results following the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/edit_step.h"
#include "editing/check_options.h"
#include "editing/check_run.h"
#include "editing/editing_fixture.h"
#include "editing/near_points.h"
#include "editing/similar_names.h"

namespace quill::testing {
namespace {

// Five decimals, the cell form these tests compare against; the ASCII output is widened unit by
// unit.
std::u16string Degrees(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", v);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Cells in name, longitude, latitude, phone, comment order.
Cells Poi(std::u16string name, double lng, double lat) { return {name, Degrees(lng), Degrees(lat), u"", u""}; }
Cells NoPlace(std::u16string name) { return {name, u"", u"", u"", u""}; }

// Turns on only the near-distance pass, with the threshold in metres.
CheckPoisOptions Near(std::int32_t threshold) {
  CheckPoisOptions o;
  o.near_distances = true;
  o.threshold = threshold;
  return o;
}

// Name cell of each item in the run's current group, in item order.
std::vector<std::u16string> Names(CheckRun& run) {
  std::vector<std::u16string> names;
  for (const CheckItem& item : run.items()) names.push_back(item.cells[kColName]);
  return names;
}

std::vector<std::int32_t> Distances(CheckRun& run) {
  std::vector<std::int32_t> d;
  for (const CheckItem& item : run.items()) d.push_back(item.distance);
  return d;
}

TEST(CheckOptionsTest, DistanceFieldAndThreshold) {
  struct Case {
    const char16_t* text;
    bool accepted;
    std::uint32_t number;
  } cases[] = {
      {u"1 5", false, 0},       {u" 15 ", true, 15},        {u"", true, 0},
      {u"12a", false, 0},       {u"-3", false, 0},          {u"999999999", true, 999999999},
      {u"1234567890", false, 0},
  };
  // Outer spaces are trimmed and empty text reads as zero; inner spaces, letters, signs and ten
  // digits are refused.
  for (const Case& c : cases) {
    auto n = ParseDistanceNumber(c.text);
    EXPECT_EQ(n.has_value(), c.accepted) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    if (n) {
      EXPECT_EQ(*n, c.number);
    }
  }
  struct Unit {
    std::uint32_t number;
    bool large, metric;
    std::int32_t metres;
  } units[] = {
      {2, true, false, 3218},   // miles, truncated
      {10, false, false, 3},    // feet
      {5, true, true, 5000},    {5, false, true, 5},
      {999999999, true, true, kMaxCheckThreshold},  // would overflow 32 bits
      {999999999, true, false, kMaxCheckThreshold},
  };
  // 2 miles is 3218.688 m, truncated to 3218; 10 feet is 3.048 m, giving 3; metric large units are
  // kilometres, so 5 gives 5000; 999999999 km would be 999999999000 m, so it is capped at
  // kMaxCheckThreshold.
  for (const Unit& u : units) EXPECT_EQ(ThresholdMetres(u.number, u.large, u.metric), u.metres) << u.number;
}

TEST(CheckOptionsTest, AvailabilityByKindAndRows) {
  // Cameras lack the similar-name pass, phonebooks lack both coordinate passes, and a single row
  // has no pair to compare, leaving only empty coordinates.
  CheckAvailability cameras = AvailableChecks(DocumentKind::Cameras, 5);
  EXPECT_FALSE(cameras.similar_names);
  EXPECT_TRUE(cameras.near_distances);
  CheckAvailability phonebook = AvailableChecks(DocumentKind::Phonebook, 5);
  EXPECT_TRUE(phonebook.similar_names);
  EXPECT_FALSE(phonebook.near_distances || phonebook.empty_coordinates);
  CheckAvailability one_row = AvailableChecks(DocumentKind::Plain, 1);
  EXPECT_FALSE(one_row.similar_names || one_row.near_distances);
  EXPECT_TRUE(one_row.empty_coordinates);
}

TEST(SimilarNamesTest, CaseContainmentSymbolsAndAccents) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool similar;
  } cases[] = {
      {u"Café Central", u"cafe central", false},  // accents count
      {u"Bar", u"Bar Luis", true},                // containment
      {u"Bar Luis", u"bar", true},                // either way round, any case
      {u"A-1", u"A1", true},                      // symbols ignored
      {u"Pan+Co", u"pan co", true},              // math symbols too
      {u"Museo", u"Musei", false},
      {u"", u"Bar", false},                       // an empty name is in no other
  };
  NameFormer former;
  for (const Case& c : cases) {
    // Names are compared through their formed versions, not as raw strings.
    EXPECT_EQ(FormsSimilar(former.Form(c.a), former.Form(c.b)), c.similar)
        << std::string(c.a, c.a + std::char_traits<char16_t>::length(c.a));
  }
}

TEST(SimilarNamesTest, IndexFindsWhatComparingEveryPairFinds) {
  // A small vocabulary with case, accent, symbol, empty and prefix variants so random names
  // collide often.
  const std::u16string words[] = {u"bar", u"Bar", u"luis", u"café", u"cafe", u"a-1", u"a1", u"", u"ba", u"ÁRBOL", u"árbol"};
  // Fixed seeds keep the generated names, and any failure, reproducible.
  std::mt19937 rng(7);
  NameFormer former;
  for (int round = 0; round < 5; ++round) {
    std::vector<NameForm> forms;
    std::vector<bool> alive;
    for (int i = 0; i < 300; ++i) {
      std::u16string name;
      // One to three words per name, each followed by a space or not.
      for (int w = rng() % 3; w >= 0; --w) name += words[rng() % std::size(words)] + (rng() % 2 ? u" " : u"");
      forms.push_back(former.Form(name));
      // About one slot in ten is marked not alive.
      alive.push_back(rng() % 10 != 0);
    }
    SimilarNameIndex index(forms, alive);
    std::vector<int> fast, slow;
    for (int s = 0; s < static_cast<int>(forms.size()); ++s) {
      index.FindSimilar(s, fast);
      FindSimilarByScan(forms, alive, s, slow);
      // For a slot that is not alive the index's answer is discarded, so the scan must report
      // nothing for it.
      if (!alive[s]) fast.clear();
      ASSERT_EQ(fast, slow) << "round " << round << " slot " << s;
    }
  }
}

// Random clusters, also at the poles and across the antimeridian, at several thresholds.
TEST(NearPointsTest, BandsFindWhatComparingEveryPairFinds) {
  std::mt19937 rng(11);
  // Centres on both sides of the antimeridian, near both poles and at the origin, where banding is
  // hardest.
  const double centres[][2] = {{-3.7, 40.4}, {179.9999, 10}, {-179.9999, 10}, {0, 89.9999}, {120, -89.99}, {0, 0}};
  for (std::int32_t threshold : {0, 1, 50, 1000, 20000, 500000, kMaxCheckThreshold}) {
    std::vector<CheckPoint> points(400);
    for (CheckPoint& p : points) {
      const auto& c = centres[rng() % std::size(centres)];
      // Up to 0.05 degrees of longitude and a tenth of that in latitude, clamped to valid ranges.
      std::uniform_real_distribution<double> spread(-0.05, 0.05);
      p.known = rng() % 8 != 0;
      p.point.lng = std::clamp(c[0] + spread(rng), -180.0, 180.0);
      p.point.lat = std::clamp(c[1] + spread(rng) / 10, -90.0, 90.0);
      // About one point in five copies an exact earlier-listed location, giving zero-metre pairs.
      if (rng() % 5 == 0) p.point = points[rng() % 50].point;  // same place
      // Computed after the final coordinates, including a copied location, are in place.
      ComputeTerms(p.point);
    }
    NearIndex index(points, threshold);
    std::vector<NearMatch> fast, slow;
    for (int s = 0; s < static_cast<int>(points.size()); ++s) {
      index.FindNear(s, fast);
      FindNearByScan(points, threshold, s, slow);
      // Both searches must give the same matches in the same order with equal metres.
      ASSERT_EQ(fast.size(), slow.size()) << "threshold " << threshold << " slot " << s;
      for (std::size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].slot, slow[i].slot);
        EXPECT_EQ(fast[i].metres, slow[i].metres);
      }
    }
  }
}

TEST(CheckRunTest, ThreePoisAtOnePlaceWithThresholdZero) {
  Document doc;
  // With threshold 0 only identical places group; "far" is never included.
  AddRows(doc, {Poi(u"a", -3.5, 40.4), Poi(u"far", 2, 41), Poi(u"b", -3.5, 40.4), Poi(u"c", -3.5, 40.4)});
  CheckRun run(doc, Near(0));
  ASSERT_EQ(run.Start(nullptr), CheckOutcome::Group);
  EXPECT_EQ(run.pass(), CheckPass::NearDistances);
  EXPECT_EQ(Names(run), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  // The base row carries BaseRowMark instead of a distance and an empty distance text.
  EXPECT_EQ(Distances(run), (std::vector<std::int32_t>{BaseRowMark, 0, 0}));
  EXPECT_TRUE(run.items()[0].distance_text.empty());
  // b becomes the next base and finds c; c alone forms no group, so the run then finishes.
  ASSERT_EQ(run.Continue(nullptr), CheckOutcome::Group);
  EXPECT_EQ(Names(run), (std::vector<std::u16string>{u"b", u"c"}));
  EXPECT_EQ(run.Continue(nullptr), CheckOutcome::Finished);
}

TEST(CheckRunTest, RowsWithoutCoordinatesNeverNearEvenAtTheHighestThreshold) {
  Document doc;
  AddRows(doc, {NoPlace(u"x"), Poi(u"a", 0, 0), NoPlace(u"y"), Poi(u"b", 179, 80)});
  CheckPoisOptions o = Near(kMaxCheckThreshold);
  o.empty_coordinates = true;
  CheckRun run(doc, o);
  // The empty-coordinates pass runs first; afterwards even the maximum threshold leaves x and y
  // out of the near group.
  ASSERT_EQ(run.Start(nullptr), CheckOutcome::Group);
  EXPECT_EQ(run.pass(), CheckPass::EmptyCoordinates);
  EXPECT_EQ(Names(run), (std::vector<std::u16string>{u"x", u"y"}));
  ASSERT_EQ(run.Continue(nullptr), CheckOutcome::Group);
  EXPECT_EQ(Names(run), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(run.Continue(nullptr), CheckOutcome::Finished);
}

TEST(CheckRunTest, StopCancelsAPass) {
  Document doc;
  AddRows(doc, {Poi(u"a", 0, 0), Poi(u"b", 10, 10), Poi(u"c", 20, 20)});
  CheckRun run(doc, Near(0));
  // A stop callback answering true makes Start return Cancelled.
  EXPECT_EQ(run.Start([] { return true; }), CheckOutcome::Cancelled);
}

TEST(CheckRunTest, DeletingTheBaseRowEmptiesEveryDistance) {
  Document doc;
  AddRows(doc, {Poi(u"a", -3.5, 40.4), Poi(u"b", -3.5, 40.401), Poi(u"c", -3.5, 40.402)});
  CheckRun run(doc, Near(1000));
  ASSERT_EQ(run.Start(nullptr), CheckOutcome::Group);
  // 0.001 and 0.002 degrees of latitude are about 111 and 222 metres.
  EXPECT_EQ(Distances(run), (std::vector<std::int32_t>{BaseRowMark, 111, 222}));
  // Row 0 is the base: its item disappears and the others lose their distances, having nothing to
  // measure from.
  DeletePoiRow(doc, 0);
  EXPECT_EQ(Names(run), (std::vector<std::u16string>{u"b", u"c"}));
  for (const CheckItem& item : run.items()) {
    EXPECT_EQ(item.distance, DistanceUnknown);
    EXPECT_TRUE(item.distance_text.empty());
  }
  // Going on starts from the row after the deleted base: b with c.
  ASSERT_EQ(run.Continue(nullptr), CheckOutcome::Group);
  EXPECT_EQ(Names(run), (std::vector<std::u16string>{u"b", u"c"}));
}

TEST(CheckRunTest, DeletingARowAboveThePositionSkipsNoBaseRow) {
  Document doc;
  AddRows(doc, {Poi(u"a", 0, 0), Poi(u"a2", 0, 0), Poi(u"b", 5, 5), Poi(u"b2", 5, 5), Poi(u"b3", 5, 5)});
  CheckRun run(doc, Near(0));
  ASSERT_EQ(run.Start(nullptr), CheckOutcome::Group);
  // The first group is a with a2, the second b with b2 and b3.
  ASSERT_EQ(run.Continue(nullptr), CheckOutcome::Group);
  ASSERT_EQ(Names(run), (std::vector<std::u16string>{u"b", u"b2", u"b3"}));
  // Deleting row 0 shifts every row up by one, yet the next base is still b2.
  DeletePoiRow(doc, 0);
  ASSERT_EQ(run.Continue(nullptr), CheckOutcome::Group);
  EXPECT_EQ(Names(run), (std::vector<std::u16string>{u"b2", u"b3"}));
}

TEST(CheckRunTest, ResultsFollowEditsMovesAndUndo) {
  Document doc;
  AddRows(doc, {Poi(u"a", 0, 0), Poi(u"other", 50, 50), Poi(u"b", 0, 0.001)});
  CheckRun run(doc, Near(200));
  ASSERT_EQ(run.Start(nullptr), CheckOutcome::Group);
  ASSERT_EQ(Distances(run), (std::vector<std::int32_t>{BaseRowMark, 111}));

  // Moving the base coordinates recomputes the others from it.
  {
    // Each braced EditStep groups the edits inside it, which Undo then reverts.
    EditStep step(doc);
    SetPoiCell(doc, 0, kColLat, Degrees(0.0005));
  }
  // b, at 0.001, is now 0.0005 degrees from the base: 55 metres.
  EXPECT_EQ(Distances(run)[1], 55);
  Undo(doc);
  EXPECT_EQ(Distances(run)[1], 111);

  // Exchanging rows keeps each item on its contents.
  {
    EditStep step(doc);
    MovePoiRow(doc, 2, -1);  // b goes to row 1
  }
  {
    EditStep step(doc);
    // Row 1 now holds b, so the rename reaches b's item.
    SetPoiCell(doc, 1, kColName, u"b renamed");
  }
  EXPECT_EQ(Names(run), (std::vector<std::u16string>{u"a", u"b renamed"}));

  // Undoing a deletion does not bring an item back; the deletion removes it.
  {
    EditStep step(doc);
    DeletePoiRow(doc, 1);
  }
  EXPECT_EQ(Names(run), (std::vector<std::u16string>{u"a"}));
}

TEST(CheckRunTest, DeleteRowsIsOneUndoStepOfItsOwn) {
  Document doc;
  // "Bar", "Bar Luis" and "bar" are similar by containment and case; "keep" is not.
  AddRows(doc, {Poi(u"Bar", 0, 0), Poi(u"Bar Luis", 1, 1), Poi(u"keep", 2, 2), Poi(u"bar", 3, 3)});
  {
    EditStep step(doc);
    SetPoiCell(doc, 2, kColPhone, u"123");  // the command before
  }
  // Taken after the phone edit, so restoring it shows the deletion undone alone.
  const Snapshot before = Take(doc);
  CheckPoisOptions o;
  o.similar_names = true;
  CheckRun run(doc, o);
  ASSERT_EQ(run.Start(nullptr), CheckOutcome::Group);
  ASSERT_EQ(Names(run), (std::vector<std::u16string>{u"Bar", u"Bar Luis", u"bar"}));
  run.DeleteRows({run.items()[0].id, run.items()[2].id});
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"Bar Luis", u"keep"}));
  EXPECT_EQ(Names(run), (std::vector<std::u16string>{u"Bar Luis"}));
  EXPECT_TRUE(doc.modified);
  // One UndoCommand restores both deleted rows but keeps the earlier phone edit.
  UndoCommand(doc);
  EXPECT_EQ(Rows(doc), before.rows);
  EXPECT_EQ(GetPoiCell(doc, 2, kColPhone), u"123");
}

}  // namespace
}  // namespace quill::testing
