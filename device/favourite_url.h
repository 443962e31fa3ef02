#pragma once
// A POI handed to the device maker's desktop service as a new favourite, by URL.
#include <functional>
#include <optional>
#include <string>

#include "core/document.h"

namespace quill {

// tomtomhome:geo:lat=..&long=..&name=.. for `row`: coordinates in plain decimal
// degrees, the name's "%" and "&" as spaces and "#" escaped, so no character of the
// name can end a field or start a fragment.
std::string FavouriteUrl(const Document& doc, int row);

// Whether the command can run: a favourite needs both coordinates.
bool CanBeFavourite(const Document& doc, int row);

// The program that takes the URL as its one argument: the one named by
// QUILLMAP_FAVOURITE_HANDLER, else the desktop's opener when the desktop has a
// default application for the scheme (`has_desktop_default` asks it). nullopt when
// no service is there.
std::optional<std::string> FavouriteHandler(const std::function<const char*(const char*)>& environment,
                                            const std::function<bool()>& has_desktop_default);

}  // namespace quill
