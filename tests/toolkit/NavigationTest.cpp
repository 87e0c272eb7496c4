#include "Navigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kit::FocusKind;
using kit::KeyAction;
using kit::NavItem;
using kit::NavKey;

// ---- Which keys the form takes ------------------------------------------

struct KeyCase {
  const char* what;
  kit::KeyPress press;
  KeyAction expected;
};

kit::KeyPress Press(NavKey key, FocusKind focus, bool shift = false, bool ctrl = false,
                    bool alt = false) {
  kit::KeyPress p;
  p.key = key;
  p.focus = focus;
  p.shift = shift;
  p.ctrl = ctrl;
  p.alt = alt;
  p.defaultUsable = p.cancelUsable = p.navigation = true;
  return p;
}

kit::KeyPress With(kit::KeyPress p, void (*change)(kit::KeyPress&)) {
  change(p);
  return p;
}

TEST(DecideKey, FollowsTheKeyboardRules) {
  const KeyCase cases[] = {
      {"Tab forward", Press(NavKey::Tab, FocusKind::RichEdit), KeyAction::TabNext},
      {"Shift+Tab back", Press(NavKey::Tab, FocusKind::Button, true), KeyAction::TabPrevious},
      {"Ctrl+Tab left to the control", Press(NavKey::Tab, FocusKind::RichEdit, false, true), KeyAction::Pass},
      {"Alt+Tab left alone", Press(NavKey::Tab, FocusKind::Edit, false, false, true), KeyAction::Pass},
      {"Tab without navigation", With(Press(NavKey::Tab, FocusKind::Edit), [](kit::KeyPress& p) { p.navigation = false; }), KeyAction::Pass},
      {"Right leaves a button", Press(NavKey::Right, FocusKind::Button), KeyAction::Arrow},
      {"Page Down leaves a check box", Press(NavKey::PageDown, FocusKind::CheckBox), KeyAction::Arrow},
      {"Left moves the caret of an edit", Press(NavKey::Left, FocusKind::Edit), KeyAction::Pass},
      {"Right moves the caret of an edit", Press(NavKey::Right, FocusKind::Edit), KeyAction::Pass},
      {"Down leaves an edit", Press(NavKey::Down, FocusKind::Edit), KeyAction::Arrow},
      {"Page Up leaves an edit", Press(NavKey::PageUp, FocusKind::Edit), KeyAction::Arrow},
      {"Up stays in the rich edit", Press(NavKey::Up, FocusKind::RichEdit), KeyAction::Pass},
      {"Page Down stays in the rich edit", Press(NavKey::PageDown, FocusKind::RichEdit), KeyAction::Pass},
      {"Ctrl+Down on a button", Press(NavKey::Down, FocusKind::Button, false, true), KeyAction::Pass},
      {"Shift+Down on a button still moves", Press(NavKey::Down, FocusKind::Button, true), KeyAction::Arrow},
      {"Enter in an edit", Press(NavKey::Enter, FocusKind::Edit), KeyAction::ClickDefault},
      {"Enter with no focus", Press(NavKey::Enter, FocusKind::None), KeyAction::ClickDefault},
      {"Enter on the default button", With(Press(NavKey::Enter, FocusKind::Button), [](kit::KeyPress& p) { p.focusIsDefault = true; }), KeyAction::ClickDefault},
      {"Enter on another button", Press(NavKey::Enter, FocusKind::Button), KeyAction::Pass},
      {"Enter on a check box", Press(NavKey::Enter, FocusKind::CheckBox), KeyAction::Pass},
      {"Enter in the rich edit", Press(NavKey::Enter, FocusKind::RichEdit), KeyAction::Pass},
      {"Enter, default button disabled", With(Press(NavKey::Enter, FocusKind::Edit), [](kit::KeyPress& p) { p.defaultUsable = false; }), KeyAction::Pass},
      {"Esc from the rich edit", Press(NavKey::Escape, FocusKind::RichEdit), KeyAction::ClickCancel},
      {"Esc from a check box", Press(NavKey::Escape, FocusKind::CheckBox), KeyAction::ClickCancel},
      {"Esc, cancel button hidden", With(Press(NavKey::Escape, FocusKind::Edit), [](kit::KeyPress& p) { p.cancelUsable = false; }), KeyAction::Pass},
      {"Other keys", Press(NavKey::Other, FocusKind::Button), KeyAction::Pass},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(kit::DecideKey(c.press), c.expected) << c.what;
}

// ---- Tab order ----------------------------------------------------------

NavItem Stop(bool stop) { return NavItem{{}, stop}; }

TEST(NextTabStop, SkipsWhatIsNoStopAndWraps) {
  // 0 label, 1 stop, 2 disabled, 3 stop, 4 panel, 5 stop
  const std::vector<NavItem> items = {Stop(false), Stop(true), Stop(false), Stop(true), Stop(false), Stop(true)};
  struct Case { int from; bool forward; int expected; } cases[] = {
      {1, true, 3}, {3, true, 5}, {5, true, 1},    // last wraps to first
      {1, false, 5}, {5, false, 3}, {3, false, 1},  // first wraps to last
      {-1, true, 1}, {-1, false, 5},                // from no control
      {0, true, 1}, {4, false, 3},                  // from a control that is no stop
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::NextTabStop(items, c.from, c.forward), c.expected) << c.from << (c.forward ? " forward" : " back");
}

TEST(NextTabStop, NoneOrOnlyItself) {
  EXPECT_EQ(kit::NextTabStop({}, -1, true), -1);
  EXPECT_EQ(kit::NextTabStop({Stop(false), Stop(false)}, 0, true), -1);
  EXPECT_EQ(kit::NextTabStop({Stop(true), Stop(false)}, 0, true), -1);
}

// ---- Arrows -------------------------------------------------------------

// Screen rectangles laid out like a parameter panel under a text area: a
// row of buttons, a column of edit boxes, a column of check boxes to the
// right, and the text area above the buttons.
enum Item { Text, BtA, BtB, BtC, EdA, EdB, EdC, ChA, ChB, ChC, Hidden, Count };

std::vector<NavItem> Panel() {
  std::vector<NavItem> items(Count);
  auto at = [&](Item i, int l, int t, int w, int h, bool stop = true) { items[i] = NavItem{{l, t, l + w, t + h}, stop}; };
  at(Text, 10, 10, 540, 200);
  at(BtA, 26, 220, 90, 25);
  at(BtB, 122, 220, 90, 25);
  at(BtC, 226, 220, 90, 25);
  at(EdA, 26, 268, 41, 19);
  at(EdB, 26, 308, 41, 19);
  at(EdC, 26, 348, 41, 19);
  at(ChA, 218, 268, 110, 17);
  at(ChB, 218, 288, 110, 17);
  at(ChC, 218, 348, 110, 17);
  at(Hidden, 122, 268, 60, 19, false);  // between the columns, but not a stop
  return items;
}

TEST(ArrowTarget, NearestInDirectionPreferringTheSameRowOrColumn) {
  const auto items = Panel();
  struct Case { Item from; NavKey key; int expected; } cases[] = {
      {BtA, NavKey::Right, BtB}, {BtB, NavKey::Right, BtC}, {BtC, NavKey::Left, BtB},
      {BtA, NavKey::Down, EdA}, {EdA, NavKey::Down, EdB}, {EdB, NavKey::PageDown, EdC},
      {EdC, NavKey::Up, EdB}, {EdB, NavKey::PageUp, EdA},
      {BtA, NavKey::Up, Text},    // the wide text area is in the column
      {ChA, NavKey::Up, BtC},     // overlapping column beats a nearer button off it
      {ChA, NavKey::Left, EdA},   // same row, although a button is nearer by gap
      {ChC, NavKey::Left, EdC},
      {ChA, NavKey::Down, ChB},
      {EdA, NavKey::Right, ChA},  // skips the hidden control between them
      {BtC, NavKey::Down, ChA},   // nothing in the column below: nearest across
  };
  for (const Case& c : cases)
    EXPECT_EQ(kit::ArrowTarget(items, c.from, c.key), c.expected) << "from " << c.from << " key " << static_cast<int>(c.key);
}

TEST(ArrowTarget, FallsBackToTabOrderWhenNothingLiesThatWay) {
  const auto items = Panel();
  EXPECT_EQ(kit::ArrowTarget(items, ChC, NavKey::Down), Text);   // forward, wrapping
  EXPECT_EQ(kit::ArrowTarget(items, ChC, NavKey::Right), Text);
  EXPECT_EQ(kit::ArrowTarget(items, Text, NavKey::Up), ChC);     // back, wrapping
  EXPECT_EQ(kit::ArrowTarget(items, EdB, NavKey::Left), EdA);    // back in tab order
  EXPECT_EQ(kit::ArrowTarget(items, -1, NavKey::Down), Text);    // no focus: first stop
}

}  // namespace
