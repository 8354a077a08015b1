// history.h -- an editor's changes, stepped back (Ctrl+Z) and forward (Ctrl+Y).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace tilka::shell {

// One editor's document as a list of its states, each given as bytes by the editor (the
// tile and its palette, the font, the map and its size). Only the current state is kept
// whole; every step keeps just the bytes in which it differs from its neighbour, so a
// small change costs little whatever the document's size.
class History {
 public:
  // Steps kept back from the current state; the oldest goes first.
  static constexpr std::size_t kDepth = 256;
  // The bytes all steps together may hold; beyond it the oldest go first, but the
  // newest step is always kept.
  static constexpr std::size_t kBudget = std::size_t{64} << 20;

  // A new history whose only state is this one (an editor entered, a new document).
  void Start(std::span<const std::uint8_t> state);
  // The state after a user action: a new step when it differs from the current state,
  // which drops the steps ahead. Returns whether it was a step.
  bool Record(std::span<const std::uint8_t> state);
  // One step back or forward: the state that is now current, or nullptr when there is
  // none that way (nothing changes then).
  const std::vector<std::uint8_t>* Back();
  const std::vector<std::uint8_t>* Forward();

  const std::vector<std::uint8_t>& Current() const { return current_; }
  std::size_t StepsBack() const { return back_.size(); }
  std::size_t StepsForward() const { return ahead_.size(); }
  // The bytes the steps hold, their bookkeeping included (the current state not).
  std::size_t StepBytes() const { return bytes_; }

 private:
  // Bytes written at an offset.
  struct Run {
    std::uint32_t offset = 0;
    std::vector<std::uint8_t> bytes;
  };
  // What turns one state into its neighbour: the neighbour's length, then its bytes
  // where the two differ.
  struct Patch {
    std::size_t length = 0;
    std::vector<Run> runs;
    std::size_t Bytes() const;
  };
  static Patch Diff(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to);
  static std::vector<std::uint8_t> Apply(const std::vector<std::uint8_t>& base, const Patch& patch);
  template <class From, class To>
  const std::vector<std::uint8_t>* Step(From& from, To& to);
  void Trim();

  std::vector<std::uint8_t> current_;
  std::deque<Patch> back_;    // the newest last; each turns the state after it into its own
  std::vector<Patch> ahead_;  // the nearest last
  std::size_t bytes_ = 0;
};

}  // namespace tilka::shell
