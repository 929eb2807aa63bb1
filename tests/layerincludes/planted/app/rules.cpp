// The slip: a rule includes a screen's header.
#  include "products/frmItem.h"
#include "platform/db.h"
