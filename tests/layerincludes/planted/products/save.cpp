// The slip: a save includes the pick list's header.
#include "products/item.h"
#include "products/itempicks.h"
