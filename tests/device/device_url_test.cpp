// Device addresses: names stay inside their folder.
#include "device/device_url.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(DeviceUrlTest, NamesBecomeOnePathSegment) {
  const struct {
    const char* name;
    std::u16string text;
    std::string encoded;
  } cases[] = {
      {"space", u"Radares fijos", "Radares%20fijos"},
      {"UTF-8 bytes", u"caf\u00e9", "caf%C3%A9"},
      {"pchar punctuation kept", u"a-b_(c)&d+e=f:g@h~!$',;*", "a-b_(c)&d+e=f:g@h~!$',;*"},
      {"slash and dots cannot climb", u"../x", "..%2Fx"},
      {"query, fragment, backslash", u"a?b#c\\d", "a%3Fb%23c%5Cd"},
      {"percent is escaped itself", u"100%", "100%25"},
      {"control and quote", u"a\"b<c>\x7f", "a%22b%3Cc%3E%7F"},
  };
  // The name is turned into UTF-8 and percent-encoded with upper-case hex. Letters, digits and the
  // punctuation allowed in an RFC 3986 path segment stay. Slash, backslash, ?, #, %, quote, angle
  // brackets and control bytes are escaped, so "../x" stays one segment.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeDevicePathSegment(c.text), c.encoded);
  }
}

TEST(DeviceUrlTest, AddressesOfTheProtocol) {
  const std::string base = "http://127.0.0.1:8080";
  // The POI listing asks for the folder with ?dd; capture listings and probes go to the folder of
  // the device kind.
  EXPECT_EQ(DeviceListingUrl(base, DeviceMode::kPoiFiles, 0), base + "/personal/pois/?dd");
  EXPECT_EQ(DeviceListingUrl(base, DeviceMode::kCaptures, kDeviceKindDumps), base + "/dumps");
  EXPECT_EQ(DeviceListingUrl(base, DeviceMode::kCaptures, kDeviceKindScreendump), base + "/personal/screendump");
  // A file address is the folder, the encoded name, a dot and the extension.
  EXPECT_EQ(DeviceFileUrl(base, kDevicePoiFolder, u"Mis sitios", "ov2"), base + "/personal/pois/Mis%20sitios.ov2");
  EXPECT_EQ(DeviceProbeUrl(base, kDeviceKindDumps), base + "/dumps");
  EXPECT_EQ(DeviceProbeUrl(base, kDeviceKindScreendump), base + "/personal/screendump");
  EXPECT_EQ(DeviceCaptureDeleteUrl(base), base + "/dumps/delete");
}

}  // namespace
}  // namespace quill
