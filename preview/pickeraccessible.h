// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class PickerGrid;

// Lets a screen reader walk the picker's cells, each named by its entry's codes.
void installPickerAccessibility();
