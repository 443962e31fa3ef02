#pragma once
// The 24 option flags of section Options, in the order the settings file, the
// options dialog and the in-memory array share, with their defaults.

namespace quill {

enum OptionFlag : int {
  kShowMenuBar = 0,
  kShowToolbar = 1,
  kLargeToolbar = 2,
  kWrapToolbar = 3,
  kLngFirst = 4,
  kDmsFormat = 5,
  kCompassDirection = 6,
  kAutoColumn = 7,
  kShowDistance = 8,
  kMetricUnit = 9,
  kRecentFile = 10,
  kFadeWindow = 11,
  kShadeTable = 12,
  kShowStatusBar = 13,
  kSignalMark = 14,
  kOptimisePoi = 15,
  kCheckName = 16,
  kAutoBp = 17,
  kOpenLast = 18,
  kTranslateName = 19,
  kBackupFile = 20,
  kGoogleMapsCookie = 21,
  kGoogleMapsMemo = 22,
  kGoogleMapsRoute = 23,
};
inline constexpr int kOptionCount = 24;

inline constexpr const char16_t* kOptionKeys[kOptionCount] = {
    u"Show Menu Bar",     u"Show Toolbar",     u"Large Toolbar",      u"Wrap Toolbar",
    u"Lng First",         u"DMS Format",       u"Compass Direction",  u"Auto Column",
    u"Show Distance",     u"Metric Unit",      u"Recent File",        u"Fade Window",
    u"Shade Table",       u"Show Status Bar",  u"Signal Mark",        u"Optimise POI",
    u"Check Name",        u"Auto BP",          u"Open Last",          u"Translate Name",
    u"Backup File",       u"Google Maps Cookie", u"Google Maps Memo", u"Google Maps Route",
};

inline constexpr int kOptionDefaults[kOptionCount] = {
    1, 1, 1, 1,  // menu bar, toolbar, large, wrap
    0, 0, 0, 1,  // Lng first, DMS, compass, auto column
    0, 1, 1, 0,  // show distance, metric, recent file, fade
    0, 1, 0, 1,  // shade, status bar, signal mark, optimise
    0, 0, 0, 0,  // check name, auto BP, open last, translate name
    1, 1, 1, 1,  // backup file, cookie, memo, route
};

// Adjacent Distance is kept beside the table rather than in it.
inline constexpr int kAdjacentDistanceDefault = 1;

}  // namespace quill
