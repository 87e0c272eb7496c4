#include "Navigation.h"

#include <algorithm>
#include <climits>

namespace kit {

namespace {

bool IsArrow(NavKey key) {
  switch (key) {
    case NavKey::Left: case NavKey::Right: case NavKey::Up: case NavKey::Down:
    case NavKey::PageUp: case NavKey::PageDown:
      return true;
    default:
      return false;
  }
}

bool Forward(NavKey key) {
  return key == NavKey::Right || key == NavKey::Down || key == NavKey::PageDown;
}

bool Horizontal(NavKey key) { return key == NavKey::Left || key == NavKey::Right; }

// The gap from `from` to `to` along the key's direction, negative when `to`
// does not lie that way: both its centre and its leading edge must be past
// those of `from`, so a neighbour in the same row is not "below" it. The gap
// itself is measured between the facing edges.
int GapAlong(const Rect& from, const Rect& to, NavKey key) {
  const int fromX = from.left + from.right, toX = to.left + to.right;  // twice the centres
  const int fromY = from.top + from.bottom, toY = to.top + to.bottom;
  switch (key) {
    case NavKey::Right:
      return toX > fromX && to.left > from.left ? std::max(0, to.left - from.right) : -1;
    case NavKey::Left:
      return toX < fromX && to.right < from.right ? std::max(0, from.left - to.right) : -1;
    case NavKey::Down: case NavKey::PageDown:
      return toY > fromY && to.top > from.top ? std::max(0, to.top - from.bottom) : -1;
    default:
      return toY < fromY && to.bottom < from.bottom ? std::max(0, from.top - to.bottom) : -1;
  }
}

// How far apart the two rectangles are across the direction: 0 when their
// spans overlap (the same row for Left/Right, the same column for Up/Down).
int DistanceAcross(const Rect& a, const Rect& b, NavKey key) {
  const int lo1 = Horizontal(key) ? a.top : a.left, hi1 = Horizontal(key) ? a.bottom : a.right;
  const int lo2 = Horizontal(key) ? b.top : b.left, hi2 = Horizontal(key) ? b.bottom : b.right;
  if (hi2 <= lo1) return lo1 - hi2;
  if (hi1 <= lo2) return lo2 - hi1;
  return 0;
}

}  // namespace

bool ArrowLeaves(FocusKind focus, NavKey key) {
  switch (focus) {
    case FocusKind::RichEdit: return false;
    case FocusKind::Edit: return !Horizontal(key);
    default: return true;
  }
}

KeyAction DecideKey(const KeyPress& p) {
  switch (p.key) {
    case NavKey::Enter: {
      const bool takesEnter = p.focus == FocusKind::Edit || p.focus == FocusKind::None || p.focusIsDefault;
      return p.defaultUsable && takesEnter ? KeyAction::ClickDefault : KeyAction::Pass;
    }
    case NavKey::Escape:
      return p.cancelUsable ? KeyAction::ClickCancel : KeyAction::Pass;
    case NavKey::Tab:
      if (!p.navigation || p.ctrl || p.alt) return KeyAction::Pass;
      return p.shift ? KeyAction::TabPrevious : KeyAction::TabNext;
    default:
      if (!IsArrow(p.key) || !p.navigation || p.ctrl || p.alt) return KeyAction::Pass;
      return ArrowLeaves(p.focus, p.key) ? KeyAction::Arrow : KeyAction::Pass;
  }
}

int NextTabStop(const std::vector<NavItem>& items, int current, bool forward) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  int i = current < 0 || current >= n ? (forward ? n - 1 : 0) : current;
  for (int step = 0; step < n; ++step) {
    i = forward ? (i + 1) % n : (i + n - 1) % n;
    if (items[i].stop && i != current) return i;
  }
  return -1;
}

int ArrowTarget(const std::vector<NavItem>& items, int current, NavKey key) {
  const int n = static_cast<int>(items.size());
  if (current < 0 || current >= n) return NextTabStop(items, current, Forward(key));
  const Rect& from = items[current].rect;
  int best = -1;
  long long bestScore = LLONG_MAX;
  for (int i = 0; i < n; ++i) {
    if (i == current || !items[i].stop) continue;
    const int gap = GapAlong(from, items[i].rect, key);
    if (gap < 0) continue;
    const int across = DistanceAcross(from, items[i].rect, key);
    // Out of the row or column counts as farther than anything in it.
    const long long score = (across > 0 ? (1LL << 32) : 0) + static_cast<long long>(across) * 65536 + gap;
    if (score < bestScore) bestScore = score, best = i;
  }
  return best >= 0 ? best : NextTabStop(items, current, Forward(key));
}

}  // namespace kit
