/*
 * Finds similar names among many. NameFormer turns each name into a case-folded text and a
 * collation key. SimilarNameIndex groups slots by equal key and by equal folded text, and feeds
 * each distinct folded text into an Aho-Corasick automaton. Each folded name is then scanned to
 * record which patterns it contains, all stored in compact CSR lists. FindSimilar joins the slots
 * sharing the key, the slots containing this slot's text and the slots whose text occurs inside
 * it, keeping only later slots.
 */
#include "editing/similar_names.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace quill {
namespace {

// Aho-Corasick over UTF-16 units: every pattern that occurs in a text, in one pass.
class PatternAutomaton {
 public:
  void Add(std::u16string_view pattern, int id) {
    int node = 0;
    for (char16_t c : pattern) {
      // An edge is keyed as (node << 16) | unit in one hash map. A new edge points at the index
      // that NewNode is about to create.
      auto [it, added] = next_.try_emplace(Edge(node, c), static_cast<int>(fail_.size()));
      if (added) NewNode();
      node = it->second;
    }
    // One id per end node; the index adds each distinct folded text only once.
    pattern_[node] = id;
  }

  void Finish() {
    // Breadth first, so a node's failure target is done before the node.
    std::vector<std::vector<std::pair<char16_t, int>>> children(fail_.size());
    // Edge >> 16 recovers the parent node, and the low 16 bits give the unit.
    for (const auto& [edge, child] : next_)
      children[static_cast<std::size_t>(edge >> 16)].push_back({static_cast<char16_t>(edge & 0xFFFF), child});
    std::deque<int> queue;
    // Depth-one nodes keep failure target 0, the root.
    for (auto [c, child] : children[0]) queue.push_back(child);
    while (!queue.empty()) {
      const int node = queue.front();
      queue.pop_front();
      for (auto [c, child] : children[node]) {
        int f = fail_[node];
        while (f && !next_.count(Edge(f, c))) f = fail_[f];
        auto it = next_.find(Edge(f, c));
        // With no such edge, the failure target falls back to the root.
        fail_[child] = it != next_.end() && it->second != child ? it->second : 0;
        // The output link is the failure target if it ends a pattern, else the failure target's
        // own output link; 0 ends the chain.
        output_[child] = pattern_[fail_[child]] >= 0 ? fail_[child] : output_[fail_[child]];
        queue.push_back(child);
      }
    }
  }

  // Calls `found(id)` for every occurrence of every pattern in `text`.
  template <typename Found>
  void Scan(std::u16string_view text, Found&& found) const {
    int node = 0;
    for (char16_t c : text) {
      // On a mismatch, follow failure links; at the root with no edge, the unit is skipped.
      for (;;) {
        auto it = next_.find(Edge(node, c));
        if (it != next_.end()) {
          node = it->second;
          break;
        }
        if (!node) break;
        node = fail_[node];
      }
      // Reports the node's own pattern, then each pattern down the output chain.
      for (int n = pattern_[node] >= 0 ? node : output_[node]; n; n = output_[n]) found(pattern_[n]);
    }
  }

  PatternAutomaton() { NewNode(); }

 private:
  static std::uint64_t Edge(int node, char16_t c) { return (static_cast<std::uint64_t>(node) << 16) | c; }
  void NewNode() {
    fail_.push_back(0);
    output_.push_back(0);
    pattern_.push_back(-1);
  }
  std::unordered_map<std::uint64_t, int> next_;
  std::vector<int> fail_;
  std::vector<int> output_;   // nearest node down the failure chain that ends a pattern
  std::vector<int> pattern_;  // -1 when no pattern ends here
};

template <typename Key>
int IdOf(std::unordered_map<Key, int>& ids, const Key& key) {
  // A new key gets the next dense id, and a known key keeps its id: keys a, b, a give 0, 1, 0.
  return ids.try_emplace(key, static_cast<int>(ids.size())).first->second;
}

}  // namespace

struct NameFormer::Impl {
  UCollator* collator = nullptr;
  std::u16string folded;
  std::string key;
};

NameFormer::NameFormer() : impl_(new Impl) {
  UErrorCode status = U_ZERO_ERROR;
  // Spanish collation rules.
  impl_->collator = ucol_open("es", &status);
  // Reset so the attribute calls start from a clean status.
  status = U_ZERO_ERROR;
  // Accents count, letter case and width do not; spaces, punctuation and symbols are skipped.
  ucol_setStrength(impl_->collator, UCOL_SECONDARY);
  ucol_setAttribute(impl_->collator, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
  ucol_setMaxVariable(impl_->collator, UCOL_REORDER_CODE_SYMBOL, &status);
}

NameFormer::~NameFormer() {
  ucol_close(impl_->collator);
  delete impl_;
}

NameForm NameFormer::Form(std::u16string_view name) {
  NameForm form;
  // Only the first 255 UTF-16 units count, for both folding and key.
  const auto length = static_cast<int32_t>(std::min<std::size_t>(name.size(), 255));
  const UChar* text = reinterpret_cast<const UChar*>(name.data());
  UErrorCode status = U_ZERO_ERROR;
  // Case folding can lengthen a text, hence three units per input plus one. If folding fails, the
  // folded text is left empty, and then it never matches by containment.
  form.folded.resize(static_cast<std::size_t>(length) * 3 + 1);
  int32_t n = u_strFoldCase(reinterpret_cast<UChar*>(form.folded.data()), static_cast<int32_t>(form.folded.size()),
                            text, length, U_FOLD_CASE_DEFAULT, &status);
  form.folded.resize(U_SUCCESS(status) ? static_cast<std::size_t>(n) : 0);
  // ucol_getSortKey returns the full length it needs, so a key longer than 64 bytes is made again
  // in a buffer of exactly that size.
  form.key.resize(64);
  n = ucol_getSortKey(impl_->collator, text, length, reinterpret_cast<uint8_t*>(form.key.data()),
                      static_cast<int32_t>(form.key.size()));
  if (n > static_cast<int32_t>(form.key.size())) {
    form.key.resize(static_cast<std::size_t>(n));
    n = ucol_getSortKey(impl_->collator, text, length, reinterpret_cast<uint8_t*>(form.key.data()), n);
  }
  // Trims the buffer to the key's actual length.
  form.key.resize(static_cast<std::size_t>(n));
  return form;
}

bool FormsSimilar(const NameForm& a, const NameForm& b) {
  // Equal keys mean the names differ only in what the collator ignores, such as case or
  // punctuation.
  if (a.key == b.key) return true;
  // An empty name occurs in no other.
  const NameForm& shorter = a.folded.size() < b.folded.size() ? a : b;
  const NameForm& longer = &shorter == &a ? b : a;
  return !shorter.folded.empty() && longer.folded.find(shorter.folded) != std::u16string::npos;
}

void FindSimilarByScan(const std::vector<NameForm>& forms, const std::vector<bool>& alive, int slot,
                       std::vector<int>& out) {
  out.clear();
  if (!alive[slot]) return;
  for (int q = slot + 1; q < static_cast<int>(forms.size()); ++q)
    if (alive[q] && FormsSimilar(forms[slot], forms[q])) out.push_back(q);
}

void SimilarNameIndex::Lists::AddAfter(int list, int slot, std::vector<int>& out) const {
  if (list < 0) return;
  // List -1 (no pattern) adds nothing. Lists are in ascending slot order, so upper_bound keeps
  // only slots after `slot`.
  auto first = items.begin() + begin[list], last = items.begin() + begin[list + 1];
  out.insert(out.end(), std::upper_bound(first, last, slot), last);
}

namespace {

// Fills CSR lists from (list, slot) pairs given in ascending slot order.
template <typename Lists>
void FillLists(Lists& lists, int list_count, const std::vector<std::pair<int, int>>& pairs) {
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(list_count) + 1, 0);
  // Counting sort. Counts are shifted by one and then prefix-summed, so list sizes 2 and 1 give
  // begin 0, 2, 3.
  for (auto [list, slot] : pairs) ++counts[list + 1];
  for (int i = 0; i < list_count; ++i) counts[i + 1] += counts[i];
  lists.begin = counts;
  lists.items.resize(pairs.size());
  // counts[list] serves as a write cursor; begin was copied before this loop changes it. The pass
  // is stable, so slots stay ascending.
  for (auto [list, slot] : pairs) lists.items[counts[list]++] = slot;
}

}  // namespace

SimilarNameIndex::SimilarNameIndex(const std::vector<NameForm>& forms, const std::vector<bool>& alive) {
  const int n = static_cast<int>(forms.size());
  std::unordered_map<std::u16string_view, int> pattern_ids;
  std::unordered_map<std::string_view, int> key_ids;
  pattern_of_slot_.assign(n, -1);
  key_of_slot_.assign(n, -1);
  PatternAutomaton automaton;
  std::vector<std::pair<int, int>> pattern_slots, key_slots;
  for (int s = 0; s < n; ++s) {
    // Dead slots keep -1 for both key and pattern.
    if (!alive[s]) continue;
    key_of_slot_[s] = IdOf(key_ids, std::string_view(forms[s].key));
    key_slots.push_back({key_of_slot_[s], s});
    // An empty folded text still gets a key, but no pattern.
    if (forms[s].folded.empty()) continue;
    const std::size_t before = pattern_ids.size();
    pattern_of_slot_[s] = IdOf(pattern_ids, std::u16string_view(forms[s].folded));
    // Only the first slot with a given text adds it to the automaton.
    if (pattern_ids.size() > before) automaton.Add(forms[s].folded, pattern_of_slot_[s]);
    pattern_slots.push_back({pattern_of_slot_[s], s});
  }
  automaton.Finish();
  const int patterns = static_cast<int>(pattern_ids.size());
  FillLists(slots_of_pattern_, patterns, pattern_slots);
  FillLists(slots_of_key_, static_cast<int>(key_ids.size()), key_slots);

  std::vector<std::pair<int, int>> containers, inside;
  // A pattern can occur many times in one name; seen_at records each pattern only once per slot.
  std::vector<int> seen_at(patterns, -1);
  for (int s = 0; s < n; ++s) {
    if (pattern_of_slot_[s] < 0) continue;
    // A slot's own text is found in it, so each slot is among the containers of its own pattern.
    automaton.Scan(forms[s].folded, [&](int pattern) {
      if (seen_at[pattern] == s) return;
      seen_at[pattern] = s;
      containers.push_back({pattern, s});
      inside.push_back({s, pattern});
    });
  }
  FillLists(containers_of_pattern_, patterns, containers);
  FillLists(patterns_in_slot_, n, inside);
}

void SimilarNameIndex::FindSimilar(int slot, std::vector<int>& out) const {
  out.clear();
  if (key_of_slot_[slot] < 0) return;
  // Later slots with the same collation key.
  slots_of_key_.AddAfter(key_of_slot_[slot], slot, out);
  // Later slots whose name contains this slot's text.
  containers_of_pattern_.AddAfter(pattern_of_slot_[slot], slot, out);
  if (pattern_of_slot_[slot] >= 0) {
    // Later slots whose text occurs inside this slot's name.
    for (std::uint32_t i = patterns_in_slot_.begin[slot]; i < patterns_in_slot_.begin[slot + 1]; ++i)
      slots_of_pattern_.AddAfter(patterns_in_slot_.items[i], slot, out);
  }
  // A slot with the same text turns up in all three lists, so the result is sorted and
  // de-duplicated.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace quill
