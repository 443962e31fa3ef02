#pragma once
// The two fields of the name query dialog: typing in one shows the other form.
#include <string>
#include <string_view>

namespace quill {

inline constexpr std::size_t kNameQueryFieldCap = 259;

class NameQueryFields {
 public:
  // The person typed in the device-name field; the file-name field follows.
  void EditTomTomName(std::u16string_view text);
  // The person typed in the file-name field; the device-name field follows.
  void EditFileName(std::u16string_view text);

  const std::u16string& tomtom_name() const { return tomtom_name_; }
  const std::u16string& file_name() const { return file_name_; }

 private:
  std::u16string tomtom_name_;
  std::u16string file_name_;
};

}  // namespace quill
