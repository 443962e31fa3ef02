#pragma once
// Similar names: one name occurs in the other ignoring letter case, or the two compare
// equal when letter case, width, spaces, punctuation and symbols are ignored (accents
// count). Each name is folded and keyed once; an automaton over all folded names finds
// the names inside a name, so no pair of rows is compared on its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct NameForm {
  std::u16string folded;  // case-folded
  std::string key;        // collation key at the strength described above
};

// Builds the forms of many names with one collator (not thread-safe across calls).
class NameFormer {
 public:
  NameFormer();
  ~NameFormer();
  NameFormer(const NameFormer&) = delete;
  NameFormer& operator=(const NameFormer&) = delete;
  NameForm Form(std::u16string_view name);

 private:
  struct Impl;
  Impl* impl_;
};

bool FormsSimilar(const NameForm& a, const NameForm& b);

class SimilarNameIndex {
 public:
  // `forms[slot]`; slots not `alive` never match.
  SimilarNameIndex(const std::vector<NameForm>& forms, const std::vector<bool>& alive);
  // Every alive slot after `slot` whose name is similar to its name, ascending.
  void FindSimilar(int slot, std::vector<int>& out) const;

 private:
  struct Lists {  // list i is items[begin[i], begin[i + 1])
    std::vector<std::uint32_t> begin{0};
    std::vector<int> items;
    void AddAfter(int list, int slot, std::vector<int>& out) const;
  };
  std::vector<int> pattern_of_slot_;  // -1: empty or dead
  std::vector<int> key_of_slot_;      // -1: dead
  Lists slots_of_pattern_;
  Lists containers_of_pattern_;  // slots whose name holds the pattern (itself too)
  Lists patterns_in_slot_;       // patterns found inside the slot's name
  Lists slots_of_key_;
};

// The same answer by comparing `slot` with every later slot.
void FindSimilarByScan(const std::vector<NameForm>& forms, const std::vector<bool>& alive, int slot,
                       std::vector<int>& out);

}  // namespace quill
