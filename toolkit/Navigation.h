// Keyboard focus navigation, decided without any window: which key moves the
// focus, and where to. The window side feeds it the controls' rectangles on
// the screen and carries out the answer.
#pragma once
#include <vector>

namespace kit {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// One control of a form, in the form's creation (tab) order. `stop` is set
// for an enabled, visible tab stop: only those take the focus.
struct NavItem {
  Rect rect;
  bool stop = false;
};

enum class NavKey { Tab, Left, Right, Up, Down, PageUp, PageDown, Enter, Escape, Other };

// What kind of control holds the focus, as far as the keys care.
enum class FocusKind { None, Button, CheckBox, Edit, RichEdit, Other };

struct KeyPress {
  NavKey key = NavKey::Other;
  bool shift = false, ctrl = false, alt = false;
  FocusKind focus = FocusKind::None;
  bool focusIsDefault = false;  // the focus is on the default button itself
  bool defaultUsable = false;   // a default button exists, visible and enabled
  bool cancelUsable = false;    // the same for the cancel button
  bool navigation = false;      // the form moves the focus with Tab and arrows
};

enum class KeyAction { Pass, ClickDefault, ClickCancel, TabNext, TabPrevious, Arrow };

KeyAction DecideKey(const KeyPress& press);

// Whether an arrow or page key leaves a control of this kind: buttons and
// check boxes let all of them go, edit boxes keep Left and Right for the
// caret, the rich edit keeps them all.
bool ArrowLeaves(FocusKind focus, NavKey key);

// The next tab stop after `current` (or before it, going back), wrapping
// around; from no control (-1) the first or the last. -1 when there is none.
int NextTabStop(const std::vector<NavItem>& items, int current, bool forward);

// The nearest tab stop in the key's direction, judged by the rectangles:
// controls lying in the same row (or column) as the current one come first,
// then the nearest by gap. Falls back to the tab order (Right, Down and Page
// Down forward, the others back) when none lies that way.
int ArrowTarget(const std::vector<NavItem>& items, int current, NavKey key);

}  // namespace kit
