#pragma once

// Screen readers learn whether a group is open from its state, as from a tree's branch:
// "expandable", and "expanded" or not. Qt 6.4's Accessible attached properties have no such
// states, so an item that declares `property bool accessibleExpandable: true` and an
// `expanded` property (with its change signal) gets its accessible interface from here: a
// button with the name and description its Accessible attached properties give, the two
// states, a press and a toggle action that emit its `toggleRequested()`, and the item's
// accessible descendants as children.
//
// Installed once per process, before the views are made; safe to repeat.
void installDisclosureAccessible();
