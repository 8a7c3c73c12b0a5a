/*
 * Keeps started components in one list per type and works out, for each per-frame moment, the
 * order in which to visit them. Adding or removing members only marks the affected run lists
 * stale; they are rebuilt when that moment next runs. Live flags are read during the visit and are
 * not part of the runs, so a component that goes to rest needs no rebuild. Types are referred to
 * by index, which stays valid as the type list grows and until clear.
 */
#include "platform/engine/moment_lists.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/engine/registry.h"

namespace sp {
namespace {

// The moments by their index in the run lists (see MomentLists::momentIndex).
constexpr Moment kMomentsInIndexOrder[] = {kMomentUpdate, kMomentFixedUpdate, kMomentLateUpdate,
                                           kMomentAnimatorIK};

}  // namespace

void MomentLists::add(Component& c) {
  // A component with only trigger moments passes this test and is listed, but marks no run list
  // stale below.
  if (c.listed_ || c.moments_ == 0) return;
  auto [found, isNew] =
      typeIndex_.try_emplace(&c.type(), static_cast<std::uint32_t>(types_.size()));
  if (isNew) {
    TypeList list;
    list.type = &c.type();
    list.executionOrder = c.type().executionOrder;
    list.moments = c.moments_;
    types_.push_back(std::move(list));
  }
  const std::uint32_t index = found->second;
  TypeList& list = types_[index];
  if (list.members.size() >= std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("too many components of one type");
  // Usually the newest of its type; one that started late goes back to its creation place.
  const auto at = std::upper_bound(
      list.members.begin(), list.members.end(), c.serial(),
      [](std::uint64_t serial, const Component* member) { return serial < member->serial(); });
  // Worked out before the insert, which may invalidate the iterator; the flag has to go in at the
  // same position.
  const auto slot = static_cast<std::size_t>(at - list.members.begin());
  list.members.insert(at, &c);
  list.live.insert(list.live.begin() + static_cast<std::ptrdiff_t>(slot), runs(c) ? 1 : 0);
  // Everything behind the new member has moved up by one, and refresh finds a component's flag
  // through its slot.
  for (std::size_t i = slot; i < list.members.size(); ++i)
    list.members[i]->listSlot_ = static_cast<std::uint32_t>(i);
  c.listType_ = index;
  c.listed_ = true;
  for (std::size_t m = 0; m < kMoments; ++m)
    if (c.moments_ & kMomentsInIndexOrder[m]) runsStale_[m] = true;
}

void MomentLists::removeDestroyed() {
  for (TypeList& list : types_) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.members.size(); ++i) {
      Component* c = list.members[i];
      // Survivors slide down over the gaps and keep their order: with the second of three
      // destroyed, the third moves from slot 2 to slot 1. The pointers are read here, so destroyed
      // components must not be freed before this pass.
      if (c->destroyed_) {
        c->listed_ = false;
        continue;
      }
      c->listSlot_ = static_cast<std::uint32_t>(kept);
      list.members[kept] = c;
      list.live[kept] = list.live[i];
      ++kept;
    }
    // Nothing left this type, so its slots and the runs over them still hold.
    if (kept == list.members.size()) continue;
    list.members.resize(kept);
    list.live.resize(kept);
    for (std::size_t m = 0; m < kMoments; ++m)
      if (list.moments & kMomentsInIndexOrder[m]) runsStale_[m] = true;
  }
}

void MomentLists::clear() {
  // Resetting the mark lets a component be added again later and stops refresh from indexing a
  // list that is gone.
  for (TypeList& list : types_)
    for (Component* c : list.members) c->listed_ = false;
  types_.clear();
  typeIndex_.clear();
  for (auto& runs : runs_) runs.clear();
  runsStale_.fill(false);
}

void MomentLists::rebuildRuns(std::size_t m) {
  runsStale_[m] = false;
  std::vector<Run>& runs = runs_[m];
  runs.clear();
  // A merge of the types' lists by execution order, then creation order: the type whose next
  // component comes first runs on until another type's next component would come before it.
  struct Cursor {
    std::uint32_t type;
    std::size_t at;
  };
  std::vector<Cursor> cursors;
  for (std::size_t t = 0; t < types_.size(); ++t)
    if ((types_[t].moments & kMomentsInIndexOrder[m]) && !types_[t].members.empty())
      cursors.push_back({static_cast<std::uint32_t>(t), 0});
  auto before = [this](const Cursor& a, const Cursor& b) {
    const TypeList& la = types_[a.type];
    const TypeList& lb = types_[b.type];
    if (la.executionOrder != lb.executionOrder) return la.executionOrder < lb.executionOrder;
    return la.members[a.at]->serial() < lb.members[b.at]->serial();
  };
  // A heap with the cursor that comes first on top.
  auto after = [&before](const Cursor& a, const Cursor& b) { return before(b, a); };
  std::make_heap(cursors.begin(), cursors.end(), after);
  while (!cursors.empty()) {
    std::pop_heap(cursors.begin(), cursors.end(), after);
    Cursor cursor = cursors.back();
    cursors.pop_back();
    const TypeList& list = types_[cursor.type];
    const std::size_t begin = cursor.at;
    // The first step needs no comparison, as this cursor was on top of the heap. With equal
    // execution order, serials 1, 2, 5 of type A and 3, 4 of type B give the runs A 0 to 2, B 0 to
    // 2 and A 2 to 3, each end exclusive.
    do {
      ++cursor.at;
    } while (cursor.at < list.members.size() &&
             (cursors.empty() || before(cursor, cursors.front())));
    runs.push_back(
        {cursor.type, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(cursor.at)});
    // A type with members left goes back in the heap, keyed by its next one; a used-up type stays
    // out, which ends the loop.
    if (cursor.at < list.members.size()) {
      cursors.push_back(cursor);
      std::push_heap(cursors.begin(), cursors.end(), after);
    }
  }
}

}  // namespace sp
