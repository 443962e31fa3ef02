/*
 * Checks RecentFiles. Add puts a path at the top, and a path already listed in any letter case
 * moves the existing entry instead of adding a copy. The list is cut to the file count. Label
 * numbers entries from 1 and shows each one in display form.
 */
#include "formats/recent_files.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(RecentFiles, AddMovesToTopAndKeepsFileCount) {
  RecentFiles recent(3);
  recent.Add(u"/a/1.ov2");
  recent.Add(u"/a/2.ov2");
  recent.Add(u"/a/3.ov2");
  recent.Add(u"/a/4.ov2");  // the oldest falls off
  EXPECT_EQ(recent.entries(), (std::vector<std::u16string>{u"/a/4.ov2", u"/a/3.ov2", u"/a/2.ov2"}));
  recent.Add(u"/A/2.OV2");  // found without regard to case: moves, no copy
  // The moved entry keeps the spelling it was first stored with.
  EXPECT_EQ(recent.entries(), (std::vector<std::u16string>{u"/a/2.ov2", u"/a/4.ov2", u"/a/3.ov2"}));
  recent.Add(u"/a/Ñandú.ov2");
  // Case matching also covers accented capitals, so this moves the earlier entry, which keeps its
  // first spelling.
  recent.Add(u"/a/ñANDÚ.ov2");
  EXPECT_EQ(recent.size(), 3);
  EXPECT_EQ(recent.entries()[0], u"/a/Ñandú.ov2");
  recent.SetFileCount(1);
  EXPECT_EQ(recent.size(), 1);
  recent.SetFileCount(12);  // out of range reads as 7
  EXPECT_EQ(recent.file_count(), 7);
}

TEST(RecentFiles, LabelsShowTheDisplayForm) {
  UserFolders folders{u"/home/ana", u"/home/ana/Escritorio-xdg", u"/home/ana/Docs"};
  RecentFiles recent;
  recent.Assign({u"/home/ana/Docs/rutas/a.ov2", u"/home/ana/Escritorio-xdg/b.kml", u"/home/ana/x/}J+O.ov2",
                 u"/srv/c.ov2", u"/home/anab/d.ov2"});
  EXPECT_EQ(recent.Label(1, folders), u"&1 Mis Documentos/rutas/a.ov2");
  EXPECT_EQ(recent.Label(2, folders), u"&2 Escritorio/b.kml");
  EXPECT_EQ(recent.Label(3, folders), u"&3 x/\u4E2D.ov2");
  EXPECT_EQ(recent.Label(4, folders), u"&4 /srv/c.ov2");
  // "/home/anab" starts with the home folder's text but is not inside it, so its label keeps the
  // full path.
  EXPECT_EQ(recent.Label(5, folders), u"&5 /home/anab/d.ov2");
  // An index past the end gives an empty label.
  EXPECT_EQ(recent.Label(6, folders), u"");
}

}  // namespace
}  // namespace quill
