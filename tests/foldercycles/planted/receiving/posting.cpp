#include "receiving/posting.h"
#include "products/item.h"
#include "app/shared.h"
