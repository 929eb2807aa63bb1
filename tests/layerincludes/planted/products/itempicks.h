#pragma once
// Listed in UI_FILES: ui.
#include "products/item.h"
bool pickItem(Item &item);
