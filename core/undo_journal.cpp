/*
 * Keeps up to kSlots undo steps, each a singly linked chain of UndoNode with the newest change at
 * its head, plus a current index naming the last step done (-1 for none). RecordChange is where
 * nodes are created. In NewStep state it advances the index, pushing the oldest step out when the
 * slots are full, frees the redo steps past the index, and then either installs a parked insert as
 * the whole step or opens a fresh chain. In PendingInsert state the node goes to the single parked
 * slot instead. Undo and redo code reaches the slots directly through Slot and SetCurrentIndex.
 */
#include "core/undo_journal.h"

namespace quill {

// Each next is detached before its owner is reset, so no node is destroyed while still holding a
// chain, and freeing a long step keeps a constant stack depth.
UndoNode::~UndoNode() {
  std::unique_ptr<UndoNode> rest = std::move(next);
  while (rest) {
    std::unique_ptr<UndoNode> after = std::move(rest->next);
    rest.reset();
    rest = std::move(after);
  }
}

UndoJournal::UndoJournal() = default;
UndoJournal::~UndoJournal() = default;
UndoJournal::UndoJournal(UndoJournal&&) noexcept = default;
UndoJournal& UndoJournal::operator=(UndoJournal&&) noexcept = default;

// An index of -1 means no step is left to undo.
bool UndoJournal::CanUndo() const { return current_ >= 0 && slots_[current_] != nullptr; }

// At the last slot there is no later step to redo.
bool UndoJournal::CanRedo() const { return current_ < kSlots - 1 && slots_[current_ + 1] != nullptr; }

void UndoJournal::Clear() {
  for (auto& slot : slots_) slot.reset();
  current_ = -1;
  parked_.reset();
}

void UndoJournal::DiscardParkedInsert() { parked_.reset(); }

void UndoJournal::FreeTail(int from) {
  // Stops at the first empty slot, taking it as the end of the redo tail.
  for (int i = from; i < kSlots && slots_[i]; ++i) slots_[i].reset();
}

UndoNode* UndoJournal::RecordChange(UndoKind kind, int row, bool modified, int base_flag) {
  // While Undo or Redo hold the state at Replaying, nothing is recorded and the caller gets
  // nullptr.
  if (state_ == JournalState::Replaying) return nullptr;
  // A Recording journal without a current step behaves as a new one.
  if (state_ == JournalState::NewStep || (state_ == JournalState::Recording && current_ < 0)) {
    ++current_;
    // With all 64 slots used, index 64 drops slot 0's step and shifts the rest down one, so the
    // new step takes slot 63.
    if (current_ >= kSlots) {
      slots_[0].reset();
      for (int i = 1; i < kSlots; ++i) slots_[i - 1] = std::move(slots_[i]);
      current_ = kSlots - 1;
    }
    // Opening a step discards every step that had been undone and could still be redone.
    FreeTail(current_);
    // A parked insert becomes the whole new step. The state goes back to NewStep so the next
    // change opens another step, and this call records nothing else.
    if (parked_) {
      slots_[current_] = std::move(parked_);
      state_ = JournalState::NewStep;
      return nullptr;
    }
    state_ = JournalState::Recording;
  }
  auto node = std::make_unique<UndoNode>();
  node->kind = kind;
  node->row = row;
  node->modified_or_new_base = modified ? 1 : 0;
  node->base_flag = base_flag;
  UndoNode* made = node.get();
  // While an insert is pending, the newest node replaces any parked one and waits there until a
  // later NewStep change moves it into a slot.
  if (state_ == JournalState::PendingInsert) {
    parked_ = std::move(node);
  } else {
    // Prepending keeps the newest change at the head of the chain.
    node->next = std::move(slots_[current_]);
    slots_[current_] = std::move(node);
  }
  return made;
}

UndoNode* UndoJournal::CurrentHead() {
  if (current_ < 0) return nullptr;
  return slots_[current_].get();
}

void UndoJournal::MarkAllModified() {
  auto mark = [](UndoNode* n) {
    for (; n; n = n->next.get())
      if (n->kind != UndoKind::SetBase && n->kind != UndoKind::ToggleDistance) n->modified_or_new_base = 1;
  };
  for (auto& slot : slots_) mark(slot.get());
  mark(parked_.get());
}

std::size_t UndoJournal::StepSize(int i) const {
  if (i < 0 || i >= kSlots) return 0;
  std::size_t n = 0;
  for (const UndoNode* p = slots_[i].get(); p; p = p->next.get()) ++n;
  return n;
}

}  // namespace quill
