// Which geocoder a run asks: protocol, URL and key from the environment and settings.
#include "online/geocoder_config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/profile.h"

namespace quill {
namespace {

// Sets the variables for one test and puts back what was there.
class GeocoderEnvironment {
 public:
  // Records each listed variable's current value, or that it was absent, and then unsets it, so
  // every test starts with none of them set whatever the shell exported.
  GeocoderEnvironment() {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
  }
  // Puts each saved variable back: one that had a value gets it again, and one that was absent is
  // unset, which also undoes any setenv the test made on these names.
  ~GeocoderEnvironment() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

 private:
  // Only these names are saved and restored; a test that sets any other variable leaves it changed
  // after the test ends.
  static constexpr const char* kNames[] = {"QUILLMAP_OFFLINE", "QUILLMAP_GEOCODER_URL", "QUILLMAP_GEOCODER_PROTOCOL"};
  // Each name is kept as a pointer into kNames, whose string literals outlive every object.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(GeocoderConfigTest, ProtocolUrlAndKey) {
  GeocoderEnvironment env;
  const struct {
    const char* name;
    const char* env_protocol;
    const char* settings;
    GeocoderProtocol protocol;
    const char* url;
    const char* key;
  } kCases[] = {
      {"new user", nullptr, "", GeocoderProtocol::kNominatim, "https://nominatim.openstreetmap.org", ""},
      {"google by setting", nullptr, "[Endpoints]\nGeocoder Protocol=Google\nGeocoder Key= abc \n",
       GeocoderProtocol::kGoogle, "http://maps.googleapis.com", "abc"},
      {"own URL", nullptr, "[Endpoints]\nGeocoder Protocol=google\nGeocoder URL=http://geo.example/\n",
       GeocoderProtocol::kGoogle, "http://geo.example", ""},
      {"environment wins", "nominatim", "[Endpoints]\nGeocoder Protocol=google\nGeocoder Key=abc\n",
       GeocoderProtocol::kNominatim, "https://nominatim.openstreetmap.org", ""},
      {"unknown name", "bing", "", GeocoderProtocol::kNominatim, "https://nominatim.openstreetmap.org", ""},
  };
  // The protocol variable is set or unset for every case because the environment object only
  // clears it once, so one case's value would otherwise reach the next.
  for (const auto& c : kCases) {
    if (c.env_protocol)
      setenv("QUILLMAP_GEOCODER_PROTOCOL", c.env_protocol, 1);
    else
      unsetenv("QUILLMAP_GEOCODER_PROTOCOL");
    auto config = ResolveGeocoder(Profile::FromText(c.settings));
    // ASSERT stops the whole loop at the first case that yields no configuration; the case name is
    // streamed so the failure says which one.
    ASSERT_TRUE(config.has_value()) << c.name;
    EXPECT_EQ(config->protocol, c.protocol) << c.name;
    EXPECT_EQ(config->base_url, c.url) << c.name;
    EXPECT_EQ(config->key, c.key) << c.name;
  }
}

// With the offline flag set and no URL there is no configuration at all; once an explicit loopback
// URL is set a configuration comes back carrying exactly that URL.
TEST(GeocoderConfigTest, OfflineReachesOnlyThisMachine) {
  GeocoderEnvironment env;
  setenv("QUILLMAP_OFFLINE", "1", 1);
  EXPECT_FALSE(ResolveGeocoder(Profile::FromText("")).has_value());
  setenv("QUILLMAP_GEOCODER_URL", "http://127.0.0.1:9", 1);
  auto config = ResolveGeocoder(Profile::FromText(""));
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->base_url, "http://127.0.0.1:9");
}

}  // namespace
}  // namespace quill
