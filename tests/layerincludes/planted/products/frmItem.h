#pragma once
// A screen: ui by its name.
#include "products/item.h"
