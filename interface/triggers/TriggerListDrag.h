#pragma once

#include <cstddef>

class AppDelegate;

// A row of the trigger list dragged from one place to another (the drop
// position counts the rows before the drop, as the table reports it): the
// list is reordered and stored, and a running Trigger session ends so the
// engine chooses again with the new priorities. False, with nothing changed,
// when either position is outside the list or the row stays where it was.
bool dropTriggerRow(AppDelegate& app, size_t from, size_t dropPosition);
