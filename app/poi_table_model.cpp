/*
 * Answers the view's questions from the document's PoiTable and turns the table's change notices
 * into Qt model signals. shown_rows_ is the row count the view has been told about. A single
 * insert or removal that fits it becomes a precise row signal; anything that does not fit falls
 * back to a full reset. Between SuspendRedraw and the matching ResumeRedraw nothing is emitted:
 * changes are noted in pending_, pending_redraw_ and pending_show_row_, and CatchUp replays them
 * as at most one insert range or one reset, plus one full repaint.
 */
#include "app/poi_table_model.h"

#include <utility>

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include "app/qt_text.h"

namespace quill::app {

namespace {
// Glyphs for the base row's distance cell: a star for the inserted base point, a
// circled mark for a document row.
constexpr char16_t kInsertedBaseMark[] = u"\u2605";
constexpr char16_t kDocumentBaseMark[] = u"\u2295";
}  // namespace

PoiTableModel::PoiTableModel(Document& doc, QObject* parent)
    : QAbstractTableModel(parent), doc_(doc), shown_rows_(doc.table.RowCount()) {
  text_color_ = QGuiApplication::palette().color(QPalette::Text);
  row_icon_ = QIcon(QStringLiteral(":/toolbar/row.png"));
}

int PoiTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_rows_;
}

int PoiTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

bool PoiTableModel::RowIsRed(int row) const {
  const PoiTable& t = doc_.table;
  // A row is red when its phone number is empty in a phonebook, or when either coordinate is empty
  // in other documents.
  if (doc_.kind == DocumentKind::Phonebook) return t.CellEmpty(row, kColPhone);
  return t.CellEmpty(row, kColLng) || t.CellEmpty(row, kColLat);
}

QVariant PoiTableModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  const int column = index.column();
  // While redrawing is suspended the view may paint rows the table no longer has.
  if (!index.isValid() || row < 0 || row >= doc_.table.RowCount()) return {};
  // The base row counts as such only while distances are shown.
  const bool is_base = doc_.display.show_distance && row == doc_.base_row;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      if (column == kColDistance && is_base) {
        if (role == Qt::ToolTipRole) return {};
        // A temporary base point in row 0 gets the star; any other base row gets the circled mark.
        return Q(doc_.base_is_temporary && row == 0 ? kInsertedBaseMark : kDocumentBaseMark);
      }
      if (role == Qt::ToolTipRole) {
        // Label tips: only texts long enough to be cut off are worth a tip.
        if (doc_.table.CellLength(row, column) < 24) return {};
      }
      return Q(doc_.table.GetCell(row, column));
    case Qt::DecorationRole:
      if (column == kColName) return row_icon_;
      return {};
    case Qt::ForegroundRole:
      // Blue for the base row wins over red for an incomplete row.
      if (is_base) return QBrush(QColor(0, 0, 255));
      if (RowIsRed(row)) return QBrush(QColor(255, 0, 0));
      return QBrush(text_color_);
    case Qt::BackgroundRole:
      if (doc_.display.shade_table) {
        QColor c = QGuiApplication::palette().color(QPalette::Base);
        // Even rows lose 8 from red and green, odd rows lose 8 from blue, never going below 0;
        // e.g. a white base gives 247,247,255 on even rows and 255,255,247 on odd ones.
        auto lower = [](int v) { return v >= 8 ? v - 8 : 0; };
        if (row % 2 == 0) {
          c.setRgb(lower(c.red()), lower(c.green()), c.blue());
        } else {
          c.setRgb(c.red(), c.green(), lower(c.blue()));
        }
        return QBrush(c);
      }
      return {};
    case Qt::TextAlignmentRole:
      if (column == kColDistance) return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant PoiTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
  if (role == Qt::DisplayRole) return titles_[section];
  if (role == Qt::TextAlignmentRole) {
    return int((section == kColDistance ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  return {};
}

Qt::ItemFlags PoiTableModel::flags(const QModelIndex& index) const {
  // The root index accepts drops too, for drops that fall on no row.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

void PoiTableModel::SetColumnTitle(int column, const QString& title) {
  if (column < 0 || column >= kColumnCount || titles_[column] == title) return;
  titles_[column] = title;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void PoiTableModel::NoteStructure(Pending what) {
  // A reset outranks an append: once a reset is due it stays due, and Appended is recorded only
  // over None.
  if (what == Pending::Reset || pending_ == Pending::None) pending_ = what;
}

void PoiTableModel::Resync() {
  // Resync also clears every pending flag, since the reset redraws everything.
  beginResetModel();
  shown_rows_ = doc_.table.RowCount();
  endResetModel();
  pending_ = Pending::None;
  pending_redraw_ = false;
  StructureChanged();
}

void PoiTableModel::CellChanged(int row, int column) {
  if (suspend_depth_ > 0) {
    pending_redraw_ = true;
    return;
  }
  if (row < 0 || row >= shown_rows_ || column < 0 || column >= kColumnCount) return;
  const QModelIndex i = index(row, column);
  emit dataChanged(i, i);
}

void PoiTableModel::RowsExchanged(int a, int b) {
  RedrawRow(a);
  RedrawRow(b);
}

void PoiTableModel::RowInserted(int row) {
  const int count = doc_.table.RowCount();
  if (suspend_depth_ > 0) {
    // Appending keeps every shown row in place: one insert signal at the end.
    if (row == next_append_ && row == count - 1) {
      ++next_append_;
      NoteStructure(Pending::Appended);
    } else {
      NoteStructure(Pending::Reset);
    }
    return;
  }
  // A precise signal needs the table to be exactly one row longer than the view with the row
  // inside the new range; otherwise the view is rebuilt.
  if (row < 0 || row > shown_rows_ || count != shown_rows_ + 1) {
    Resync();
    return;
  }
  beginInsertRows({}, row, row);
  shown_rows_ = count;
  endInsertRows();
  emit structureChanged();
}

void PoiTableModel::RowRemoved(int row) {
  const int count = doc_.table.RowCount();
  if (suspend_depth_ > 0) {
    // Any removal while suspended forces a reset at resume.
    NoteStructure(Pending::Reset);
    return;
  }
  if (row < 0 || row >= shown_rows_ || count != shown_rows_ - 1) {
    Resync();
    return;
  }
  beginRemoveRows({}, row, row);
  shown_rows_ = count;
  endRemoveRows();
  emit structureChanged();
}

void PoiTableModel::RowsReordered() {
  if (suspend_depth_ > 0) {
    NoteStructure(Pending::Reset);
    return;
  }
  // Rows keep their count; every index shows another row now.
  emit layoutAboutToBeChanged();
  shown_rows_ = doc_.table.RowCount();
  emit layoutChanged();
  emit structureChanged();
}

void PoiTableModel::RedrawRow(int row) {
  if (suspend_depth_ > 0) {
    pending_redraw_ = true;
    return;
  }
  if (row < 0 || row >= shown_rows_) return;
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void PoiTableModel::RedrawAll() {
  if (suspend_depth_ > 0) {
    pending_redraw_ = true;
    return;
  }
  // A count mismatch means an unannounced change, which only a reset repairs.
  if (shown_rows_ != doc_.table.RowCount()) {
    Resync();
    return;
  }
  if (shown_rows_ > 0) emit dataChanged(index(0, 0), index(shown_rows_ - 1, kColumnCount - 1));
}

void PoiTableModel::SuspendRedraw() {
  // Only the outermost suspend records where appends begin; nested suspends only deepen the count.
  if (suspend_depth_++ == 0) {
    next_append_ = doc_.table.RowCount();
    // Rows the table gained or lost without a word cannot be folded into an append.
    if (next_append_ != shown_rows_) pending_ = Pending::Reset;
  }
}

void PoiTableModel::ResumeRedraw() {
  // A resume with no suspend is ignored; only the outermost resume catches up.
  if (suspend_depth_ == 0) return;
  if (--suspend_depth_ > 0) return;
  // While catching_up_ is set, StructureChanged only notes the change, so the reset or insert
  // range inside CatchUp emits structureChanged just once, at the end.
  catching_up_ = true;
  CatchUp();
  catching_up_ = false;
  // The view holds every row again, so a row asked for meanwhile can be shown; before
  // the selection follows, whose current row would only scroll it to the edge.
  const int row = std::exchange(pending_show_row_, -1);
  if (row >= 0) ShowRow(row);
  if (std::exchange(structure_changed_, false)) emit structureChanged();
}

void PoiTableModel::StructureChanged() {
  if (catching_up_)
    structure_changed_ = true;
  else
    emit structureChanged();
}

void PoiTableModel::CatchUp() {
  const int count = doc_.table.RowCount();
  const Pending pending = pending_;
  pending_ = Pending::None;
  // A reset is due when one was noted, when appends did not end where next_append_ expected, or
  // when the count moved with nothing noted.
  if (pending == Pending::Reset || (pending == Pending::Appended && count != next_append_) ||
      (pending == Pending::None && count != shown_rows_)) {
    Resync();
    return;
  }
  // E.g. going from 10 shown rows to 12 gives one insert of rows 10 to 11.
  if (pending == Pending::Appended && count > shown_rows_) {
    beginInsertRows({}, shown_rows_, count - 1);
    shown_rows_ = count;
    endInsertRows();
    StructureChanged();
  }
  if (pending_redraw_) {
    pending_redraw_ = false;
    if (shown_rows_ > 0) emit dataChanged(index(0, 0), index(shown_rows_ - 1, kColumnCount - 1));
  }
}

void PoiTableModel::ShowRow(int row) {
  // Requests for a negative row or an empty table are dropped; while suspended, only the latest
  // request is kept.
  if (row < 0 || doc_.table.RowCount() == 0) return;
  if (suspend_depth_ > 0) {
    pending_show_row_ = row;
    return;
  }
  emit showRowRequested(row);
}

void PoiTableModel::FitColumn(int column) { emit fitColumnRequested(column); }

void PoiTableModel::FitAllColumns() { emit fitColumnRequested(-1); }

void PoiTableModel::SortMarkChanged(int column, bool ascending) { emit sortMarkChanged(column, ascending); }

void PoiTableModel::DisplaySettingChanged(int code) {
  // A display setting can change how any cell looks, so the whole table is repainted.
  emit displaySettingChanged(code);
  RedrawAll();
}

}  // namespace quill::app
