/*
 * Looks up program texts and menu labels by id in tables sorted by id, and fills their
 * printf-style placeholders. FormatText scans the format once, copying plain text and handling %%,
 * "%:" and unknown conversions itself. Each known conversion, with its flags, width and precision,
 * goes to FormatOne together with the next argument. FormatOne converts the argument to the type
 * the conversion needs and prints it through snprintf, except %s and %c, which it builds directly
 * in UTF-16.
 */
#include "core/string_table.h"

#include <algorithm>
#include <cstdio>

#include "core/string_table_data.h"

namespace quill {
namespace {

std::u16string_view Find(const StringEntry* begin, std::size_t size, int id) {
  const StringEntry* end = begin + size;
  const StringEntry* it =
      std::lower_bound(begin, end, id, [](const StringEntry& e, int key) { return e.id < key; });
  if (it == end || it->id != id) return {};
  return it->text;
}

std::u16string Ascii(const char* s) {
  std::u16string out;
  while (*s) out.push_back(static_cast<unsigned char>(*s++));
  return out;
}

// A message box gets its one argument as text, also where the message shows a
// number ("Eliminados %d POIs duplicados"): the text's leading integer.
long long TextAsNumber(std::u16string_view text) {
  std::size_t i = 0;
  bool negative = i < text.size() && text[i] == u'-';
  if (negative) ++i;
  long long v = 0;
  // Digits stop being added once v reaches 10^17, so v * 10 + 9 always fits in a long long. "12
  // POIs" gives 12, "-5x" gives -5, and "abc" gives 0.
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && v < 100000000000000000LL; ++i)
    v = v * 10 + (text[i] - u'0');
  return negative ? -v : v;
}

// One printf conversion with its flags, width and precision, as the C library does it.
std::u16string FormatOne(char conv, const std::string& spec, const FormatArg& arg) {
  char buf[512];
  // The spec holds only flags, width and precision; the length modifier is added to match the type
  // passed, "lld" here for a long long.
  std::string f = "%" + spec;
  switch (conv) {
    case 'd':
    case 'i': {
      long long v = std::holds_alternative<long long>(arg) ? std::get<long long>(arg)
                    : std::holds_alternative<double>(arg) ? static_cast<long long>(std::get<double>(arg))
                                                          : TextAsNumber(std::get<std::u16string_view>(arg));
      f += "lld";
      std::snprintf(buf, sizeof buf, f.c_str(), v);
      return Ascii(buf);
    }
    case 'u':
    case 'x':
    case 'X': {
      // Only an integer argument is used here; a double or a text prints as 0.
      long long v = std::holds_alternative<long long>(arg) ? std::get<long long>(arg) : 0;
      f += "ll";
      f += conv;
      // Windows formats 32-bit values: a negative int prints as its unsigned 32-bit form.
      std::snprintf(buf, sizeof buf, f.c_str(), static_cast<unsigned long long>(static_cast<std::uint32_t>(v)));
      return Ascii(buf);
    }
    case 'f':
    case 'e':
    case 'g': {
      // An integer argument is widened to double; a text prints as 0.0.
      double v = std::holds_alternative<double>(arg) ? std::get<double>(arg)
                 : std::holds_alternative<long long>(arg) ? static_cast<double>(std::get<long long>(arg))
                                                          : 0.0;
      f += conv;
      std::snprintf(buf, sizeof buf, f.c_str(), v);
      return Ascii(buf);
    }
    case 'c': {
      // An integer becomes one UTF-16 code unit; a text gives its first unit.
      if (std::holds_alternative<long long>(arg)) return std::u16string(1, static_cast<char16_t>(std::get<long long>(arg)));
      if (std::holds_alternative<std::u16string_view>(arg)) {
        auto sv = std::get<std::u16string_view>(arg);
        return sv.empty() ? std::u16string() : std::u16string(1, sv[0]);
      }
      return {};
    }
    case 's': {
      std::u16string s = std::holds_alternative<std::u16string_view>(arg)
                             ? std::u16string(std::get<std::u16string_view>(arg))
                             : std::u16string();
      // Width and precision for strings: %.Ns cuts, %Ns pads on the left (%-Ns on the right).
      bool left = spec.find('-') != std::string::npos;
      std::size_t dot = spec.find('.');
      // The width comes from the digits before the dot once the flag characters are removed: spec
      // "-8.3" with "abcdef" first cuts the text to "abc" and then pads it on the right to eight
      // units. A '0' flag still pads with spaces.
      std::string width_part = spec.substr(0, dot);
      width_part.erase(std::remove_if(width_part.begin(), width_part.end(), [](char c) { return c < '0' || c > '9'; }),
                       width_part.end());
      if (dot != std::string::npos) {
        std::size_t prec = std::strtoul(spec.c_str() + dot + 1, nullptr, 10);
        if (s.size() > prec) s.resize(prec);
      }
      std::size_t width = width_part.empty() ? 0 : std::strtoul(width_part.c_str(), nullptr, 10);
      if (s.size() < width) {
        if (left) s.append(width - s.size(), u' ');
        else s.insert(0, width - s.size(), u' ');
      }
      return s;
    }
  }
  // Only reached for a conversion that none of the cases handle, which prints nothing.
  return {};
}

}  // namespace

std::u16string_view LoadText(int id) { return Find(kStringTable, kStringTableSize, id); }

std::u16string_view MenuText(int command) { return Find(kMenuTexts, kMenuTextsSize, command); }

std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args) {
  std::u16string out;
  out.reserve(format.size() + 32);
  auto next_arg = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    char16_t c = format[i];
    if (c != u'%') {
      out.push_back(c);
      continue;
    }
    // A lone '%' at the very end is kept as it is.
    if (i + 1 >= format.size()) {
      out.push_back(c);
      break;
    }
    if (format[i + 1] == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    // "%:" stands for a plain colon in the default-name texts.
    if (format[i + 1] == u':') {
      out.push_back(u':');
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::string spec;
    // The characters that may form flags, width and precision; they are collected as ASCII to
    // build the snprintf spec.
    while (j < format.size() && (format[j] == u'-' || format[j] == u'+' || format[j] == u' ' || format[j] == u'#' ||
                                 format[j] == u'0' || format[j] == u'.' || (format[j] >= u'1' && format[j] <= u'9'))) {
      spec.push_back(static_cast<char>(format[j]));
      ++j;
    }
    // Length modifiers (l, h, I64 ...) carry no meaning for us.
    while (j < format.size() && (format[j] == u'l' || format[j] == u'h' || format[j] == u'L')) ++j;
    // The format ends before a conversion letter, so the rest of it, including the '%', is copied
    // unchanged.
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    char conv = static_cast<char>(format[j]);
    // An unknown conversion such as "%5q" is copied as written and uses up no argument.
    if (std::string("diuxXfegcs").find(conv) == std::string::npos) {
      out.append(format.substr(i, j - i + 1));
      i = j;
      continue;
    }
    // A missing argument leaves the placeholder out; arguments left over are ignored.
    // FormatText(u"%03d%%", {7}) gives "007%".
    if (next_arg != args.end()) {
      out += FormatOne(conv, spec, *next_arg);
      ++next_arg;
    }
    i = j;
  }
  return out;
}

std::u16string FormatMessage(int id, std::initializer_list<FormatArg> args) {
  return FormatText(LoadText(id), args);
}

}  // namespace quill
