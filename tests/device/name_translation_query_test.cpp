// The name query dialog's two fields follow each other.
#include "device/name_translation_query.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Typing in either field rewrites the other. Latin-1 text reads the same in both, and an
// incomplete escape is kept as typed. Only the part after the last backslash is converted.
TEST(NameQueryFieldsTest, TypingInEitherFieldShowsTheOtherForm) {
  struct Case {
    const char* what;
    bool typed_in_tomtom_field;
    std::u16string typed;
    std::u16string tomtom, file;
  } cases[] = {
      {"device name escaped", true, u"Ruta 中 €.ov2", u"Ruta 中 €.ov2", u"Ruta }J+O }BJO.ov2"},
      {"escapes decoded", false, u"Ruta }J+O }BJO.ov2", u"Ruta 中 €.ov2", u"Ruta }J+O }BJO.ov2"},
      {"Latin-1 the same in both", true, u"Café.ov2", u"Café.ov2", u"Café.ov2"},
      {"short escape left as typed", false, u"a}J+", u"a}J+", u"a}J+"},
      {"only the last component", false, u"}J+O\\}J+O", u"}J+O\\中", u"}J+O\\}J+O"},
  };
  for (const Case& c : cases) {
    NameQueryFields fields;
    if (c.typed_in_tomtom_field) {
      fields.EditTomTomName(c.typed);
    } else {
      fields.EditFileName(c.typed);
    }
    EXPECT_EQ(fields.tomtom_name(), c.tomtom) << c.what;
    EXPECT_EQ(fields.file_name(), c.file) << c.what;
  }
}

// 400 characters are cut to kNameQueryFieldCap in the typed field and in the one derived from it.
TEST(NameQueryFieldsTest, TypedTextIsHeldToTheFieldLimit) {
  NameQueryFields fields;
  fields.EditFileName(std::u16string(400, u'a'));
  EXPECT_EQ(fields.file_name().size(), kNameQueryFieldCap);
  EXPECT_EQ(fields.tomtom_name().size(), kNameQueryFieldCap);
}

}  // namespace
}  // namespace quill
