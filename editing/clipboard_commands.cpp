/*
 * Moves rows and coordinates through the clipboard. Copy builds the row block and the text
 * together and hands both over at once; cut deletes only when that copy succeeded. Paste prefers
 * the document's own block format and falls back to the route editor's, decodes it, and passes the
 * records to ReceiveRowsAt. The coordinate commands go through plain text, and every failure is
 * reported with an OK-only error message.
 */
#include "editing/clipboard_commands.h"

#include "core/distances.h"
#include "core/edit_step.h"
#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/text.h"
#include "editing/clipboard_block.h"
#include "editing/command_common.h"
#include "editing/pasted_coordinates.h"
#include "editing/received_rows.h"
#include "editing/row_commands.h"

namespace quill {

namespace {

// Every failure in these commands is shown this way: an error icon and a single OK button.
void Tell(ClipboardCommandContext& ctx, int message_id, std::u16string_view arg = {}) {
  ctx.prompter.Ask(message_id, arg, Buttons::Ok, MessageIcon::Error);
}

// The records on the clipboard for this document, whether none were offered, or
// nullopt (after telling the person) when the clipboard failed or its block is unsound.
std::optional<std::vector<BlockRecord>> ReceivedRecords(const Document& doc, ClipboardCommandContext& ctx,
                                                        BlockLayout& layout) {
  // The document's own format is preferred. Only when it is absent is the route editor format
  // tried, and `layout` tells the caller which of the two was used.
  std::u16string_view format = OwnBlockFormat(doc.kind);
  layout = BlockLayout::FiveTexts;
  if (!ctx.clipboard.HasFormat(format)) {
    format = kRouteEditorBlockFormat;
    layout = BlockLayout::RouteEditor;
  }
  std::optional<std::vector<std::uint8_t>> bytes = ctx.clipboard.Get(format);
  std::optional<std::vector<BlockRecord>> records;
  if (bytes) records = DecodeBlock(*bytes, layout);
  // A failed Get and a block rejected by DecodeBlock both produce the same busy message.
  if (!records) Tell(ctx, msg::kClipboardBusy);
  return records;
}

}  // namespace

bool CopyRowsCommand(Document& doc, ClipboardCommandContext& ctx) {
  const std::vector<int> rows = doc.table.SelectedRows();
  // With nothing selected, false is returned without a message, so Cut deletes nothing either.
  if (rows.empty()) return false;
  ShowCommandStatus(ctx.progress, msg::kCopyingRows);
  BusyScope busy(doc.busy);
  std::optional<CopiedRows> copied = CopyRowsOut(doc, rows);
  // The status is reset whether or not the copy succeeded.
  doc.status_reset = true;
  if (!copied) {
    Tell(ctx, msg::kClipboardOutOfMemory);
    return false;
  }
  // The block is moved into the clipboard together with the text; if the clipboard refuses them,
  // the rows are not deleted by Cut.
  if (!ctx.clipboard.SetBlockAndText(OwnBlockFormat(doc.kind), std::move(copied->block), copied->text)) {
    Tell(ctx, msg::kClipboardBusy);
    return false;
  }
  return true;
}

void CutRowsCommand(Document& doc, ClipboardCommandContext& ctx) {
  if (CopyRowsCommand(doc, ctx)) DeleteRowsCommand(doc, ctx.progress, msg::kCuttingRows);
}

void PasteRowsCommand(Document& doc, ClipboardCommandContext& ctx) {
  BlockLayout layout;
  const std::optional<std::vector<BlockRecord>> records = ReceivedRecords(doc, ctx, layout);
  if (!records) return;
  ShowCommandStatus(ctx.progress, msg::kPastingRows);
  // The last flag passed tells ReceiveRowsAt whether the records came in the document's own
  // five-text layout.
  ReceiveRowsAt(doc, ReceivePosition(doc), *records, layout == BlockLayout::FiveTexts, ctx.prompter);
}

void CopyCoordinatesCommand(Document& doc, ClipboardCommandContext& ctx) {
  const int row = doc.table.FirstSelected();
  // Phonebook documents have no coordinates to copy.
  if (row < 0 || doc.kind == DocumentKind::Phonebook) return;
  const std::u16string text =
      CoordinatesCopyText(doc.display, doc.table.GetCell(row, kColLng), doc.table.GetCell(row, kColLat));
  if (!ctx.clipboard.SetText(text)) Tell(ctx, msg::kClipboardBusy);
}

void PasteCoordinatesCommand(Document& doc, ClipboardCommandContext& ctx) {
  PoiTable& t = doc.table;
  const int first = t.FirstSelected();
  if (first < 0 || doc.kind == DocumentKind::Phonebook) return;
  const std::optional<std::u16string> text = ctx.clipboard.GetText();
  if (!text) {
    Tell(ctx, msg::kClipboardBusy);
    return;
  }
  ShowCommandStatus(ctx.progress, msg::kPastingRows);
  // The clipboard text is parsed once, and the same pair goes into every selected row.
  const PastedCoordinates pair = ReadPastedCoordinates(doc.display, *text);
  bool modified = false;
  {
    // The coordinate writes, the base reset and the column fitting all sit inside this scope as
    // one undo step, which closes before ShowRow and FinishCommand.
    EditStep step(doc);
    for (int row = first; row >= 0; row = t.NextSelected(row)) {
      SetCoordinateCell(doc, kColLng, pair.lng, row, true);
      SetCoordinateCell(doc, kColLat, pair.lat, row, true);
      // Writing only into the temporary base row does not count as modifying the document.
      modified |= !IsTemporaryBaseRow(doc, row);
    }
    // Any base row is cleared once coordinates have been rewritten; the distance column is refit
    // only when distances are shown.
    if (doc.base_row >= 0) SetBaseRow(doc, -1, true);
    FitChangedColumn(doc, kColLng);
    FitChangedColumn(doc, kColLat);
    if (doc.display.show_distance) FitChangedColumn(doc, kColDistance);
  }
  doc.view().ShowRow(first);
  FinishCommand(doc, modified);
}

}  // namespace quill
