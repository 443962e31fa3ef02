#include "core/string_table.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(StringTable, TextsStandAsQuoted) {
  EXPECT_EQ(LoadText(14219), u"El contenido del archivo es desconocido\n\n%s");
  EXPECT_EQ(LoadText(13111), u"Leyendo datos del archivo...  %d%%");
  EXPECT_EQ(LoadText(14318), u"Fijo");
  EXPECT_EQ(LoadText(14329), u"Paso a nivel sin barreras");
  EXPECT_EQ(LoadText(sid::kListo), u"Listo");
  EXPECT_EQ(LoadText(14103), u"Telf");
  EXPECT_TRUE(LoadText(99999).empty());
  EXPECT_EQ(MenuText(1062), u"Acerca de Quillmap...");
}

TEST(FormatText, FillsPlaceholdersAsPrintfDoes) {
  EXPECT_EQ(FormatMessage(14219, {u"a.ov2"}), u"El contenido del archivo es desconocido\n\na.ov2");
  EXPECT_EQ(FormatMessage(13111, {42LL}), u"Leyendo datos del archivo...  42%");
  EXPECT_EQ(FormatMessage(14474, {3LL, 7LL, u"P", 12LL, 5LL, 9LL}), u"Nuevo POI 3/7 PM 12:05:09");
  EXPECT_EQ(FormatText(u"%05d|%-3s|%3s|%.2s", {42LL, u"ab", u"c", u"xyz"}), u"00042|ab |  c|xy");
  EXPECT_EQ(FormatText(u"%.1f km", {1.5}), u"1.5 km");
  EXPECT_EQ(FormatText(u"%x %X %u", {255LL, 255LL, -1LL}), u"ff FF 4294967295");
  EXPECT_EQ(FormatText(u"100%% %q %", {}), u"100% %q %");
  // Missing arguments print nothing rather than reading garbage.
  EXPECT_EQ(FormatText(u"a%sb%dc", {}), u"abc");
  // A message box's one argument is text, also where the message shows a number.
  EXPECT_EQ(FormatMessage(14214, {u"12"}), u"Eliminados 12 POIs duplicados");
}

}  // namespace
}  // namespace quill
