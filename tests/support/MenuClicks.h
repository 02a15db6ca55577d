#pragma once
// Picks a menu item as a user does: by the mouse, a click on the menu bar's
// entry and then on each item down to the wanted one, each at its rectangle
// in the menu that shows it; or by the keyboard, Alt to the bar, arrows to
// the item, Return. A test that uses these fails when the item is hidden,
// disabled or out of reach, as it would be for a person.
class TMenuItem;

namespace MenuClicks {

// Clicks the item through the menu bar that holds its top entry, showing the
// bar's window first when it is hidden.
void Click(TMenuItem* Item);
// Whether a person can pick the item: it and every menu above it shown and
// enabled.
bool Reachable(TMenuItem* Item);
// Reaches the item with the keyboard: Alt to the bar, Right to the
// top entry, Down to open it, Down/Right through each menu, Return.
void Press(TMenuItem* Item);

} // namespace MenuClicks
