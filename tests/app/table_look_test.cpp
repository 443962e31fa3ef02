// The table's look as the settings file and the font dialog set it: the text colour
// of ordinary rows and the small picture every row shows.
#include <QBrush>
#include <QColorDialog>
#include <QFontDialog>
#include <QIcon>

#include "core/profile.h"
#include "core/settings.h"
#include "core/settings_path.h"
#include "tests/app/gui_fixture.h"

namespace quill::app::test {
namespace {

class TableLook : public GuiTest {
 protected:
  // Restarts the window on a settings file holding `font` in section Font.
  void RestartWith(const std::vector<std::pair<std::u16string, std::u16string>>& font) {
    window_.reset();
    const auto ini = PathFromText(U(Path(QStringLiteral("quillmap.ini"))));
    Profile profile;
    profile.Load(ini);
    for (const auto& [key, value] : font) profile.WriteString(u"Font", key, value);
    ASSERT_TRUE(profile.Save(ini));
    window_ = std::make_unique<MainWindow>(Path(QStringLiteral("quillmap.ini")));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void AddRow(const char16_t* name, bool with_coordinates) {
    const int r = InsertPoiRow(doc(), kAppendRow, name, false);
    if (with_coordinates) {
      SetCoordinateCell(doc(), kColLng, u"-3.5", r, true);
      SetCoordinateCell(doc(), kColLat, u"40.5", r, true);
    }
  }
  QVariant Data(int row, int column, int role) { return view()->model()->data(view()->model()->index(row, column), role); }
  QColor RowColour(int row) { return Data(row, kColName, Qt::ForegroundRole).value<QBrush>().color(); }
  Profile SavedSettings() {
    Profile saved;
    saved.Load(PathFromText(U(Path(QStringLiteral("quillmap.ini")))));
    return saved;
  }
};

TEST_F(TableLook, StoredTextColourColoursOrdinaryRowsOnly) {
  // 0x00BBGGRR: 32768 is green.
  RestartWith({{u"Name", u"DejaVu Sans"}, {u"Color", u"32768"}});
  AddRow(u"Completo", true);
  AddRow(u"Sin coordenadas", false);
  EXPECT_EQ(RowColour(0), QColor(0, 128, 0));
  EXPECT_EQ(RowColour(1), QColor(255, 0, 0));

  // Without a face name the colour is not read either: the table keeps its own look.
  RestartWith({{u"Name", u""}, {u"Color", u"32768"}});
  AddRow(u"Completo", true);
  EXPECT_EQ(RowColour(0), QGuiApplication::palette().color(QPalette::Text));
}

TEST_F(TableLook, FontDialogColourIsAppliedAndStored) {
  AddRow(u"Completo", true);
  const QColor chosen(10, 20, 200);
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    bool offered = false;
    WhenModal([&](QWidget* w) {
      auto* fonts = qobject_cast<QFontDialog*>(w);
      ASSERT_NE(fonts, nullptr);
      auto* pick = fonts->findChild<QPushButton*>(QStringLiteral("fontColour"));
      ASSERT_NE(pick, nullptr);
      offered = true;
      WhenModal([&](QWidget* c) {
        auto* colours = qobject_cast<QColorDialog*>(c);
        ASSERT_NE(colours, nullptr);
        colours->setCurrentColor(chosen);
        colours->accept();
      });
      pick->click();
      if (accept) fonts->accept(); else fonts->reject();
    });
    window_->RunCommand(1054);
    EXPECT_TRUE(offered);
    if (accept) {
      EXPECT_EQ(RowColour(0), chosen);
    } else {
      EXPECT_EQ(RowColour(0), QGuiApplication::palette().color(QPalette::Text));
    }
  }
  ASSERT_TRUE(window_->close());
  EXPECT_EQ(SavedSettings().GetInt(u"Font", u"Color", -1), int(Rgb(10, 20, 200)));
}

TEST_F(TableLook, EveryRowShowsTheSmallPictureInItsNameCell) {
  for (const char16_t* name : {u"Uno", u"Dos", u"Tres"}) AddRow(name, true);
  AddRow(u"Sin coordenadas", false);
  for (int row = 0; row < 4; ++row) {
    const QIcon icon = Data(row, kColName, Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << row;
    EXPECT_FALSE(Data(row, kColLng, Qt::DecorationRole).isValid()) << row;
  }
}

// Fitting the name column leaves room for the picture too, so the longest name is
// not cut with an ellipsis.
TEST_F(TableLook, FittedNameColumnHoldsTheLongestNameBesideItsPicture) {
  AddRow(u"Sagrada Familia de Barcelona", true);
  AddRow(u"Uno", true);
  view()->FitColumn(kColName);
  const int text = view()->fontMetrics().horizontalAdvance(QStringLiteral("Sagrada Familia de Barcelona"));
  EXPECT_GE(view()->columnWidth(kColName), text + 16 + 14) << text;
}

}  // namespace
}  // namespace quill::app::test
