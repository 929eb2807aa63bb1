// A screens' file may include another screens' header.
#include "products/itempicks.h"
#include "products/frmItem.h"
