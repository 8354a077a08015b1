// history.cpp -- the steps of an editor's history as the bytes that changed.
#include "shell/history.h"

#include <algorithm>

namespace tilka::shell {

namespace {
// Equal bytes shorter than this between two changes are kept in one run: a run's
// bookkeeping costs more than they do.
constexpr std::size_t kJoinGap = 16;
}  // namespace

std::size_t History::Patch::Bytes() const {
  std::size_t n = sizeof(Patch);
  for (const Run& r : runs) n += sizeof(Run) + r.bytes.size();
  return n;
}

History::Patch History::Diff(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to) {
  Patch p;
  p.length = to.size();
  const std::size_t common = std::min(from.size(), to.size());
  std::size_t i = 0;
  while (i < common) {
    // The next difference, then on until kJoinGap equal bytes in a row.
    const auto [f, t] = std::mismatch(from.begin() + std::ptrdiff_t(i), from.begin() + std::ptrdiff_t(common),
                                      to.begin() + std::ptrdiff_t(i));
    i = std::size_t(t - to.begin());
    if (i >= common) break;
    std::size_t end = i + 1, same = 0;
    while (end < common && same < kJoinGap) {
      same = from[end] == to[end] ? same + 1 : 0;
      ++end;
    }
    end -= same;
    p.runs.push_back({.offset = std::uint32_t(i),
                      .bytes = {to.begin() + std::ptrdiff_t(i), to.begin() + std::ptrdiff_t(end)}});
    i = end;
  }
  if (to.size() > common) {
    // The neighbour is longer: its tail, joined to a run that ends where the tail starts.
    if (!p.runs.empty() && p.runs.back().offset + p.runs.back().bytes.size() == common)
      p.runs.back().bytes.insert(p.runs.back().bytes.end(), to.begin() + std::ptrdiff_t(common), to.end());
    else
      p.runs.push_back(
          {.offset = std::uint32_t(common), .bytes = {to.begin() + std::ptrdiff_t(common), to.end()}});
  }
  return p;
}

std::vector<std::uint8_t> History::Apply(const std::vector<std::uint8_t>& base, const Patch& patch) {
  std::vector<std::uint8_t> out(base.begin(),
                                base.begin() + std::ptrdiff_t(std::min(base.size(), patch.length)));
  out.resize(patch.length, 0);
  for (const Run& r : patch.runs) std::copy(r.bytes.begin(), r.bytes.end(), out.begin() + r.offset);
  return out;
}

void History::Start(std::span<const std::uint8_t> state) {
  current_.assign(state.begin(), state.end());
  back_.clear();
  ahead_.clear();
  bytes_ = 0;
}

bool History::Record(std::span<const std::uint8_t> state) {
  if (std::equal(state.begin(), state.end(), current_.begin(), current_.end())) return false;
  back_.push_back(Diff(state, current_));
  bytes_ += back_.back().Bytes();
  for (const Patch& p : ahead_) bytes_ -= p.Bytes();
  ahead_.clear();
  current_.assign(state.begin(), state.end());
  Trim();
  return true;
}

// One step from the newest patch of `from` (the steps back, or ahead): its state becomes
// current, and the patch back to the state left goes onto `to`.
template <class From, class To>
const std::vector<std::uint8_t>* History::Step(From& from, To& to) {
  if (from.empty()) return nullptr;
  std::vector<std::uint8_t> next = Apply(current_, from.back());
  bytes_ -= from.back().Bytes();
  from.pop_back();
  to.push_back(Diff(next, current_));
  bytes_ += to.back().Bytes();
  current_ = std::move(next);
  return &current_;
}

const std::vector<std::uint8_t>* History::Back() { return Step(back_, ahead_); }

const std::vector<std::uint8_t>* History::Forward() { return Step(ahead_, back_); }

void History::Trim() {
  while (back_.size() > kDepth || (bytes_ > kBudget && back_.size() > 1)) {
    bytes_ -= back_.front().Bytes();
    back_.pop_front();
  }
}

}  // namespace tilka::shell
