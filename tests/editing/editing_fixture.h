#pragma once
// Documents built row by row and their snapshots for the editing tests.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/platform.h"
#include "core/row_operations.h"
#include "core/undo_redo.h"
#include "support/platform_stubs.h"

namespace quill::testing {

using Cells = std::array<std::u16string, kDataColumnCount>;

// Appends rows without recording, then leaves the journal ready for a command.
inline void AddRows(Document& doc, const std::vector<Cells>& rows) {
  const JournalState state = doc.journal.state();
  doc.journal.SetState(JournalState::Replaying);
  for (const Cells& cells : rows) {
    const int row = InsertPoiRow(doc, kAppendRow, cells[0], false);
    for (int c = 1; c < kDataColumnCount; ++c) {
      if (!cells[c].empty()) SetPoiCell(doc, row, c, cells[c]);
    }
  }
  doc.journal.SetState(state == JournalState::Replaying ? JournalState::NewStep : state);
}

inline std::vector<Cells> Rows(const Document& doc) {
  std::vector<Cells> rows(doc.table.RowCount());
  for (int r = 0; r < doc.table.RowCount(); ++r)
    for (int c = 0; c < kDataColumnCount; ++c) rows[r][c] = GetPoiCell(doc, r, c);
  return rows;
}

inline std::vector<std::u16string> Column(const Document& doc, int column) {
  std::vector<std::u16string> texts;
  for (int r = 0; r < doc.table.RowCount(); ++r) texts.push_back(GetPoiCell(doc, r, column));
  return texts;
}

inline void Select(Document& doc, std::initializer_list<int> rows) {
  doc.table.SelectAll(false);
  for (int r : rows) doc.table.SetSelected(r, true);
}

// What a command leaves that undo must give back exactly.
struct Snapshot {
  std::vector<Cells> rows;
  bool modified;
  int base_row;
  bool base_is_temporary;
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot Take(const Document& doc) {
  return {Rows(doc), doc.modified, doc.base_row, doc.base_is_temporary};
}

// Runs a command, checks that it made exactly one undo step, that undo restores the
// snapshot and that redo gives the command's result again.
template <typename Command>
void ExpectOneUndoStep(Document& doc, Command command) {
  const Snapshot before = Take(doc);
  const int index = doc.journal.current_index();
  command();
  const Snapshot after = Take(doc);
  ASSERT_EQ(doc.journal.current_index(), index + 1) << "one step";
  Undo(doc);
  EXPECT_EQ(Take(doc).rows, before.rows) << "undo restores the rows";
  EXPECT_EQ(Take(doc), before) << "undo restores the state";
  EXPECT_EQ(doc.journal.current_index(), index);
  Redo(doc);
  EXPECT_EQ(Take(doc).rows, after.rows) << "redo repeats the command";
}

}  // namespace quill::testing
